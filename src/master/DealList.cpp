/*
 * Turns three typed texts into one parameterised SELECT on Deal and prints the rows found on a
 * paged sheet. MakeList asks Query for the statement, and Query first lets CheckSelection refuse
 * unusable text. RunPagedReport is then handed this object, whose overrides clear the detail area
 * and write the heading and the rows. bank() decides both the filter and what columns F and G
 * hold, so the two must keep the same threshold.
 */
#include "master/DealList.h"

#include "output/Recordset.h"
#include "shell/Dialogs.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

namespace kavro {

DealList::DealList(QString from, QString to, QString bank)
    : from_(std::move(from)), to_(std::move(to)), bank_(std::move(bank))
{
}

bool DealList::CheckSelection() const
{
    if (!CheckedLong(from_) || !CheckedLong(to_)) {
        Alert(QStringLiteral("コードは整数で入れて下さい。"));
        return false;
    }
    if (!CheckedInteger(bank_)) {
        Alert(QStringLiteral("銀行コードは -32768 から 32767 までの整数で入れて下さい。"));
        return false;
    }
    return true;
}

std::int16_t DealList::bank() const
{
    return static_cast<std::int16_t>(CheckedInteger(bank_).value_or(0));
}

std::optional<DealListQuery> DealList::Query() const
{
    if (!CheckSelection()) return std::nullopt;
    // The dereferences rely on CheckSelection having accepted both texts just above.
    const std::int64_t from = *CheckedLong(from_), to = *CheckedLong(to_);
    const std::int16_t b = bank();
    DealListQuery q;
    // Code>0 leaves out a customer 0 and also supplies the WHERE to which the AND parts are
    // appended.
    q.sql = QStringLiteral("SELECT * FROM Deal WHERE Code>0");
    // A reversed or negative range is no range: every customer is listed.
    if (from > 0 && to > 0 && from <= to) {
        q.sql += QStringLiteral(" AND Code>=? AND Code<=?");
        q.params = {Value(static_cast<long long>(from)), Value(static_cast<long long>(to))};
    } else if (from > 0 && to == 0) {
        // An open end: 100 with an empty second box lists the codes from 100 upwards.
        q.sql += QStringLiteral(" AND Code>=?");
        q.params = {Value(static_cast<long long>(from))};
    } else if (from == 0 && to > 0) {
        q.sql += QStringLiteral(" AND Code<=?");
        q.params = {Value(static_cast<long long>(to))};
    }
    // Bank 0 or a negative one adds no filter.
    if (b >= 1) {
        q.sql += QStringLiteral(" AND Bnk=?");
        q.params.emplace_back(static_cast<int>(b));
    }
    q.sql += QStringLiteral(" ORDER BY Rte,Haisou,Code");
    return q;
}

bool DealList::MakeList(Database& db)
{
    const auto q = Query();
    if (!q) return false;
    Statement st = db.prepare(q->sql);
    int i = 1;
    // Parameters are bound from 1 in the order Query added them: codes 10 to 20 with bank 5 bind
    // as 1, 2 and 3.
    for (const Value& p : q->params) st.bind(i++, p);
    const auto rs = OpenRecordset(st);
    return RunPagedReport(QStringLiteral("取引先一覧"), PageRows, HeadRows, *this, *rs);
}

void DealList::ClrDetail()
{
    // Rows 4 to 61 are the 58 of PageRows below the 3 of HeadRows; change them together.
    XlsSetCell(QStringLiteral("A4:G61"), QString());
}

void DealList::PrintOutHead(std::int16_t)
{
    if (bank() <= 0) return;
    XlsSetCell(QStringLiteral("F3"), QStringLiteral("銀行-支店"));
    XlsSetCell(QStringLiteral("G3"), QStringLiteral("口座番号"));
}

QString KozaText(const QString& koza)
{
    return FormatNumberText(koza, QStringLiteral("0000000"));
}

void DealList::PrintOutDetail(Recordset& rs, std::int16_t row)
{
    const QString r = TrimStr(static_cast<std::int64_t>(row));
    auto text = [&rs](const char* f) { return NullToStr(rs.value(QString::fromLatin1(f))); };
    auto number = [&rs](const char* f) { return NullToZero(rs.value(QString::fromLatin1(f))).toInt64(); };
    XlsSetCell(QStringLiteral("A") + r, TrimStr(number("Code")));
    XlsSetCell(QStringLiteral("B") + r, text("Kana"));
    XlsSetCell(QStringLiteral("C") + r, text("Namae"));
    XlsSetCell(QStringLiteral("D") + r, text("Yubin"));
    XlsSetCell(QStringLiteral("E") + r, text("Addr1") + text("Addr2"));
    if (bank() < 1) {
        XlsSetCell(QStringLiteral("F") + r, text("TEL"));
        XlsSetCell(QStringLiteral("G") + r, text("Fax"));
    } else {
        // Bank 5 with branch 12 prints as 0005-012.
        XlsSetCell(QStringLiteral("F") + r, FormatNumber(double(number("Bnk")), QStringLiteral("0000")) + QStringLiteral("-") +
                                               FormatNumber(double(number("Stn")), QStringLiteral("000")));
        XlsSetCell(QStringLiteral("G") + r, KozaText(text("Koza")));
    }
}

}  // namespace kavro
