#pragma once
// A working folder's data at a chosen size, for the benchmarks: customers
// spread over areas, one rate pattern, and as many of the month's readings,
// slips, receipts, lease flags and bank accounts as a benchmark asks for.
#include "platform/Database.h"

#include <cstdint>

class QTableWidget;

namespace kavro::bench {

struct FixtureSpec {
    int customers = 10000;
    int areas = 20;
    // The month whose readings are in the file (the month before the one a
    // benchmark creates); 0 for none.
    int readingYear = 2026, readingMonth = 10;
    // The billing month of the slips and receipts below.
    int year = 2026, month = 11;
    int slipLinesPerCustomer = 0;  // sales lines of the month
    bool receipts = false;         // one receipt of the month each
    bool readingsOfMonth = false;  // a reading of year/month too
    int leaseEvery = 0;            // every n-th customer rents an ACU and an alarm (0: none)
    bool bankAccounts = false;     // an account at bank 1, branch 1 each (shared by customersPerAccount)
    int customersPerAccount = 2;   // with bankAccounts: how many customers share one account
    std::int64_t balanceDue = 0;   // a totals row of year/month with this balance due each, in yen (0: none)
};

// Writes the fixture in one transaction. Customers are numbered 1..N, areas
// 1..areas, rate pattern 1 has the bands 0-10, 11-20, 21-50 and 51-9999.
void BuildFixture(Database& db, const FixtureSpec& spec);

// Every current reading of the readings grid typed as `usage` m³ above the
// previous one, with that usage and a charge, as 保存 then reads them.
void TypeEveryReading(QTableWidget* grid, int usage);

}  // namespace kavro::bench
