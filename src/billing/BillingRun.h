#pragma once
// The billing run of a month: the customers' totals rows (TtoD) formed from
// the month's meter readings, sales slips and receipts, the automatic lease
// slips of the customers who rent an ACU unit or a gas alarm, and the tally
// date of the month (Syukei). GetNextDno (the slip numbering) is Tto's.
//
// Every sum of every totals row of the month is recomputed from its source
// lines as they stand, so a reading, slip or receipt deleted after a run
// counts 0 at the next one, and a second run on unchanged data changes
// nothing. No function catches a database error: each runs in a Transaction
// (a savepoint inside a caller's), so a failure leaves the month as it was.
#include "master/LeaseFees.h"
#include "platform/Currency.h"
#include "platform/Database.h"

#include <QDate>
#include <cstdint>

namespace kavro {

// The run for (year, month) with the creation date `sakuseibi`: lease slips,
// the three sums of every row of the month (a row made for each customer
// with a line of the month), Gaku = GGaku + UGaku, and the tally date.
void MakeSeikyuData(Database& db, std::int32_t year, std::int32_t month, const QDate& sakuseibi);

// What the billing screen starts: MakeSeikyuData and then the carry-forward
// (UpdateZenkaiAll) of the same month, as one transaction.
void RunBilling(Database& db, std::int32_t year, std::int32_t month, const QDate& sakuseibi);

// Insert-or-update of one column of the row (deal, year, month): a missing
// row is inserted with that column = amount and the other money columns 0;
// an existing row gets only that column.
void SetGGaku(Database& db, std::int32_t year, std::int32_t month, std::int32_t deal, Currency amount);
void SetUGaku(Database& db, std::int32_t year, std::int32_t month, std::int32_t deal, Currency amount);
void SetNGaku(Database& db, std::int32_t year, std::int32_t month, std::int32_t deal, Currency amount);

// Writes the customer's automatic lease slip of the month under the number
// of his existing one (its lines replaced), else under GetNextDno: the ACU
// line first when `acu` is 1, then the gas alarm line when `keihou` is 1,
// each with its fee (0 included), HinCode 0, CreateAuto 1, dated sakuseibi.
void MakeLeaseSlip(Database& db, std::int32_t year, std::int32_t month, const QDate& sakuseibi, std::int32_t deal,
                   std::int16_t acu, std::int16_t keihou);

// The names of the automatic lease lines.
inline QString AcuLeaseName() { return QStringLiteral("ACUリース代"); }
inline QString AlarmLeaseName() { return QStringLiteral("警報機リース代"); }

}  // namespace kavro
