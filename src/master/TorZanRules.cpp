/*
 * Lists and stores the balance brought forward of each customer for one billing month. ShowList
 * fills a work table from the customer master, lays the month's stored balances over it and hands
 * the rows out as display text. SaveZan takes such rows back, turns the text into amounts again
 * and passes each to WriteTtoDZan. Both go through Month before any SQL runs.
 */
#include "master/TorZanRules.h"

#include "master/AmountText.h"
#include "shell/Dialogs.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

namespace kavro {

// "2006" and "12" give (2006, 12); month 0, month 13 or year 0 gives nullopt.
std::optional<std::pair<std::int16_t, std::int16_t>> TorZanRules::Month(const QString& year, const QString& month)
{
    const auto y = CheckedInteger(year);
    const auto m = CheckedInteger(month);
    if (!y || !m || *y <= 0 || *m < 1 || *m > 12) return std::nullopt;
    return std::make_pair(static_cast<std::int16_t>(*y), static_cast<std::int16_t>(*m));
}

QString TorZanRules::AmountCell(Currency v)
{
    return FormatNumber(v, QStringLiteral("###,###,##0"));
}

std::optional<std::vector<ZanRow>> TorZanRules::ShowList(const QString& year, const QString& month, const QString& area,
                                                         const QString& customer)
{
    const auto ym = Month(year, month);
    if (!ym) return std::nullopt;
    const auto rte = CheckedInteger(area);
    const auto deal = CheckedLong(customer);
    if (!rte || !deal) {
        Alert(QStringLiteral("地区とコードは整数で入れて下さい。"));
        return std::nullopt;
    }

    // The conditions and their values grow together, so the binding order below matches the
    // question marks. Area 3 with customer 0 adds one condition and one value.
    QString filter;
    std::vector<Value> params;
    if (*rte > 0) {
        filter += QStringLiteral(" AND Deal.Rte=?");
        params.emplace_back(static_cast<int>(*rte));
    }
    if (*deal > 0) {
        filter += QStringLiteral(" AND Deal.Code=?");
        params.emplace_back(static_cast<long long>(*deal));
    }

    {
        Transaction t(db_);
        db_.exec(QStringLiteral("DELETE FROM TempZan"));
        // Each customer starts at 0, and the update then touches only those with a totals row for
        // the month. Without its EXISTS the subquery would set Null for the rest.
        Statement ins = db_.prepare(QStringLiteral("INSERT INTO TempZan (Code, Zan) SELECT Code, 0 FROM Deal WHERE Deal.Code>0") + filter);
        int i = 1;
        for (const Value& p : params) ins.bind(i++, p);
        ins.exec();
        db_.exec(QStringLiteral("UPDATE TempZan SET Zan = (SELECT TtoD.ZenkaiGaku FROM TtoD WHERE TtoD.Deal=TempZan.Code "
                                "AND TtoD.Nendo=? AND TtoD.Getudo=?) "
                                "WHERE EXISTS (SELECT 1 FROM TtoD WHERE TtoD.Deal=TempZan.Code AND TtoD.Nendo=? AND TtoD.Getudo=?)"),
                 {ym->first, ym->second, ym->first, ym->second});
        t.commit();
    }

    std::vector<ZanRow> rows;
    Statement st = db_.prepare(QStringLiteral(
        "SELECT Deal.Code, Deal.Namae, TempZan.Zan FROM TempZan INNER JOIN Deal ON TempZan.Code = Deal.Code ORDER BY Deal.Code"));
    const QString listed = QStringLiteral("%1/%2").arg(ym->first).arg(ym->second);
    while (st.step()) {
        ZanRow r;
        r.code = NullToZero(st.value(0)).toInt();
        r.name = NullToStr(st.value(1));
        r.month = listed;
        // A totals row may itself hold a Null balance, which is listed as 0.
        r.amount = AmountCell(st.value(2).isNull() ? Currency() : st.value(2).toCurrency());
        rows.push_back(std::move(r));
    }
    return rows;
}

void TorZanRules::WriteTtoDZan(std::int32_t code, Currency amount, std::int16_t year, std::int16_t month)
{
    // The count of changed rows decides: only when no row matched is one inserted. There is no
    // transaction here; SaveZan supplies it.
    if (db_.exec(QStringLiteral("UPDATE TtoD SET ZenkaiGaku=?, SyokiFlg=1 WHERE Deal=? AND Nendo=? AND Getudo=?"),
                 {amount, code, year, month}) > 0)
        return;
    // The sums are the billing run's; a new row starts them at 0, never Null.
    db_.exec(QStringLiteral("INSERT INTO TtoD (Deal, Nendo, Getudo, ZenkaiGaku, SyokiFlg, GGaku, UGaku, Gaku, NGaku) "
                            "VALUES (?, ?, ?, ?, 1, 0, 0, 0, 0)"),
             {code, year, month, amount});
}

bool TorZanRules::SaveZan(const QString& year, const QString& month, const std::vector<ZanRow>& rows)
{
    if (rows.empty()) return false;
    // Written under a year 0 or a month 13 the balances would belong to no
    // month any billing run looks at.
    const auto ym = Month(year, month);
    if (!ym) {
        Alert(QStringLiteral("初期残設定年月を正しく入れて下さい。"));
        return false;
    }
    // All amounts are converted before the transaction opens, so a bad one in the last row still
    // leaves nothing written. amounts[i] belongs to rows[i].
    std::vector<Currency> amounts;
    for (const ZanRow& r : rows) {
        const auto a = CheckedAmount(r.amount);
        if (!a) {
            Alert(QStringLiteral("繰越金額が正しくありません。（コード %1）").arg(r.code));
            return false;
        }
        amounts.push_back(*a);
    }
    Transaction t(db_);
    for (size_t i = 0; i < rows.size(); ++i) WriteTtoDZan(rows[i].code, amounts[i], ym->first, ym->second);
    t.commit();
    return true;
}

}  // namespace kavro
