#pragma once
// The one place the program asks for today's date and the time of day.
// Tests fix "today" so that era years, weekdays and backup names repeat.
#include <QDate>
#include <QDateTime>

namespace kavro {

class Clock {
public:
    // The current local date, or the fixed one while a test holds it.
    static QDate today();
    static QDateTime now();
    // Fixes "today" (the time of day stays the real one); an invalid date
    // returns to the system clock.
    static void setToday(const QDate& d);
    static void reset() { setToday(QDate()); }
};

// Holds a fixed "today" for the lifetime of a scope.
class FixedToday {
public:
    explicit FixedToday(const QDate& d) { Clock::setToday(d); }
    ~FixedToday() { Clock::reset(); }
    FixedToday(const FixedToday&) = delete;
    FixedToday& operator=(const FixedToday&) = delete;
};

}  // namespace kavro
