// The billing run of a month with its carry-forward, for 10,000 customers
// with a reading, two slip lines and a receipt each and lease flags on a
// tenth of them; beside it, the same totals rows and lease slips written
// straight into SQLite in one transaction.
#include "BenchFixture.h"
#include "BenchSupport.h"

#include "billing/BillingRun.h"
#include "shell/SettingsRows.h"

#include <vector>

using namespace kavro;
using namespace kavro::bench;

namespace {

constexpr int kCustomers = 10000;

// Every column of the rows a query returns, to be written again as they are.
std::vector<std::vector<Value>> rowsOf(Database& db, const QString& sql, std::initializer_list<Value> params)
{
    std::vector<std::vector<Value>> out;
    Statement st = db.prepare(sql);
    st.bindAll(params);
    while (st.step()) {
        std::vector<Value> row;
        for (int i = 0; i < st.columnCount(); ++i) row.push_back(st.value(i));
        out.push_back(std::move(row));
    }
    return out;
}

void writeRows(Database& db, const QString& insert, const std::vector<std::vector<Value>>& rows)
{
    Statement st = db.prepare(insert);
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) st.bind(static_cast<int>(i) + 1, row[i]);
        st.exec();
        st.reset();
    }
}

}  // namespace

int main()
{
    BenchFolder folder;
    Database& db = folder.db();
    FixtureSpec fixture;
    fixture.customers = kCustomers;
    fixture.readingsOfMonth = true;
    fixture.slipLinesPerCustomer = 2;
    fixture.receipts = true;
    fixture.leaseEvery = 10;
    BuildFixture(db, fixture);
    WriteSettingRow(db, SettingsTable::UserOP, 2, QStringLiteral("200"));
    WriteSettingRow(db, SettingsTable::UserOP, 3, QStringLiteral("300"));
    // The month before is billed first, so the carry-forward reads real rows.
    RunBilling(db, fixture.readingYear, fixture.readingMonth, QDate(fixture.readingYear, fixture.readingMonth, 28));

    const QDate day(fixture.year, fixture.month, 28);
    // A first run each time: the month's totals rows, lease slips and tally date removed before.
    const double first = Seconds([&] { RunBilling(db, fixture.year, fixture.month, day); }, 5, [&] {
        Transaction t(db);
        db.exec(QStringLiteral("DELETE FROM TtoD WHERE Nendo=? AND Getudo=?"), {fixture.year, fixture.month});
        db.exec(QStringLiteral("DELETE FROM Dud WHERE CreateAuto=1 AND Nendo=? AND Getudo=?"), {fixture.year, fixture.month});
        db.exec(QStringLiteral("DELETE FROM Syukei WHERE Nen=? AND Tuki=?"), {fixture.year, fixture.month});
        t.commit();
    });
    // Billing the month again on the same data.
    const double again = Seconds([&] { RunBilling(db, fixture.year, fixture.month, day); }, 5);

    // What the run wrote for the month, written again directly.
    const auto totals = rowsOf(db, QStringLiteral("SELECT Deal, Nendo, Getudo, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg "
                                                  "FROM TtoD WHERE Nendo=? AND Getudo=?"),
                               {fixture.year, fixture.month});
    const auto lease = rowsOf(db, QStringLiteral("SELECT Dno, Eda, Hizuke, Deal, HinCode, HinNamae, Gaku, Nendo, Getudo, "
                                                 "CreateAuto FROM Dud WHERE CreateAuto=1 AND Nendo=? AND Getudo=?"),
                              {fixture.year, fixture.month});
    Database& raw = folder.raw();
    const double direct = Seconds(
        [&] {
            Transaction t(raw);
            writeRows(raw, QStringLiteral("INSERT INTO TtoD (Deal, Nendo, Getudo, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      totals);
            writeRows(raw, QStringLiteral("INSERT INTO Dud (Dno, Eda, Hizuke, Deal, HinCode, HinNamae, Gaku, Nendo, Getudo, "
                                          "CreateAuto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      lease);
            raw.exec(QStringLiteral("INSERT INTO Syukei (Nen, Tuki, Hizuke) VALUES (?, ?, ?)"), {fixture.year, fixture.month, day});
            t.commit();
        },
        5,
        [&] {
            raw.exec(QStringLiteral("DELETE FROM TtoD"));
            raw.exec(QStringLiteral("DELETE FROM Dud"));
            raw.exec(QStringLiteral("DELETE FROM Syukei"));
        });

    Report(QStringLiteral("billing_run_10000_customers"), first, QStringLiteral("s"));
    Report(QStringLiteral("billing_run_again_10000_customers"), again, QStringLiteral("s"));
    Report(QStringLiteral("billing_rows_raw_sqlite_10000_customers"), direct, QStringLiteral("s"));
    Report(QStringLiteral("billing_run_vs_raw"), first / direct, QStringLiteral("x"));
    Report(QStringLiteral("billing_rows_written"), static_cast<double>(totals.size() + lease.size()), QStringLiteral("rows"));
    return 0;
}
