// 価格表: one page of a price pattern, 20 rows of 10 capacities. The table
// writes the pattern number into H2, the row heads into B5:B24 and the
// prices into C5:L24. The column heads follow the row heads: rows ten
// apart (法人向け) take the last digit "0".."9", rows one apart (個人向け)
// the tenths ".0"..".9".
#include "TemplateBook.h"

#include <string>

namespace kavro::templates {

void WritePriceTable(TemplateBook& b)
{
    constexpr int headRow = 3, firstDetail = 4, lastDetail = 23;  // rows 4, 5 to 24, counted from 0
    b.columnWidth(0, 2);
    b.columnWidth(1, 8);
    for (int c = 2; c <= 11; ++c) b.columnWidth(c, 8.5);

    const CellStyle title = CellStyle::Title();
    b.rowHeight(0, 28);
    b.merged(0, 4, 0, 8, QStringLiteral("価　格　表"), title);

    CellStyle cap;
    cap.size = 10;
    cap.align = LXW_ALIGN_RIGHT;
    CellStyle ptn;
    ptn.size = 11;
    ptn.bold = true;
    ptn.align = LXW_ALIGN_LEFT;
    ptn.numFormat = "0";
    ptn.edges = Bottom;
    b.rowHeight(1, 20);
    b.text(1, 6, QStringLiteral("パターン"), cap);
    b.blank(1, 7, ptn);
    CellStyle unit;
    unit.size = 9;
    unit.align = LXW_ALIGN_RIGHT;
    b.rowHeight(2, 16);
    b.text(2, 11, QStringLiteral("単位：円"), unit);

    CellStyle head = CellStyle::Heading();
    head.size = 10;
    b.rowHeight(headRow, 20);
    b.text(headRow, 1, QStringLiteral("容量"), head);
    for (int c = 0; c < 10; ++c) {
        const std::string digit = std::to_string(c);
        const std::string f = "=IF($B$6-$B$5=1,\"." + digit + "\",\"" + digit + "\")";
        worksheet_write_formula_str(b.sheet(), headRow, lxw_col_t(2 + c), f.c_str(), b.format(head), digit.c_str());
    }

    CellStyle rowHead = head;
    rowHead.numFormat = "0";
    CellStyle price;
    price.size = 10;
    price.align = LXW_ALIGN_RIGHT;
    price.numFormat = "#,##0;-#,##0;";
    price.edges = Left | Right;
    for (int r = firstDetail; r <= lastDetail; ++r) {
        b.rowHeight(r, 30);
        rowHead.edges = AllEdges;
        b.blank(r, 1, rowHead);
        for (int c = 2; c <= 11; ++c) {
            CellStyle d = price;
            d.edges = Left | Right | (r == lastDetail ? unsigned(Bottom) : 0u);
            d.hairEdges = r == lastDetail ? 0u : unsigned(Bottom);
            b.blank(r, c, d);
        }
    }
    b.a4Page(lastDetail, 11, false, 0.5, 0.6);
}

}  // namespace kavro::templates
