#include "shell/Utility.h"
#include "platform/Text.h"

#include "platform/Sjis.h"
#include "shell/dbAccess.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace kavro {

namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isNumberChar(QChar c) { return isAsciiDigit(c) || c == u'.' || c == u'-'; }

QString keepNumberChars(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (isNumberChar(c)) out += c;
    return out;
}

// The leading part of filtered text that reads as a number: an optional
// "-" first, then digits with at most one ".". `digits` counts its digits.
QString numberPrefix(const QString& filtered, int* digits = nullptr)
{
    qsizetype i = 0;
    int n = 0;
    bool point = false;
    if (i < filtered.size() && filtered[i] == u'-') ++i;
    for (; i < filtered.size(); ++i) {
        const QChar c = filtered[i];
        if (isAsciiDigit(c)) { ++n; continue; }
        if (c == u'.' && !point) { point = true; continue; }
        break;  // a second point, or a minus inside the number
    }
    if (digits) *digits = n;
    return filtered.left(i);
}

// An exact decimal: sign, integer digits without leading zeros, fraction
// digits without trailing zeros.
struct Decimal {
    bool negative = false;
    QString whole;
    QString frac;

    bool isZero() const { return whole.isEmpty() && frac.isEmpty(); }
};

void normalise(Decimal& d)
{
    qsizetype b = 0;
    while (b < d.whole.size() && d.whole[b] == u'0') ++b;
    d.whole = d.whole.mid(b);
    while (d.frac.endsWith(u'0')) d.frac.chop(1);
    if (d.isZero()) d.negative = false;
}

// A double as the old formatting saw it: its 15 significant digits.
Decimal decimalOf(double v)
{
    Decimal d;
    if (!std::isfinite(v) || v == 0) return d;
    d.negative = v < 0;
    // "d.dddddddddddddde±XX"
    const QString e = QString::number(std::fabs(v), 'e', 14);
    const qsizetype ePos = e.indexOf(u'e');
    QString mantissa = e.left(ePos);
    mantissa.remove(u'.');
    const int exp = e.mid(ePos + 1).toInt();
    const int pointAt = exp + 1;  // digits before the point
    if (pointAt <= 0) {
        d.frac = QString(-pointAt, u'0') + mantissa;
    } else if (pointAt >= mantissa.size()) {
        d.whole = mantissa + QString(pointAt - mantissa.size(), u'0');
    } else {
        d.whole = mantissa.left(pointAt);
        d.frac = mantissa.mid(pointAt);
    }
    normalise(d);
    return d;
}

Decimal decimalOf(Currency c)
{
    Decimal d;
    QString s = c.toString();
    if (s.startsWith(u'-')) { d.negative = true; s.remove(0, 1); }
    const qsizetype p = s.indexOf(u'.');
    d.whole = p < 0 ? s : s.left(p);
    d.frac = p < 0 ? QString() : s.mid(p + 1);
    normalise(d);
    return d;
}

// Adds one to a string of digits.
QString incremented(QString digits)
{
    qsizetype i = digits.size() - 1;
    for (; i >= 0; --i) {
        if (digits[i] == u'9') { digits[i] = u'0'; continue; }
        digits[i] = QChar(digits[i].unicode() + 1);
        return digits;
    }
    return u'1' + digits;
}

// Rounded to `places` decimals, a half away from zero.
Decimal roundedAway(Decimal d, int places)
{
    if (d.frac.size() <= places) return d;
    const bool up = d.frac[places] >= u'5';
    QString digits = d.whole + d.frac.left(places);
    if (up) digits = incremented(digits);
    // incremented() may have added a digit on the left: the fraction keeps its width.
    d.whole = digits.left(digits.size() - places);
    d.frac = digits.right(places);
    normalise(d);
    return d;
}

QString plainText(const Decimal& d)
{
    QString s = d.whole.isEmpty() ? QStringLiteral("0") : d.whole;
    if (!d.frac.isEmpty()) s += u'.' + d.frac;
    return d.negative ? u'-' + s : s;
}

// ---- the number format codes ------------------------------------------

// One piece of a format section: a digit placeholder, the point, or literal text.
struct Token {
    enum Kind { Zero, Hash, Point, Literal } kind;
    QString text;
};

struct Section {
    QList<Token> tokens;
    bool grouping = false;
    bool percent = false;
};

QStringList splitSections(const QString& format)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'"') quoted = !quoted;
        if (!quoted && c == u'\\' && i + 1 < format.size()) {
            cur += c;
            cur += format[++i];
            continue;
        }
        if (!quoted && c == u';') { out << cur; cur.clear(); continue; }
        cur += c;
    }
    out << cur;
    return out;
}

Section parseSection(const QString& text)
{
    Section s;
    bool seenPoint = false;
    auto literal = [&s](const QString& t) { s.tokens.append(Token{Token::Literal, t}); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            const qsizetype end = text.indexOf(u'"', i + 1);
            literal(text.mid(i + 1, (end < 0 ? text.size() : end) - i - 1));
            i = end < 0 ? text.size() : end;
        } else if (c == u'\\' && i + 1 < text.size()) {
            literal(QString(text[++i]));
        } else if (c == u'0') {
            s.tokens.append(Token{Token::Zero, {}});
        } else if (c == u'#') {
            s.tokens.append(Token{Token::Hash, {}});
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
            s.tokens.append(Token{Token::Point, {}});
        } else if (c == u',' && !seenPoint) {
            // A comma among the integer placeholders asks for digit grouping.
            s.grouping = true;
        } else {
            if (c == u'%') s.percent = true;
            literal(QString(c));
        }
    }
    return s;
}

QString groupThousands(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += u',';
        out += digits[i];
    }
    return out;
}

// The magnitude of `d` laid out by one section (no sign).
QString applySection(const Section& s, Decimal d)
{
    if (s.percent) {
        QString digits = d.whole + d.frac.leftJustified(2, u'0');
        d.whole = digits.left(d.whole.size() + 2);
        d.frac = d.frac.mid(2);
        normalise(d);
    }
    qsizetype pointAt = -1;
    int intSlots = 0, intZeros = 0, fracSlots = 0;
    bool zeroSeen = false;
    for (qsizetype i = 0; i < s.tokens.size(); ++i) {
        const Token& t = s.tokens[i];
        if (t.kind == Token::Point) { pointAt = i; continue; }
        if (t.kind == Token::Literal) continue;
        if (pointAt < 0) {
            ++intSlots;
            if (t.kind == Token::Zero) zeroSeen = true;
            if (zeroSeen) ++intZeros;  // from the first "0" on, every place is shown
        } else {
            ++fracSlots;
        }
    }
    d = roundedAway(d, fracSlots);
    const QString frac = d.frac.leftJustified(fracSlots, u'0');

    QString out;
    if (s.grouping) {
        // Grouped digits go as one block where the first placeholder stands.
        QString digits = d.whole.rightJustified(intZeros, u'0');
        bool placed = false;
        for (qsizetype i = 0; i < s.tokens.size() && (pointAt < 0 || i < pointAt); ++i) {
            const Token& t = s.tokens[i];
            if (t.kind == Token::Literal) out += t.text;
            else if (!placed) { out += groupThousands(digits); placed = true; }
        }
    } else {
        // Placeholders take the digits from the right; digits left over
        // when the placeholders run out go where the first one stands.
        QString part;
        qsizetype next = d.whole.size() - 1;
        qsizetype firstSlot = -1;
        const qsizetype end = pointAt < 0 ? s.tokens.size() : pointAt;
        for (qsizetype i = 0; i < end; ++i)
            if (s.tokens[i].kind != Token::Literal) { firstSlot = i; break; }
        for (qsizetype i = end - 1; i >= 0; --i) {
            const Token& t = s.tokens[i];
            if (t.kind == Token::Literal) { part.prepend(t.text); continue; }
            if (next >= 0) part.prepend(d.whole[next--]);
            else if (t.kind == Token::Zero) part.prepend(u'0');
            if (i == firstSlot && next >= 0) part.prepend(d.whole.left(next + 1));
        }
        out = part;
    }
    if (pointAt >= 0) {
        // The fraction: "0" always shows its digit, "#" only up to the last
        // digit that is not a trailing zero.
        int lastNeeded = -1, slot = 0;
        for (qsizetype i = pointAt + 1; i < s.tokens.size(); ++i) {
            const Token& t = s.tokens[i];
            if (t.kind == Token::Literal) continue;
            if (t.kind == Token::Zero || frac[slot] != u'0') lastNeeded = slot;
            ++slot;
        }
        // A "0" further right forces every digit before it.
        out += u'.';
        slot = 0;
        for (qsizetype i = pointAt + 1; i < s.tokens.size(); ++i) {
            const Token& t = s.tokens[i];
            if (t.kind == Token::Literal) { out += t.text; continue; }
            if (slot <= lastNeeded) out += frac[slot];
            ++slot;
        }
    }
    return out;
}

// A format's sections, parsed once: the formats come from the program's own
// code, a few dozen at most, and a grid of thousands of rows formats each
// cell with one of them.
struct ParsedFormat {
    QStringList texts;
    QList<Section> sections;
    int fracSlots = 0;  // of the first section
};

const ParsedFormat& parsedFormat(const QString& format)
{
    static QHash<QString, ParsedFormat> cache;
    if (auto it = cache.constFind(format); it != cache.constEnd()) return *it;
    if (cache.size() > 512) cache.clear();  // never meant to hold typed text, but bounded all the same
    ParsedFormat p;
    p.texts = splitSections(format);
    for (const QString& t : p.texts) p.sections << parseSection(t);
    bool afterPoint = false;
    for (const Token& t : p.sections[0].tokens) {
        if (t.kind == Token::Point) afterPoint = true;
        else if (afterPoint && t.kind != Token::Literal) ++p.fracSlots;
    }
    return *cache.insert(format, std::move(p));
}

QString formatDecimal(const Decimal& value, const QString& format)
{
    if (format.isEmpty()) return plainText(value);
    const ParsedFormat& f = parsedFormat(format);
    const QStringList& texts = f.texts;
    const QList<Section>& sections = f.sections;

    Decimal magnitude = value;
    magnitude.negative = false;
    if (value.isZero() && texts.size() >= 3 && !texts[2].isEmpty())
        return applySection(sections[2], magnitude);
    if (value.negative && texts.size() >= 2 && !texts[1].isEmpty())
        return applySection(sections[1], magnitude);  // the section writes its own sign
    const QString body = applySection(sections[0], magnitude);
    // A value that rounds to nothing shows no minus sign.
    const bool showsMinus = value.negative && !roundedAway(magnitude, f.fracSlots + (sections[0].percent ? 2 : 0)).isZero();
    return showsMinus ? u'-' + body : body;
}

// The strict conversion of the old integer conversion: blanks around, a
// sign, digits with grouping commas, an optional fraction; a half rounds to
// the even neighbour. nullopt for anything else or beyond [min, max].
std::optional<std::int64_t> strictInteger(const QString& text, std::int64_t min, std::int64_t max)
{
    const QString t = TrimBlanks(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) { negative = t[i] == u'-'; ++i; }
    __int128 whole = 0;
    int digits = 0;
    bool overflow = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u',' && digits > 0) continue;
        if (!isAsciiDigit(c)) break;
        ++digits;
        whole = whole * 10 + (c.unicode() - u'0');
        if (whole > (static_cast<__int128>(1) << 70)) overflow = true;
    }
    QString frac;
    if (i < t.size() && t[i] == u'.') {
        for (++i; i < t.size() && isAsciiDigit(t[i]); ++i) {
            frac += t[i];
            ++digits;
        }
    }
    if (i != t.size() || digits == 0 || overflow) return std::nullopt;
    if (!frac.isEmpty()) {
        bool beyondHalf = false;
        for (qsizetype k = 1; k < frac.size(); ++k)
            if (frac[k] != u'0') beyondHalf = true;
        if (frac[0] > u'5' || (frac[0] == u'5' && (beyondHalf || whole % 2 != 0))) ++whole;
    }
    if (negative) whole = -whole;
    if (whole < min || whole > max) return std::nullopt;
    return static_cast<std::int64_t>(whole);
}

std::optional<std::int64_t> integerOf(const QString& s, std::int64_t min, std::int64_t max)
{
    const double v = NumVal(s);
    if (v == 0) return 0;
    if (auto strict = strictInteger(s, min, max)) return *strict;
    // A text the strict conversion refuses: what NumVal reads, a half to
    // even; nothing when that lies beyond the type's range.
    const double r = std::nearbyint(v);
    if (r < static_cast<double>(min) || r > static_cast<double>(max)) return std::nullopt;
    return static_cast<std::int64_t>(r);
}

}  // namespace

bool HasValue(const Value& v)
{
    return !v.isNull() && HasValue(v.toString());
}

bool HasValue(const QString& s)
{
    return !TrimBlanks(s).isEmpty();
}

QString NumText(const QString& s)
{
    const QString t = keepNumberChars(s);
    return t.isEmpty() || t == QLatin1String(".") ? QStringLiteral("0") : t;
}

QString DigitText(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (isAsciiDigit(c)) out += c;
    return out.isEmpty() ? QStringLiteral("0") : out;
}

double NumVal(const QString& s)
{
    int digits = 0;
    const QString prefix = numberPrefix(keepNumberChars(s), &digits);
    if (digits == 0) return 0;
    // "-.5" and "5." are read as they stand; toDouble wants a digit beside the point.
    QString t = prefix;
    if (t.endsWith(u'.')) t.chop(1);
    return t.toDouble();
}

QString TrimStr(double v)
{
    if (!std::isfinite(v)) return QStringLiteral("0");
    QString s = plainText(decimalOf(v));
    if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0."))) s.remove(1, 1);
    return s;
}

QString TrimStr(std::int64_t v)
{
    return QString::number(v);
}

QString TrimStr(Currency v)
{
    QString s = v.toString();
    if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0."))) s.remove(1, 1);
    return s;
}

QString FormatNumber(double v, const QString& format)
{
    return formatDecimal(decimalOf(v), format);
}

QString FormatNumber(Currency v, const QString& format)
{
    return formatDecimal(decimalOf(v), format);
}

QString FormatNumberText(const QString& text, const QString& format)
{
    const QString t = TrimBlanks(text);
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? FormatNumber(v, format) : t;
}

QString FormatRight(double v, const QString& format)
{
    return (QString(20, u' ') + FormatNumber(v, format)).right(format.size());
}

QString FormatRight(Currency v, const QString& format)
{
    return (QString(20, u' ') + FormatNumber(v, format)).right(format.size());
}

QString PadRight(const QString& s, int n)
{
    if (n <= 0) return {};
    return (s + QString(n, u' ')).left(n);
}

std::optional<Currency> ToCurChecked(const QString& s)
{
    // The very characters NumVal reads, parsed exactly: a double would lose
    // the last digits of a large amount.
    int digits = 0;
    const QString prefix = numberPrefix(keepNumberChars(s), &digits);
    if (digits == 0) return Currency();
    return Currency::parse(prefix);  // nullopt only beyond the range
}

Currency ToCur(const QString& s)
{
    return ToCurChecked(s).value_or(Currency());
}

std::optional<std::int16_t> ToIntChecked(const QString& s)
{
    const auto v = integerOf(s, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
    return v ? std::optional<std::int16_t>(static_cast<std::int16_t>(*v)) : std::nullopt;
}

std::optional<std::int32_t> ToLngChecked(const QString& s)
{
    const auto v = integerOf(s, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    return v ? std::optional<std::int32_t>(static_cast<std::int32_t>(*v)) : std::nullopt;
}

std::int16_t ToInt(const QString& s)
{
    return ToIntChecked(s).value_or(0);
}

std::int32_t ToLng(const QString& s)
{
    return ToLngChecked(s).value_or(0);
}

bool HasNoDigit(const QString& s)
{
    return HasValue(s) && std::none_of(s.begin(), s.end(), isAsciiDigit);
}

QString LeftByte(const QString& s, int n)
{
    return SjisLeft(s, n);
}

Value FieldValue(FieldType type, int size, const QString& text)
{
    switch (type) {
    case FieldType::Currency:
        return Value(ToCur(text));
    case FieldType::Long:
        return Value(static_cast<long long>(ToLng(text)));
    case FieldType::Integer:
        return Value(static_cast<int>(ToInt(text)));
    case FieldType::Text: {
        QString t = EmptyToSpace(text);
        // A cut that drops a lone double-byte character would leave the
        // text empty, which is never stored.
        if (size != 0) t = EmptyToSpace(LeftByte(t, size));
        return Value(t);
    }
    case FieldType::Memo:
        return Value(EmptyToSpace(text));
    case FieldType::Date: {
        // Year/month/day with "/", "-" or "." between; no date gives Null.
        static const QRegularExpression re(QStringLiteral("^\\s*(\\d{4})[/.-](\\d{1,2})[/.-](\\d{1,2})\\s*$"));
        const auto m = re.match(text);
        if (!m.hasMatch()) return Value();
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        return d.isValid() ? Value(d) : Value();
    }
    case FieldType::Boolean: {
        // Flags are stored as 0/1: the usual words, or any number.
        const QString t = TrimBlanks(text).toLower();
        if (t == QLatin1String("true") || t == QLatin1String("yes") || t == QLatin1String("on")) return Value(1);
        if (t == QLatin1String("false") || t == QLatin1String("no") || t == QLatin1String("off")) return Value(0);
        int digits = 0;
        numberPrefix(keepNumberChars(t), &digits);
        if (digits == 0) return Value();
        return Value(NumVal(t) != 0 ? 1 : 0);
    }
    }
    return Value();
}

std::optional<std::int64_t> CheckedWhole(const QString& s, std::int64_t min, std::int64_t max)
{
    const QString filtered = keepNumberChars(s);
    // Everything NumVal sees must be part of the number: "12-3" and "1.2.3"
    // are refused instead of read as 12 and 1.2.
    if (numberPrefix(filtered) != filtered) return std::nullopt;
    const double v = NumVal(s);
    if (v != std::floor(v)) return std::nullopt;
    if (v < static_cast<double>(min) || v > static_cast<double>(max)) return std::nullopt;
    return static_cast<std::int64_t>(v);
}

}  // namespace kavro
