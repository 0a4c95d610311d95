/*
 * Builds the rows and column layouts of the search lists as plain text cells. Each list function
 * prepares one statement, binds what the user typed as parameters and formats the rows it steps
 * through. A layout and the rows shown under it must agree in the number and order of columns, and
 * nothing here checks that. The general list can be sorted in memory by reading or name, while the
 * bank, customer, slip and receipt lists keep the order of their SQL.
 */
#include "master/LookupLists.h"

#include "shell/Lookups.h"

#include "shell/Dates.h"
#include "shell/KanaConvert.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

#include <algorithm>
#include <cmath>

namespace kavro {

namespace {

constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignHCenter | Qt::AlignVCenter;

// A null code comes out as 0, not as an empty cell.
QString CodeText(const Value& v) { return TrimStr(NullToZero(v).toInt64()); }

// One row while it waits to be sorted: the cells to show, with the reading or name key and the
// numeric code to order them by.
struct KeyedRow {
    QString key;
    std::int64_t code;
    QStringList cells;
};

// Rows of "SELECT Code,Namae,<sort column>", as cells Code and Namae.
LookupRows CodeNameRows(Statement& st, bool sortByThird)
{
    std::vector<KeyedRow> rows;
    while (st.step()) {
        KeyedRow r;
        r.code = NullToZero(st.value(0)).toInt64();
        r.cells << CodeText(st.value(0)) << NullToStr(st.value(1));
        // Without the sort the key stays empty and the rows keep the statement's own order, though
        // the statement must still select a third column only when the sort is wanted.
        if (sortByThird) r.key = KanaSortKey(NullToStr(st.value(2)));
        rows.push_back(std::move(r));
    }
    if (sortByThird)
        std::stable_sort(rows.begin(), rows.end(), [](const KeyedRow& a, const KeyedRow& b) {
            // The code decides between equal keys and is compared as a number: B/1, A/10, A/9 come
            // out as A/9, A/10, B/1.
            return a.key != b.key ? a.key < b.key : a.code < b.code;
        });
    LookupRows out;
    out.reserve(rows.size());
    for (KeyedRow& r : rows) out.push_back(std::move(r.cells));
    return out;
}

LookupRows BankRows(Statement& st)
{
    LookupRows out;
    // The masks ask for four digits of bank code and three of branch, so bank 5 with branch 12
    // reads 0005 and 012.
    while (st.step())
        out.push_back({FormatNumber(NullToZero(st.value(0)).toDouble(), QStringLiteral("0000")),
                       FormatNumber(NullToZero(st.value(1)).toDouble(), QStringLiteral("000")), NullToStr(st.value(2))});
    return out;
}

}  // namespace

// Works character by character: 5%_ becomes %5\%\_%. Empty text would give %%, which still leaves
// out rows where the column is null, so the searches below add a condition only for text that is
// not blank.
QString ContainsPattern(const QString& typed)
{
    QString p;
    p.reserve(typed.size() + 2);
    p += u'%';
    for (QChar c : typed) {
        if (c == u'%' || c == u'_' || c == u'\\') p += u'\\';
        p += c;
    }
    p += u'%';
    return p;
}

// Three columns for banks to match BankRows, two for every other table to match CodeNameRows.
std::vector<LookupColumn> HelpLayout(const QString& table)
{
    if (table == QLatin1String("Bnk")) return {{{}, 800, Right}, {{}, 800, Right}, {{}, 2000, Left}};
    if (table == QLatin1String("Hin")) return {{{}, 800, Right}, {{}, 4000, Left}};
    return {{{}, 800, Right}, {{}, 7000, Left}};
}

LookupRows HelpFirstList(Database& db, const QString& table)
{
    if (table == QLatin1String("Bnk")) {
        Statement st = db.prepare(QStringLiteral("SELECT Code,Stn,BkName FROM Bnk ORDER BY Code,Stn"));
        return BankRows(st);
    }
    // By reading: SQLite compares bytes, so the kana order is the program's.
    Statement st = db.prepare(QStringLiteral("SELECT Code,Namae,Kana FROM %1 ORDER BY Code").arg(CheckedTableName(table)));
    return CodeNameRows(st, true);
}

LookupRows HelpSearchList(Database& db, const QString& table, const QString& kana, const QString& name)
{
    const QString k = kana.trimmed();
    const QString n = name.trimmed();
    // The list starts with one condition, so the joined WHERE text is valid even when both texts
    // are blank.
    QStringList where{QStringLiteral("Code>0")};
    std::vector<Value> params;
    const QString like = QStringLiteral(" LIKE ? ESCAPE '\\'");
    if (table == QLatin1String("Bnk")) {
        for (const QString& t : {k, n}) {
            if (t.isEmpty()) continue;
            where << QStringLiteral("(BkName%1 OR StnName%1)").arg(like);
            // The condition has one placeholder for the bank name and one for the branch name, so
            // each text goes in twice; with both texts given, four parameters are bound.
            params.emplace_back(ContainsPattern(t));
            params.emplace_back(ContainsPattern(t));
        }
        Statement st = db.prepare(
            QStringLiteral("SELECT Code,Stn,BkName FROM Bnk WHERE %1 ORDER BY Code,Stn").arg(where.join(QStringLiteral(" AND "))));
        // Placeholders count from 1 and the vector from 0. Parameters must be added in the order
        // in which their conditions join the list.
        for (std::size_t i = 0; i < params.size(); ++i) st.bind(static_cast<int>(i) + 1, params[i]);
        return BankRows(st);
    }
    if (!k.isEmpty()) {
        where << QStringLiteral("Kana") + like;
        params.emplace_back(ContainsPattern(k));
    }
    if (!n.isEmpty()) {
        where << QStringLiteral("Namae") + like;
        params.emplace_back(ContainsPattern(n));
    }
    // True when exactly one text is given. With both or neither, the rows stay in the code order
    // of the SQL.
    const bool sorted = k.isEmpty() != n.isEmpty();
    // Matters only when sorted is true: a reading alone sorts by Kana, a name alone by Namae.
    const QString sortColumn = k.isEmpty() ? QStringLiteral("Namae") : QStringLiteral("Kana");
    // A table name cannot be a bound parameter, so it goes through CheckedTableName before it
    // becomes part of the SQL.
    Statement st = db.prepare(QStringLiteral("SELECT Code,Namae,%1 FROM %2 WHERE %3 ORDER BY Code")
                                  .arg(sortColumn, CheckedTableName(table), where.join(QStringLiteral(" AND "))));
    for (std::size_t i = 0; i < params.size(); ++i) st.bind(static_cast<int>(i) + 1, params[i]);
    return CodeNameRows(st, sorted);
}

std::vector<LookupColumn> DealLayout()
{
    return {{QStringLiteral("順路"), 500, Right},
            {QStringLiteral("ｺｰﾄﾞ"), 1000, Right},
            {QStringLiteral("得意先"), 2000, Left},
            {QStringLiteral("ﾌﾘｶﾞﾅ"), 1200, Left},
            {QStringLiteral("TEL"), 1200, Left}};
}

// The conditions are appended in the same order as their parameters, which the binding loop relies
// on. Rte leads the order although it is not among the cells shown.
LookupRows DealSearchList(Database& db, const QString& kana, const QString& name, const QString& area)
{
    QString sql = QStringLiteral("SELECT Haisou,Code,Namae,Kana,TEL FROM Deal WHERE Code>0");
    std::vector<Value> params;
    if (const QString k = kana.trimmed(); !k.isEmpty()) {
        sql += QStringLiteral(" AND Kana LIKE ? ESCAPE '\\'");
        params.emplace_back(ContainsPattern(k));
    }
    if (const QString n = name.trimmed(); !n.isEmpty()) {
        sql += QStringLiteral(" AND Namae LIKE ? ESCAPE '\\'");
        params.emplace_back(ContainsPattern(n));
    }
    // Only blank text leaves the area out; a typed 0 is still a condition.
    if (!area.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND Rte=?");
        params.emplace_back(NumVal(area));
    }
    sql += QStringLiteral(" ORDER BY Rte,Haisou,Code");
    Statement st = db.prepare(sql);
    for (std::size_t i = 0; i < params.size(); ++i) st.bind(static_cast<int>(i) + 1, params[i]);
    LookupRows out;
    while (st.step()) {
        // A customer without a delivery order gets an empty cell, so it can be told from one whose
        // order is 0.
        const Value haisou = st.value(0);
        out.push_back({haisou.isNull() ? QString() : TrimStr(haisou.toInt64()), CodeText(st.value(1)),
                       NullToStr(st.value(2)), NullToStr(st.value(3)), NullToStr(st.value(4))});
    }
    return out;
}

std::vector<LookupColumn> SlipLayout()
{
    return {{QStringLiteral("No."), 1000, Right},
            {QStringLiteral("日付"), 1300, Centre},
            {QStringLiteral("得意先"), 2000, Left},
            {QStringLiteral("品名(1行目)"), 3000, Left},
            {QStringLiteral("金額"), 1300, Right}};
}

LookupRows SlipList(Database& db)
{
    // One row per slip: the first line (lowest line number) gives the date,
    // customer and product, the total sums every line; summed as Currency.
    Statement st = db.prepare(QStringLiteral(
        "SELECT Dud.Dno, Dud.Hizuke, Deal.Namae, Dud.HinNamae, Dud.Gaku FROM Dud INNER JOIN Deal ON Dud.Deal = Deal.Code "
        "ORDER BY Dud.Dno DESC, Dud.Eda"));
    LookupRows out;
    // Runs parallel to the rows: entry i is the total of row i, and both grow together when a new
    // slip begins.
    std::vector<Currency> totals;
    std::int64_t current = 0;
    while (st.step()) {
        const std::int64_t dno = NullToZero(st.value(0)).toInt64();
        if (out.empty() || dno != current) {
            current = dno;
            out.push_back({TrimStr(dno), SetDateText(st.value(1)), NullToStr(st.value(2)), NullToStr(st.value(3)), {}});
            totals.emplace_back();
        }
        totals.back() += st.value(4).toCurrency();
    }
    // The amount cell was left empty above, because a total is known only after the slip's last
    // line.
    for (std::size_t i = 0; i < out.size(); ++i) out[i][4] = FormatNumber(totals[i], QStringLiteral("###,###"));
    return out;
}

std::vector<LookupColumn> ReceiptLayout()
{
    return {{QStringLiteral("No."), 1000, Right}, {QStringLiteral("日付"), 1300, Centre}, {QStringLiteral("金額"), 1300, Right}};
}

LookupRows ReceiptList(Database& db, std::int32_t deal)
{
    Statement st = db.prepare(QStringLiteral("SELECT Dno,Hizuke,Gaku FROM Dny WHERE Deal=? ORDER BY Hizuke DESC"));
    st.bind(1, deal);
    LookupRows out;
    while (st.step())
        out.push_back({TrimStr(NullToZero(st.value(0)).toInt64()), SetDateText(st.value(1)),
                       FormatNumber(st.value(2).toCurrency(), QStringLiteral("#,###"))});
    return out;
}

}  // namespace kavro
