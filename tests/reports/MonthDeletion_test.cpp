// Deleting a month's data for all customers or one: exactly the month's rows
// of the four tables go, the tally dates and read result files stay; the
// question names the direct-debit receipts; refusals ask nothing; a
// deletion that fails part-way leaves the month whole.
#include "reports/MonthDeletion.h"

#include "LedgerFixture.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

using namespace kavro;
using namespace kavro::test;

namespace {

const char* const kMonthTables[] = {"Dgd", "Dud", "Dny", "TtoD"};

// Customers 1 and 2 with rows of February, March and April in every table,
// a slip dated in March but billed in April, customer 1's March direct
// debit, the tally dates and the read result files of March.
void FillMonths(Database& db)
{
    for (int deal : {1, 2})
        for (int m : {2, 3, 4}) {
            AddReading(db, 2011, m, deal, "0", "10", "10", "1000");
            const int dno = deal * 10 + m;
            const QByteArray date = QStringLiteral("2011-%1-05").arg(m, 2, 10, QLatin1Char('0')).toUtf8();
            AddSale(db, dno, 1, date.constData(), deal, "品", 1.0, Cur("100"), "100", 2011, m);
            AddReceipt(db, dno, 1, date.constData(), deal, 2011, m, "50", 1);
            AddTotals(db, deal, 2011, m, "0", "1000", "100", "50");
        }
    AddSale(db, 99, 1, "2011-03-25", 1, "締め後", 1.0, Cur("10"), "10", 2011, 4);
    AddReceipt(db, 50, 0, "2011-03-27", 1, 2011, 3, "1050", 2);
    db.exec(QStringLiteral("INSERT INTO Syukei (Nen, Tuki, Hizuke) VALUES (2011, 2, '2011-02-28'), (2011, 3, '2011-03-31')"));
    db.exec(QStringLiteral("INSERT INTO FDLog (Bnk, Nendo, Getudo) VALUES (1, 2011, 3), (9900, 2011, 3)"));
}

// Every row of a table as text, led by its month and customer.
QStringList Rows(Database& db, const char* table)
{
    Statement st = db.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QString::fromLatin1(table)));
    const bool keyed = st.columnIndex(QStringLiteral("Deal")) >= 0 && st.columnIndex(QStringLiteral("Getudo")) >= 0;
    QStringList out;
    while (st.step()) {
        QStringList cols;
        if (keyed)
            cols << st.value(QStringLiteral("Nendo")).toString() << st.value(QStringLiteral("Getudo")).toString()
                 << st.value(QStringLiteral("Deal")).toString();
        for (int i = 0; i < st.columnCount(); ++i) cols << st.value(i).toString();
        out << cols.join(u'|');
    }
    return out;
}

struct State {
    std::vector<QStringList> month;  // the four tables of a month
    QStringList other;               // Syukei, FDLog and the customers
    bool operator==(const State&) const = default;
};

State Snapshot(Database& db)
{
    State s;
    for (const char* t : kMonthTables) s.month.push_back(Rows(db, t));
    for (const char* t : {"Syukei", "FDLog", "Deal"}) s.other << Rows(db, t);
    return s;
}

// `before` without the rows of the month (of one customer when deal is not 0).
State Without(const State& before, int year, int month, int deal)
{
    State s{{}, before.other};
    const QString prefix = QStringLiteral("%1|%2|").arg(year).arg(month);
    for (const QStringList& table : before.month) {
        QStringList kept;
        for (const QString& r : table)
            if (!r.startsWith(prefix) || (deal != 0 && !r.startsWith(prefix + QString::number(deal) + u'|'))) kept << r;
        s.month.push_back(kept);
    }
    return s;
}

const QString kDebitNote = QStringLiteral(
    "\n口座振替の入金 1 件も削除されます。振替結果のファイルは読込済みのまま残るため、再度読み込むことはできません。"
    "これらの入金は入金入力で入力し直すことになります。");
const QString kAll = QStringLiteral("この対象年月のデータを削除しますか？");
QString One(int deal) { return QStringLiteral("この対象年月 %1 のデータを削除しますか？").arg(deal); }

using O = MonthDeletion::Outcome;

struct Case {
    const char* name;
    const char* year;
    const char* month;
    const char* deal;             // nullptr: 全削除; otherwise 指定得意先削除 with this box
    std::optional<bool> answer;   // true いいえ, false 削除, nullopt the question closed
    O outcome;
    QString question;             // empty: nothing asked
    int goneMonth = 0, goneDeal = 0;  // the rows of 2011/goneMonth (of goneDeal) go
};

}  // namespace

TEST(MonthDeletion, OnlyTheMonthGoesAndOnlyAfterTheAnswerToDelete)
{
    const Case cases[] = {
        {"全削除", "2011", "3", nullptr, false, O::Deleted, kAll + kDebitNote, 3, 0},
        {"全削除 of April takes the slip dated in March", "2011", "4", nullptr, false, O::Deleted, kAll, 4, 0},
        {"指定得意先削除 of the customer with the debit", "2011", "3", "1", false, O::Deleted, One(1) + kDebitNote, 3, 1},
        {"指定得意先削除 of a customer without one", "2011", "03", "2", false, O::Deleted, One(2), 3, 2},
        {"全削除 answered いいえ", "2011", "3", nullptr, true, O::Declined, kAll + kDebitNote},
        {"全削除 closed", "2011", "3", nullptr, std::nullopt, O::Declined, kAll + kDebitNote},
        {"指定得意先削除 answered いいえ", "2011", "3", "2", true, O::Declined, One(2)},
        {"指定得意先削除 closed", "2011", "3", "1", std::nullopt, O::Declined, One(1) + kDebitNote},
        {"指定得意先削除 with an empty customer box", "2011", "3", "", false, O::NotAsked, {}},
        {"指定得意先削除 with customer 0", "2011", "3", "0", false, O::NotAsked, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase tmp;
        Database& db = tmp.db();
        FillMonths(db);
        FakeDialogs dialogs;
        ScopedDialogProvider use(dialogs);
        if (c.answer) dialogs.answer(*c.answer);
        const State before = Snapshot(db);
        MonthDeletion deletion(db);
        const QString year = QString::fromUtf8(c.year), month = QString::fromUtf8(c.month);
        const O got = c.deal ? deletion.DeleteCustomer(year, month, QString::fromUtf8(c.deal)) : deletion.DeleteAll(year, month);
        EXPECT_EQ(got, c.outcome);
        EXPECT_EQ(dialogs.questions(), c.question.isEmpty() ? QStringList() : QStringList{c.question});
        if (!c.question.isEmpty()) {
            ASSERT_EQ(dialogs.calls.size(), 1u);
            EXPECT_EQ(dialogs.calls[0].kind, DialogCall::GyakuConfirm);
            EXPECT_EQ(dialogs.calls[0].opt1, QStringLiteral("いいえ"));
            EXPECT_EQ(dialogs.calls[0].opt2, QStringLiteral("削除"));
        }
        EXPECT_TRUE(dialogs.alerts().isEmpty());
        const State expected = c.goneMonth ? Without(before, 2011, c.goneMonth, c.goneDeal) : before;
        const State after = Snapshot(db);
        for (size_t i = 0; i < after.month.size(); ++i) EXPECT_EQ(after.month[i], expected.month[i]) << kMonthTables[i];
        EXPECT_EQ(after.other, before.other);  // Syukei and FDLog as they were
        if (c.goneMonth) EXPECT_NE(after, before);
    }
}

TEST(MonthDeletion, AMonthThatIsNoMonthIsRefusedBeforeAnyQuestion)
{
    const struct {
        const char* year;
        const char* month;
        const char* deal;
        O outcome;
    } cases[] = {
        {"", "3", nullptr, O::BadYear},        {"0", "3", nullptr, O::BadYear},
        {"32768", "3", nullptr, O::BadYear},   {"-2011", "3", nullptr, O::BadYear},
        {"2011.5", "3", nullptr, O::BadYear},  {"2011", "13", nullptr, O::BadMonth},
        {"2011", "0", nullptr, O::BadMonth},   {"2011", "", nullptr, O::BadMonth},
        {"", "", nullptr, O::BadYear},         {"2011", "13", "1", O::BadMonth},
        {"", "3", "2", O::BadYear},
        // Without a customer, 指定得意先削除 says nothing at all.
        {"", "", "", O::NotAsked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "/" << c.month << " customer " << (c.deal ? c.deal : "(全削除)"));
        TempDatabase tmp;
        Database& db = tmp.db();
        FillMonths(db);
        FakeDialogs dialogs;
        ScopedDialogProvider use(dialogs);
        dialogs.answer(false);  // 削除, should anything ask
        const State before = Snapshot(db);
        MonthDeletion deletion(db);
        const QString year = QString::fromUtf8(c.year), month = QString::fromUtf8(c.month);
        EXPECT_EQ(c.deal ? deletion.DeleteCustomer(year, month, QString::fromUtf8(c.deal)) : deletion.DeleteAll(year, month),
                  c.outcome);
        EXPECT_TRUE(dialogs.questions().isEmpty());
        EXPECT_EQ(dialogs.alerts(), c.outcome == O::NotAsked ? QStringList()
                                                             : QStringList{QStringLiteral("削除する年月を正しく入れて下さい。")});
        EXPECT_EQ(Snapshot(db), before);
    }
}

TEST(MonthDeletion, ADeletionBrokenPartWayLeavesTheMonthWhole)
{
    // Each table in turn refuses its deletion: the tables emptied before it
    // get their rows back.
    for (const char* blocked : kMonthTables) {
        for (const char* deal : {static_cast<const char*>(nullptr), "1"}) {
            SCOPED_TRACE(testing::Message() << blocked << (deal ? " 指定得意先削除" : " 全削除"));
            TempDatabase tmp;
            Database& db = tmp.db();
            FillMonths(db);
            db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                        .arg(QString::fromLatin1(blocked)));
            FakeDialogs dialogs;
            ScopedDialogProvider use(dialogs);
            dialogs.answer(false);
            const State before = Snapshot(db);
            MonthDeletion deletion(db);
            if (deal)
                EXPECT_THROW(deletion.DeleteCustomer(QStringLiteral("2011"), QStringLiteral("3"), QString::fromUtf8(deal)), DbError);
            else
                EXPECT_THROW(deletion.DeleteAll(QStringLiteral("2011"), QStringLiteral("3")), DbError);
            EXPECT_FALSE(db.inTransaction());
            EXPECT_EQ(Snapshot(db), before);
        }
    }
}
