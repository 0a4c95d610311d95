#include "TemplateBook.h"

#include <QFile>
#include <stdexcept>

namespace kavro::templates {

namespace {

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
    if (book_) workbook_close(book_);
}

lxw_format* TemplateBook::format(const CellStyle& s)
{
    const std::string k = key(s);
    if (auto it = formats_.find(k); it != formats_.end()) return it->second;
    lxw_format* f = workbook_add_format(book_);
    format_set_font_name(f, s.font.c_str());
    format_set_font_size(f, s.size);
    if (s.bold) format_set_bold(f);
    format_set_align(f, s.align);
    format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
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
    worksheet_write_formula(sheet_, lxw_row_t(row), lxw_col_t(col), f, format(st));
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
    lxw_workbook* b = book_;
    book_ = nullptr;
    const lxw_error err = workbook_close(b);
    if (err != LXW_NO_ERROR) throw std::runtime_error(utf8(path_) + ": " + lxw_strerror(err));
}

const std::vector<TemplateDef>& AllTemplates()
{
    static const std::vector<TemplateDef> all{
        {QStringLiteral("取引先一覧"), WriteCustomerList},
        {QStringLiteral("価格表"), WritePriceTable},
        {QStringLiteral("請求書"), WriteInvoice},
        {QStringLiteral("請求一覧表"), WriteBillingList},
    };
    return all;
}

}  // namespace kavro::templates
