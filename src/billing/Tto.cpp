#include "billing/Tto.h"

#include "shell/Lookups.h"

namespace kavro {

namespace {

const QString kReadRow = QStringLiteral(
    "SELECT ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg FROM TtoD WHERE Deal=? AND Nendo=? AND Getudo=?");
// The customer's latest row before the month (?1 the customer, ?2 the
// month's key): one seek into the table's key, which the year bounds; months
// are 1 to 12, so the key's order is the order of the months.
const QString kLatestEarlier = QStringLiteral(
    "SELECT ZenkaiGaku, GGaku, UGaku, NGaku FROM TtoD WHERE Deal=?1 AND Nendo<=?2/100 AND Nendo*100+Getudo < ?2 "
    "ORDER BY Nendo DESC, Getudo DESC LIMIT 1");

// The one column of an existing row; false when there is no row.
bool updateMoney(Database& db, TtoDMoney column, std::int32_t deal, std::int32_t nendo, std::int32_t getudo,
                 Currency amount)
{
    static const char* const names[] = {"ZenkaiGaku", "GGaku", "UGaku", "NGaku"};
    const QString name = QString::fromLatin1(names[static_cast<int>(column)]);
    return db.exec(QStringLiteral("UPDATE TtoD SET %1=? WHERE Deal=? AND Nendo=? AND Getudo=?").arg(name),
                   {amount, deal, nendo, getudo}) > 0;
}

// A missing row with these money columns, Gaku 0 and SyokiFlg 0.
void insertRow(Database& db, std::int32_t deal, std::int32_t nendo, std::int32_t getudo, Currency zenkai, Currency gGaku,
               Currency uGaku, Currency nGaku)
{
    db.exec(QStringLiteral("INSERT INTO TtoD (Deal, Nendo, Getudo, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg) "
                           "VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0)"),
            {deal, nendo, getudo, zenkai, gGaku, uGaku, nGaku});
}

Currency money(const Statement& st, int i)
{
    return st.value(i).toCurrency();  // Null reads as 0
}

Currency carriedFrom(Statement& st)
{
    return money(st, 0) + money(st, 1) + money(st, 2) - money(st, 3);
}

}  // namespace

TtoDRow ReadTtoD(Database& db, std::int32_t deal, std::int32_t nendo, std::int32_t getudo)
{
    TtoDRow r;
    Statement st = db.prepare(kReadRow);
    st.bindAll({deal, nendo, getudo});
    if (st.step()) {
        r.exists = true;
        r.ZenkaiGaku = money(st, 0);
        r.GGaku = money(st, 1);
        r.UGaku = money(st, 2);
        r.Gaku = money(st, 3);
        r.NGaku = money(st, 4);
        r.SyokiFlg = static_cast<std::int16_t>(st.value(5).toInt());
    }
    return r;
}

void GetTtoD(Database& db, std::int32_t deal, std::int32_t nendo, std::int32_t getudo, Currency& zenkai,
             std::int16_t& syokiFlg)
{
    const TtoDRow r = ReadTtoD(db, deal, nendo, getudo);
    zenkai = r.ZenkaiGaku;
    syokiFlg = r.SyokiFlg;
}

Currency GetZenkaiGaku(Database& db, std::int32_t deal, std::int32_t nendo, std::int32_t getudo)
{
    Statement st = db.prepare(kLatestEarlier);
    st.bindAll({deal, MonthKey(nendo, getudo)});
    return st.step() ? carriedFrom(st) : Currency();
}

Currency OpeningBalance(Database& db, std::int32_t deal, std::int32_t nendo, std::int32_t getudo)
{
    const TtoDRow own = ReadTtoD(db, deal, nendo, getudo);
    return own.exists ? own.ZenkaiGaku : GetZenkaiGaku(db, deal, nendo, getudo);
}

void SetTtoDMoney(Database& db, TtoDMoney column, std::int32_t deal, std::int32_t nendo, std::int32_t getudo,
                  Currency amount)
{
    // One statement writes (the row is keyed), so no transaction is needed.
    if (updateMoney(db, column, deal, nendo, getudo, amount)) return;
    const auto in = [&](TtoDMoney c) { return c == column ? amount : Currency(); };
    insertRow(db, deal, nendo, getudo, in(TtoDMoney::ZenkaiGaku), in(TtoDMoney::GGaku), in(TtoDMoney::UGaku),
              in(TtoDMoney::NGaku));
}

void SetZenkaiGaku(Database& db, std::int32_t deal, std::int32_t nendo, std::int32_t getudo, Currency zenkai)
{
    SetTtoDMoney(db, TtoDMoney::ZenkaiGaku, deal, nendo, getudo, zenkai);
}

void UpdateZenkaiAll(Database& db, std::int32_t nendo, std::int32_t getudo)
{
    Transaction t(db);
    // Two statements for all customers, not three a customer: a row for
    // every customer who has none (?1 year, ?2 month), then the balance of
    // every row not set by hand from the customer's latest earlier row (?3
    // the month's key), 0 without one; the key's order is the table's own
    // (months are 1 to 12), so the latest row is read without a sort, and
    // the year bounds the seek so that later months are not walked.
    // Customers no longer in Deal keep their rows as they are.
    db.exec(QStringLiteral(
                "INSERT INTO TtoD (Deal, Nendo, Getudo, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg) "
                "SELECT Code, ?1, ?2, 0, 0, 0, 0, 0, 0 FROM Deal "
                "WHERE NOT EXISTS (SELECT 1 FROM TtoD t WHERE t.Deal=Deal.Code AND t.Nendo=?1 AND t.Getudo=?2)"),
            {nendo, getudo});
    db.exec(QStringLiteral(
                "UPDATE TtoD SET ZenkaiGaku = COALESCE((SELECT COALESCE(e.ZenkaiGaku, 0) + COALESCE(e.GGaku, 0) "
                "+ COALESCE(e.UGaku, 0) - COALESCE(e.NGaku, 0) FROM TtoD e WHERE e.Deal=TtoD.Deal "
                "AND e.Nendo<=?1 AND e.Nendo*100+e.Getudo < ?3 ORDER BY e.Nendo DESC, e.Getudo DESC LIMIT 1), 0) "
                "WHERE Nendo=?1 AND Getudo=?2 AND COALESCE(SyokiFlg, 0)=0 AND Deal IN (SELECT Code FROM Deal)"),
            {nendo, getudo, MonthKey(nendo, getudo)});
    t.commit();
}

bool SetNGakuOfMonth(Database& db, std::int32_t deal, std::int32_t nendo, std::int32_t getudo, bool createMissing)
{
    Transaction t(db);
    const Currency sum = db.scalar(QStringLiteral(
        "SELECT COALESCE(SUM(Gaku), 0) FROM Dny WHERE Deal=? AND Nendo=? AND Getudo=?"), {deal, nendo, getudo})
                             .toCurrency();
    bool written = updateMoney(db, TtoDMoney::NGaku, deal, nendo, getudo, sum);
    if (!written && createMissing) {
        insertRow(db, deal, nendo, getudo, GetZenkaiGaku(db, deal, nendo, getudo), Currency(), Currency(), sum);
        written = true;
    }
    t.commit();
    return written;
}

std::int32_t GetNextDno(Database& db)
{
    return static_cast<std::int32_t>(db.scalar(QStringLiteral("SELECT COALESCE(MAX(Dno), 0) + 1 FROM Dud")).toInt64());
}

std::int32_t NewDno(Database& db)
{
    return static_cast<std::int32_t>(db.scalar(QStringLiteral("SELECT COALESCE(MAX(Dno), 0) + 1 FROM Dny")).toInt64());
}

QString GetSyukeiHizuke(Database& db, std::int32_t nen, std::int32_t tuki)
{
    const Value v = db.scalar(QStringLiteral("SELECT Hizuke FROM Syukei WHERE Nen=? AND Tuki=?"), {nen, tuki});
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

}  // namespace kavro
