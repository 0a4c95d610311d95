// The detail table of the print engine: recordset rows under a heading,
// group subtotals, page totals and running totals, one page per pass.
#include "output/PB.h"

#include "output/PbCanvas.h"

#include <cmath>

namespace kavro {

namespace {

constexpr int PrintedTotals = 20;  // only the first columns are totalled on paper

std::int16_t add16(long long v)
{
    if (v < INT16_MIN || v > INT16_MAX) throw PbError(6, QStringLiteral("オーバーフローしました。"));
    return static_cast<std::int16_t>(v);
}

}  // namespace

void PbEngine::AddTotals(Currency value, std::int16_t column)
{
    // The arrays have ColSlots entries, so valid columns are 0 to 99. Both sums grow together
    // here; they differ because the page sums are cleared on their own after being printed.
    if (column < 0 || column >= ColSlots) throw PbError(9, QStringLiteral("インデックスが有効範囲にありません。"));
    PbPageTotals[column] += value;
    PbRunTotals[column] += value;
}

void PbEngine::ClearPageTotals()
{
    for (int i = 0; i < PrintedTotals; ++i) PbPageTotals[i] = Currency();
}

void PbEngine::ClearGroupTotals()
{
    // With groups the totals run on across the subtotals.
    if (!PbBreakField.isEmpty()) return;
    for (int i = 0; i < PrintedTotals; ++i) PbPageTotals[i] = PbRunTotals[i] = Currency();
}

void PbEngine::CalcColWidths()
{
    // Without columns the device is not touched, so the font chosen by the document's tags stays
    // in force.
    if (PbColCount == 0) return;
    PbCanvas& dev = device();
    for (int i = 0; i < PbColCount; ++i) {
        PbCol& c = PbCols[i];
        // The font must be set before measuring, because textWidth uses the current one. An empty
        // name or a size of 0 keeps what the previous column left.
        if (!c.FontName.isEmpty()) dev.setFontName(c.FontName);
        if (c.FontSize != 0) dev.setFontSize(c.FontSize);
        // For text columns the format is a character count: "20" with a space 100 twips wide gives
        // 2000. Other kinds measure the format string itself as a sample of the widest value.
        if (c.Kind == QLatin1String("S"))
            c.Width = add16(std::llround(std::nearbyint(PbNumVal(c.Format) * dev.textWidth(QStringLiteral(" ")))));
        else
            c.Width = add16(dev.textWidth(c.Format));
    }
}

void PbEngine::printTotalsRow(const QString& title, const std::array<Currency, ColSlots>& totals)
{
    // Centre or right alignment would make OutText override the column positions set below.
    PbAlign = 1;
    PbX = PbDetailX;
    OutText(title);
    PbX = PbDetailX;
    for (int i = 0; i < PrintedTotals && i < PbColCount; ++i) {
        const PbCol& c = PbCols[i];
        // OutText moves PbX by the width of the text, so the next column is reckoned from the
        // saved start: 500 with width 2000 and gap 100 gives 2600, whether or not this column has
        // a total.
        const std::int16_t start = PbX;
        if (c.Total) OutText(PbFormatRight(totals[i], c.Format));
        PbX = add16(static_cast<long long>(start) + c.Width + c.Gap);
    }
}

void PbEngine::PrintPageTotal()
{
    // This return comes before ClearPageTotals, so with PbNoTotal set the sums carry over to the
    // next page and into the next subtotal.
    if (PbNoTotal) {
        if (PbOwner) PbOwner->NoTotalAction();
        return;
    }
    rule();
    printTotalsRow(QStringLiteral("頁計："), PbPageTotals);
    newLine();
    printTotalsRow(QStringLiteral("累計："), PbRunTotals);
    ClearPageTotals();
    newLine();
    rule();
}

void PbEngine::PrintSubTotal(bool final)
{
    if (PbBreakField.isEmpty()) return;
    rule();
    printTotalsRow(QStringLiteral("小計："), PbPageTotals);
    ClearPageTotals();
    // A subtotal uses up two rows of the page: with PbDetailRows at 20 and one group change, 18
    // data rows fit.
    PbRowInPage = add16(PbRowInPage + 2);
    PbY = add16(PbY + 2LL * PbLineHeight);
    if (final) {
        // Takes back the two-line step made above, since newLine moves down from the subtotal row
        // itself.
        PbY = add16(PbY - 2LL * PbLineHeight);
        newLine();
        rule();
        printTotalsRow(QStringLiteral("総計："), PbRunTotals);
        ClearGroupTotals();
        newLine();
        rule();
    }
}

void PbEngine::printDetailRows()
{
    PbCanvas& dev = device();
    PbRecordset& rs = *PbDetailRs;
    // The first row is read without a test, so the caller must have checked atEnd. PbDetailRows is
    // tested after a row is drawn, so a page takes at least one row and the table always advances.
    do {
        if (!PbBreakField.isEmpty()) {
            Value v;
            try {
                v = rs.field(PbBreakField);
            } catch (const PbError& e) {
                if (e.number() != 3265) throw;
            }
            // A null PbBreakValue means that no row has been read yet, so an empty or absent group
            // field is stored as 0 instead.
            if (v.isNull()) v = Value(0);
            // The subtotal is printed before the row's amounts are added, so they count for the
            // new group. PbBreakValue outlives the page, so a change between two pages is noticed
            // too.
            if (!PbBreakValue.isNull() && PbBreakValue.toString() != v.toString()) PrintSubTotal(false);
            PbBreakValue = v;
        }
        PbX = PbDetailX;
        QString text;
        for (int i = 0; i < PbColCount; ++i) {
            const PbCol& c = PbCols[i];
            // Drawing moves PbX, and a cell with its own position moves PbY; both are taken up
            // again after the cell.
            const std::int16_t startX = PbX, rowY = PbY;
            try {
                if (c.Field.contains(QLatin1Char('@'))) {
                    text = PbOwner ? PbOwner->alpha(PbNumber(c.Field.mid(1))) : QString();
                    if (c.Kind == QLatin1String("N")) {
                        const Currency cur = Currency::fromDouble(PbNumVal(text)).value_or(Currency());
                        text = PbFormatRight(cur, c.Format);
                        // The total is read back from the formatted text, so it adds up the
                        // figures as printed; columns read from a field add the unformatted
                        // amount.
                        if (c.Total) AddTotals(Currency::fromDouble(PbNumVal(text)).value_or(Currency()), i);
                    }
                } else if (c.Kind == QLatin1String("S")) {
                    text = rs.field(c.Field).toString().trimmed();
                } else if (c.Kind == QLatin1String("N")) {
                    const Value v = rs.field(c.Field);
                    const Currency cur = v.type() == Value::Type::Real
                                             ? Currency::fromDouble(v.toDouble()).value_or(Currency())
                                             : v.type() == Value::Type::Text
                                                   ? Currency::fromDouble(PbNumVal(v.toString())).value_or(Currency())
                                                   : v.toCurrency();
                    text = PbFormatRight(cur, c.Format);
                    if (c.Total) AddTotals(cur, i);
                } else if (c.Kind == QLatin1String("D")) {
                    // A date column shows its own date, not its neighbour's text.
                    const QDate d = rs.field(c.Field).toDate();
                    text = d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString();
                }
                if (c.X != 0 || c.Y != 0) {
                    PbX = c.X;
                    // A cell with its own position still steps down with the rows: Y 50, row 3,
                    // line height 240 and PbDetailY 1000 give 50 + 720 + 1000 = 1770.
                    PbY = add16(c.Y + static_cast<long long>(PbRowInPage) * PbLineHeight + PbDetailY);
                }
                if (!c.FontName.isEmpty()) {
                    dev.setFontCharset(c.FontName == QLatin1String("CODE39") ? 0 : 128);
                    dev.setFontName(c.FontName);
                }
                if (c.FontSize != 0) dev.setFontSize(c.FontSize);
                OutText(text);
            } catch (const PbError& e) {
                // A column naming a field the rows lack is passed over.
                if (e.number() != 3265) throw;
            }
            // Runs also for a column that was passed over, so the columns after it keep their
            // places.
            PbX = add16(static_cast<long long>(startX) + c.Width + c.Gap);
            PbY = rowY;
        }
        // The line height is not cleared between rows, so the step is that of the tallest text so
        // far.
        PbY = add16(PbY + static_cast<long long>(PbLineHeight));
        PbRowInPage = add16(PbRowInPage + 1);
        rs.moveNext();
    } while (!rs.atEnd() && PbRowInPage < PbDetailRows);
}

bool PbEngine::PrintDetail()
{
    // Tested outside the try block because the handlers below need PbAlert; this error goes to the
    // caller of Run instead.
    if (!PbDetailRs || !PbFormatRight || !PbAlert)
        throw PbError(91, QStringLiteral("オブジェクト変数が設定されていません。"));
    try {
        PbY = PbDetailY;
        PbAlign = 1;
        PbX = 0;
        if (PbRowInPage == 0) {
            PbX = PbDetailX;
            for (int i = 0; i < PbColCount; ++i) {
                const PbCol& c = PbCols[i];
                const std::int16_t start = PbX;
                // Numeric captions end at the right edge of their column: start 500, width 2000
                // and a caption 600 wide give 1900.
                if (c.Kind == QLatin1String("N"))
                    PbX = add16(static_cast<long long>(start) + c.Width - device().textWidth(c.Caption));
                OutText(c.Caption);
                PbX = add16(static_cast<long long>(start) + c.Width + c.Gap);
            }
            PbY = add16(PbY + static_cast<long long>(PbLineHeight));
            if (!PbNoRule) rule();
        }
        // No rows are left on entry, as with an empty recordset: the page then holds the headings
        // and the totals alone.
        if (PbDetailRs->atEnd()) {
            PbRowInPage = 0;
            PrintPageTotal();
            PrintSubTotal(true);
            PbPage = add16(PbPage + 1);
            return true;
        }
        printDetailRows();
        PbRowInPage = 0;
        PrintPageTotal();
        const bool end = PbDetailRs->atEnd();
        if (end) PrintSubTotal(true);
        // Raised after the page is drawn, so the next pass over the tags already sees the new
        // number.
        PbPage = add16(PbPage + 1);
        return end;
    } catch (const PbError& e) {
        // The error stops at the alert and the method returns true, so Run ends the document
        // normally with what was drawn. A DbError instead reaches Run, which abandons the canvas.
        PbAlert(QStringLiteral("エラー") + QString::number(e.number()));
    } catch (const DbError&) {
        // The document is dropped and the error goes to the one handler.
        throw;
    } catch (const std::exception&) {
        PbAlert(QStringLiteral("エラー") + QString::number(-1));
    }
    // A failed page ends the table; repeating the pass would fail again.
    PbRowInPage = 0;
    return true;
}

}  // namespace kavro
