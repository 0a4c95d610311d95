/*
 * Checks what the billing screen shows when it opens, which contents of its boxes stop a run, and
 * what a run leaves in the database. Tests that depend on the current day pin it with FixedToday.
 * The run test meets the month check of the refusal table again, then reads the billed month back.
 */
#include "billing/SeikyuRules.h"

#include "billing/Tto.h"
#include "platform/Clock.h"
#include "shell/SharedState.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kavro;

TEST(BillingScreenRules, StartOfTheScreen)
{
    test::TempDatabase tmp;
    FixedToday today(QDate(2011, 5, 31));
    // The date of this row comes back as the label of May; April gets no row, so its label is
    // empty.
    tmp.db().exec(QStringLiteral("INSERT INTO Syukei (Nen, Tuki, Hizuke) VALUES (2011, 5, '2011-05-28')"));
    SeikyuRules rules(tmp.db());
    const SeikyuRules::Start s = rules.Init();
    EXPECT_EQ(s.today, QDate(2011, 5, 31));
    EXPECT_EQ(s.year, QStringLiteral("2011"));
    EXPECT_EQ(s.month, QStringLiteral("5"));
    EXPECT_EQ(s.sakuseibi, QStringLiteral("2011/05/31"));
    EXPECT_EQ(s.youbi, QStringLiteral("火曜"));
    EXPECT_EQ(s.syukei, QStringLiteral("2011/05/28"));
    EXPECT_EQ(rules.SyukeiLabel(QStringLiteral("2011"), QStringLiteral("4")), QString());
}

TEST(BillingScreenRules, ChecksBeforeTheRun)
{
    // This day supplies the year for a date typed without one: 5/31 becomes 2003/05/31 and agrees
    // with month 5.
    FixedToday today(QDate(2003, 6, 15));
    const QString bad = SeikyuRules::BadDateMessage(), month = SeikyuRules::MonthMismatchMessage(),
                  year = SeikyuRules::BadYearMessage();
    // An empty refusal means the run may go on.
    const struct { const char* year; const char* month; const char* date; QString refusal; } cases[] = {
        {"2003", "5", "", bad},
        {"2003", "5", "2003/02/30", bad},
        {"2003", "5", "abc", bad},
        {"2003", "5", "2003/06/01", month},
        {"2003", "5", "5/31", {}},          // the current year added
        {"2003", "5", "2003.5.31", {}},
        {"2002", "5", "2003/05/20", {}},    // the year is not compared
        {"2003", "05", "2003/05/20", {}},
        {"", "5", "2003/05/20", year},
        {"03", "5", "2003/05/20", year},
        {"2003.5", "5", "2003/05/20", year},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SeikyuRules::RunRefusal(QString::fromUtf8(c.year), QString::fromUtf8(c.month), QString::fromUtf8(c.date))
                      .value_or(QString()),
                  c.refusal)
            << c.year << " " << c.month << " " << c.date;
}

TEST(BillingScreenRules, TheRunBillsTheMonthOfTheBoxes)
{
    test::TempDatabase tmp;
    test::FakeDialogs dialogs;
    test::ScopedDialogProvider use(dialogs);
    tmp.db().exec(QStringLiteral("INSERT INTO Deal (Code, Namae) VALUES (1, 'A')"));
    SeikyuRules rules(tmp.db());
    // June against month 5 is refused before a TtoD row is written; the second date lies in May,
    // so it passes.
    EXPECT_FALSE(rules.MakeSeikyu(QStringLiteral("2002"), QStringLiteral("5"), QStringLiteral("2003/06/01")));
    EXPECT_EQ(tmp.db().scalar(QStringLiteral("SELECT COUNT(*) FROM TtoD")).toInt(), 0);
    EXPECT_TRUE(rules.MakeSeikyu(QStringLiteral("2002"), QStringLiteral("5"), QStringLiteral("2003/05/20")));
    EXPECT_EQ(dialogs.alerts(), (QStringList{SeikyuRules::MonthMismatchMessage(), SeikyuRules::DoneMessage()}));
    // The billing is filed under 2002/5 from the boxes, while the stored date keeps its own year,
    // 2003.
    EXPECT_EQ(GetSyukeiHizuke(tmp.db(), 2002, 5), QStringLiteral("2003/05/20"));
    EXPECT_TRUE(ReadTtoD(tmp.db(), 1, 2002, 5).exists);
}
