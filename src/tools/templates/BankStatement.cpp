// 口座振替明細表: the bank transfer statement, 42 accounts a page on rows 5
// to 46, the count and total in row 47. The statement writes the bank's
// name into A1, the billing month into AC2 and the page into AM2; each
// detail row is five merged blocks starting in A, E, M, T and AA.
#include "TemplateBook.h"

namespace kavro::templates {

void WriteBankStatement(TemplateBook& b)
{
    constexpr int headRow = 3, firstDetail = 4, lastDetail = 45, totalsRow = 46;  // rows 4, 5-46, 47 counted from 0
    for (int c = 0; c <= Col("AH"); ++c) b.columnWidth(c, 2.4);
    for (int c = Col("AI"); c <= Col("AL"); ++c) b.columnWidth(c, 1.2);
    b.columnWidth(Col("AM"), 7);
    const auto blocks = [](const char16_t* a, const char16_t* e, const char16_t* m, const char16_t* t, const char16_t* aa) {
        return std::vector<TemplateBook::Block>{{Col("A"), Col("D"), QString::fromUtf16(a)}, {Col("E"), Col("L"), QString::fromUtf16(e)},
                                                {Col("M"), Col("S"), QString::fromUtf16(m)}, {Col("T"), Col("Z"), QString::fromUtf16(t)},
                                                {Col("AA"), Col("AH"), QString::fromUtf16(aa)}};
    };

    CellStyle bank;
    bank.size = 12;
    bank.bold = true;
    b.rowHeight(0, 20);
    b.merged(0, Col("A"), 0, Col("P"), QString(), bank);

    const CellStyle title = CellStyle::Title();
    b.rowHeight(1, 26);
    b.merged(1, Col("I"), 1, Col("Z"), QStringLiteral("口　座　振　替　明　細　表"), title);
    CellStyle right;
    right.size = 10;
    right.align = LXW_ALIGN_RIGHT;
    b.merged(1, Col("AC"), 1, Col("AK"), QString(), right);
    b.blank(1, Col("AM"), right);

    CellStyle head;
    head.bold = true;
    head.align = LXW_ALIGN_CENTER;
    head.edges = AllEdges;
    head.fill = 0xD9D9D9;
    b.rowHeight(headRow, 18);
    b.blocks(headRow, blocks(u"コード", u"銀行-支店-種別-口座番号", u"フリガナ", u"得意先名", u"振替金額"),
             [&](size_t) { return head; });

    for (int r = firstDetail; r <= totalsRow; ++r) {
        b.rowHeight(r, 14);
        const bool totals = r == totalsRow;
        b.blocks(r, blocks(u"", u"", totals ? u"合　計" : u"", u"", u""), [&](size_t i) {
            CellStyle d;
            d.edges = Left | Right | (r >= lastDetail ? unsigned(Bottom) : 0u);
            d.hairEdges = r >= lastDetail ? 0u : unsigned(Bottom);
            if (i == 0) {
                d.align = LXW_ALIGN_RIGHT;
                d.numFormat = "0";
            } else if (i == 4) {
                d.align = LXW_ALIGN_RIGHT;
                d.numFormat = "#,##0";
            } else {
                d.numFormat = "@";
                d.shrink = true;
            }
            if (totals) {
                d.edges = AllEdges;
                d.hairEdges = 0;
                d.bold = true;
                if (i == 2) d.align = LXW_ALIGN_CENTER;
                if (i == 3) d.align = LXW_ALIGN_RIGHT;
            }
            return d;
        });
    }
    b.a4Page(totalsRow, Col("AM"), false, 0.4, 0.5);
}

}  // namespace kavro::templates
