/*
 * Refuses, asks about and then deletes one billing month, for every customer or for one. Both
 * public deletions take the same path: the typed year and month are checked, the direct-debit
 * receipts in that scope are counted for the question, and the deletes run once the user has
 * agreed. Inside this path an empty customer code stands for the whole month. The returned outcome
 * tells the caller whether anything went and which box to correct.
 */
#include "reports/MonthDeletion.h"

#include "billing/DebitDisk.h"
#include "shell/Dialogs.h"
#include "shell/Utility.h"

namespace kavro {

namespace {

const char16_t* const kBadMonth = u"削除する年月を正しく入れて下さい。";

// The four tables of a month, in the order they are emptied.
const char* const kTables[] = {"Dgd", "Dud", "Dny", "TtoD"};

}  // namespace

QString MonthDeletion::Question(const QString& first, int directDebits)
{
    if (directDebits < 1) return first;
    return first + QStringLiteral("\n口座振替の入金 %1 件も削除されます。振替結果のファイルは読込済みのまま残るため、"
                                  "再度読み込むことはできません。これらの入金は入金入力で入力し直すことになります。")
                       .arg(directDebits);
}

std::optional<MonthDeletion::Month> MonthDeletion::checkedMonth(const QString& year, const QString& month,
                                                                Outcome& refusal)
{
    // A real month: a 16-bit year of 1 or more and a month of 1 to 12,
    // typed as whole numbers.
    const auto y = CheckedWhole(year, 1, 32767);
    const auto m = CheckedWhole(month, 1, 12);
    if (y && m) return Month{static_cast<std::int16_t>(*y), static_cast<std::int16_t>(*m)};
    // With both boxes wrong the year is reported: year 0 with month 13 gives BadYear, 2011 with 13
    // gives BadMonth.
    refusal = y ? Outcome::BadMonth : Outcome::BadYear;
    Alert(QString::fromUtf16(kBadMonth));
    return std::nullopt;
}

int MonthDeletion::directDebits(const Month& m, std::optional<std::int32_t> deal)
{
    if (deal)
        return static_cast<int>(db_.scalar(QStringLiteral("SELECT COUNT(*) FROM Dny WHERE Nendo=? AND Getudo=? AND Deal=? AND Kubun=?"),
                                           {m.year, m.month, *deal, DirectDebitKind})
                                    .toInt64());
    return static_cast<int>(
        db_.scalar(QStringLiteral("SELECT COUNT(*) FROM Dny WHERE Nendo=? AND Getudo=? AND Kubun=?"), {m.year, m.month, DirectDebitKind})
            .toInt64());
}

MonthDeletion::Outcome MonthDeletion::ask(const QString& first, const Month& m, std::optional<std::int32_t> deal)
{
    // A true result is the refusal here, so the first button text keeps the data and the second
    // deletes it.
    if (GyakuConfirm(Question(first, directDebits(m, deal)), QStringLiteral("いいえ"), QStringLiteral("削除")))
        return Outcome::Declined;
    // Opened after the answer, so that no transaction waits on the user.
    Transaction t(db_);
    for (const char* table : kTables) {
        // A table name cannot be bound as a parameter, so it comes from the fixed list above; the
        // values are bound.
        const QString name = QString::fromLatin1(table);
        if (deal)
            db_.exec(QStringLiteral("DELETE FROM %1 WHERE Nendo=? AND Getudo=? AND Deal=?").arg(name), {m.year, m.month, *deal});
        else
            db_.exec(QStringLiteral("DELETE FROM %1 WHERE Nendo=? AND Getudo=?").arg(name), {m.year, m.month});
    }
    t.commit();
    return Outcome::Deleted;
}

MonthDeletion::Outcome MonthDeletion::DeleteAll(const QString& year, const QString& month)
{
    Outcome refusal{};
    const auto m = checkedMonth(year, month, refusal);
    if (!m) return refusal;
    return ask(QStringLiteral("この対象年月のデータを削除しますか？"), *m, std::nullopt);
}

MonthDeletion::Outcome MonthDeletion::DeleteCustomer(const QString& year, const QString& month, const QString& deal)
{
    const std::int32_t code = ToLng(deal);
    // Tested before the month, so without a customer code even a wrong month brings no message.
    if (code == 0) return Outcome::NotAsked;
    Outcome refusal{};
    const auto m = checkedMonth(year, month, refusal);
    if (!m) return refusal;
    return ask(QStringLiteral("この対象年月 %1 のデータを削除しますか？").arg(code), *m, code);
}

}  // namespace kavro
