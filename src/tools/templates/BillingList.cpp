// 請求一覧表: the billing list, 57 customers a page on rows 5 to 61 in
// columns B to K, the month in F2, the totals in row 63 under the captions
// of row 62. The list writes plain numbers; the formats here give them
// their look. It clears B5:K61 before each page and, when the amounts are
// left off, G62:K63.
#include "TemplateBook.h"

namespace kavro::templates {

void WriteBillingList(TemplateBook& b)
{
    constexpr int headRow = 3, firstDetail = 4, lastDetail = 60, capRow = 61, totalRow = 62;  // counted from 0
    const double widths[] = {1.5, 6, 18, 8.5, 8.5, 7.5, 9, 9, 9, 9.5, 10};
    for (int c = 0; c <= 10; ++c) b.columnWidth(c, widths[c]);

    const CellStyle title = CellStyle::Title();
    b.rowHeight(0, 26);
    b.merged(0, 3, 0, 7, QStringLiteral("請　求　一　覧　表"), title);

    CellStyle month;
    month.size = 11;
    month.bold = true;
    month.align = LXW_ALIGN_CENTER;
    month.numFormat = "@";
    b.rowHeight(1, 18);
    b.merged(1, 5, 1, 7, QString(), month);
    CellStyle dateCap;
    dateCap.align = LXW_ALIGN_RIGHT;
    CellStyle date = dateCap;
    date.numFormat = "yyyy/mm/dd";
    b.text(1, 9, QStringLiteral("作成日"), dateCap);
    b.formula(1, 10, "=TODAY()", date);

    const CellStyle head = CellStyle::Heading();
    b.rowHeight(headRow, 18);
    const char16_t* heads[] = {u"ｺｰﾄﾞ", u"得意先", u"前回検針", u"今回検針", u"使用量", u"使用料", u"物販", u"当月売上", u"前月残", u"請求額"};
    for (int c = 1; c <= 10; ++c) b.text(headRow, c, QString::fromUtf16(heads[c - 1]), head);

    // Detail: the code and the numbers right-aligned, readings with one
    // decimal, amounts whole with separators; hair lines between customers.
    auto detailStyle = [](int c, bool last) {
        CellStyle d;
        d.edges = Left | Right | (last ? unsigned(Bottom) : 0u);
        d.hairEdges = last ? 0u : unsigned(Bottom);
        d.align = c == 2 ? LXW_ALIGN_LEFT : LXW_ALIGN_RIGHT;
        if (c == 1) d.numFormat = "0";
        else if (c == 2) {
            d.numFormat = "@";
            d.shrink = true;
        } else if (c <= 5) d.numFormat = "#,##0.0";
        else d.numFormat = "#,##0";
        return d;
    };
    for (int r = firstDetail; r <= lastDetail; ++r) {
        b.rowHeight(r, 12.6);
        for (int c = 1; c <= 10; ++c) b.blank(r, c, detailStyle(c, r == lastDetail));
    }

    CellStyle cap;
    cap.size = 8;
    cap.align = LXW_ALIGN_CENTER;
    cap.edges = AllEdges;
    cap.fill = 0xEEEEEE;
    b.rowHeight(capRow, 13);
    b.merged(capRow, 1, totalRow, 4, QStringLiteral("合　　計"), [] {
        CellStyle t;
        t.bold = true;
        t.align = LXW_ALIGN_CENTER;
        t.edges = AllEdges;
        return t;
    }());
    const char16_t* caps[] = {u"使用量計", u"使用料計", u"物販計", u"当月売上計", u"前月残計", u"請求額計"};
    for (int c = 5; c <= 10; ++c) b.text(capRow, c, QString::fromUtf16(caps[c - 5]), cap);
    b.rowHeight(totalRow, 16);
    for (int c = 5; c <= 10; ++c) {
        CellStyle t = detailStyle(c, true);
        t.edges = AllEdges;
        t.hairEdges = 0;
        t.bold = true;
        b.blank(totalRow, c, t);
    }
    b.a4Page(totalRow, 10, false, 0.3, 0.4);
}

}  // namespace kavro::templates
