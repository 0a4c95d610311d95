// 郵便局口座振替明細表: the post-office transfer statement, 34 accounts a page
// on rows 17 to 50 and the page's subtotal in row 51 (J51, Y51). The head
// cells are AC2 (the date) and L7 to L12; each detail row is five merged
// blocks starting in A, E, J, Y and AG. The closing block after the last
// line merges its own cells (A:O, A:I and J:O) over the detail blocks.
#include "TemplateBook.h"

namespace kavro::templates {

void WritePostStatement(TemplateBook& b)
{
    constexpr int headRow = 15, firstDetail = 16, lastDetail = 49, subtotalRow = 50;  // rows 16, 17-50, 51 from 0
    for (int c = 0; c <= Col("AM"); ++c) b.columnWidth(c, 2.4);
    const auto blocks = [](const char16_t* a, const char16_t* e, const char16_t* j, const char16_t* y, const char16_t* ag) {
        return std::vector<TemplateBook::Block>{{Col("A"), Col("D"), QString::fromUtf16(a)}, {Col("E"), Col("I"), QString::fromUtf16(e)},
                                                {Col("J"), Col("X"), QString::fromUtf16(j)}, {Col("Y"), Col("AF"), QString::fromUtf16(y)},
                                                {Col("AG"), Col("AM"), QString::fromUtf16(ag)}};
    };

    const CellStyle title = CellStyle::Title();
    b.rowHeight(1, 26);
    b.merged(1, Col("A"), 1, Col("W"), QStringLiteral("郵便局口座振替明細表"), title);
    CellStyle right;
    right.size = 10;
    right.align = LXW_ALIGN_RIGHT;
    b.merged(1, Col("Y"), 1, Col("AB"), QStringLiteral("作成日"), right);
    CellStyle date = right;
    date.numFormat = "@";
    b.merged(1, Col("AC"), 1, Col("AM"), QString(), date);

    CellStyle label;
    label.size = 10;
    label.edges = AllEdges;
    label.fill = 0xEDEDED;
    CellStyle value;
    value.size = 10;
    value.edges = AllEdges;
    value.numFormat = "@";
    const char16_t* labels[] = {u"契約種別", u"受入事務センター", u"委託者コード", u"委託者名", u"振替日", u"委託者口座番号"};
    for (int i = 0; i < 6; ++i) {
        const int r = 6 + i;  // rows 7 to 12
        b.rowHeight(r, 16);
        b.merged(r, Col("A"), r, Col("K"), QString::fromUtf16(labels[i]), label);
        b.merged(r, Col("L"), r, Col("AD"), QString(), value);
    }

    CellStyle head;
    head.bold = true;
    head.align = LXW_ALIGN_CENTER;
    head.edges = AllEdges;
    head.fill = 0xD9D9D9;
    b.rowHeight(headRow, 18);
    b.blocks(headRow, blocks(u"No.", u"顧客番号", u"カナ氏名", u"振替金額", u"店番-口座番号"), [&](size_t) { return head; });

    for (int r = firstDetail; r <= subtotalRow; ++r) {
        b.rowHeight(r, 14);
        b.blocks(r, blocks(u"", u"", u"", u"", u""), [&](size_t i) {
            CellStyle d;
            d.edges = Left | Right | (r >= lastDetail ? unsigned(Bottom) : 0u);
            d.hairEdges = r >= lastDetail ? 0u : unsigned(Bottom);
            if (i <= 1) {
                d.align = i == 0 ? LXW_ALIGN_CENTER : LXW_ALIGN_RIGHT;
                d.numFormat = "0";
            } else if (i == 3) {
                d.align = LXW_ALIGN_RIGHT;
                d.numFormat = "#,##0";
            } else {
                d.numFormat = "@";
                d.shrink = true;
            }
            if (r == subtotalRow) {
                d.edges = AllEdges;
                d.hairEdges = 0;
                d.numFormat = "@";
            }
            return d;
        });
    }
    b.a4Page(subtotalRow, Col("AM"), false, 0.4, 0.5);
}

}  // namespace kavro::templates
