/*
 * Turns style values and zero-based row and column numbers into libxlsxwriter calls on a single
 * sheet, and builds the merged detail lists on top of them. The constructor opens the workbook,
 * the cell writers get their look through format(), which keeps one workbook format per distinct
 * style, and close() writes the file. DetailTable passes each row to blocks(), which merges a
 * range and then rewrites its cells one by one. AllTemplates() pairs each report name with its
 * writer, and a writer needs a book that is still open.
 */
#include "TemplateBook.h"

#include <QFile>
#include <stdexcept>

namespace kavro::templates {

namespace {

// The map key of a style, made from all its fields. A field added to CellStyle has to be added
// here too, or format() would hand back an earlier format that differs only in that field.
std::string key(const CellStyle& s)
{
    return s.font + '|' + std::to_string(s.size) + '|' + std::to_string(s.bold) + '|' + std::to_string(s.align) + '|' +
           std::to_string(s.edges) + '|' + std::to_string(s.edgeStyle) + '|' + std::to_string(s.hairEdges) + '|' +
           std::to_string(s.doubleEdges) + '|' + std::to_string(s.fill) + '|' + s.numFormat + '|' +
           std::to_string(s.shrink);
}

std::string utf8(const QString& s) { return s.toStdString(); }

}  // namespace

TemplateBook::TemplateBook(const QString& path) : path_(path)
{
    book_ = workbook_new(QFile::encodeName(path).constData());
    if (!book_) throw std::runtime_error("cannot create " + utf8(path));
    sheet_ = workbook_add_worksheet(book_, "Sheet1");
}

TemplateBook::~TemplateBook()
{
    // book_ is still set here only when close() was not called, as when a writer threw.
    // workbook_close also frees the workbook, so it is needed even then; its result is dropped
    // because a destructor must not throw.
    if (book_) workbook_close(book_);
}

lxw_format* TemplateBook::format(const CellStyle& s)
{
    const std::string k = key(s);
    // The formats belong to the workbook and go with it, so the pointers kept here are good only
    // until close().
    if (auto it = formats_.find(k); it != formats_.end()) return it->second;
    lxw_format* f = workbook_add_format(book_);
    format_set_font_name(f, s.font.c_str());
    format_set_font_size(f, s.size);
    if (s.bold) format_set_bold(f);
    format_set_align(f, s.align);
    // The second call does not undo the first: the library keeps horizontal and vertical alignment
    // apart and tells them by the value.
    format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    // Each side gets one line, and double wins over `edges`, which wins over hair. A detail cell
    // with edges Left | Right and hairEdges Bottom gets thin sides, a hair line below and nothing
    // on top.
    auto edge = [&](unsigned bit) -> uint8_t {
        if (s.doubleEdges & bit) return LXW_BORDER_DOUBLE;
        if (s.edges & bit) return s.edgeStyle;
        if (s.hairEdges & bit) return LXW_BORDER_HAIR;
        return LXW_BORDER_NONE;
    };
    format_set_left(f, edge(Left));
    format_set_right(f, edge(Right));
    format_set_top(f, edge(Top));
    format_set_bottom(f, edge(Bottom));
    if (s.fill) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, s.fill);
    }
    if (!s.numFormat.empty()) format_set_num_format(f, s.numFormat.c_str());
    if (s.shrink) format_set_shrink(f);
    formats_[k] = f;
    return f;
}

void TemplateBook::text(int row, int col, const QString& s, const CellStyle& st)
{
    worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(col), utf8(s).c_str(), format(st));
}

void TemplateBook::blank(int row, int col, const CellStyle& st)
{
    worksheet_write_blank(sheet_, lxw_row_t(row), lxw_col_t(col), format(st));
}

void TemplateBook::merged(int row1, int col1, int row2, int col2, const QString& s, const CellStyle& st)
{
    worksheet_merge_range(sheet_, lxw_row_t(row1), lxw_col_t(col1), lxw_row_t(row2), lxw_col_t(col2),
                          utf8(s).c_str(), format(st));
}

void TemplateBook::formula(int row, int col, const char* f, const CellStyle& st)
{
    // The library does not calculate; it stores 0 as the result, and the spreadsheet program works
    // out the real value when it loads the file.
    worksheet_write_formula(sheet_, lxw_row_t(row), lxw_col_t(col), f, format(st));
}

void TemplateBook::blocks(int row, const std::vector<Block>& bs, const std::function<CellStyle(size_t)>& style)
{
    for (size_t i = 0; i < bs.size(); ++i) {
        const Block& k = bs[i];
        const CellStyle st = style(i);
        // The merge comes first because it fills the whole range with the full style. The loop
        // then overwrites those cells with trimmed ones; the other way round, the merge would put
        // the inner lines back.
        merged(row, k.col1, row, k.col2, k.caption, st);
        for (int c = k.col1; c <= k.col2; ++c) {
            CellStyle cell = st;
            // For a block A to D, A loses its right line, D its left, and B and C lose both; top
            // and bottom stay on all four.
            const unsigned inner = (c > k.col1 ? unsigned(Left) : 0u) | (c < k.col2 ? unsigned(Right) : 0u);
            cell.edges &= ~inner;
            cell.hairEdges &= ~inner;
            cell.doubleEdges &= ~inner;
            // The first cell gets its caption again, since a blank written there would wipe out
            // the merged text.
            if (c == k.col1 && !k.caption.isEmpty()) text(row, c, k.caption, cell);
            else blank(row, c, cell);
        }
    }
}

void TemplateBook::columnWidth(int col, double width)
{
    worksheet_set_column(sheet_, lxw_col_t(col), lxw_col_t(col), width, nullptr);
}

void TemplateBook::rowHeight(int row, double points) { worksheet_set_row(sheet_, lxw_row_t(row), points, nullptr); }

void TemplateBook::a4Page(int lastRow, int lastCol, bool landscape, double side, double topBottom)
{
    worksheet_set_paper(sheet_, 9);
    if (landscape) worksheet_set_landscape(sheet_);
    else worksheet_set_portrait(sheet_);
    worksheet_set_margins(sheet_, side, side, topBottom, topBottom);
    worksheet_center_horizontally(sheet_);
    worksheet_fit_to_pages(sheet_, 1, 1);
    worksheet_print_area(sheet_, 0, 0, lxw_row_t(lastRow), lxw_col_t(lastCol));
}

void TemplateBook::close()
{
    // book_ is cleared before the call because workbook_close frees the workbook even when it
    // fails. The destructor that runs after the throw must not close it a second time.
    lxw_workbook* b = book_;
    book_ = nullptr;
    const lxw_error err = workbook_close(b);
    if (err != LXW_NO_ERROR) throw std::runtime_error(utf8(path_) + ": " + lxw_strerror(err));
}

void DetailTable(TemplateBook& b, const DetailRows& rows, const std::vector<DetailColumn>& columns,
                 const std::vector<const char16_t*>& closingCaptions,
                 const std::function<void(CellStyle&, size_t)>& closingStyle)
{
    const auto blocksOf = [&](const std::function<const char16_t*(size_t)>& caption) {
        std::vector<TemplateBook::Block> bs;
        for (size_t i = 0; i < columns.size(); ++i) {
            const char16_t* c = caption(i);
            bs.push_back({Col(columns[i].from), Col(columns[i].to), c ? QString::fromUtf16(c) : QString()});
        }
        return bs;
    };
    b.rowHeight(rows.heading, 18);
    const CellStyle head = CellStyle::Heading();
    b.blocks(rows.heading, blocksOf([&](size_t i) { return columns[i].caption; }), [&](size_t) { return head; });
    // With first 4 and closing 46, rows 4 to 45 are the 42 details, row 45 ends in a thin line
    // instead of a hair line, and row 46 is the closing row.
    for (int r = rows.first; r <= rows.closing; ++r) {
        b.rowHeight(r, rows.height);
        const bool closing = r == rows.closing;
        const bool lastDetail = r == rows.closing - 1;
        const auto caption = [&](size_t i) -> const char16_t* {
            // The caption list may be shorter than the columns, or empty; the columns beyond it
            // stay blank.
            return closing && i < closingCaptions.size() ? closingCaptions[i] : nullptr;
        };
        b.blocks(r, blocksOf(caption), [&](size_t i) {
            CellStyle d;
            d.edges = Left | Right | (lastDetail ? unsigned(Bottom) : 0u);
            d.hairEdges = lastDetail ? 0u : unsigned(Bottom);
            switch (columns[i].kind) {
            case DetailColumn::Code: d.align = LXW_ALIGN_RIGHT; d.numFormat = "0"; break;
            case DetailColumn::Centred: d.align = LXW_ALIGN_CENTER; d.numFormat = "0"; break;
            case DetailColumn::Amount: d.align = LXW_ALIGN_RIGHT; d.numFormat = "#,##0"; break;
            case DetailColumn::Text: d.numFormat = "@"; d.shrink = true; break;
            }
            // This runs after the switch, so closingStyle receives the column's own alignment and
            // number format and changes only what it wants. It is called for each column of the
            // closing row and so must not be an empty function.
            if (closing) {
                d.edges = AllEdges;
                d.hairEdges = 0;
                closingStyle(d, i);
            }
            return d;
        });
    }
}

const std::vector<TemplateDef>& AllTemplates()
{
    // The name becomes the file name in main, and the order here is the order of writing.
    static const std::vector<TemplateDef> all{
        {QStringLiteral("取引先一覧"), WriteCustomerList},
        {QStringLiteral("価格表"), WritePriceTable},
        {QStringLiteral("口座振替合計表"), WriteDebitTotals},
        {QStringLiteral("口座振替明細表"), WriteBankStatement},
        {QStringLiteral("郵便局口座振替明細表"), WritePostStatement},
        {QStringLiteral("請求書"), WriteInvoice},
        {QStringLiteral("請求一覧表"), WriteBillingList},
    };
    return all;
}

int Col(const char* letters)
{
    int n = 0;
    // Base 26 with A as 1, so "AM" gives 1 * 26 + 13 = 39 and returns 38. Only capital letters
    // work.
    for (const char* p = letters; *p; ++p) n = n * 26 + (*p - 'A' + 1);
    return n - 1;
}

}  // namespace kavro::templates
