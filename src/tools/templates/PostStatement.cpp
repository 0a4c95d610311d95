// 郵便局口座振替明細表: the post-office transfer statement, 34 accounts a page
// on rows 17 to 50 and the page's subtotal in row 51 (J51, Y51). The head
// cells are AC2 (the date) and L7 to L12; each detail row is five merged
// blocks starting in A, E, J, Y and AG. The closing block after the last
// line merges its own cells (A:O, A:I and J:O) over the detail blocks.
#include "TemplateBook.h"

namespace kavro::templates {

void WritePostStatement(TemplateBook& b)
{
    constexpr int headRow = 15, firstDetail = 16, subtotalRow = 50;  // rows 16, 17-50, 51 from 0
    for (int c = 0; c <= Col("AM"); ++c) b.columnWidth(c, 2.4);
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

    using C = DetailColumn;
    DetailTable(b, {headRow, firstDetail, subtotalRow},
                {{"A", "D", u"No.", C::Centred}, {"E", "I", u"顧客番号", C::Code}, {"J", "X", u"カナ氏名", C::Text},
                 {"Y", "AF", u"振替金額", C::Amount}, {"AG", "AM", u"店番-口座番号", C::Text}},
                {}, [](CellStyle& d, size_t) { d.numFormat = "@"; });  // the subtotal texts "34件", "34595円"
    b.a4Page(subtotalRow, Col("AM"), false, 0.4, 0.5);
}

}  // namespace kavro::templates
