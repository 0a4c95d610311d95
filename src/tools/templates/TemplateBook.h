#pragma once
// A small layer over libxlsxwriter for writing the report templates: one
// workbook with the sheet "Sheet1", cell formats described by value, and
// the A4 page set-up every template shares.
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include <xlsxwriter.h>

namespace kavro::templates {

enum Edge : unsigned { Left = 1, Right = 2, Top = 4, Bottom = 8, AllEdges = 15 };

struct CellStyle {
    std::string font = "ＭＳ Ｐゴシック";
    double size = 9;
    bool bold = false;
    lxw_format_alignments align = LXW_ALIGN_LEFT;
    unsigned edges = 0;             // thin lines
    lxw_format_borders edgeStyle = LXW_BORDER_THIN;
    unsigned hairEdges = 0;         // hair lines (drawn where `edges` draws none)
    unsigned doubleEdges = 0;
    lxw_color_t fill = 0;           // 0: none
    std::string numFormat;          // "@" keeps typed text as text
    bool shrink = false;

    // The title of a list: 16 pt Mincho, bold, centred, a double line under it.
    static CellStyle Title()
    {
        CellStyle t;
        t.font = "ＭＳ 明朝";
        t.size = 16;
        t.bold = true;
        t.align = LXW_ALIGN_CENTER;
        t.doubleEdges = Bottom;
        return t;
    }
};

class TemplateBook {
public:
    explicit TemplateBook(const QString& path);
    ~TemplateBook();
    TemplateBook(const TemplateBook&) = delete;
    TemplateBook& operator=(const TemplateBook&) = delete;

    lxw_worksheet* sheet() const { return sheet_; }
    lxw_format* format(const CellStyle& s);

    void text(int row, int col, const QString& s, const CellStyle& st);
    void blank(int row, int col, const CellStyle& st);
    void merged(int row1, int col1, int row2, int col2, const QString& s, const CellStyle& st);
    void formula(int row, int col, const char* f, const CellStyle& st);
    void columnWidth(int col, double width);
    void rowHeight(int row, double points);

    // A4, portrait unless told, fitted to one page, with the print area;
    // margins in inches.
    void a4Page(int lastRow, int lastCol, bool landscape = false, double side = 0.4, double topBottom = 0.5);

    // Writes the file; throws std::runtime_error on failure.
    void close();

private:
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    std::map<std::string, lxw_format*> formats_;
    QString path_;
};

// Every template the tool writes, by report name.
struct TemplateDef {
    QString name;
    std::function<void(TemplateBook&)> write;
};
const std::vector<TemplateDef>& AllTemplates();

void WriteCustomerList(TemplateBook& b);
void WritePriceTable(TemplateBook& b);
void WriteInvoice(TemplateBook& b);
void WriteBillingList(TemplateBook& b);

}  // namespace kavro::templates
