// The customer list: the query of each range and bank case, the cells each
// customer gets on the real template, and a real two-page PDF.
#include "master/DealList.h"
#include "output/LibreOffice.h"
#include "output/SheetFixture.h"
#include "support/FakeDialogs.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kavro;
using kavro::test::MakeTemplates;
using kavro::test::PdfOutput;
using kavro::test::PdfText;
using kavro::test::FakeDialogs;
using kavro::test::ScopedDialogProvider;

namespace {

class CustomerList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Codes in an order that differs from the delivery order.
        const struct { int code, rte, haisou, bnk; } rows[] = {
            {100, 2, 10, 0}, {50, 1, 30, 9900}, {200, 1, 20, 5}, {150, 1, 20, 9900}, {300, 2, 5, 0},
        };
        for (const auto& r : rows)
            tmp.db().exec(QStringLiteral("INSERT INTO Deal (Code,Rte,Haisou,Bnk,Namae) VALUES (?,?,?,?,?)"),
                          {r.code, r.rte, r.haisou, r.bnk, QStringLiteral("客%1").arg(r.code)});
        tmp.db().exec(QStringLiteral("INSERT INTO Deal (Code,Namae) VALUES (0,'なし'),(-5,'負')"));
    }
    std::vector<int> codes(const char* from, const char* to, const char* bank)
    {
        DealList list(QString::fromUtf8(from), QString::fromUtf8(to), QString::fromUtf8(bank));
        const auto q = list.Query();
        if (!q) return {-1};
        Statement st = tmp.db().prepare(q->sql);
        int i = 1;
        for (const Value& p : q->params) st.bind(i++, p);
        std::vector<int> out;
        while (st.step()) out.push_back(st.value(QStringLiteral("Code")).toInt());
        return out;
    }
    kavro::test::TempDatabase tmp;
    FakeDialogs dialogs;
    ScopedDialogProvider use{dialogs};
};

}  // namespace

TEST_F(CustomerList, RangesAndBankSelectTheCustomersInDeliveryOrder)
{
    // Delivery order: area 1 (150 and 200 at 20, then 50), area 2 (300, 100).
    const struct { const char* from; const char* to; const char* bank; std::vector<int> expected; } cases[] = {
        {"", "", "", {150, 200, 50, 300, 100}},
        {"100", "", "", {150, 200, 300, 100}},
        {"", "100", "", {50, 100}},
        {"200", "100", "", {150, 200, 50, 300, 100}},  // reversed: no range
        {"-5", "100", "", {150, 200, 50, 300, 100}},   // a negative bound: no range
        {"150", "150", "", {150}},
        {"", "", "9900", {150, 50}},
        {"100", "", "9900", {150}},
        {"", "", "0", {150, 200, 50, 300, 100}},
        {"", "", "ｱ", {150, 200, 50, 300, 100}},       // no digits: no bank
        {"1 OR 1=1", "", "", {150, 200, 300}},  // its digits read 111, bound: never part of the statement
    };
    for (const auto& c : cases) EXPECT_EQ(codes(c.from, c.to, c.bank), c.expected) << c.from << "|" << c.to << "|" << c.bank;
    EXPECT_TRUE(dialogs.calls.empty());

    // Beyond the columns' ranges: a message and no query.
    EXPECT_EQ(codes("", "", "40000"), std::vector<int>{-1});
    EXPECT_EQ(codes("3000000000", "", ""), std::vector<int>{-1});
    EXPECT_EQ(dialogs.alerts(), (QStringList{QStringLiteral("銀行コードは -32768 から 32767 までの整数で入れて下さい。"),
                                             QStringLiteral("コードは整数で入れて下さい。")}));
}

TEST_F(CustomerList, CellsOfEachCustomerWithAndWithoutABank)
{
    kavro::test::TemplateFolder folder;
    ASSERT_TRUE(MakeTemplates(folder));
    tmp.db().exec(QStringLiteral("UPDATE Deal SET Kana='ｷｬｸ', Yubin='321-0001', Addr1='本町1', Addr2='-2', TEL='028-1', "
                                 "Fax='028-2', Stn=7, Koza='1234' WHERE Code=150"));
    tmp.db().exec(QStringLiteral("UPDATE Deal SET Addr1='駅前3', Addr2=' ', Stn=123, Koza='A-1' WHERE Code=50"));

    kavro::test::KeepingOutput out;
    DealList plain{QString(), QString(), QString()};
    ASSERT_TRUE(plain.MakeList(tmp.db()));
    DealList bank(QString(), QString(), QStringLiteral("9900"));
    ASSERT_TRUE(bank.MakeList(tmp.db()));
    DealList none(QStringLiteral("400"), QString(), QString());
    EXPECT_FALSE(none.MakeList(tmp.db()));  // no customer: nothing opened
    ASSERT_EQ(out.jobs.size(), 2u);

    const Workbook& p = *out.jobs[0].pages.at(0);
    const QStringList row4 = {QStringLiteral("150"), QStringLiteral("ｷｬｸ"), QStringLiteral("客150"), QStringLiteral("321-0001"),
                              QStringLiteral("本町1-2"), QStringLiteral("028-1"), QStringLiteral("028-2")};
    const QString cols = QStringLiteral("ABCDEFG");
    for (int c = 0; c < 7; ++c) EXPECT_EQ(p.cellText(cols[c] + QStringLiteral("4")), row4[c]) << c;
    EXPECT_EQ(p.cellText(QStringLiteral("E6")), QStringLiteral("駅前3"));  // empty second line: the first alone
    EXPECT_EQ(p.cellText(QStringLiteral("A8")), QStringLiteral("100"));
    EXPECT_EQ(p.cellText(QStringLiteral("A9")), QString());
    EXPECT_EQ(p.cellText(QStringLiteral("F3")), QStringLiteral("電話番号"));  // the template's own heads

    const Workbook& b = *out.jobs[1].pages.at(0);
    EXPECT_EQ(b.cellText(QStringLiteral("F3")), QStringLiteral("銀行-支店"));
    EXPECT_EQ(b.cellText(QStringLiteral("G3")), QStringLiteral("口座番号"));
    EXPECT_EQ(b.cellText(QStringLiteral("A4")), QStringLiteral("150"));
    EXPECT_EQ(b.cellText(QStringLiteral("F4")), QStringLiteral("9900-007"));
    EXPECT_EQ(b.cellText(QStringLiteral("G4")), QStringLiteral("0001234"));
    EXPECT_EQ(b.cellText(QStringLiteral("F5")), QStringLiteral("9900-123"));
    EXPECT_EQ(b.cellText(QStringLiteral("G5")), QStringLiteral("A-1"));  // no number: unchanged
    EXPECT_EQ(b.cellText(QStringLiteral("A6")), QString());
}

TEST_F(CustomerList, FiftyEightCustomersPrintOnTwoPages)
{
    if (!LibreOfficeAvailable()) GTEST_SKIP() << "soffice is not installed";
    kavro::test::TemplateFolder folder;
    ASSERT_TRUE(MakeTemplates(folder));
    tmp.db().exec(QStringLiteral("DELETE FROM Deal"));
    for (int i = 1; i <= 58; ++i)
        tmp.db().exec(QStringLiteral("INSERT INTO Deal (Code,Rte,Haisou,Namae,Bnk,Stn,Koza) VALUES (?,1,?,?,9900,?,?)"),
                      {1000 + i, i * 10, QStringLiteral("山田商店%1号").arg(i), i, QString::number(i)});
    PdfOutput out;
    DealList list{QString(), QString(), QStringLiteral("9900")};
    ASSERT_TRUE(list.MakeList(tmp.db()));
    ASSERT_FALSE(out.pdf().isEmpty());
    const QString p1 = PdfText(out.pdf(), 1), p2 = PdfText(out.pdf(), 2);
    EXPECT_TRUE(PdfText(out.pdf(), 3).isEmpty());
    QString squeezed = p1;
    squeezed.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(squeezed.contains(QStringLiteral("銀行-支店口座番号"))) << qPrintable(p1);
    EXPECT_TRUE(p1.contains(QStringLiteral("山田商店57号")));
    EXPECT_TRUE(p1.contains(QStringLiteral("9900-057")));
    EXPECT_TRUE(p1.contains(QStringLiteral("0000057")));
    EXPECT_FALSE(p1.contains(QStringLiteral("山田商店58号")));
    EXPECT_TRUE(p2.contains(QStringLiteral("山田商店58号"))) << qPrintable(p2);
    EXPECT_TRUE(p2.contains(QStringLiteral("1058")));
    EXPECT_FALSE(p2.contains(QStringLiteral("山田商店57号")));
    const QString keep = qEnvironmentVariable("KAVRO_KEEP_PDF");
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(out.pdf(), keep);
    }
}
