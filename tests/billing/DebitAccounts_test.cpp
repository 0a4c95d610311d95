// One account, one rule: account numbers that the file writes alike
// ("0000777" and "777") are one account for the request file, its fixed
// monthly debit, both transfer statements and the booking of the result.
#include "DebitFixture.h"

#include "billing/DebitAccounts.h"
#include "billing/Tto.h"
#include "platform/Clock.h"

using namespace kavro;
using namespace kavro::test;

namespace {

using Accounts = DebitSheetsFixture;

// The data records of a request file as "customer:yen", in order.
QStringList dataRecords(const QByteArray& file)
{
    QStringList out;
    for (const QByteArray& r : file.split('\n'))
        if (r.startsWith('2')) out << QString::number(r.mid(91, 20).toLongLong()) + u':' + QString::number(r.mid(80, 10).toLongLong());
    return out;
}

}  // namespace

TEST_F(Accounts, NumbersWrittenAlikeAreOneAccount)
{
    struct Case {
        const char* name;
        DebitKind kind;
        const char* first;   // customer 10, fixed debit 4,000, owing 3,000
        const char* second;  // customer 20, owing 2,000, same bank, branch and kind
    };
    const Case cases[] = {
        {"bank: leading zeros", DebitKind::Bank, "0000777", "777"},
        {"bank: blanks and full-width digits", DebitKind::Bank, " 777 ", "７７７"},
        {"post office: leading zeros", DebitKind::Post, "00007770", "7770"},
    };
    standardBank();
    bank(9900, 1, QStringLiteral("ﾕｳﾁﾖ"), QString(), QStringLiteral("1"), QStringLiteral("ｶﾞｽ"), QStringLiteral("Y.TXT"),
         QString(), QStringLiteral("1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool post = c.kind == DebitKind::Post;
        const int bnk = post ? PostOfficeCode : 1;
        Transaction undo(db);
        dialogs.clear();
        out.jobs.clear();
        deal(10, 1, 10, QStringLiteral("ｱ"), bnk, 1, 1, QString::fromUtf8(c.first), 4000);
        deal(20, 1, 20, QStringLiteral("ｲ"), bnk, 1, 1, QString::fromUtf8(c.second));
        // The same number at another branch is another account.
        deal(30, 1, 30, QStringLiteral("ｳ"), bnk, 2, 1, QString::fromUtf8(c.second));
        owes(10, 2004, 4, 3000);
        owes(20, 2004, 4, 2000);
        owes(30, 2004, 4, 500);

        // One record under the first customer, capped by his fixed debit.
        dialogs.answer(true);
        if (post) {
            disk->saiMonth = disk->saiDay = QStringLiteral("  ");
            disk->MakeYubinDisk(boxes(2004, 4, QStringLiteral("2004/04/27")));
        } else {
            disk->MakeBankDisk(boxes(2004, 4, QStringLiteral("2004/04/27")));
        }
        const QString file = post ? floppy("Y.TXT") : floppy("FURIKAE.TXT");
        const QByteArray request = read(file);
        EXPECT_EQ(dataRecords(request), (QStringList{QStringLiteral("10:4000"), QStringLiteral("30:500")}));

        // The statement of the kind: one line for the pair. The bank's shows
        // the balance, the post office's the amount the file debits.
        if (post) disk->sheets.PrintYubinMeisai(boxes(2004, 4, QString()), QDate(2004, 4, 30));
        else disk->sheets.PrintBankMeisai(boxes(2004, 4, QString()));
        ASSERT_EQ(out.jobs.size(), 2u);  // the totals sheet, then the statement
        Workbook& sheet = page(1, 0);
        if (post) {
            EXPECT_EQ(sheet.cellText(QStringLiteral("E17")), QStringLiteral("10"));
            EXPECT_EQ(sheet.cellText(QStringLiteral("Y17")), QStringLiteral("4000"));
            EXPECT_EQ(sheet.cellText(QStringLiteral("E18")), QStringLiteral("30"));
            EXPECT_EQ(sheet.cellText(QStringLiteral("J20")), QStringLiteral("2件"));
        } else {
            EXPECT_EQ(sheet.cellText(QStringLiteral("A5")), QStringLiteral("10"));
            EXPECT_EQ(sheet.cellText(QStringLiteral("AA5")), QStringLiteral("5000"));
            EXPECT_EQ(sheet.cellText(QStringLiteral("A6")), QStringLiteral("30"));
            EXPECT_EQ(sheet.cellText(QStringLiteral("T47")), QStringLiteral("2件"));
        }

        // The result books the 4,000 to the pair, the first customer first.
        {
            FixedToday today(QDate(2004, 5, 10));
            write(file, AsResult(request, "00", !post));
            dialogs.clear();
            dialogs.answer(true);
            dialogs.answer(true);
            if (post) disk->ReadYubinDisk(QStringLiteral("A:\\Y.TXT"));
            else disk->ReadBankDisk(QStringLiteral("A:\\FURIKAE.TXT"), 1);
        }
        EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("2 / 2 全件　完了しました。")});
        EXPECT_EQ(ReadTtoD(db, 10, 2004, 4).NGaku, Yen(3000));
        EXPECT_EQ(ReadTtoD(db, 20, 2004, 4).NGaku, Yen(1000));
        EXPECT_EQ(ReadTtoD(db, 30, 2004, 4).NGaku, Yen(500));
        undo.rollback();
    }
}

// The rule itself, on the numbers a customer screen may hold.
TEST(DebitAccountField, AsTheFileWritesIt)
{
    struct Case { DebitKind kind; const char* koza; std::optional<QString> field; };
    const auto B = DebitKind::Bank, P = DebitKind::Post;
    const Case cases[] = {
        {B, "777", QStringLiteral("0000777")},
        {B, "0000000777", QStringLiteral("0000777")},  // leading zeros are no digits of the number
        {B, "1234567", QStringLiteral("1234567")},
        {B, "0", QStringLiteral("0000000")},
        {B, "12345678", std::nullopt},                 // would be cut to another account
        {B, "12-345", std::nullopt},
        {B, "", std::nullopt},
        {P, "7770", QStringLiteral("0000777")},        // the eighth digit is not sent
        {P, "12345678", QStringLiteral("1234567")},
        {P, "1234567", QStringLiteral("0123456")},
        {P, "123456789", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(AccountField(QString::fromUtf8(c.koza), c.kind), c.field) << c.koza;
}
