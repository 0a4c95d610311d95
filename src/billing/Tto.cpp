#include "billing/Tto.h"

#include "shell/Lookups.h"

#include <cstdint>
#include <map>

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

// A money column as a pass over a month holds it, in 16 bytes for 100,000
// rows: Null, an integer, a floating-point value (a sum beyond 64 bits), or
// anything else (text, never written by the program), which equals nothing.
class Money {
public:
    Money() = default;
    explicit Money(const Value& v)
    {
        switch (v.type()) {
        case Value::Type::Null: break;
        case Value::Type::Integer: kind_ = Kind::Integer; i_ = v.toInt64(); break;
        case Value::Type::Real: kind_ = Kind::Real; d_ = v.toDouble(); break;
        case Value::Type::Text: kind_ = Kind::Other; break;
        }
    }
    Value value() const
    {
        switch (kind_) {
        case Kind::Integer: return Value(static_cast<long long>(i_));
        case Kind::Real: return Value(d_);
        default: return Value();
        }
    }
    bool operator==(const Money& o) const
    {
        if (kind_ != o.kind_ || kind_ == Kind::Other) return false;
        return kind_ == Kind::Null || (kind_ == Kind::Integer ? i_ == o.i_ : d_ == o.d_);
    }

private:
    enum class Kind : std::uint8_t { Null, Integer, Real, Other };
    Kind kind_ = Kind::Null;
    union {
        std::int64_t i_ = 0;
        double d_;
    };
};

// A month's totals row as one pass finds it.
constexpr int kMoneyColumns = 5;
enum MoneyAt { ZenkaiAt, GGakuAt, UGakuAt, GakuAt, NGakuAt };
struct MonthRow {
    bool exists = false;        // a row of the month is stored
    bool customer = false;      // a customer of Deal
    bool hasLines = false;      // a reading, slip line or receipt line of the month
    bool setByHand = false;     // SyokiFlg neither Null nor 0
    bool carriedFound = false;  // `carried` read from the month before
    std::int64_t rowid = 0;
    Money stored[kMoneyColumns];  // in MoneyAt order
    Money sums[3];                // GGaku, UGaku, NGaku of the lines
    Money carried;
    // Carried into by the carry-forward: a customer whose row is not set by
    // hand (no row, a Null flag or 0).
    bool carriedInto() const { return customer && !setByHand; }
};

bool setByHand(const Value& syokiFlg)
{
    switch (syokiFlg.type()) {
    case Value::Type::Null: return false;
    case Value::Type::Integer: return syokiFlg.toInt64() != 0;
    case Value::Type::Real: return syokiFlg.toDouble() != 0;
    case Value::Type::Text: return true;
    }
    return true;
}

// The month's sums of each customer (?1 year, ?2 month) in customer order,
// each table read through its month's index; a line without an amount
// counts 0.
const char* const kMonthSums = R"(
    SELECT Deal, SUM(G), SUM(U), SUM(N) FROM (
        SELECT Deal, COALESCE(Gaku, 0) AS G, 0 AS U, 0 AS N FROM Dgd WHERE Nendo=?1 AND Getudo=?2
        UNION ALL SELECT Deal, 0, COALESCE(Gaku, 0), 0 FROM Dud WHERE Nendo=?1 AND Getudo=?2
        UNION ALL SELECT Deal, 0, 0, COALESCE(Gaku, 0) FROM Dny WHERE Nendo=?1 AND Getudo=?2)
    WHERE Deal IS NOT NULL GROUP BY Deal)";

Value orZero(const Value& v) { return v.isNull() ? Value(0) : v; }

// What a row carries into the next month, ZenkaiGaku + GGaku + UGaku - NGaku
// from the four columns at `first`, a Null read as 0, added as the engine
// adds.
Value carriedOf(const Statement& st, int first)
{
    const Value z = orZero(st.value(first)), g = orZero(st.value(first + 1)), u = orZero(st.value(first + 2));
    return SqlAdd(SqlAdd(SqlAdd(z, g), u), orZero(st.value(first + 3)), true);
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
    WriteMonthTotals(db, nendo, getudo, {false, true});
}

void WriteMonthTotals(Database& db, std::int32_t nendo, std::int32_t getudo, MonthTotalsParts parts)
{
    Transaction t(db);
    std::map<std::int64_t, MonthRow> rows;
    {
        Statement st = db.prepare(QStringLiteral(
            "SELECT rowid, Deal, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg FROM TtoD WHERE Nendo=? AND Getudo=?"));
        st.bindAll({nendo, getudo});
        while (st.step()) {
            MonthRow& r = rows[st.value(1).toInt64()];
            r.exists = true;
            r.rowid = st.value(0).toInt64();
            for (int i = 0; i < kMoneyColumns; ++i) r.stored[i] = Money(st.value(2 + i));
            r.setByHand = setByHand(st.value(7));
        }
    }
    if (parts.sums) {
        // The engine's SUM refuses a sum beyond 64 bits (an error).
        Statement st = db.prepare(QString::fromUtf8(kMonthSums));
        st.bindAll({nendo, getudo});
        while (st.step()) {
            MonthRow& r = rows[st.value(0).toInt64()];
            r.hasLines = true;
            for (int i = 0; i < 3; ++i) r.sums[i] = Money(st.value(1 + i));
        }
    }
    if (parts.carry) {
        {
            Statement st = db.prepare(QStringLiteral("SELECT Code FROM Deal"));
            while (st.step()) rows[st.value(0).toInt64()].customer = true;
        }
        // The month before holds the latest earlier row of nearly every
        // customer (months are 1 to 12): its rows are read in their order,
        // and only the customers without one are sought below.
        const bool january = getudo == 1;
        Statement st = db.prepare(QStringLiteral(
            "SELECT Deal, ZenkaiGaku, GGaku, UGaku, NGaku FROM TtoD WHERE Nendo=? AND Getudo=?"));
        st.bindAll({january ? nendo - 1 : nendo, january ? 12 : getudo - 1});
        while (st.step()) {
            const auto it = rows.find(st.value(0).toInt64());
            if (it == rows.end() || !it->second.carriedInto()) continue;
            it->second.carried = Money(carriedOf(st, 1));
            it->second.carriedFound = true;
        }
    }

    const Money zero(Value(0));
    const auto sum = [](const Money& a, const Money& b) { return Money(SqlAdd(a.value(), b.value())); };
    Statement latest = db.prepare(kLatestEarlier);
    Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO TtoD (Deal, Nendo, Getudo, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"));
    // An existing row gets only the columns of the parts that own them:
    // with the carried balance, without it (a row set by hand), or the
    // balance alone.
    Statement updateAll = db.prepare(QStringLiteral(
        "UPDATE TtoD SET ZenkaiGaku=?, GGaku=?, UGaku=?, Gaku=?, NGaku=? WHERE rowid=?"));
    Statement updateSums = db.prepare(QStringLiteral("UPDATE TtoD SET GGaku=?, UGaku=?, Gaku=?, NGaku=? WHERE rowid=?"));
    Statement updateZenkai = db.prepare(QStringLiteral("UPDATE TtoD SET ZenkaiGaku=? WHERE rowid=?"));
    const auto run = [](Statement& st, std::initializer_list<Value> values) {
        st.bindAll(values);
        st.exec();
        st.reset();
    };
    for (auto& [deal, r] : rows) {
        // A row of the month, a row for a customer with lines, a row for
        // every customer; the others (a Deal code of the month before only,
        // say) are no row of this pass.
        if (!r.exists && !(parts.sums && r.hasLines) && !(parts.carry && r.customer)) continue;
        const bool sums = parts.sums;
        const bool carry = parts.carry && r.carriedInto();
        Money m[kMoneyColumns];
        for (int i = 0; i < kMoneyColumns; ++i) m[i] = r.exists ? r.stored[i] : zero;
        if (sums) {
            for (const MoneyAt at : {GGakuAt, UGakuAt, NGakuAt})
                m[at] = r.hasLines ? r.sums[at == GGakuAt ? 0 : at == UGakuAt ? 1 : 2] : zero;
            m[GakuAt] = sum(m[GGakuAt], m[UGakuAt]);
        }
        if (carry) {
            if (r.carriedFound) {
                m[ZenkaiAt] = r.carried;
            } else {
                latest.bindAll({deal, MonthKey(nendo, getudo)});
                m[ZenkaiAt] = latest.step() ? Money(carriedOf(latest, 0)) : zero;
                latest.reset();
            }
        }
        if (!r.exists) {
            run(insert, {static_cast<long long>(deal), nendo, getudo, m[ZenkaiAt].value(), m[GGakuAt].value(),
                         m[UGakuAt].value(), m[GakuAt].value(), m[NGakuAt].value()});
            continue;
        }
        // No write that leaves the row as it was: it would still journal
        // and write its page.
        const bool sumsChanged = sums && !(m[GGakuAt] == r.stored[GGakuAt] && m[UGakuAt] == r.stored[UGakuAt] &&
                                           m[GakuAt] == r.stored[GakuAt] && m[NGakuAt] == r.stored[NGakuAt]);
        const bool zenkaiChanged = carry && !(m[ZenkaiAt] == r.stored[ZenkaiAt]);
        const long long rowid = r.rowid;
        if (sumsChanged && carry)
            run(updateAll, {m[ZenkaiAt].value(), m[GGakuAt].value(), m[UGakuAt].value(), m[GakuAt].value(),
                            m[NGakuAt].value(), rowid});
        else if (sumsChanged)
            run(updateSums, {m[GGakuAt].value(), m[UGakuAt].value(), m[GakuAt].value(), m[NGakuAt].value(), rowid});
        else if (zenkaiChanged)
            run(updateZenkai, {m[ZenkaiAt].value(), rowid});
    }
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
