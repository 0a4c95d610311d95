#include "billing/BillingRun.h"

#include "billing/Tto.h"

#include <vector>

namespace kavro {

namespace {

// One money column of a totals row; the name comes from this file only.
void setColumn(Database& db, const char* column, std::int32_t year, std::int32_t month, std::int32_t deal,
               Currency amount)
{
    const QString col = QString::fromLatin1(column);
    Transaction t(db);
    if (db.exec(QStringLiteral("UPDATE TtoD SET %1=? WHERE Deal=? AND Nendo=? AND Getudo=?").arg(col),
                {amount, deal, year, month}) == 0) {
        db.exec(QStringLiteral("INSERT INTO TtoD (Deal, Nendo, Getudo, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg) "
                               "VALUES (?, ?, ?, 0, 0, 0, 0, 0, 0)"),
                {deal, year, month});
        db.exec(QStringLiteral("UPDATE TtoD SET %1=? WHERE Deal=? AND Nendo=? AND Getudo=?").arg(col),
                {amount, deal, year, month});
    }
    t.commit();
}

// A row for every customer with a reading, a slip line or a receipt line of
// the month, where there is none yet (?1 year, ?2 month).
const char* const kInsertMissingRows = R"(
    INSERT INTO TtoD (Deal, Nendo, Getudo, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg)
    SELECT d, ?1, ?2, 0, 0, 0, 0, 0, 0 FROM (
        SELECT Deal AS d FROM Dgd WHERE Nendo=?1 AND Getudo=?2
        UNION SELECT Deal FROM Dud WHERE Nendo=?1 AND Getudo=?2
        UNION SELECT Deal FROM Dny WHERE Nendo=?1 AND Getudo=?2)
    WHERE d IS NOT NULL
      AND NOT EXISTS (SELECT 1 FROM TtoD t WHERE t.Deal=d AND t.Nendo=?1 AND t.Getudo=?2))";

// The three sums of every row of the month from their lines; no line is 0.
const char* const kRecomputeSums = R"(
    UPDATE TtoD SET
        GGaku = COALESCE((SELECT SUM(g.Gaku) FROM Dgd g WHERE g.Nendo=?1 AND g.Getudo=?2 AND g.Deal=TtoD.Deal), 0),
        UGaku = COALESCE((SELECT SUM(u.Gaku) FROM Dud u WHERE u.Nendo=?1 AND u.Getudo=?2 AND u.Deal=TtoD.Deal), 0),
        NGaku = COALESCE((SELECT SUM(n.Gaku) FROM Dny n WHERE n.Nendo=?1 AND n.Getudo=?2 AND n.Deal=TtoD.Deal), 0)
    WHERE Nendo=?1 AND Getudo=?2)";

// Apart from the sums above: SET reads the old values of the row.
const char* const kBilledAmount =
    "UPDATE TtoD SET Gaku = COALESCE(GGaku, 0) + COALESCE(UGaku, 0) WHERE Nendo=?1 AND Getudo=?2";

}  // namespace

void SetGGaku(Database& db, std::int32_t year, std::int32_t month, std::int32_t deal, Currency amount)
{
    setColumn(db, "GGaku", year, month, deal, amount);
}

void SetUGaku(Database& db, std::int32_t year, std::int32_t month, std::int32_t deal, Currency amount)
{
    setColumn(db, "UGaku", year, month, deal, amount);
}

void SetNGaku(Database& db, std::int32_t year, std::int32_t month, std::int32_t deal, Currency amount)
{
    setColumn(db, "NGaku", year, month, deal, amount);
}

void MakeLeaseSlip(Database& db, std::int32_t year, std::int32_t month, const QDate& sakuseibi, std::int32_t deal,
                   std::int16_t acu, std::int16_t keihou)
{
    MakeLeaseSlip(db, year, month, sakuseibi, deal, acu, keihou, ReadLeaseFeeYen(db));
}

void MakeLeaseSlip(Database& db, std::int32_t year, std::int32_t month, const QDate& sakuseibi, std::int32_t deal,
                   std::int16_t acu, std::int16_t keihou, const LeaseFeeYen& fees)
{
    Transaction t(db);
    // The slip keeps its number from run to run: the month holds one
    // automatic slip per leasing customer, counted once in UGaku.
    const Value found = db.scalar(QStringLiteral("SELECT Dno FROM Dud WHERE Deal=? AND Nendo=? AND Getudo=? "
                                                 "AND CreateAuto=1 ORDER BY Dno, Eda LIMIT 1"),
                                  {deal, year, month});
    std::int32_t dno = static_cast<std::int32_t>(found.toInt64());
    if (dno != 0) db.exec(QStringLiteral("DELETE FROM Dud WHERE Dno=?"), {dno});
    else dno = GetNextDno(db);

    Statement line = db.prepare(QStringLiteral(
        "INSERT INTO Dud (Dno, Eda, Hizuke, Deal, HinCode, HinNamae, Gaku, Nendo, Getudo, CreateAuto) "
        "VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, 1)"));
    int eda = 1;
    const auto write = [&](const QString& name, Currency fee) {
        line.bindAll({dno, eda, sakuseibi, deal, name, fee, year, month});
        line.exec();
        line.reset();
        ++eda;
    };
    if (acu == 1) write(AcuLeaseName(), fees.acu);
    if (keihou == 1) write(AlarmLeaseName(), fees.alarm);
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
    for (const Leasing& l : leasing) MakeLeaseSlip(db, year, month, sakuseibi, l.code, l.acu, l.keihou, fees);

    for (const char* sql : {kInsertMissingRows, kRecomputeSums, kBilledAmount})
        db.exec(QString::fromUtf8(sql), {year, month});

    if (db.exec(QStringLiteral("UPDATE Syukei SET Hizuke=? WHERE Nen=? AND Tuki=?"), {sakuseibi, year, month}) == 0)
        db.exec(QStringLiteral("INSERT INTO Syukei (Nen, Tuki, Hizuke) VALUES (?, ?, ?)"), {year, month, sakuseibi});
    t.commit();
}

void RunBilling(Database& db, std::int32_t year, std::int32_t month, const QDate& sakuseibi)
{
    Transaction t(db);
    MakeSeikyuData(db, year, month, sakuseibi);
    UpdateZenkaiAll(db, year, month);
    t.commit();
}

}  // namespace kavro
