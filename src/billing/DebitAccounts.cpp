#include "billing/DebitAccounts.h"

#include "platform/Text.h"
#include "shell/dbAccess.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace kavro {

namespace {

// Each totals row by itself must be above 0 before the rows are grouped,
// so a customer in credit does not lower what his account-mates pay.
const QString kRows = QStringLiteral(
    "SELECT t.Deal, COALESCE(d.Rte, 0), COALESCE(d.Haisou, 0), COALESCE(d.DiscGaku, 0), d.Kana, "
    "COALESCE(d.Bnk, 0), COALESCE(d.Stn, 0), COALESCE(d.Kind, 0), d.Koza, "
    "COALESCE(t.ZenkaiGaku, 0) + COALESCE(t.Gaku, 0) - COALESCE(t.NGaku, 0) AS Zan "
    "FROM TtoD t JOIN Deal d ON t.Deal = d.Code "
    "WHERE d.Bnk = ? AND t.Nendo = ? AND t.Getudo = ? "
    "AND COALESCE(t.ZenkaiGaku, 0) + COALESCE(t.Gaku, 0) - COALESCE(t.NGaku, 0) > 0 "
    "ORDER BY COALESCE(d.Rte, 0), COALESCE(d.Haisou, 0), t.Deal");

}  // namespace

std::vector<DebitAccount> SelectDebitAccounts(Database& db, DebitKind kind, std::int64_t bank, std::int32_t year,
                                              std::int32_t month)
{
    std::vector<DebitAccount> out;
    // The number as the file writes it, or (false and the text) one it cannot write.
    std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t, bool, QString>, size_t> byAccount;
    Statement st = db.prepare(kRows);
    st.bindAll({static_cast<long long>(bank), year, month});
    while (st.step()) {
        const auto deal = static_cast<std::int32_t>(st.value(0).toInt64());
        const std::int64_t bnk = st.value(5).toInt64(), stn = st.value(6).toInt64(), depositKind = st.value(7).toInt64();
        const QString koza = NullToStr(st.value(8));
        const Currency zan = st.value(9).toCurrency();
        const std::optional<QString> field = AccountField(koza, kind);
        const auto key = std::make_tuple(bnk, stn, depositKind, field.has_value(), field.value_or(TrimBlanks(koza)));
        auto it = byAccount.find(key);
        if (it == byAccount.end()) {
            // Rows come in the order of area, delivery order and code, so the
            // first row of an account is its first customer.
            DebitAccount a;
            a.deal = deal;
            a.rte = st.value(1).toInt64();
            a.haisou = st.value(2).toInt64();
            a.discGaku = st.value(3).toCurrency();
            a.kana = NullToStr(st.value(4));
            a.bnk = bnk;
            a.stn = stn;
            a.kind = depositKind;
            a.koza = koza;
            it = byAccount.emplace(key, out.size()).first;
            out.push_back(std::move(a));
        }
        DebitAccount& a = out[it->second];
        a.tGaku += zan;
        a.members.push_back({deal, zan});
    }
    return out;
}

std::int64_t FileYen(Currency amount)
{
    return amount.toYen(Rounding::HalfAwayFromZero);
}

std::int64_t DebitYen(const DebitAccount& a)
{
    // A fixed debit of 0 or below is none: a negative one would lose its sign in the field.
    const Currency d = a.discGaku;
    return FileYen(d > Currency() && d <= a.tGaku ? d : a.tGaku);
}

std::vector<DebitRecordAccount> SelectDebitRecords(Database& db, DebitKind kind, std::int64_t bank, std::int32_t year,
                                                   std::int32_t month)
{
    std::vector<DebitRecordAccount> out;
    for (DebitAccount& a : SelectDebitAccounts(db, kind, bank, year, month))
        if (const std::int64_t yen = DebitYen(a); yen > 0) out.push_back({std::move(a), yen});
    return out;
}

std::vector<DebitMember> DebitShares(const DebitAccount& a, std::int64_t yen)
{
    std::vector<DebitMember> shares;
    std::int64_t left = yen;
    for (size_t i = 0; i < a.members.size() && left > 0; ++i) {
        const bool last = i + 1 == a.members.size();
        const std::int64_t own = FileYen(a.members[i].balance);
        const std::int64_t part = last ? left : std::min(left, own);
        if (part > 0) shares.push_back({a.members[i].deal, Currency::fromYen(part)});
        left -= part;
    }
    return shares;
}

DebitLine LineOf(const DebitAccount& a, std::int64_t yen)
{
    DebitLine l;
    l.deal = a.deal;
    l.bnk = a.bnk;
    l.stn = a.stn;
    l.kind = a.kind;
    l.koza = a.koza;
    l.kana = a.kana;
    l.yen = yen;
    return l;
}

}  // namespace kavro
