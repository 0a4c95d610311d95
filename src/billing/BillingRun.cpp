#include "billing/BillingRun.h"

#include "billing/Tto.h"

#include <vector>

namespace kavro {

namespace {

// The month's sums a customer (?1 year, ?2 month), in a scratch table keyed
// by customer: one pass over the month's lines instead of three look-ups
// for every row.
const char* const kSumsTable =
    "CREATE TEMP TABLE IF NOT EXISTS BillingSums (Deal INTEGER PRIMARY KEY, G INTEGER, U INTEGER, N INTEGER)";
const char* const kClearSums = "DELETE FROM temp.BillingSums";
const char* const kFillSums = R"(
    INSERT INTO temp.BillingSums (Deal, G, U, N)
    SELECT Deal, SUM(G), SUM(U), SUM(N) FROM (
        SELECT Deal, COALESCE(Gaku, 0) AS G, 0 AS U, 0 AS N FROM Dgd WHERE Nendo=?1 AND Getudo=?2
        UNION ALL SELECT Deal, 0, COALESCE(Gaku, 0), 0 FROM Dud WHERE Nendo=?1 AND Getudo=?2
        UNION ALL SELECT Deal, 0, 0, COALESCE(Gaku, 0) FROM Dny WHERE Nendo=?1 AND Getudo=?2)
    WHERE Deal IS NOT NULL GROUP BY Deal)";

// A row for every customer with a reading, a slip line or a receipt line of
// the month, where there is none yet.
const char* const kInsertMissingRows = R"(
    INSERT INTO TtoD (Deal, Nendo, Getudo, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg)
    SELECT s.Deal, ?1, ?2, 0, 0, 0, 0, 0, 0 FROM temp.BillingSums s
    WHERE NOT EXISTS (SELECT 1 FROM TtoD t WHERE t.Deal=s.Deal AND t.Nendo=?1 AND t.Getudo=?2))";

// The three sums of every row of the month from their lines, a sum without
// lines 0, and the billed amount GGaku + UGaku.
const char* const kRecomputeSums = R"(
    UPDATE TtoD SET
        GGaku = COALESCE((SELECT s.G FROM temp.BillingSums s WHERE s.Deal=TtoD.Deal), 0),
        UGaku = COALESCE((SELECT s.U FROM temp.BillingSums s WHERE s.Deal=TtoD.Deal), 0),
        NGaku = COALESCE((SELECT s.N FROM temp.BillingSums s WHERE s.Deal=TtoD.Deal), 0),
        Gaku = COALESCE((SELECT s.G + s.U FROM temp.BillingSums s WHERE s.Deal=TtoD.Deal), 0)
    WHERE Nendo=?1 AND Getudo=?2)";

// The lease slips of one run, with their statements prepared once; the
// caller's transaction holds them.
class LeaseSlipWriter {
public:
    LeaseSlipWriter(Database& db, std::int32_t year, std::int32_t month, const QDate& sakuseibi, const LeaseFeeYen& fees)
        : db_(db), year_(year), month_(month), sakuseibi_(sakuseibi), fees_(fees),
          // The slip keeps its number from run to run: the month holds one
          // automatic slip per leasing customer, counted once in UGaku.
          // (One seek into the customer's months, Dud_DealMonth.)
          find_(db.prepare(QStringLiteral("SELECT MIN(Dno) FROM Dud WHERE Deal=? AND Nendo=? AND Getudo=? AND CreateAuto=1"))),
          clear_(db.prepare(QStringLiteral("DELETE FROM Dud WHERE Dno=?"))),
          line_(db.prepare(QStringLiteral("INSERT INTO Dud (Dno, Eda, Hizuke, Deal, HinCode, HinNamae, Gaku, Nendo, Getudo, "
                                          "CreateAuto) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, 1)")))
    {
    }

    void write(std::int32_t deal, std::int16_t acu, std::int16_t keihou)
    {
        find_.bindAll({deal, year_, month_});
        std::int32_t dno = find_.step() ? static_cast<std::int32_t>(find_.value(0).toInt64()) : 0;
        find_.reset();
        if (dno != 0) {
            clear_.bindAll({dno});
            clear_.exec();
            clear_.reset();
        } else {
            dno = GetNextDno(db_);
        }
        int eda = 1;
        const auto add = [&](const QString& name, Currency fee) {
            line_.bindAll({dno, eda++, sakuseibi_, deal, name, fee, year_, month_});
            line_.exec();
            line_.reset();
        };
        if (acu == 1) add(AcuLeaseName(), fees_.acu);
        if (keihou == 1) add(AlarmLeaseName(), fees_.alarm);
    }

private:
    Database& db_;
    std::int32_t year_, month_;
    QDate sakuseibi_;
    LeaseFeeYen fees_;
    Statement find_, clear_, line_;
};

}  // namespace

void SetGGaku(Database& db, std::int32_t year, std::int32_t month, std::int32_t deal, Currency amount)
{
    SetTtoDMoney(db, TtoDMoney::GGaku, deal, year, month, amount);
}

void SetUGaku(Database& db, std::int32_t year, std::int32_t month, std::int32_t deal, Currency amount)
{
    SetTtoDMoney(db, TtoDMoney::UGaku, deal, year, month, amount);
}

void SetNGaku(Database& db, std::int32_t year, std::int32_t month, std::int32_t deal, Currency amount)
{
    SetTtoDMoney(db, TtoDMoney::NGaku, deal, year, month, amount);
}

void MakeLeaseSlip(Database& db, std::int32_t year, std::int32_t month, const QDate& sakuseibi, std::int32_t deal,
                   std::int16_t acu, std::int16_t keihou)
{
    Transaction t(db);
    LeaseSlipWriter(db, year, month, sakuseibi, ReadLeaseFeeYen(db)).write(deal, acu, keihou);
    t.commit();
}

void MakeSeikyuData(Database& db, std::int32_t year, std::int32_t month, const QDate& sakuseibi)
{
    Transaction t(db);
    // The lease lines first: the sales sums below count them.
    const LeaseFeeYen fees = ReadLeaseFeeYen(db);
    struct Leasing { std::int32_t code; std::int16_t acu, keihou; };
    std::vector<Leasing> leasing;
    {
        // Read to the end first: no statement stays open across the writes.
        Statement st = db.prepare(QStringLiteral("SELECT Code, ACU, Keihou FROM Deal WHERE ACU=1 OR Keihou=1 ORDER BY Code"));
        while (st.step())
            leasing.push_back({static_cast<std::int32_t>(st.value(0).toInt64()), static_cast<std::int16_t>(st.value(1).toInt()),
                               static_cast<std::int16_t>(st.value(2).toInt())});
    }
    LeaseSlipWriter slips(db, year, month, sakuseibi, fees);
    for (const Leasing& l : leasing) slips.write(l.code, l.acu, l.keihou);

    db.exec(QString::fromUtf8(kSumsTable));
    db.exec(QString::fromUtf8(kClearSums));
    for (const char* sql : {kFillSums, kInsertMissingRows, kRecomputeSums}) db.exec(QString::fromUtf8(sql), {year, month});
    db.exec(QString::fromUtf8(kClearSums));

    if (db.exec(QStringLiteral("UPDATE Syukei SET Hizuke=? WHERE Nen=? AND Tuki=?"), {sakuseibi, year, month}) == 0)
        db.exec(QStringLiteral("INSERT INTO Syukei (Nen, Tuki, Hizuke) VALUES (?, ?, ?)"), {year, month, sakuseibi});
    t.commit();
}

void RunBilling(Database& db, std::int32_t year, std::int32_t month, const QDate& sakuseibi)
{
    Transaction t(db);
    MakeSeikyuData(db, year, month, sakuseibi);
    UpdateZenkaiAll(db, year, month);
    // SQLite's SUM stops at an amount beyond 64 bits, but its "+" and "-"
    // turn one into a floating-point value, which would read as no amount: a
    // month whose billed amount or carried balance left the range is an
    // error, and the whole run is undone.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM TtoD WHERE Nendo=? AND Getudo=? "
                                  "AND (typeof(Gaku)='real' OR typeof(ZenkaiGaku)='real') LIMIT 1"),
                   {year, month})
             .isNull())
        throw CurrencyOverflow();
    t.commit();
}

}  // namespace kavro
