// 口座振替明細表: the bank transfer statement, 42 accounts a page on rows 5
// to 46, the count and total in row 47. The statement writes the bank's
// name into A1, the billing month into AC2 and the page into AM2; each
// detail row is five merged blocks starting in A, E, M, T and AA.
#include "TemplateBook.h"

namespace kavro::templates {

void WriteBankStatement(TemplateBook& b)
{
    constexpr int headRow = 3, firstDetail = 4, totalsRow = 46;  // rows 4, 5-46, 47 counted from 0
    for (int c = 0; c <= Col("AH"); ++c) b.columnWidth(c, 2.4);
    for (int c = Col("AI"); c <= Col("AL"); ++c) b.columnWidth(c, 1.2);
    b.columnWidth(Col("AM"), 7);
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

    using C = DetailColumn;
    DetailTable(b, {headRow, firstDetail, totalsRow},
                {{"A", "D", u"コード", C::Code}, {"E", "L", u"銀行-支店-種別-口座番号", C::Text}, {"M", "S", u"フリガナ", C::Text},
                 {"T", "Z", u"得意先名", C::Text}, {"AA", "AH", u"振替金額", C::Amount}},
                {nullptr, nullptr, u"合　計"}, [](CellStyle& d, size_t i) {
                    d.bold = true;
                    if (i == 2) d.align = LXW_ALIGN_CENTER;
                    if (i == 3) d.align = LXW_ALIGN_RIGHT;  // the count
                });
    b.a4Page(totalsRow, Col("AM"), false, 0.4, 0.5);
}

}  // namespace kavro::templates
