#include "shell/Dates.h"
#include "platform/Text.h"

#include "platform/Clock.h"
#include "shell/SharedState.h"
#include "shell/Utility.h"

#include <QLineEdit>
#include <cmath>

namespace kavro {

namespace {

constexpr int kEraOffset = 1988;

bool eraMode() { return DateMode == 1; }

bool allDigits(const QString& s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Reads year/month/day in the current mode; no date when the parts name none.
QDate readYmd(const QString& s)
{
    const qsizetype a = s.indexOf(u'/');
    if (a < 0) return {};
    const qsizetype b = s.indexOf(u'/', a + 1);
    if (b < 0) return {};
    const QString ys = TrimBlanks(s.left(a));
    const QString ms = TrimBlanks(s.mid(a + 1, b - a - 1));
    const QString ds = TrimBlanks(s.mid(b + 1));
    if (!allDigits(ms) || !allDigits(ds) || ms.size() > 4 || ds.size() > 4) return {};

    long long year = 0;
    if (eraMode()) {
        // Only digits, "." and "-" of the year count ("H23" is 23); an empty
        // year is era year 0. A fractional era year names no date.
        const double era = NumVal(ys);
        if (!std::isfinite(era) || era != std::floor(era) || std::fabs(era) > 100000) return {};
        year = static_cast<long long>(era) + kEraOffset;
    } else {
        if (!allDigits(ys) || ys.size() > 4) return {};
        year = ys.toLongLong();
        // A one- or two-digit western year falls in 1930..2029.
        if (ys.size() <= 2) year += year < 30 ? 2000 : 1900;
    }
    if (year < 100 || year > 9999) return {};
    const QDate d(static_cast<int>(year), ms.toInt(), ds.toInt());
    return d.isValid() ? d : QDate();
}

// A column value as a date: ISO text, or year/month/day with western years.
QDate valueDate(const Value& v)
{
    if (v.type() != Value::Type::Text) return {};
    if (QDate d = v.toDate(); d.isValid()) return d;
    const QString s = TrimBlanks(v.toString());
    const qsizetype a = s.indexOf(u'/');
    const qsizetype b = a < 0 ? -1 : s.indexOf(u'/', a + 1);
    if (b < 0) return {};
    const QString ys = s.left(a), ms = s.mid(a + 1, b - a - 1), ds = s.mid(b + 1);
    if (!allDigits(ys) || ys.size() != 4 || !allDigits(ms) || !allDigits(ds)) return {};
    const QDate d(ys.toInt(), ms.toInt(), ds.toInt());
    return d.isValid() ? d : QDate();
}

}  // namespace

bool IsNoDate(const QDate& d)
{
    return !d.isValid() || d == ZeroDate();
}

std::int16_t DispYear(const QDate& d)
{
    const QDate x = d.isValid() ? d : ZeroDate();
    return static_cast<std::int16_t>(eraMode() ? x.year() - kEraOffset : x.year());
}

QString DateToText(const QDate& d)
{
    if (IsNoDate(d)) return {};
    return QString::number(DispYear(d)) + u'/' + QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')) + u'/'
           + QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
}

void DateToText(const QDate& d, QLineEdit* box)
{
    box->setText(DateToText(d));
}

QString SetDateText(const Value& v)
{
    return DateToText(valueDate(v));
}

void SetDateText(const Value& v, QLineEdit* box)
{
    box->setText(SetDateText(v));
}

QDate TextToDate(const QString& text)
{
    if (TrimBlanks(text).isEmpty()) return {};
    return readYmd(AddYear(DotToSlash(text)));
}

QDate TextToDate(const QLineEdit* box)
{
    return TextToDate(box->text());
}

bool IsDateText(const QString& text)
{
    return readYmd(text).isValid();
}

bool IsDateText(const QLineEdit* box)
{
    return IsDateText(box->text());
}

QDate GetDateText(const QString& text)
{
    return IsDateText(text) ? TextToDate(text) : QDate();
}

QDate GetDateText(const QLineEdit* box)
{
    return GetDateText(box->text());
}

bool IsDateSet(const Value& v)
{
    return !IsNoDate(valueDate(v));
}

bool IsDateSet(const QDate& d)
{
    return !IsNoDate(d);
}

int WeekdayNumber(const QDate& d)
{
    // Qt counts Monday 1 .. Sunday 7.
    return d.dayOfWeek() % 7 + 1;
}

QString GetYoubi(const QDate& d)
{
    static const char16_t* const names[] = {u"日曜", u"月曜", u"火曜", u"水曜", u"木曜", u"金曜", u"土曜"};
    const QDate x = d.isValid() ? d : ZeroDate();
    return QString::fromUtf16(names[WeekdayNumber(x) - 1]);
}

QString AddYear(const QString& text)
{
    const qsizetype n = text.count(u'/');
    if (n == 0) return {};
    if (n == 1) return QString::number(DispYear(Clock::today())) + u'/' + text;
    return text;
}

QString DotToSlash(const QString& text)
{
    QString s = text;
    s.replace(u'.', u'/');
    return s;
}

}  // namespace kavro

namespace kavro {

Era EraOf(const QDate& d)
{
    if (!d.isValid()) return {};
    if (d >= QDate(2019, 5, 1)) return {QStringLiteral("令和"), d.year() - 2018};
    if (d >= QDate(1989, 1, 8)) return {QStringLiteral("平成"), d.year() - 1988};
    return {QStringLiteral("昭和"), d.year() - 1925};
}

QString EraYearText(const QDate& d)
{
    const Era e = EraOf(d);
    if (e.name.isEmpty()) return {};
    return e.name + (e.year == 1 ? QStringLiteral("元") : QString::number(e.year)) + u'年';
}

QString EraYearOfMonth(int year, int month)
{
    // A month belongs to the era of its last day: April 2019 is still 平成,
    // May 2019 is 令和元年.
    const QDate first(year, month, 1);
    if (!first.isValid()) return {};
    return EraYearText(QDate(year, month, first.daysInMonth()));
}

QString EraMonthText(int year, int month)
{
    const QString era = EraYearOfMonth(year, month);
    return era.isEmpty() ? QString() : era + QString::number(month) + u'月';
}

}  // namespace kavro
