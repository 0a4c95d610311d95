// The meter readings of a month for 10,000 customers: 表示 of a month that
// has no rows yet (created from the previous month's readings and shown in
// the grid), and 保存 of that grid after every current reading was typed;
// each beside the same rows inserted directly in one transaction.
#include "BenchFixture.h"
#include "BenchSupport.h"

#include "entry/SlipG_frm.h"
#include "shell/TextBox.h"

#include <QApplication>
#include <QTableWidget>

using namespace kavro;
using namespace kavro::bench;

namespace {

constexpr int kCustomers = 10000;
constexpr int kYear = 2026, kMonth = 11;

// The rows as the screen stores them, written with nothing in between.
void rawInserts(Database& raw)
{
    Transaction t(raw);
    Statement ins = raw.prepare(QStringLiteral(
        "INSERT INTO Dgd (Nendo, Getudo, Deal, ZenkaiMeter, KoukanMeter, KoukanGoMeter, KonkaiMeter, Suu, Gaku, Hi) "
        "VALUES (?, ?, ?, ?, 0, 0, ?, ?, ?, 20)"));
    for (int c = 1; c <= kCustomers; ++c) {
        const std::int64_t meter = 1000 + c % 500;
        ins.bindAll({kYear, kMonth, c, Currency::fromYen(meter), Currency::fromYen(meter + 12), Currency::fromYen(12),
                     Currency::fromYen(11450)});
        ins.exec();
        ins.reset();
    }
    t.commit();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BenchFolder folder;
    FixtureSpec spec;
    spec.customers = kCustomers;
    BuildFixture(folder.db(), spec);
    Database& db = folder.db();

    SlipG_frm form(db);
    form.show();
    form.init();
    const auto showMonth = [&] {
        form.ebox(0)->setText(QString::number(kYear));
        form.ebox(1)->setText(QString::number(kMonth));
        form.ebox(2)->setText(QStringLiteral("20"));
        form.DispList();
    };
    const auto dropMonth = [&] {
        db.exec(QStringLiteral("DELETE FROM Dgd WHERE Nendo=? AND Getudo=?"), {kYear, kMonth});
        form.ClrList();
    };

    const double show = Seconds(showMonth, 5, dropMonth);
    if (form.List()->rowCount() != kCustomers) qFatal("the month was not shown");
    Report(QStringLiteral("readings_create_and_show_month_10000"), show, QStringLiteral("s"));
    const double rules = Seconds(
        [&] {
            form.rules().DispList(QString::number(kYear), QString::number(kMonth), QStringLiteral("20"), QString(), QString());
        },
        5, dropMonth);
    Report(QStringLiteral("readings_create_month_rows_without_grid_10000"), rules, QStringLiteral("s"));
    const auto clearRaw = [&] { folder.raw().exec(QStringLiteral("DELETE FROM Dgd")); };
    const double raw = Seconds([&] { rawInserts(folder.raw()); }, 5, clearRaw);
    Report(QStringLiteral("raw_insert_month_rows_10000"), raw, QStringLiteral("s"));

    // Every current reading typed: usage 12 and its charge in each row.
    const auto typed = [&] {
        dropMonth();
        showMonth();
        TypeEveryReading(form.List(), 12);
    };
    const double save = Seconds([&] { form.SaveList(); }, 5, typed);
    if (form.List()->rowCount() != 0) qFatal("the grid was not saved");
    if (db.scalar(QStringLiteral("SELECT count(*) FROM Dgd WHERE Nendo=? AND Getudo=? AND Suu=?"),
                  {kYear, kMonth, Currency::fromYen(12)}).toInt64() != kCustomers)
        qFatal("the grid's readings were not written");
    Report(QStringLiteral("readings_save_grid_10000"), save, QStringLiteral("s"));
    Report(QStringLiteral("raw_insert_month_rows_10000"), Seconds([&] { rawInserts(folder.raw()); }, 5, clearRaw),
           QStringLiteral("s"));
    return 0;
}
