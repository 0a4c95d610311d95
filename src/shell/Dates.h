#pragma once
// Dates as typed and shown in the date boxes: western years, or era years
// counted from 1989 as year 1 (without end) when DateMode is 1. "No date"
// is an invalid QDate; the old empty date, 30 December 1899, counts as
// "no date" too wherever a date comes in.
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <cstdint>

class QLineEdit;

namespace kavro {

// The old empty date value (day 0).
inline QDate ZeroDate() { return QDate(1899, 12, 30); }
// Invalid, or the old empty date.
bool IsNoDate(const QDate& d);

// The year as shown: the western year, less 1988 when DateMode is 1.
std::int16_t DispYear(const QDate& d);
// "2011/03/25" or, in era mode, "23/03/25"; the empty text for no date.
QString DateToText(const QDate& d);
void DateToText(const QDate& d, QLineEdit* box);
// A column value that is a date (ISO text "yyyy-MM-dd") or text naming one
// in year/month/day form with western years: its DateToText; anything else
// (Null, empty, other text, the old empty date) gives the empty text.
QString SetDateText(const Value& v);
void SetDateText(const Value& v, QLineEdit* box);
// The date a typed text names: "." may stand for "/", month/day takes the
// current year (in the display mode). No date when it names none.
QDate TextToDate(const QString& text);
QDate TextToDate(const QLineEdit* box);
// True when the text itself holds two "/" and names a date (no "." and no
// completion of the year).
bool IsDateText(const QString& text);
bool IsDateText(const QLineEdit* box);
// TextToDate when IsDateText holds, else no date.
QDate GetDateText(const QString& text);
QDate GetDateText(const QLineEdit* box);
// True when the value is a date (or text naming one) other than the empty date.
bool IsDateSet(const Value& v);
bool IsDateSet(const QDate& d);
// "日曜" .. "土曜".
QString GetYoubi(const QDate& d);
// Weekday number as the old Weekday function counted: 1 Sunday .. 7 Saturday.
int WeekdayNumber(const QDate& d);
// No "/": the empty text; one "/": today's display year and "/" put in
// front; two or more: the text unchanged.
QString AddYear(const QString& text);
// Every "." replaced by "/".
QString DotToSlash(const QString& text);

}  // namespace kavro

namespace kavro {

// The Japanese era of a date, for the printouts: 平成 up to 30 April 2019,
// 令和 from 1 May 2019 (昭和 before 8 January 1989). Date boxes in era
// display mode are another matter: they keep the western year less 1988.
struct Era {
    QString name;  // "令和"
    int year = 0;  // 1 for the first year
};
Era EraOf(const QDate& d);
// "令和8年", "令和元年" for an era's first year; the empty text for no date.
QString EraYearText(const QDate& d);
// The era and year of a billing month: "令和8年" for 2026/12, the empty
// text for no month.
QString EraYearOfMonth(int year, int month);
// The same followed by the month: "令和8年12月".
QString EraMonthText(int year, int month);

}  // namespace kavro
