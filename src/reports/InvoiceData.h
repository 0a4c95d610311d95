#pragma once
// What an invoice reads of one customer's billing month besides the totals
// row: the month's meter reading as stored and the month's sales slip lines.
// Plain reads, every value bound; Null numbers read as 0, Null texts as "".
#include "billing/Tto.h"
#include "entry/GasMeter.h"
#include "platform/Currency.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace kavro {

// The customer's Dgd row of the month; a missing row reads as zeros.
struct MonthReading {
    bool exists = false;
    std::int32_t nendo = 0, getudo = 0, hi = 0;
    Currency ZenkaiMeter, KoukanMeter, KoukanGoMeter, KonkaiMeter, Suu, Gaku;

    // "Nendo/Getudo/Hi" of the row; "" without a row.
    QString dateText() const;
    // The usage as the readings give it: with an exchange, the old meter's
    // run up to it plus the new meter's run since it was fitted; without,
    // current less previous.
    Currency usage() const;
};
MonthReading ReadMonthReading(Database& db, std::int32_t deal, std::int32_t year, std::int32_t month);

// One Dud row of the customer's billing month.
struct SlipLine {
    QDate Hizuke;  // no date for Null
    QString HinNamae;
    double Suu = 0;
    Currency Tanka, Gaku;
};
// In slip order (Dno, then Eda), the automatic lease lines included.
std::vector<SlipLine> ReadSlipLines(Database& db, std::int32_t deal, std::int32_t year, std::int32_t month);

// The customer's name and address lines; exists false without a row.
struct InvoiceCustomer {
    bool exists = false;
    QString Namae, Addr1, Addr2;
};
InvoiceCustomer ReadInvoiceCustomer(Database& db, std::int32_t deal);

// The lists of a billing month (the selection grid, the billing list): the
// month's totals rows joined to their customers, in area, delivery and code
// order, from the boxes' texts (a filter box without a number above 0 sets
// no bound). A row has every TtoD column, the customer's Rte, Haisou, Namae
// and NoSeikyu, and the customer's reading of the month as GetMeter reads
// it (ZenkaiMeter, KonkaiMeter, Suu; Null without a reading).
Statement SelectMonthTotals(Database& db, const QString& year, const QString& month, const QString& area,
                            const QString& first, const QString& last);
// The reading on such a row (a Statement or a Recordset), 0 without one.
template <class Row>
MeterOfMonth MeterOfRow(const Row& row)
{
    return {row.value(QStringLiteral("ZenkaiMeter")).toCurrency(), row.value(QStringLiteral("KonkaiMeter")).toCurrency(),
            row.value(QStringLiteral("Suu")).toCurrency()};
}

// The totals row of a list's query (columns ZenkaiGaku, GGaku, UGaku,
// Gaku and NGaku by name, Null as 0), and a list's sums of such rows, so
// that lines and sums take the balance due from the one rule.
TtoDRow TtoDRowOf(const Statement& st);
// The columns of a SelectMonthTotals row found by name once, for a list
// that reads a whole month's rows (a look-up by name on every row of
// 100,000 costs more than reading them).
struct MonthTotalsColumns {
    explicit MonthTotalsColumns(const Statement& st);
    int deal, namae, noSeikyu, zenkai, gGaku, uGaku, gaku, nGaku, zenkaiMeter, konkaiMeter, suu;
    TtoDRow totals(const Statement& st) const;
    MeterOfMonth meter(const Statement& st) const;
};
void AddTo(TtoDRow& sum, const TtoDRow& row);

// "mm/dd" of a "year/month/day" date text; "" when it names no date.
QString MonthDayText(const QString& dateText);

}  // namespace kavro
