/*
 * Builds and prints invoices as lists of positioned tag lines, one list per page. A customer's
 * data is read into one structure, laid out into pages without touching the printer, and then fed
 * to the engine page by page inside a print job. The page height enters the layout as a number,
 * which decides how many rows fit before a further page opens. The run over many customers repeats
 * this for each code and counts the invoices made.
 */
#include "reports/PrtSeikyu.h"

#include "entry/GasMeter.h"
#include "output/PB.h"
#include "shell/Dates.h"
#include "shell/SharedState.h"
#include "shell/Utility.h"

#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace kavro {

namespace {

// The right block: row n of the lines lies at 1460 + 500 n.
constexpr int kFirstRowY = 1460;
constexpr int kRowHeight = 500;

int rowY(int row) { return kFirstRowY + kRowHeight * row; }

// The last row whose line ends on the paper; on the tallest paper still the
// last whose y the engine's 16-bit positions hold.
int lastRow(int pageHeight)
{
    constexpr int kLast16Bit = (32767 - kFirstRowY) / kRowHeight;
    // A4 gives (16838 - 1460 - 500) / 500 = 29, so rows 0 to 29 fit. The upper limit is row 62, at
    // y 32460; row 63 would lie at 32960, above 32767. The lower limit of 0 keeps at least one row
    // on very short paper.
    return std::clamp((pageHeight - kFirstRowY - kRowHeight) / kRowHeight, 0, kLast16Bit);
}

QString freeTag(int x, int y, const QString& text)
{
    // The text is appended rather than passed to arg(), so a name that holds "%1" is printed as it
    // stands.
    return QStringLiteral("<FREE>%1,%2,").arg(x).arg(y) + text;
}

QString wideChars(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c >= u'0' && c <= u'9') out += QChar(0xFF10 + (c.unicode() - u'0'));
        else if (c == u' ') out += QChar(0x3000);
        else if (c == u'-') out += QChar(0xFF0D);
        else out += c;
    }
    return out;
}

// The date and the customer, on every page.
void addHead(QStringList& page, const PrtSeikyuData& d, const QDate& issued)
{
    // Each page sets font and size for itself, as the first page ends in a smaller size.
    page << QStringLiteral("<FONT>ＭＳ 明朝") << QStringLiteral("<SIZE>12");
    page << freeTag(1000, 0, TwoDigits(EraOf(issued).year));
    page << freeTag(1700, 0, TwoDigits(issued.month()));
    page << freeTag(2400, 0, TwoDigits(issued.day()));
    page << freeTag(500, 460, TrimStr(static_cast<std::int64_t>(d.code)));
    page << freeTag(1600, 460, d.customer.Namae);
    page << freeTag(360, 920, d.customer.Addr1 + d.customer.Addr2);
}

void addSlipLine(QStringList& page, const SlipLine& l, int row)
{
    const int y = rowY(row);
    // A line without a valid date still gets its name and amount; the date place stays empty.
    page << freeTag(3300, y, l.Hizuke.isValid() ? l.Hizuke.toString(QStringLiteral("MM dd")) : QString());
    page << freeTag(4200, y, l.HinNamae);
    page << freeTag(7860, y, NarrowSix(l.Gaku));
}

}  // namespace

int PrintableHeightTwips(const QPageLayout& layout)
{
    if (!layout.isValid()) return kA4HeightTwips;
    const double paper = layout.fullRect(QPageLayout::Point).height();
    // The margins are in the layout's own units.
    const double bottom = layout.minimumMargins().bottom() * paper / layout.fullRect().height();
    return static_cast<int>(std::floor((paper - bottom) * 20));
}

QString NarrowSix(Currency v) { return FormatNumber(v, QStringLiteral("######")).rightJustified(6, u' '); }

QString WideSix(Currency v) { return wideChars(NarrowSix(v)); }

QString TwoDigits(int v) { return QString::number(v).rightJustified(2, u'0'); }

std::optional<PrtSeikyuData> ReadPrtSeikyu(Database& db, std::int32_t code, std::int32_t year, std::int32_t month)
{
    if (IsNoSeikyu(db, code)) return std::nullopt;
    PrtSeikyuData d;
    d.code = code;
    d.customer = ReadInvoiceCustomer(db, code);
    d.reading = ReadMonthReading(db, code, year, month);
    d.lines = ReadSlipLines(db, code, year, month);
    d.totals = ReadTtoD(db, code, year, month);
    return d;
}

std::vector<QStringList> PrtSeikyuPages(const PrtSeikyuData& d, const QDate& issued, int pageHeight)
{
    const MonthReading& r = d.reading;
    const Currency zenkai = d.totals.ZenkaiGaku;
    std::vector<QStringList> pages(1);
    QStringList& first = pages.front();
    addHead(first, d, issued);
    if (r.exists) {
        first << freeTag(1050, 1460, WideSix(r.KonkaiMeter));
        // With a non-zero KoukanMeter the start value printed is KoukanGoMeter instead of the
        // previous reading. The usage before the exchange then gets a line of its own in the right
        // block: KoukanMeter 1250 less ZenkaiMeter 1200 prints 50.
        first << freeTag(1050, 1960, WideSix(r.KoukanMeter.isZero() ? r.ZenkaiMeter : r.KoukanGoMeter));
        first << freeTag(1050, 2460, WideSix(r.Suu));
        first << freeTag(1280, 2960, WideSix(r.Gaku));
    }
    Currency sales;
    // Summed over all slip lines before they are spread over pages, so the first page carries the
    // total of the whole invoice.
    for (const SlipLine& l : d.lines) sales += l.Gaku;
    first << freeTag(1280, 3460, WideSix(sales));

    int row = 0;
    // A zero or negative previous balance takes no row, yet it still counts in the bill below:
    // -500 with charges of 3000 prints 2500.
    if (zenkai > Currency()) {
        first << freeTag(4200, rowY(0), QStringLiteral("前月繰越"));
        first << freeTag(7860, rowY(0), NarrowSix(zenkai));
        row = 1;
    }
    if (!r.KoukanMeter.isZero()) {
        first << freeTag(4200, rowY(row), QStringLiteral("メータ交換までの使用量"));
        first << freeTag(7860, rowY(row), TrimStr(r.KoukanMeter - r.ZenkaiMeter));
        ++row;
    }

    // The slip lines: a line that would end below the paper opens the next
    // page of the same invoice, at its first row.
    const int last = lastRow(pageHeight);
    // Further pages are collected apart because growing `pages` could move its elements and leave
    // `first` and `page` dangling. Growing `more` is harmless, as `page` is set anew after each
    // addition.
    std::vector<QStringList> more;
    QStringList* page = &first;
    for (const SlipLine& l : d.lines) {
        if (row > last) {
            more.emplace_back();
            addHead(more.back(), d, issued);
            page = &more.back();
            row = 0;
        }
        addSlipLine(*page, l, row);
        ++row;
    }

    // The bill stays blank unless the current reading is above zero and the month has a totals
    // row. It goes to the first page, however many pages follow.
    if (r.KonkaiMeter > Currency() && d.totals.exists) first << freeTag(1280, 3860, WideSix(zenkai + d.totals.Gaku));
    // Comes after the other lines of the first page, so that the smaller size is for the marks
    // alone.
    first << QStringLiteral("<SIZE>9");
    const int marks[8][2] = {{1690, 4360}, {1690, 4840}, {3260, 4360}, {3260, 4840},
                             {4800, 4360}, {4800, 4840}, {6430, 4360}, {6430, 4840}};
    for (const auto& m : marks) first << freeTag(m[0], m[1], QStringLiteral("○"));

    for (QStringList& p : more) pages.push_back(std::move(p));
    return pages;
}

std::vector<std::int32_t> PrtSeikyuCustomers(Database& db, const QString& first, const QString& last)
{
    Statement st = db.prepare(QStringLiteral("SELECT Code FROM Deal WHERE Code>=? AND Code<=? ORDER BY Code"));
    st.bindAll({NumVal(first), NumVal(last)});
    std::vector<std::int32_t> codes;
    while (st.step()) codes.push_back(static_cast<std::int32_t>(st.value(0).toInt64()));
    // Removal keeps the order of the remaining codes, so the ORDER BY of the query still holds for
    // the result.
    std::erase_if(codes, [&db](std::int32_t c) { return IsNoSeikyu(db, c); });
    return codes;
}

bool PrtSeikyu(Database& db, std::int32_t code, std::int32_t year, std::int32_t month, const QDate& issued)
{
    const std::optional<PrtSeikyuData> data = ReadPrtSeikyu(db, code, year, month);
    if (!data) return false;
    // The preview lays out for A4 and does not ask the printer for its page, so the page breaks on
    // a printer with other paper or margins can differ from those shown.
    const std::vector<QStringList> pages =
        PrtSeikyuPages(*data, issued, PreviewMode ? kA4HeightTwips : PrintableHeightTwips(PbPrinter().pageLayout()));
    // A customer's pages are one print job.
    PbJob job(QStringLiteral("請求書"));
    for (const QStringList& page : pages) {
        PBInit();
        PB().PbNoRule = true;
        PB().PbNoTotal = true;
        for (const QString& line : page) PBAdd(line);
        PBRun();
        // The page ends its document once more, in both modes; that makes
        // no empty page, nor does it end the job of the run.
        PbEndDoc();
    }
    return true;
}

int PrtSeikyuAll(Database& db, const std::vector<std::int32_t>& customers, std::int32_t year, std::int32_t month,
                 const QDate& issued)
{
    // Without a printer the whole run is one PDF file, in code order.
    std::optional<PbJob> run;
    // Held outside the loop so that it spans all customers, around the job PrtSeikyu opens for
    // each of them.
    if (!PreviewMode && PbPrinterWritesPdf()) run.emplace(QStringLiteral("請求書"));
    int made = 0;
    for (std::int32_t code : customers)
        if (PrtSeikyu(db, code, year, month, issued)) ++made;
    return made;
}

}  // namespace kavro
