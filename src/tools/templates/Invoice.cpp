// 請求書: two copies of one invoice side by side on A4 landscape, the
// customer's in columns A to V and the office's in AC to AX (28 columns
// further right). The invoice run writes, in both copies: the name in row 5,
// the amount due in D15, the meter block in rows 18 to 20 (date, caption,
// value) and eight lines in rows 23 to 30 (date, text, quantity, unit price,
// amount). Every written cell is text, so a value shows exactly as the run
// formats it ("¥8,000", ".0").
#include "TemplateBook.h"

namespace kavro::templates {

namespace {

constexpr int kCopyOffset = 28;  // AC is column A + 28
constexpr int kLastCol = 21;     // V

// Columns of one copy, counted from 0: A:C date, D:L text, M:O quantity,
// P:U unit price, V amount.
struct Span {
    int c1, c2;
};
constexpr Span kDate{0, 2}, kText{3, 11}, kQty{12, 14}, kPrice{15, 20}, kAmount{21, 21};

void writeCopy(TemplateBook& b, int off, const QString& title)
{
    auto merged = [&](int r1, Span s, int r2, const QString& t, const CellStyle& st) {
        if (s.c1 == s.c2 && r1 == r2) b.text(r1, off + s.c1, t, st);
        else b.merged(r1, off + s.c1, r2, off + s.c2, t, st);
    };

    CellStyle head = CellStyle::Title();
    head.size = 18;
    b.merged(0, off + 5, 1, off + 16, title, head);

    CellStyle name;
    name.font = "ＭＳ 明朝";
    name.size = 14;
    name.edges = Bottom;
    name.numFormat = "@";
    name.shrink = true;
    b.merged(4, off + 0, 4, off + 13, QString(), name);

    CellStyle note;
    note.font = "ＭＳ 明朝";
    note.size = 10;
    b.text(11, off + 0, QStringLiteral("毎度ありがとうございます。下記の通り御請求申し上げます。"), note);

    CellStyle dueCap;
    dueCap.font = "ＭＳ 明朝";
    dueCap.size = 12;
    dueCap.bold = true;
    dueCap.align = LXW_ALIGN_CENTER;
    dueCap.edges = AllEdges;
    dueCap.fill = 0xEEEEEE;
    b.merged(14, off + 0, 14, off + 2, QStringLiteral("御請求額"), dueCap);
    CellStyle due;
    due.font = "ＭＳ 明朝";
    due.size = 16;
    due.bold = true;
    due.align = LXW_ALIGN_RIGHT;
    due.edges = AllEdges;
    due.numFormat = "@";
    b.merged(14, off + 3, 14, off + 11, QString(), due);

    // The meter block: the run writes the captions too.
    CellStyle cell;
    cell.size = 10;
    cell.numFormat = "@";
    cell.hairEdges = Bottom;
    CellStyle cellC = cell;
    cellC.align = LXW_ALIGN_CENTER;
    CellStyle cellR = cell;
    cellR.align = LXW_ALIGN_RIGHT;
    CellStyle blockHead;
    blockHead.size = 9;
    blockHead.edges = Bottom;
    b.merged(16, off + 0, 16, off + 11, QStringLiteral("検針のお知らせ"), blockHead);
    for (int r = 17; r <= 19; ++r) {
        merged(r, kDate, r, QString(), cellC);
        merged(r, kText, r, QString(), cell);
        merged(r, kQty, r, QString(), cellR);
    }

    // The lines.
    CellStyle lineHead = CellStyle::Heading();
    lineHead.size = 9;
    merged(21, kDate, 21, QStringLiteral("月日"), lineHead);
    merged(21, kText, 21, QStringLiteral("品　　名"), lineHead);
    merged(21, kQty, 21, QStringLiteral("数量"), lineHead);
    merged(21, kPrice, 21, QStringLiteral("単価"), lineHead);
    merged(21, kAmount, 21, QStringLiteral("金額"), lineHead);
    for (int r = 22; r <= 29; ++r) {
        CellStyle l = cell;
        l.edges = Left | Right | (r == 29 ? unsigned(Bottom) : 0u);
        l.hairEdges = r == 29 ? 0u : unsigned(Bottom);
        CellStyle lc = l, lr = l, lt = l;
        lc.align = LXW_ALIGN_CENTER;
        lr.align = LXW_ALIGN_RIGHT;
        lt.shrink = true;
        merged(r, kDate, r, QString(), lc);
        merged(r, kText, r, QString(), lt);
        merged(r, kQty, r, QString(), lr);
        merged(r, kPrice, r, QString(), lr);
        merged(r, kAmount, r, QString(), lr);
    }

    CellStyle foot;
    foot.size = 9;
    b.text(31, off + 0, QStringLiteral("※ 口座振替の方は、ご指定の口座より引き落としさせて頂きます。"), foot);
}

}  // namespace

void WriteInvoice(TemplateBook& b)
{
    for (int c = 0; c <= kLastCol + kCopyOffset; ++c) {
        double w = 2.4;
        const int k = c % kCopyOffset;
        if (c > kLastCol && c < kCopyOffset) w = 1.6;  // the gap between the copies
        else if (k >= kQty.c1 && k <= kQty.c2) w = 2.8;
        else if (k >= kPrice.c1 && k <= kPrice.c2) w = 1.7;
        else if (k == kAmount.c1) w = 11;
        b.columnWidth(c, w);
    }
    for (int r = 0; r <= 32; ++r) b.rowHeight(r, r == 4 || r == 14 ? 24 : 16);
    writeCopy(b, 0, QStringLiteral("御　請　求　書"));
    writeCopy(b, kCopyOffset, QStringLiteral("御請求書（控）"));
    b.a4Page(32, kLastCol + kCopyOffset, true, 0.3, 0.4);
}

}  // namespace kavro::templates
