#pragma once
// The customers' totals of a billing month (TtoD), the balance carried from
// one month into the next, and the tally date of a billed month (Syukei).
//
// A totals row is identified by (Deal, Nendo, Getudo): every writer inserts
// it when missing and otherwise sets only the columns it owns. Readers take
// a Null money column as 0; writers here never leave one Null. No function
// catches a database error: the caller's transaction decides.
#include "platform/Currency.h"
#include "platform/Database.h"

#include <QString>
#include <cstdint>

namespace kavro {

// One totals row as the screens read it; a missing row reads as zeros.
struct TtoDRow {
    bool exists = false;
    Currency ZenkaiGaku, GGaku, UGaku, Gaku, NGaku;
    std::int16_t SyokiFlg = 0;
    // What the screens show and the transfer files debit.
    Currency balanceDue() const { return ZenkaiGaku + Gaku - NGaku; }
    // What the next month carries from this one (Gaku is not read).
    Currency carried() const { return ZenkaiGaku + GGaku + UGaku - NGaku; }
};

TtoDRow ReadTtoD(Database& db, std::int32_t deal, std::int32_t nendo, std::int32_t getudo);

// ZenkaiGaku and SyokiFlg of the row; both 0 when there is no row.
void GetTtoD(Database& db, std::int32_t deal, std::int32_t nendo, std::int32_t getudo, Currency& zenkai,
             std::int16_t& syokiFlg);

// The balance carried into the month: ZenkaiGaku + GGaku + UGaku - NGaku of
// the customer's latest earlier row, however many months back; 0 when none.
Currency GetZenkaiGaku(Database& db, std::int32_t deal, std::int32_t nendo, std::int32_t getudo);

// The balance brought into the month, as the screens open a customer's
// account there: ZenkaiGaku of the month's own row, or, when the month has
// no row yet (not billed), what the latest earlier row carries into it.
Currency OpeningBalance(Database& db, std::int32_t deal, std::int32_t nendo, std::int32_t getudo);

// The money columns a writer sets alone.
enum class TtoDMoney { ZenkaiGaku, GGaku, UGaku, NGaku };
// Sets that column of the row and nothing else; a missing row is inserted
// with the column = amount, the other money columns 0 and SyokiFlg 0.
void SetTtoDMoney(Database& db, TtoDMoney column, std::int32_t deal, std::int32_t nendo, std::int32_t getudo,
                  Currency amount);

// Sets ZenkaiGaku of the row and nothing else; a missing row is inserted
// with that balance, SyokiFlg 0 and the sums 0.
void SetZenkaiGaku(Database& db, std::int32_t deal, std::int32_t nendo, std::int32_t getudo, Currency zenkai);

// The carry-forward of one month for every customer, in one transaction (a
// savepoint inside the billing run's): each customer whose row was not set
// by hand gets the balance carried from his latest earlier row, so that
// afterwards every customer has a row for the month. Rows with SyokiFlg set
// keep their opening balance.
void UpdateZenkaiAll(Database& db, std::int32_t nendo, std::int32_t getudo);

// What one pass over a month's totals rows sets: the billing run's sums
// (GGaku, UGaku and NGaku of every row of the month from the month's
// readings, slip lines and receipt lines, Gaku = GGaku + UGaku, and a row
// for every customer with a line of the month), the carry-forward
// (UpdateZenkaiAll), or both, as the billing run does them one after the
// other.
struct MonthTotalsParts {
    bool sums = false;
    bool carry = false;
};
// The month's rows brought to what those parts make them, in one
// transaction: each source read once in month order (a seek only for a
// customer without a row in the month before), each row written once, in
// customer order, and a row that comes out as it was not written at all.
// Money is added as the engine adds it: beyond 64 bits a sum becomes a
// floating-point value, which the billing run refuses.
void WriteMonthTotals(Database& db, std::int32_t nendo, std::int32_t getudo, MonthTotalsParts parts);

// NGaku of the row set to the sum of the customer's receipt lines of that
// billing month. With `createMissing`, a missing row is inserted with the
// carried balance (GetZenkaiGaku) and the other sums 0; otherwise only an
// existing row is touched. True when a row was written.
bool SetNGakuOfMonth(Database& db, std::int32_t deal, std::int32_t nendo, std::int32_t getudo, bool createMissing);

// The next sales-slip number: the greatest Dud.Dno + 1, 1 for no slips.
// Slips of the screen and the lease slips of the billing run share it.
std::int32_t GetNextDno(Database& db);
// The next receipt number: the greatest Dny.Dno + 1, 1 for no receipts.
// The receipt screen and the receipts booked from result files share it.
std::int32_t NewDno(Database& db);

// The creation date given to the latest billing run of the month, as
// "2003/05/31"; the empty text for a month never billed.
QString GetSyukeiHizuke(Database& db, std::int32_t nen, std::int32_t tuki);

}  // namespace kavro
