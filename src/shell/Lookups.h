#pragma once
// One value from the database: names of codes, unit prices, the next free
// code, settings rows, addresses of postal codes, and the billing month of
// a dated line. Each call runs one query and keeps no state. Table names
// come from the callers' code, never from typed text; values are bound.
#include "platform/Currency.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <cstdint>

class QLineEdit;

namespace kavro {

// Table names are spliced into statements, so only a plain identifier from
// the program's own code is accepted; anything else throws
// std::invalid_argument.
const QString& CheckedTableName(const QString& table);

// The month key by which billing months compare: March 2011 is 201103.
constexpr std::int32_t MonthKey(std::int32_t nendo, std::int32_t getudo) { return nendo * 100 + getudo; }

// The billing month of a line dated `date` for a customer who closes on
// `closingDay`: the date's own month, or the next one when the day is
// after the closing day (December moves to January of the next year).
void SimeMonth(int closingDay, const QDate& date, std::int16_t& year, std::int16_t& month);
// As SimeMonth with the customer's `Deal.Sime`: Null counts as 0 and a
// missing customer as 31. An invalid date is the old empty date.
void GetSimeMonth(Database& db, std::int32_t deal, const QDate& date, std::int16_t& year, std::int16_t& month);

// `Namae` of the row with the code (NullToStr); one blank when there is none.
QString GetName(Database& db, const QString& table, std::int32_t code);
QString GetDealName(Database& db, std::int32_t code);
// True when the customer has a row in Deal.
bool DealExists(Database& db, std::int32_t code);
// `Namae` and `NoSeikyu` (Null gives 0) of the row; " " and 0 when there is none.
void GetNamaeNoSeikyu(Database& db, const QString& table, std::int32_t code, QString& name, std::int16_t& noSeikyu);
// `Hin.Tanka` of the product; 0 when Null or when there is no row.
Currency GetHinTanka(Database& db, std::int32_t code);
// The largest `Code` of the table + 1; 1 for an empty table.
std::int32_t GetNextCode(Database& db, const QString& table);
// The largest route order of all customers + 10; 10 when none has one.
std::int32_t NextHaisou(Database& db);
// The customer's reading of the latest month before year/month as
// "Nendo/Getudo/Hi"; the empty text when there is none or it has no day.
QString GetPrevKensinDate(Database& db, std::int32_t year, std::int32_t month, std::int32_t deal);
void GetPrevKensinDate(Database& db, std::int32_t year, std::int32_t month, std::int32_t deal, QString& text);
// The address of the postal code (its digits only; none count as 0): the
// row's `Addr`, or nothing written when there is no row or the address
// already holds a value. True when the address was written.
bool ZipToAddr(Database& db, const QString& zip, QString& addr);
void ZipToAddr(Database& db, const QString& zip, QLineEdit* addrBox);
// `contents` of the first row of a settings statement (given by code); the
// empty text when there is no row.
QString GetContents(Database& db, const QString& sql);
// `Rte.Kensin`, the area's meter-reading day; 0 when Null or no row.
std::int32_t GetRteKensin(Database& db, std::int16_t code);

}  // namespace kavro
