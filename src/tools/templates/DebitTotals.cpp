// 口座振替合計表: the one-page sheet that goes with a transfer file. The
// sheet writes its title into A2 and the values into I5 to I9; row 9 is
// the post office's re-transfer date, which the bank sheet clears (C9, H9
// and I9). The value cells are text, so a consignor code keeps its zeros.
#include "TemplateBook.h"

namespace kavro::templates {

void WriteDebitTotals(TemplateBook& b)
{
    const double widths[] = {3, 3, 4, 4, 4, 4, 4, 3, 10, 10, 10, 10};
    for (int c = 0; c < 12; ++c) b.columnWidth(c, widths[c]);

    CellStyle title = CellStyle::Title();
    title.size = 18;
    b.rowHeight(1, 36);
    b.merged(1, 0, 1, 11, QString(), title);

    CellStyle label;
    label.size = 12;
    CellStyle colon = label;
    colon.align = LXW_ALIGN_CENTER;
    CellStyle value = label;
    value.numFormat = "@";
    value.edges = Bottom;
    const char16_t* labels[] = {u"委託者コード", u"委託者名", u"振替件数", u"振替金額", u"再振替日"};
    for (int i = 0; i < 5; ++i) {
        const int r = 4 + i;  // rows 5 to 9
        b.rowHeight(r, 30);
        b.merged(r, Col("C"), r, Col("G"), QString::fromUtf16(labels[i]), label);
        b.text(r, Col("H"), QStringLiteral("："), colon);
        b.merged(r, Col("I"), r, Col("L"), QString(), value);
    }

    // The receiving bank's stamp.
    CellStyle box;
    box.size = 9;
    box.align = LXW_ALIGN_CENTER;
    box.edges = AllEdges;
    b.merged(11, Col("K"), 11, Col("L"), QStringLiteral("受付印"), box);
    CellStyle stamp = box;
    b.merged(12, Col("K"), 16, Col("L"), QString(), stamp);
    b.a4Page(17, 11, false, 0.7, 0.8);
}

}  // namespace kavro::templates
