#include "platform/Clock.h"

#include <atomic>

namespace kavro {

namespace {
// Julian day of the fixed date; 0 means the system clock.
std::atomic<qint64> fixedJd{0};
}  // namespace

QDate Clock::today()
{
    const qint64 jd = fixedJd.load();
    return jd ? QDate::fromJulianDay(jd) : QDate::currentDate();
}

QDateTime Clock::now()
{
    const qint64 jd = fixedJd.load();
    QDateTime t = QDateTime::currentDateTime();
    if (jd) t.setDate(QDate::fromJulianDay(jd));
    return t;
}

void Clock::setToday(const QDate& d)
{
    fixedJd.store(d.isValid() ? d.toJulianDay() : 0);
}

}  // namespace kavro
