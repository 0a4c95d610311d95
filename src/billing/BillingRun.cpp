#include "billing/BillingRun.h"

#include "billing/Tto.h"

#include <algorithm>
#include <map>
#include <vector>

namespace kavro {

namespace {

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

    // For a run over every leasing customer: the automatic slips of the
    // month found in one pass over its lines (Dud_Month) instead of a seek
    // a customer, and the next numbers counted on from the greatest one.
    // Numbers are only added within the run (a slip replaced keeps its
    // number), so the count gives what GetNextDno would.
    void readMonth()
    {
        Statement st = db_.prepare(QStringLiteral("SELECT Deal, Dno FROM Dud WHERE Nendo=? AND Getudo=? AND CreateAuto=1"));
        st.bindAll({year_, month_});
        while (st.step()) {
            const std::int64_t deal = st.value(0).toInt64();
            const std::int32_t dno = static_cast<std::int32_t>(st.value(1).toInt64());
            const auto [it, added] = monthSlips_.emplace(deal, dno);
            if (!added) it->second = std::min(it->second, dno);
        }
        nextDno_ = GetNextDno(db_);
        wholeMonth_ = true;
    }

    void write(std::int32_t deal, std::int16_t acu, std::int16_t keihou)
    {
        std::int32_t dno = 0;
        if (wholeMonth_) {
            const auto it = monthSlips_.find(deal);
            if (it != monthSlips_.end()) dno = it->second;
        } else {
            find_.bindAll({deal, year_, month_});
            dno = find_.step() ? static_cast<std::int32_t>(find_.value(0).toInt64()) : 0;
            find_.reset();
        }
        if (dno != 0) {
            clear_.bindAll({dno});
            clear_.exec();
            clear_.reset();
        } else {
            dno = wholeMonth_ ? nextDno_++ : GetNextDno(db_);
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
    bool wholeMonth_ = false;
    std::map<std::int64_t, std::int32_t> monthSlips_;
    std::int32_t nextDno_ = 0;
};

// The billing run's steps: the lease slips first (the sales sums count
// them), then the month's totals rows with the parts asked for, then the
// tally date.
void billMonth(Database& db, std::int32_t year, std::int32_t month, const QDate& sakuseibi, MonthTotalsParts parts)
{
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
    slips.readMonth();
    for (const Leasing& l : leasing) slips.write(l.code, l.acu, l.keihou);

    WriteMonthTotals(db, year, month, parts);

    if (db.exec(QStringLiteral("UPDATE Syukei SET Hizuke=? WHERE Nen=? AND Tuki=?"), {sakuseibi, year, month}) == 0)
        db.exec(QStringLiteral("INSERT INTO Syukei (Nen, Tuki, Hizuke) VALUES (?, ?, ?)"), {year, month, sakuseibi});
}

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
    billMonth(db, year, month, sakuseibi, {true, false});
    t.commit();
}

void RunBilling(Database& db, std::int32_t year, std::int32_t month, const QDate& sakuseibi)
{
    Transaction t(db);
    // MakeSeikyuData and then UpdateZenkaiAll, their rows written in one
    // pass: each totals row once, with its sums and its carried balance.
    billMonth(db, year, month, sakuseibi, {true, true});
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
