#pragma once
// A large office for the scaling benchmarks: many customers with months of
// history (readings, slip lines, lease slips, receipts and totals rows), made
// once by direct inserts and kept in the benchmark build folder. Its folder
// name carries a fingerprint of the schema and of this builder, so a change
// of either builds it anew and a second run reuses it.
#include "platform/Database.h"

#include <QString>

namespace kavro::bench {

struct ScaleSpec {
    int customers = 100000;
    int months = 60;                       // of history, ending with the last month below
    int lastYear = 2026, lastMonth = 10;   // the newest month in the file
    int areas = 100;
};

// The folder holding Kavro.MDB and Kavro.conf of the fixture, built when
// missing (older builds of the same size are removed first). The login
// password is empty. Its contents, per month and customer c:
// - a reading of every customer, except that every 37th customer reads only
//   in every third month (gaps), every 1,000th joined two months before the
//   end (no earlier month), and every 211th had his meter exchanged each June;
// - a totals row of every customer who has joined, carried from the one
//   before, SyokiFlg 1 on the first row of every 53rd customer;
// - one slip line of every 4th customer, a lease slip (ACU and alarm, two
//   automatic lines) of every 10th, and a receipt of every 2nd.
QString ScaleFixtureFolder(const ScaleSpec& spec);

// The month after the fixture's last one, the one the benchmarks create.
inline int NextYear(const ScaleSpec& s) { return s.lastMonth == 12 ? s.lastYear + 1 : s.lastYear; }
inline int NextMonth(const ScaleSpec& s) { return s.lastMonth == 12 ? 1 : s.lastMonth + 1; }

// Writes the new month's lines as the month's entry would have left them
// before its billing: the readings, slip lines and receipts as in the months
// before (the lease slips are the run's own). In one transaction.
void AddNextMonthLines(Database& db, const ScaleSpec& spec);

}  // namespace kavro::bench
