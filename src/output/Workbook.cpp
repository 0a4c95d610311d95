/*
 * Edits the sheet named Sheet1 of an xlsx workbook and leaves the package's other entries as they
 * are. The constructor keeps the file's bytes, parses the sheet's XML and loads the shared strings
 * and which cell styles are text. setCell() and mergeCells() change that XML tree through
 * findRow() and findCell(), which keep rows and cells in ascending order; the reading methods look
 * at the same tree. Changes stay in memory until saveAs() writes the original bytes to a file and
 * replaces the sheet's entry in it.
 */
#include "output/Workbook.h"

#include "output/OutputError.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <pugixml.hpp>
#include <zip.h>

namespace kavro {

namespace {

// The limits of an xlsx sheet: the last column is XFD, the last row 1048576.
constexpr int MaxCol = 16384;
constexpr int MaxRow = 1048576;

// Parses "AB12" at s; returns false unless the whole text is one cell.
bool parseCell(const QString& s, int* col, int* row)
{
    int i = 0, c = 0;
    while (i < s.size() && s[i].isLetter() && s[i].unicode() < 128) {
        // Letters are base 26 digits that run from 1 to 26: "AB" is 1 * 26 + 2 = 28. Checking the
        // limit at each letter also keeps a long run of letters from overflowing.
        c = c * 26 + (s[i].toUpper().unicode() - 'A' + 1);
        if (c > MaxCol) return false;
        ++i;
    }
    // No letters at all, or letters without a row number.
    if (i == 0 || i == s.size()) return false;
    bool ok = false;
    const QString digits = s.mid(i);
    // toInt would also accept a sign or blanks, so "A+5" has to be refused here.
    for (QChar ch : digits)
        if (ch < '0' || ch > '9') return false;
    const int r = digits.toInt(&ok);
    // Refuses row 0 and digits too large for an int. The outputs are written only after this last
    // check, so a failed parse leaves them alone.
    if (!ok || r < 1 || r > MaxRow) return false;
    *col = c;
    *row = r;
    return true;
}

QString utf8(const char* s) { return QString::fromUtf8(s); }

// The text of a string item: its runs, without the phonetic guides (rPh)
// that the Japanese spreadsheet program stores beside them.
QString stringItemText(pugi::xml_node si)
{
    // A plain item holds its text in one t; a formatted one is split into r runs, each with a t of
    // its own, which are joined in document order.
    QString out;
    for (pugi::xml_node n : si.children()) {
        const std::string_view name = n.name();
        if (name == "t") out += utf8(n.text().get());
        else if (name == "r") out += utf8(n.child("t").text().get());
    }
    return out;
}

// Characters XML cannot carry are dropped rather than written broken.
QString xmlSafe(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar ch : s) {
        const ushort u = ch.unicode();
        // Tab, line feed and carriage return are the only characters below 0x20 that XML 1.0
        // allows.
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') continue;
        if (u == 0xFFFE || u == 0xFFFF) continue;
        out += ch;
    }
    return out;
}

// The shortest text that reads back as the same double, whatever the locale: 0.1 gives "0.1". It
// needs at most 24 characters, so the buffer is large enough.
QString shortestNumber(double v)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

// A missing entry throws when it is required and gives an empty array otherwise; an entry that
// exists but cannot be read throws in both cases.
QByteArray readEntry(zip_t* z, const char* name, bool required)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, name, 0, &st) != 0) {
        if (required) throw OutputError(QStringLiteral("ブックに %1 がありません").arg(utf8(name)));
        return {};
    }
    zip_file_t* f = zip_fopen(z, name, 0);
    if (!f) throw OutputError(QStringLiteral("ブックの %1 を読めません").arg(utf8(name)));
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t n = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    // The buffer starts uninitialised, so a short read must fail rather than hand on bytes that
    // were never filled.
    if (n < 0 || zip_uint64_t(n) != st.size)
        throw OutputError(QStringLiteral("ブックの %1 を読めません").arg(utf8(name)));
    return data;
}

void loadXml(pugi::xml_document& doc, const QByteArray& data, const char* what)
{
    // parse_default drops the XML declaration; keeping it as a node lets saveAs() write the
    // sheet's own one back.
    auto r = doc.load_buffer(data.constData(), size_t(data.size()), pugi::parse_default | pugi::parse_declaration);
    if (!r) throw OutputError(QStringLiteral("ブックの %1 が壊れています").arg(utf8(what)));
}

// Gives 0 for a missing or unreadable reference. Real columns start at 1, so findCell() passes
// over such a cell.
int cellColumn(pugi::xml_node c)
{
    int col = 0, row = 0;
    if (!parseCell(utf8(c.attribute("r").value()), &col, &row)) return 0;
    return col;
}

// Schema order of a worksheet: mergeCells goes before the first of these.
const char* const AfterMergeCells[] = {
    "phoneticPr", "conditionalFormatting", "dataValidations", "hyperlinks", "printOptions",
    "pageMargins", "pageSetup", "headerFooter", "rowBreaks", "colBreaks", "customProperties",
    "cellWatches", "ignoredErrors", "smartTags", "drawing", "legacyDrawing", "legacyDrawingHF",
    "drawingHF", "picture", "oleObjects", "controls", "webPublishItems", "tableParts", "extLst"};

}  // namespace

// Takes one cell or two corners, with or without dollar signs, and returns them ordered: "$D$5:B2"
// gives columns 2 to 4 and rows 2 to 5. A single cell becomes a range with equal corners. Any
// other text throws.
CellRange ParseCellRange(const QString& address)
{
    QString a = address.trimmed();
    a.remove(QLatin1Char('$'));
    const QStringList parts = a.split(QLatin1Char(':'));
    CellRange r;
    bool ok = parts.size() == 1 || parts.size() == 2;
    if (ok) ok = parseCell(parts[0], &r.col1, &r.row1);
    if (ok && parts.size() == 2) ok = parseCell(parts[1], &r.col2, &r.row2);
    else if (ok) { r.col2 = r.col1; r.row2 = r.row1; }
    if (!ok) throw OutputError(QStringLiteral("セル範囲が正しくありません: %1").arg(address));
    if (r.col1 > r.col2) std::swap(r.col1, r.col2);
    if (r.row1 > r.row2) std::swap(r.row1, r.row2);
    return r;
}

// The reverse of the letter sum in parseCell(). There is no digit for zero, hence the - 1 in both
// steps: 28 gives 27 % 26 = 1, "B", then 27 / 26 = 1 gives "A", together "AB". A column below 1
// gives an empty string.
QString ColumnLetters(int col)
{
    QString s;
    while (col > 0) {
        const int m = (col - 1) % 26;
        s.prepend(QChar('A' + m));
        col = (col - 1) / 26;
    }
    return s;
}

QString CellAddress(int col, int row) { return ColumnLetters(col) + QString::number(row); }

QString RangeAddress(const CellRange& r)
{
    return r.single() ? CellAddress(r.col1, r.row1) : CellAddress(r.col1, r.row1) + QLatin1Char(':') + CellAddress(r.col2, r.row2);
}

bool TextReadsAsNumber(const QString& text, double* value)
{
    // Blanks around the number, a sign, digits with or without correct
    // thousands groups, a fraction, an exponent: what the sheet converts.
    static const QRegularExpression re(QStringLiteral(
        "^\\s*([+-]?)((\\d{1,3}(,\\d{3})+|\\d+)(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    // "1,234.5" matches and becomes 1234.5, while "1,23" does not because its group is incomplete.
    // Full-width digits do not match either, since \d stands for ASCII digits here.
    const auto m = re.match(text);
    if (!m.hasMatch()) return false;
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(','));
    bool ok = false;
    const double v = plain.toDouble(&ok);
    // "1e999" fits the pattern but no double can hold it, so it does not count as a number and
    // writeValue() stores it as text.
    if (!ok || !std::isfinite(v)) return false;
    if (value) *value = v == 0 ? 0.0 : v;  // no "-0" in a cell
    return true;
}

Workbook::Workbook(const QString& path) : source_(path), sheet_(std::make_unique<pugi::xml_document>())
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw OutputError(QStringLiteral("ブックを開けません: %1").arg(path));
    // The whole file is kept because saveAs() starts from these bytes; the source file is not read
    // again.
    bytes_ = f.readAll();
    f.close();

    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(bytes_.constData(), zip_uint64_t(bytes_.size()), 0, &err);
    zip_t* z = src ? zip_open_from_source(src, ZIP_RDONLY, &err) : nullptr;
    if (!z) {
        // libzip takes over the source only when opening succeeds, so after a failure it is still
        // ours to free.
        if (src) zip_source_free(src);
        zip_error_fini(&err);
        throw OutputError(QStringLiteral("ブックではありません: %1").arg(path));
    }
    zip_error_fini(&err);
    // Closes the archive on every way out of the constructor, also when one of the checks below
    // throws.
    struct Closer { zip_t* z; ~Closer() { zip_discard(z); } } closer{z};

    // "Sheet1" by name, through the workbook's relationships.
    pugi::xml_document wb, rels;
    loadXml(wb, readEntry(z, "xl/workbook.xml", true), "workbook.xml");
    loadXml(rels, readEntry(z, "xl/_rels/workbook.xml.rels", true), "workbook.xml.rels");
    // The sheet's name leads to a relationship id and that to the entry: Sheet1 with r:id "rId3"
    // and the target "worksheets/sheet2.xml" gives "xl/worksheets/sheet2.xml". The entry's own
    // file name says nothing about which sheet it is.
    QString rid;
    for (pugi::xml_node s : wb.child("workbook").child("sheets").children("sheet")) {
        if (utf8(s.attribute("name").value()) != QLatin1String("Sheet1")) continue;
        for (pugi::xml_attribute a : s.attributes()) {
            const std::string_view n = a.name();
            // The namespace prefix is free to differ from "r", so any prefixed id attribute is
            // taken; sheetId has no colon and does not match.
            if (n == "r:id" || (n.size() > 3 && n.substr(n.size() - 3) == ":id")) rid = utf8(a.value());
        }
    }
    if (rid.isEmpty()) throw OutputError(QStringLiteral("ブックにシート Sheet1 がありません: %1").arg(path));
    for (pugi::xml_node r : rels.child("Relationships").children("Relationship")) {
        if (utf8(r.attribute("Id").value()) != rid) continue;
        QString target = utf8(r.attribute("Target").value());
        // A target with a leading slash counts from the root of the package, any other from the xl
        // folder. Entry names in the archive have no leading slash.
        sheetEntry_ = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
    }
    if (sheetEntry_.isEmpty()) throw OutputError(QStringLiteral("ブックのシート Sheet1 が見つかりません: %1").arg(path));
    loadXml(*sheet_, readEntry(z, sheetEntry_.toUtf8().constData(), true), "Sheet1");
    // findRow() adds its rows to this element, so it must exist even in an empty sheet.
    if (!sheet_->child("worksheet").child("sheetData"))
        sheet_->child("worksheet").append_child("sheetData");

    // A workbook without shared strings is valid. Cells refer to these strings by position, so
    // every item gets a place in the list, even an empty one.
    const QByteArray sst = readEntry(z, "xl/sharedStrings.xml", false);
    if (!sst.isEmpty()) {
        pugi::xml_document d;
        loadXml(d, sst, "sharedStrings.xml");
        for (pugi::xml_node si : d.child("sst").children("si")) sharedStrings_.push_back(stringItemText(si));
    }
    const QByteArray styles = readEntry(z, "xl/styles.xml", false);
    if (!styles.isEmpty()) {
        pugi::xml_document d;
        loadXml(d, styles, "styles.xml");
        pugi::xml_node ss = d.child("styleSheet");
        // Format 49 is the built-in text format, which styles.xml does not have to list; custom
        // formats count as text when their code is exactly "@".
        std::map<int, bool> textFormats{{49, true}};
        for (pugi::xml_node nf : ss.child("numFmts").children("numFmt"))
            if (std::string_view(nf.attribute("formatCode").value()) == "@")
                textFormats[nf.attribute("numFmtId").as_int()] = true;
        // A cell's s attribute is an index into cellXfs, so textStyles_ keeps one flag for each xf
        // in the same order.
        for (pugi::xml_node xf : ss.child("cellXfs").children("xf"))
            textStyles_.push_back(textFormats.count(xf.attribute("numFmtId").as_int()) > 0);
    }
}

Workbook::~Workbook() = default;

pugi::xml_node Workbook::sheetData() const { return sheet_->child("worksheet").child("sheetData"); }

// Rows must stay in ascending order in the file. With rows 1 and 5 present, asking for row 3 stops
// at 5 and inserts the new row before it; a row beyond the last is appended. Without create a
// missing row gives an empty node.
pugi::xml_node Workbook::findRow(int row, bool create)
{
    pugi::xml_node data = sheetData();
    for (pugi::xml_node r : data.children("row")) {
        const int n = r.attribute("r").as_int();
        if (n == row) return r;
        if (n > row) {
            if (!create) return {};
            pugi::xml_node nr = data.insert_child_before("row", r);
            nr.append_attribute("r") = row;
            return nr;
        }
    }
    if (!create) return {};
    pugi::xml_node nr = data.append_child("row");
    nr.append_attribute("r") = row;
    return nr;
}

int Workbook::defaultStyle(pugi::xml_node row, int col) const
{
    // A new cell takes its row's format, else its column's, as the
    // spreadsheet program gives it.
    if (row.attribute("customFormat").as_bool() && row.attribute("s")) return row.attribute("s").as_int();
    for (pugi::xml_node c : sheet_->child("worksheet").child("cols").children("col"))
        if (c.attribute("min").as_int() <= col && col <= c.attribute("max").as_int() && c.attribute("style"))
            return c.attribute("style").as_int();
    // No default format; findCell() then writes no s attribute.
    return -1;
}

pugi::xml_node Workbook::findCell(int col, int row, bool create)
{
    pugi::xml_node r = findRow(row, create);
    if (!r) return {};
    const std::string ref = CellAddress(col, row).toStdString();
    // Stays empty when every cell of the row lies left of the wanted column, and the new cell is
    // then appended. Otherwise it is the first cell further right, which the new one must precede.
    pugi::xml_node before;
    for (pugi::xml_node c : r.children("c")) {
        const int cc = cellColumn(c);
        if (cc == col) return c;
        if (cc > col) { before = c; break; }
    }
    if (!create) return {};
    pugi::xml_node c = before ? r.insert_child_before("c", before) : r.append_child("c");
    c.append_attribute("r") = ref.c_str();
    const int s = defaultStyle(r, col);
    if (s >= 0) c.append_attribute("s") = s;
    // The row's span hint no longer holds once it has a new cell.
    r.remove_attribute("spans");
    return c;
}

pugi::xml_node Workbook::findCellConst(int col, int row) const
{
    // Casting const away changes nothing here: without create, findCell() only searches.
    return const_cast<Workbook*>(this)->findCell(col, row, false);
}

// A cell without a style comes in as -1 and, like an index beyond the list, does not count as
// text.
bool Workbook::styleIsText(int style) const
{
    return style >= 0 && size_t(style) < textStyles_.size() && textStyles_[size_t(style)];
}

void Workbook::writeValue(pugi::xml_node cell, const QString& value)
{
    // The old type and all content go first, a formula included, so nothing of them can contradict
    // the new value. The s attribute stays, and with it the cell's format.
    cell.remove_attribute("t");
    while (pugi::xml_node ch = cell.first_child()) cell.remove_child(ch);
    // An empty value leaves the cell itself in place, blank but still formatted.
    if (value.isEmpty()) return;
    double num = 0;
    const int style = cell.attribute("s") ? cell.attribute("s").as_int() : -1;
    // A cell formatted as text keeps "007" as it is; in any other cell it is stored as the number
    // 7.
    if (!styleIsText(style) && TextReadsAsNumber(value, &num)) {
        cell.append_child("v").text().set(shortestNumber(num).toUtf8().constData());
        return;
    }
    // The text is stored in the cell itself, because saveAs() replaces only the sheet and a new
    // shared string would not reach the file.
    cell.append_attribute("t") = "inlineStr";
    pugi::xml_node t = cell.append_child("is").append_child("t");
    // Keeps blanks at the start and end of the text, which a reader may otherwise drop.
    t.append_attribute("xml:space") = "preserve";
    t.text().set(xmlSafe(value).toUtf8().constData());
}

void Workbook::setCell(const QString& address, const QString& value)
{
    // A range gets the same value in each of its cells: "B2:C3" writes four.
    const CellRange r = ParseCellRange(address);
    for (int row = r.row1; row <= r.row2; ++row)
        for (int col = r.col1; col <= r.col2; ++col) {
            // Clearing needs no cell where there is none.
            pugi::xml_node c = findCell(col, row, !value.isEmpty());
            if (c) writeValue(c, value);
        }
}

void Workbook::mergeCells(const QString& address, bool merge)
{
    const CellRange r = ParseCellRange(address);
    pugi::xml_node ws = sheet_->child("worksheet");
    pugi::xml_node mc = ws.child("mergeCells");
    if (mc) {
        // Merged blocks must not overlap, so each one that touches the range is removed whole,
        // whether merging or not: with A1:C1 merged, passing "B1" and false dissolves all of it.
        // The next sibling is fetched first because m may be gone afterwards.
        for (pugi::xml_node m = mc.first_child(); m;) {
            pugi::xml_node next = m.next_sibling();
            if (ParseCellRange(utf8(m.attribute("ref").value())).intersects(r)) mc.remove_child(m);
            m = next;
        }
    }
    if (merge && !r.single()) {
        if (!mc) {
            // The names are tried in schema order, so the first one found is the element that
            // mergeCells must directly precede. With none present it goes to the end.
            pugi::xml_node before;
            for (const char* name : AfterMergeCells)
                if ((before = ws.child(name))) break;
            mc = before ? ws.insert_child_before("mergeCells", before) : ws.append_child("mergeCells");
        }
        mc.append_child("mergeCell").append_attribute("ref") = RangeAddress(r).toUtf8().constData();
        // Only the top-left cell of a merged block keeps its value.
        for (int row = r.row1; row <= r.row2; ++row)
            for (int col = r.col1; col <= r.col2; ++col)
                if (row != r.row1 || col != r.col1)
                    if (pugi::xml_node c = findCell(col, row, false)) writeValue(c, QString());
    }
    if (mc) {
        // The count attribute has to match the entries, so it is rebuilt after each change. An
        // empty mergeCells is not valid and is removed.
        const auto n = std::distance(mc.children("mergeCell").begin(), mc.children("mergeCell").end());
        if (n == 0) ws.remove_child(mc);
        else {
            mc.remove_attribute("count");
            mc.prepend_attribute("count") = int(n);
        }
    }
}

// Reads the top left cell of the address. A number comes back as it is stored, such as "1234.5",
// without the cell's number format. A missing cell or a shared string index out of range gives an
// empty string.
QString Workbook::cellText(const QString& address) const
{
    const CellRange r = ParseCellRange(address);
    pugi::xml_node c = findCellConst(r.col1, r.row1);
    if (!c) return {};
    const std::string_view t = c.attribute("t").value();
    if (t == "s") {
        const int i = c.child("v").text().as_int(-1);
        return i >= 0 && size_t(i) < sharedStrings_.size() ? sharedStrings_[size_t(i)] : QString();
    }
    if (t == "inlineStr") return stringItemText(c.child("is"));
    return utf8(c.child("v").text().get());
}

bool Workbook::cellIsNumber(const QString& address) const
{
    const CellRange r = ParseCellRange(address);
    pugi::xml_node c = findCellConst(r.col1, r.row1);
    // A cell that is only formatted has no v and is not a number.
    if (!c || !c.child("v")) return false;
    const std::string_view t = c.attribute("t").value();
    // A cell without a type is numeric by default, which is also how writeValue() stores numbers.
    return t.empty() || t == "n";
}

QStringList Workbook::mergedRanges() const
{
    QStringList out;
    for (pugi::xml_node m : sheet_->child("worksheet").child("mergeCells").children("mergeCell"))
        out << utf8(m.attribute("ref").value());
    return out;
}

void Workbook::updateDimension()
{
    // The start values lie outside the sheet, so the first cell found sets all four; c2 still 0
    // afterwards means there are no cells.
    int c1 = MaxCol + 1, r1 = MaxRow + 1, c2 = 0, r2 = 0;
    for (pugi::xml_node row : sheetData().children("row"))
        for (pugi::xml_node c : row.children("c")) {
            int col = 0, rr = 0;
            if (!parseCell(utf8(c.attribute("r").value()), &col, &rr)) continue;
            c1 = std::min(c1, col); c2 = std::max(c2, col);
            r1 = std::min(r1, rr); r2 = std::max(r2, rr);
        }
    pugi::xml_node dim = sheet_->child("worksheet").child("dimension");
    // The element is optional, so a sheet that came without one is left without.
    if (!dim) return;
    const QString ref = c2 == 0 ? QStringLiteral("A1") : RangeAddress({c1, r1, c2, r2});
    dim.attribute("ref").set_value(ref.toUtf8().constData());
}

void Workbook::saveAs(const QString& path) const
{
    const_cast<Workbook*>(this)->updateDimension();
    QFile out(path);
    // The original workbook is written first and then edited as an archive, which carries over
    // styles, shared strings and other sheets. An error further down therefore leaves a file with
    // the original content at the path.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes_) != bytes_.size())
        throw OutputError(QStringLiteral("ブックを書けません: %1").arg(path));
    out.close();

    struct Writer : pugi::xml_writer {
        std::string data;
        void write(const void* d, size_t n) override { data.append(static_cast<const char*>(d), n); }
    } xml;
    // Raw format adds no indentation or line breaks to the sheet.
    sheet_->save(xml, "", pugi::format_raw);

    int errCode = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), 0, &errCode);
    if (!z) throw OutputError(QStringLiteral("ブックを書けません: %1").arg(path));
    // The buffer is not copied by libzip: xml.data lives until zip_close.
    zip_source_t* src = zip_source_buffer(z, xml.data.data(), xml.data.size(), 0);
    const zip_int64_t idx = zip_name_locate(z, sheetEntry_.toUtf8().constData(), 0);
    if (!src || idx < 0 || zip_file_replace(z, zip_uint64_t(idx), src, 0) != 0) {
        // The archive owns the source once zip_file_replace() has succeeded, so it is freed by
        // hand only on this path.
        if (src) zip_source_free(src);
        zip_discard(z);
        throw OutputError(QStringLiteral("ブックを書けません: %1").arg(path));
    }
    // libzip does the actual writing here. When that fails the archive stays open and must be
    // discarded to release it.
    if (zip_close(z) != 0) {
        zip_discard(z);
        throw OutputError(QStringLiteral("ブックを書けません: %1").arg(path));
    }
}

}  // namespace kavro
