// 取引先一覧: the customer list, 57 customers a page on rows 4 to 60 in
// columns A to G. The list itself writes F3 and G3 when it shows bank
// accounts, and clears A4:G61 before each page.
#include "TemplateBook.h"

namespace kavro::templates {

void WriteCustomerList(TemplateBook& b)
{
    constexpr int firstDetail = 3, lastDetail = 59;  // rows 4 to 60, counted from 0
    const double widths[] = {4.5, 10, 15, 6, 21, 8.5, 8.5};
    for (int c = 0; c < 7; ++c) b.columnWidth(c, widths[c]);

    const CellStyle title = CellStyle::Title();
    b.rowHeight(0, 26);
    b.merged(0, 2, 0, 4, QStringLiteral("取　引　先　一　覧"), title);

    CellStyle dateCap;
    dateCap.align = LXW_ALIGN_RIGHT;
    CellStyle date = dateCap;
    date.numFormat = "[$-411]ggge\"年\"m\"月\"d\"日\"";
    b.rowHeight(1, 15);
    b.text(1, 4, QStringLiteral("作成日"), dateCap);
    worksheet_merge_range(b.sheet(), 1, 5, 1, 6, "", b.format(date));
    b.formula(1, 5, "=TODAY()", date);

    const CellStyle head = CellStyle::Heading();
    b.rowHeight(2, 18);
    const char16_t* heads[] = {u"コード", u"フリガナ", u"取引先名", u"郵便番号", u"住所", u"電話番号", u"ＦＡＸ番号"};
    for (int c = 0; c < 7; ++c) b.text(2, c, QString::fromUtf16(heads[c]), head);

    // Detail cells: thin verticals, hair lines between the customers.
    // Every column but the code is text, so numbers such as an account
    // number keep their leading zeros.
    for (int r = firstDetail; r <= lastDetail; ++r) {
        b.rowHeight(r, 12.6);
        for (int c = 0; c < 7; ++c) {
            CellStyle d;
            d.edges = Left | Right | (r == lastDetail ? unsigned(Bottom) : 0u);
            d.hairEdges = r == lastDetail ? 0u : unsigned(Bottom);
            if (c == 0) {
                d.align = LXW_ALIGN_RIGHT;
                d.numFormat = "0";
            } else {
                d.numFormat = "@";
                d.align = c == 3 ? LXW_ALIGN_CENTER : LXW_ALIGN_LEFT;
                d.shrink = c == 2 || c == 4;
            }
            b.blank(r, c, d);
        }
    }
    b.a4Page(lastDetail, 6, false, 0.3, 0.4);
}

}  // namespace kavro::templates
