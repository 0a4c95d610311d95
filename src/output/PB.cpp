/*
 * Interprets a document of tag lines and draws it in twips on a PbCanvas. PBInit clears the
 * document state, PBAdd stores the lines, and Run replays the whole list once per page. For each
 * line, interpret changes the shared position, alignment, offsets or font, or hands text to
 * OutText, which measures, places and draws it. After the lines Run calls PrintDetail when the
 * detail table is on, and its result decides whether another pass follows. The free functions at
 * the end forward to the single engine that PB() holds.
 */
#include "output/PB.h"

#include "shell/Utility.h"

#include "output/PbCanvas.h"
#include "shell/SharedState.h"

#include <cmath>

namespace kavro {

PbError::PbError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description)
{
}

namespace {

[[noreturn]] void subscriptError() { throw PbError(9, QStringLiteral("インデックスが有効範囲にありません。")); }
[[noreturn]] void overflowError() { throw PbError(6, QStringLiteral("オーバーフローしました。")); }

// Every position is a 16-bit value; a sum that leaves the range is an
// overflow, not a wrapped position.
std::int16_t i16(long long v)
{
    // Callers add in int or wider, so this test sees the true sum: 32000 + 1000 arrives as 33000
    // and raises error 6.
    if (v < INT16_MIN || v > INT16_MAX) overflowError();
    return static_cast<std::int16_t>(v);
}

std::int16_t roundI16(double v)
{
    // NaN compares false with both limits below, so it must be stopped before the range test.
    if (!std::isfinite(v)) overflowError();
    // nearbyint follows the default rounding mode: halves to even.
    const double r = std::nearbyint(v);
    // The range is tested after rounding, so 32767.4 passes as 32767 while 32767.5 becomes 32768
    // and fails.
    if (r < INT16_MIN || r > INT16_MAX) overflowError();
    return static_cast<std::int16_t>(r);
}

// The year as the date display mode shows it.
int dispYear(const QDate& d) { return DateMode == 1 ? d.year() - 1988 : d.year(); }

// The comma-separated values of an argument; at least `need` of them.
QStringList values(const QString& arg, int need)
{
    QStringList v = arg.split(QLatin1Char(','));
    if (v.size() < need) subscriptError();
    return v;
}

}  // namespace

double PbNumVal(const QString& text) { return NumVal(text); }

std::int16_t PbNumber(const QString& text) { return roundI16(PbNumVal(text)); }

PbCanvas& PbEngine::device()
{
    // Run sets the device and clears it on both ways out, so drawing outside a run ends here with
    // error 91.
    if (!PbDevice) throw PbError(91, QStringLiteral("オブジェクト変数が設定されていません。"));
    return *PbDevice;
}

void PbEngine::PBInit()
{
    PbLineCount = 0;
    PbX = PbY = 0;
    PbXOffset = PbYOffset = 0;
    PbDetailX = PbDetailY = 0;
    PbPage = 1;
    PbAlign = 1;
    PbNoRule = PbNoTotal = false;
    // The detail table is off and empty until a document writer fills it.
    PbDetailOn = false;
    PbCols.fill(PbCol{});
    PbColCount = 0;
    PbRowInPage = 0;
    PbBreakField.clear();
    PbBreakValue = Value();
    PbPageTotals.fill(Currency());
    PbRunTotals.fill(Currency());
}

void PbEngine::PBAdd(const QString& line)
{
    // The buffer keeps its first lines; the one that does not fit is refused.
    if (PbLineCount >= LineSlots) subscriptError();
    PbLines[PbLineCount] = line;
    ++PbLineCount;
}

void PbEngine::Run(PbCanvas& dev)
{
    PbDevice = &dev;
    PbRowInPage = 0;
    try {
        for (;;) {
            // The lines are replayed from the first on every pass, so headings recur on each page
            // while PAGE and FREETOP follow the current PbPage.
            for (int i = 0; i < PbLineCount; ++i) interpret(PbLines[i]);
            CalcColWidths();
            const bool last = PbDetailOn ? PrintDetail() : true;
            dev.endPage(last);
            PbX = PbY = 0;
            if (last) break;
        }
    } catch (...) {
        // The canvas is told to drop its drawing before the pointer to it is cleared, and the same
        // error goes on to the caller.
        dev.abandon();
        PbDevice = nullptr;
        throw;
    }
    PbDevice = nullptr;
}

void PbEngine::newLine()
{
    // The step is the line height gathered by OutText or set by ZOUBUN, or 285 twips when there is
    // none. Clearing it afterwards lets the next line find its own height.
    PbY = i16(PbY + (PbLineHeight != 0 ? PbLineHeight : 285));
    PbX = 0;
    PbLineHeight = 0;
}

void PbEngine::rule()
{
    const std::int16_t y = i16(PbYOffset + PbY);
    device().drawLine(PbXOffset, y, PbAreaWidth, y);
    PbY = i16(PbY + 100);
}

void PbEngine::interpret(const QString& line)
{
    const int gt = line.indexOf(QLatin1Char('>'));
    if (gt < 0) {
        OutText(line);
        return;
    }
    // The first character is the opening "<", never looked at.
    if (gt == 0) throw PbError(5, QStringLiteral("プロシージャの呼び出し、または引数が不正です。"));
    const QString tag = line.mid(1, gt - 1);
    const QString arg = line.mid(gt + 1);

    if (tag == QLatin1String("AREA")) {
        const QStringList v = values(arg, 2);
        PbAreaWidth = PbNumber(v[0]);
        PbAreaHeight = PbNumber(v[1]);
        device().setArea(PbAreaWidth, PbAreaHeight);
    } else if (tag == QLatin1String("SETWIDTH")) {
        bool ok = false;
        // Unlike PbNumber, which picks the digits out of a text, this demands a complete number,
        // so "12a" is error 13.
        const double n = arg.trimmed().toDouble(&ok);
        if (!ok) throw PbError(13, QStringLiteral("型が一致しません。"));
        PbAreaWidth = roundI16(n);
    } else if (tag == QLatin1String("XOFFSET")) {
        PbXOffset = PbNumber(arg);
    } else if (tag == QLatin1String("YOFFSET")) {
        PbYOffset = PbNumber(arg);
    } else if (tag == QLatin1String("LOCATE")) {
        const QStringList v = values(arg, 2);
        PbX = PbNumber(v[0]);
        PbY = PbNumber(v[1]);
    } else if (tag == QLatin1String("FREE") || tag == QLatin1String("FREETOP")) {
        const QStringList v = values(arg, 3);
        if (tag == QLatin1String("FREETOP") && PbPage != 1) return;
        PbX = PbNumber(v[0]);
        PbY = PbNumber(v[1]);
        // The text is all after the second comma, commas included.
        OutText(arg.section(QLatin1Char(','), 2));
    } else if (tag == QLatin1String("CL")) {
        newLine();
    } else if (tag == QLatin1String("ZOUBUN")) {
        PbLineHeight = PbNumber(arg);
    } else if (tag == QLatin1String("FOOTER")) {
        const int lh = PbLineHeight != 0 ? PbLineHeight : 285;
        // Counts lines up from the bottom: with an area height of 16000, no line height yet and
        // argument 3, PbY becomes 16000 - 3 * 285 = 15145.
        PbY = i16(PbAreaHeight - static_cast<long long>(PbNumber(arg)) * lh);
    } else if (tag == QLatin1String("LEFT")) {
        PbX = 0;
        PbAlign = 1;
    } else if (tag == QLatin1String("CENTER")) {
        PbAlign = 2;
    } else if (tag == QLatin1String("RIGHT")) {
        PbAlign = 3;
    } else if (tag == QLatin1String("FONT")) {
        // The character set goes first because the Qt canvas reads it when the name is set.
        device().setFontCharset(arg == QLatin1String("CODE39") ? 0 : 128);
        device().setFontName(arg);
    } else if (tag == QLatin1String("SIZE")) {
        device().setFontSize(PbNumber(arg));
    } else if (tag == QLatin1String("PAGE")) {
        OutText(QStringLiteral("ページ ") + QString::number(PbPage));
    } else if (tag == QLatin1String("DATE")) {
        // For 5 March 2024 with DateMode 1, argument 2 draws "36.3.5" and 3 draws "3.5".
        const std::int16_t n = PbNumber(arg);
        const QDate d = Today();
        if (n == 2)
            OutText(QStringLiteral("%1.%2.%3").arg(dispYear(d)).arg(d.month()).arg(d.day()));
        else if (n == 3)
            OutText(QStringLiteral("%1.%2").arg(d.month()).arg(d.day()));
        else
            OutText(QString());
    } else if (tag == QLatin1String("LINE")) {
        rule();
    } else if (tag == QLatin1String("DRAWLINE")) {
        const QStringList v = values(arg, 4);
        const std::int16_t x1 = PbNumber(v[0]), y1 = PbNumber(v[1]), x2 = PbNumber(v[2]), y2 = PbNumber(v[3]);
        device().drawLine(i16(PbXOffset + x1), i16(PbYOffset + y1), i16(PbXOffset + x2), i16(PbYOffset + y2));
    } else if (tag == QLatin1String("DTPOS")) {
        PbDetailX = PbX;
        PbDetailY = PbY;
    } else if (tag == QLatin1String("DTCNT")) {
        PbDetailRows = PbNumber(arg);
    } else if (tag == QLatin1String("BKGRD")) {
        // Nothing sets an owner; without one the tag draws nothing.
        if (PbOwner) PbOwner->BKGRD();
    } else if (tag == QLatin1String("GRDBKGRD")) {
        // nothing
    } else {
        OutText(arg);
    }
}

// Centre and right ignore PbX and work from the area width: with 10000 and a text 3000 wide,
// centre starts at 3500 and right at 7000. PbX ends behind the text, so left-aligned pieces follow
// one another on the line.
void PbEngine::OutText(const QString& text)
{
    PbCanvas& dev = device();
    const int w = dev.textWidth(text);
    if (PbAlign == 2)
        PbX = roundI16((static_cast<double>(PbAreaWidth) - w) / 2.0);
    else if (PbAlign == 3)
        PbX = i16(PbAreaWidth - w);
    dev.drawText(i16(PbXOffset + PbX), i16(PbYOffset + PbY), text);
    PbX = i16(PbX + w);
    const int h = dev.textHeight(text);
    if (h > PbLineHeight) PbLineHeight = i16(h);
}

PbEngine& PB()
{
    static PbEngine engine;
    return engine;
}

void PBInit() { PB().PBInit(); }
void PBAdd(const QString& line) { PB().PBAdd(line); }
void OutText(const QString& text) { PB().OutText(text); }

}  // namespace kavro
