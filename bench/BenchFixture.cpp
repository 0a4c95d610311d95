#include "BenchFixture.h"

#include "entry/SlipGRules.h"
#include "platform/Currency.h"

#include <QTableWidget>

#include <algorithm>

namespace kavro::bench {

namespace {

Currency yen(std::int64_t y) { return Currency::fromRaw(y * 10000); }

}  // namespace

void BuildFixture(Database& db, const FixtureSpec& spec)
{
    Transaction t(db);
    for (int a = 1; a <= spec.areas; ++a)
        db.exec(QStringLiteral("INSERT INTO Rte (Code, Kana, Namae, Kensin) VALUES (?, ?, ?, ?)"),
                {a, QStringLiteral("ﾁｸ%1").arg(a), QStringLiteral("地区%1").arg(a), 20});
    struct Band { int st, ed; std::int64_t kihon, tanka; };
    const Band bands[] = {{0, 10, 1500, 500}, {11, 20, 6500, 450}, {21, 50, 11000, 400}, {51, 9999, 23000, 350}};
    for (const Band& b : bands)
        db.exec(QStringLiteral("INSERT INTO GasKeisan (Ptn, St, Ed, Kihon, Tanka) VALUES (1, ?, ?, ?, ?)"),
                {b.st, b.ed, yen(b.kihon), yen(b.tanka)});
    db.exec(QStringLiteral("INSERT INTO Hin (Code, Kana, Namae, Tanka) VALUES (1, 'ｶﾞｽｷｸﾞ', 'ガス器具', ?)"), {yen(1000)});
    db.exec(QStringLiteral("INSERT INTO Bnk (Code, Stn, BkName, StnName, ItakuCode, Itakusya, fName, Syurui, KozaNo) "
                           "VALUES (1, 1, 'ﾃｽﾄｷﾞﾝｺｳ', 'ﾎﾝﾃﾝ', '1234567', 'ｶﾌﾞｼｷｶﾞｲｼﾔｶﾌﾞﾛ', 'A:\\FURIKAE.TXT', '1', '7654321')"));

    Statement deal = db.prepare(QStringLiteral(
        "INSERT INTO Deal (Code, Rte, Haisou, Kana, Namae, Ryaku, Addr1, Addr2, Sime, TankaPtn, Bnk, Stn, Kind, Koza, "
        "DiscGaku, ACU, Keihou, NoSeikyu) VALUES (?, ?, ?, ?, ?, ' ', ?, ' ', 31, 1, ?, ?, ?, ?, 0, ?, ?, 0)"));
    Statement reading = db.prepare(QStringLiteral(
        "INSERT INTO Dgd (Nendo, Getudo, Deal, ZenkaiMeter, KoukanMeter, KoukanGoMeter, KonkaiMeter, Suu, Gaku, Hi) "
        "VALUES (?, ?, ?, ?, 0, 0, ?, ?, ?, 20)"));
    Statement slip = db.prepare(QStringLiteral(
        "INSERT INTO Dud (Dno, Eda, Hizuke, Deal, HinCode, HinNamae, Suu, Tanka, Gaku, Nendo, Getudo, CreateAuto) "
        "VALUES (?, ?, ?, ?, 1, 'ガス器具', 1, ?, ?, ?, ?, 0)"));
    Statement receipt = db.prepare(QStringLiteral(
        "INSERT INTO Dny (Dno, Eda, Hizuke, Deal, Nendo, Getudo, Gaku, Naiyo, Kubun) VALUES (?, 1, ?, ?, ?, ?, ?, ' ', 1)"));
    Statement totals = db.prepare(QStringLiteral(
        "INSERT INTO TtoD (Deal, Nendo, Getudo, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg) VALUES (?, ?, ?, 0, ?, 0, ?, 0, 0)"));
    const QString day = QDate(spec.year, spec.month, 10).toString(Qt::ISODate);
    int dno = 0;
    for (int c = 1; c <= spec.customers; ++c) {
        const int area = 1 + (c - 1) % spec.areas;
        const bool lease = spec.leaseEvery > 0 && c % spec.leaseEvery == 0;
        const int bnk = spec.bankAccounts ? 1 : 0;
        const int per = std::max(1, spec.customersPerAccount);
        const QString koza = spec.bankAccounts ? QString::number(1000000 + (c + per - 1) / per) : QStringLiteral(" ");
        deal.bindAll({c, area, c * 10, QStringLiteral("ﾄｸｲｻｷ%1").arg(c), QStringLiteral("得意先%1").arg(c),
                      QStringLiteral("住所%1").arg(c), bnk, bnk, bnk, koza, lease ? 1 : 0, lease ? 1 : 0});
        deal.exec();
        deal.reset();
        const std::int64_t meter = 1000 + c % 500;
        if (spec.readingMonth > 0) {
            reading.bindAll({spec.readingYear, spec.readingMonth, c, yen(meter - 15), yen(meter), yen(15), yen(12750)});
            reading.exec();
            reading.reset();
        }
        if (spec.readingsOfMonth) {
            reading.bindAll({spec.year, spec.month, c, yen(meter), yen(meter + 12), yen(12), yen(11900)});
            reading.exec();
            reading.reset();
        }
        if (spec.slipLinesPerCustomer > 0) {
            ++dno;
            for (int e = 1; e <= spec.slipLinesPerCustomer; ++e) {
                slip.bindAll({dno, e, day, c, yen(1000), yen(1000), spec.year, spec.month});
                slip.exec();
                slip.reset();
            }
        }
        if (spec.balanceDue != 0) {
            totals.bindAll({c, spec.year, spec.month, yen(spec.balanceDue), yen(spec.balanceDue)});
            totals.exec();
            totals.reset();
        }
        if (spec.receipts) {
            receipt.bindAll({c, day, c, spec.year, spec.month, yen(5000)});
            receipt.exec();
            receipt.reset();
        }
    }
    t.commit();
}

void TypeEveryReading(QTableWidget* grid, int usage)
{
    for (int r = 0; r < grid->rowCount(); ++r) {
        const double prev = grid->item(r, ColZenkai)->text().remove(u',').toDouble();
        grid->item(r, ColKonkai)->setText(SlipGRules::MeterText(*Currency::fromDouble(prev + usage)));
        grid->item(r, ColSuu)->setText(SlipGRules::MeterText(Currency::fromYen(usage)));
        grid->item(r, ColGaku)->setText(QStringLiteral("11,450"));
    }
}

}  // namespace kavro::bench
