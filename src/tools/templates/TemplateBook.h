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

    // The captions over a list's columns: bold, centred, boxed, grey.
    static CellStyle Heading()
    {
        CellStyle h;
        h.bold = true;
        h.align = LXW_ALIGN_CENTER;
        h.edges = AllEdges;
        h.fill = 0xD9D9D9;
        return h;
    }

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
    // A row of merged blocks [col1, col2] with their captions (empty for a
    // blank). Each cell keeps only the lines of its block's outer edges, so
    // that a block unmerged later still shows lines between the blocks only.
    struct Block {
        int col1, col2;
        QString caption;
    };
    void blocks(int row, const std::vector<Block>& bs, const std::function<CellStyle(size_t)>& style);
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

// A list of merged blocks per row: a heading row, the detail rows with hair
// lines between them, and a closing row (totals) in full lines.
struct DetailColumn {
    enum Kind { Code, Centred, Text, Amount };
    const char* from;  // column letters
    const char* to;
    const char16_t* caption;
    Kind kind;
};
struct DetailRows {
    int heading, first, closing;  // rows counted from 0; the details run first..closing-1
    double height = 14;
};
// closingStyle adjusts the closing row's cells of a column; closingCaptions
// are its fixed texts (empty for none).
void DetailTable(TemplateBook& b, const DetailRows& rows, const std::vector<DetailColumn>& columns,
                 const std::vector<const char16_t*>& closingCaptions,
                 const std::function<void(CellStyle&, size_t)>& closingStyle);

void WriteCustomerList(TemplateBook& b);
void WritePriceTable(TemplateBook& b);
void WriteInvoice(TemplateBook& b);
void WriteBillingList(TemplateBook& b);
void WriteDebitTotals(TemplateBook& b);
void WriteBankStatement(TemplateBook& b);
void WritePostStatement(TemplateBook& b);

// The column number (from 0) of column letters: "A" 0, "AG" 32.
int Col(const char* letters);

}  // namespace kavro::templates
