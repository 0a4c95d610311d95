#include "platform/Currency.h"

#include <cmath>
#include <limits>

namespace kavro {

CurrencyOverflow::CurrencyOverflow() : std::overflow_error("金額が大きすぎて計算できません。") {}

void Currency::overflow()
{
    throw CurrencyOverflow();
}

namespace {

std::int64_t fitted(__int128 v)
{
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min()) throw CurrencyOverflow();
    return static_cast<std::int64_t>(v);
}

}  // namespace

std::int64_t divideRounded(__int128 a, __int128 b, Rounding r)
{
    if (b < 0) { a = -a; b = -b; }
    __int128 q = a / b;  // truncated toward zero
    __int128 rem = a % b;
    if (rem == 0)
        return fitted(q);
    const bool negative = a < 0;
    const __int128 twice = (rem < 0 ? -rem : rem) * 2;
    switch (r) {
    case Rounding::Truncate:
        break;
    case Rounding::Floor:
        if (negative) --q;
        break;
    case Rounding::HalfAwayFromZero:
        if (twice >= b) q += negative ? -1 : 1;
        break;
    case Rounding::HalfEven:
        if (twice > b || (twice == b && (q % 2) != 0)) q += negative ? -1 : 1;
        break;
    }
    return fitted(q);
}

std::optional<Currency> Currency::parse(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    __int128 whole = 0, frac = 0, fracScale = 1;
    int digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.' && !point) { point = true; continue; }
        if (c < u'0' || c > u'9') return std::nullopt;
        const int d = c.unicode() - u'0';
        ++digits;
        if (!point) {
            whole = whole * 10 + d;
            if (whole > std::numeric_limits<std::int64_t>::max() / Scale) return std::nullopt;
        } else if (fracScale < static_cast<__int128>(1) << 100) {
            frac = frac * 10 + d;
            fracScale *= 10;
        }
    }
    if (digits == 0) return std::nullopt;
    __int128 raw = whole * Scale + divideRounded(frac * Scale, fracScale, Rounding::HalfEven);
    if (negative) raw = -raw;
    if (raw > std::numeric_limits<std::int64_t>::max() || raw < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return fromRaw(static_cast<std::int64_t>(raw));
}

std::optional<Currency> Currency::fromDouble(double v)
{
    // Far beyond the range the text would only be long; near its end the
    // exact parse of the text decides.
    if (!std::isfinite(v) || std::fabs(v) >= 1e16) return std::nullopt;
    // Through the decimal text so that 0.1 stays 1000 ten-thousandths.
    return parse(QString::number(v, 'f', 6));
}

std::int64_t Currency::toYen(Rounding r) const
{
    return divideRounded(raw_, Scale, r);
}

Currency Currency::rounded(int decimals, Rounding r) const
{
    if (decimals >= 4) return *this;
    if (decimals < 0) decimals = 0;
    std::int64_t unit = 1;
    for (int i = decimals; i < 4; ++i) unit *= 10;
    return fromRaw(fitted(static_cast<__int128>(divideRounded(raw_, unit, r)) * unit));
}

Currency Currency::times(Currency other, Rounding r) const
{
    const __int128 p = static_cast<__int128>(raw_) * other.raw_;
    return fromRaw(divideRounded(p, Scale, r));
}

QString Currency::toString() const
{
    const bool negative = raw_ < 0;
    const unsigned long long mag = negative ? 0ULL - static_cast<unsigned long long>(raw_)
                                            : static_cast<unsigned long long>(raw_);
    QString s = QString::number(mag / Scale);
    unsigned long long f = mag % Scale;
    if (f != 0) {
        QString fs = QString::number(f).rightJustified(4, u'0');
        while (fs.endsWith(u'0')) fs.chop(1);
        s += u'.' + fs;
    }
    return negative ? u'-' + s : s;
}

}  // namespace kavro
