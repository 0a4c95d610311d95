// The billing list: the grid's lines and formats, the cells of the printed
// list (golden), its paging over 57 customers a page, "金額を印刷しない",
// the era of the month and the month as typed in F2, and a real PDF read back.
#include "reports/RepoSeikyu.h"
#include "output/SheetFixture.h"
#include "reports/InvoiceFixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kavro;

namespace {

RepoSeikyuBoxes Month(const char* year, const char* month, const char* area = "", const char* first = "",
                      const char* last = "")
{
    return {QString::fromUtf8(year), QString::fromUtf8(month), QString::fromUtf8(area), QString::fromUtf8(first),
            QString::fromUtf8(last)};
}

// The written cells of a page of the list, as "page cell=text".
QStringList ListCells(const Workbook& w, int page)
{
    QStringList out;
    auto add = [&](const QString& a) {
        if (!w.cellText(a).isEmpty()) out << QStringLiteral("%1 %2=%3").arg(page).arg(a, w.cellText(a));
    };
    add(QStringLiteral("F2"));
    for (int r = 5; r <= 63; ++r)
        for (char c = 'B'; c <= 'K'; ++c) add(QString(QChar(c)) + QString::number(r));
    return out;
}

class BillingList : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.customer(30, "佐藤", 2, 10);
        f.customer(10, "山田", 1, 20);
        f.customer(20, "鈴木", 1, 10);
        f.totals(10, 2026, 3, "5000", "3000", "5000", "5000");
        f.totals(20, 2026, 3, "0", "0", "1200", "0");          // no gas: an empty cell
        f.totals(30, 2026, 3, "-1500", "2000", "0", "1234567");
        f.reading(10, 2026, 3, 15, "1000", "1123.4", "123.4", "3000");
        f.reading(30, 2026, 3, 15, "20", "30.2", "10.2", "2000");
    }
    test::TempDatabase tmp;
    test::InvoiceFixture f{tmp.db()};
};

}  // namespace

TEST_F(BillingList, GridLinesAndFormats)
{
    RepoSeikyu list(tmp.db());
    QStringList shown;
    for (const QStringList& l : list.ShowList(Month("2026", "3"))) shown << l.join(u'|');
    EXPECT_EQ(shown, (QStringList{
                         "1|10|20|鈴木|0|0.0|0.0|0.0||1,200|1,200||1,200",
                         "1|20|10|山田|5,000|1,000.0|1,123.4|123.4|3,000|5,000|8,000|5,000|8,000",
                         "2|10|30|佐藤|-1,500|20.0|30.2|10.2|2,000||2,000|1,234,567|-1,234,067",
                         "|合計|||3,500|||133.6|5,000|6,200|11,200|1,239,567|-1,224,867",
                     }));
    EXPECT_EQ(list.ShowList(Month("2026", "3", "2")).size(), 2u);  // one customer and 合計
    EXPECT_EQ(list.ShowList(Month("2026", "3", "", "15", "25")).size(), 2u);
    EXPECT_TRUE(list.ShowList(Month("2026", "4")).empty());         // no 合計 without lines
    EXPECT_TRUE(list.ShowList(Month("", "")).empty());

    const auto [c1, c2] = RepoSeikyu::ExcelConditions(Month("2026", "03", "2", "", "25"), QStringLiteral("南町"),
                                                      QStringLiteral(" "), QStringLiteral("鈴木"));
    EXPECT_EQ(c1, QStringLiteral("2026/03分  ルート : 南町"));
    EXPECT_EQ(c2, QStringLiteral(" :   ～ 25 : 鈴木"));
    EXPECT_EQ(RepoSeikyu::ExcelConditions(Month("2026", "3"), QString(), QString(), QString()).first,
              QStringLiteral("2026/3分 "));
}

TEST_F(BillingList, CellsOfThePrintedList)
{
    test::TemplateFolder folder;
    ASSERT_TRUE(test::MakeTemplates(folder));
    test::KeepingOutput out;
    RepoSeikyu list(tmp.db());
    ASSERT_TRUE(list.PrintOutList(Month("2026", "3"), false));
    ASSERT_TRUE(list.PrintOutList(Month("2026", "3"), true));  // 金額を印刷しない
    EXPECT_FALSE(list.PrintOutList(Month("2026", "4"), false));  // nothing: nothing printed
    ASSERT_EQ(out.jobs.size(), 2u);
    QStringList all;
    for (size_t j = 0; j < out.jobs.size(); ++j) {
        ASSERT_EQ(out.jobs[j].pages.size(), 1u);
        all << (j == 0 ? QStringLiteral("=== amounts") : QStringLiteral("=== 金額を印刷しない"))
            << ListCells(*out.jobs[j].pages[0], 1);
    }
    test::ExpectGolden(QStringLiteral("billing_list_cells.txt"), all);
    // Without amounts the captions of row 62 go too; the template's own
    // usage caption stays.
    const Workbook& none = *out.jobs[1].pages[0];
    EXPECT_EQ(none.cellText(QStringLiteral("G62")), QString());
    EXPECT_EQ(none.cellText(QStringLiteral("K62")), QString());
    EXPECT_EQ(none.cellText(QStringLiteral("F62")), QStringLiteral("使用量計"));
    EXPECT_EQ(out.jobs[0].pages[0]->cellText(QStringLiteral("G62")), QStringLiteral("使用料計"));
}

TEST_F(BillingList, TheEraOfTheMonthInF2)
{
    test::TemplateFolder folder;
    ASSERT_TRUE(test::MakeTemplates(folder));
    f.totals(10, 2019, 4, "0", "0", "0", "0");
    f.totals(10, 2019, 5, "0", "0", "0", "0");
    f.totals(10, 2011, 3, "0", "0", "0", "0");
    const struct { const char* year; const char* month; const char* f2; } cases[] = {
        {"2019", "4", "平成31年4月"}, {"2019", "5", "令和元年5月"}, {"2026", "3", "令和8年3月"},
        {"2011", "3", "平成23年3月"},
        // The month as typed.
        {"2026", "03", "令和8年03月"}, {"2011", "03", "平成23年03月"}, {"2019", "04", "平成31年04月"},
    };
    for (const auto& c : cases) {
        test::KeepingOutput out;
        RepoSeikyu list(tmp.db());
        ASSERT_TRUE(list.PrintOutList(Month(c.year, c.month), false)) << c.year << "/" << c.month;
        EXPECT_EQ(out.jobs.at(0).pages.at(0)->cellText(QStringLiteral("F2")), QString::fromUtf8(c.f2));
    }
}

TEST_F(BillingList, FiftySevenCustomersAPage)
{
    test::TemplateFolder folder;
    ASSERT_TRUE(test::MakeTemplates(folder));
    for (int i = 1; i <= 58; ++i) {
        f.customer(1000 + i, "客", 5, i * 10);
        f.totals(1000 + i, 2026, 5, "100", "200", "0", "0");
    }
    RepoSeikyu list(tmp.db());
    {
        test::KeepingOutput out;
        ASSERT_TRUE(list.PrintOutList(Month("2026", "5"), false));
        ASSERT_EQ(out.jobs.at(0).pages.size(), 2u);
        const Workbook& p1 = *out.jobs[0].pages[0];
        const Workbook& p2 = *out.jobs[0].pages[1];
        EXPECT_EQ(p1.cellText(QStringLiteral("B5")), QStringLiteral("1001"));
        EXPECT_EQ(p1.cellText(QStringLiteral("B61")), QStringLiteral("1057"));
        EXPECT_EQ(p1.cellText(QStringLiteral("K63")), QString());  // the totals stand on the last page
        EXPECT_EQ(p2.cellText(QStringLiteral("B5")), QStringLiteral("1058"));
        EXPECT_EQ(p2.cellText(QStringLiteral("B6")), QString());
        EXPECT_EQ(p2.cellText(QStringLiteral("F2")), QStringLiteral("令和8年5月"));
        EXPECT_EQ(p2.cellText(QStringLiteral("G63")), QStringLiteral("11600"));
        EXPECT_EQ(p2.cellText(QStringLiteral("K63")), QStringLiteral("17400"));
    }
    // 57 fill one page; the totals follow on a page of their own.
    tmp.db().exec(QStringLiteral("DELETE FROM TtoD WHERE Deal=1058"));
    test::KeepingOutput out;
    ASSERT_TRUE(list.PrintOutList(Month("2026", "5"), false));
    ASSERT_EQ(out.jobs.at(0).pages.size(), 2u);
    const Workbook& p2 = *out.jobs[0].pages[1];
    EXPECT_EQ(p2.cellText(QStringLiteral("B5")), QString());
    EXPECT_EQ(p2.cellText(QStringLiteral("F2")), QStringLiteral("令和8年5月"));
    EXPECT_EQ(p2.cellText(QStringLiteral("I63")), QStringLiteral("11400"));
}

TEST_F(BillingList, FiftyEightCustomersPrintOnTwoPagesOfPdf)
{
    if (!LibreOfficeAvailable()) GTEST_SKIP() << "soffice is not installed";
    test::TemplateFolder folder;
    ASSERT_TRUE(test::MakeTemplates(folder));
    for (int i = 1; i <= 58; ++i) {
        f.customer(2000 + i, QStringLiteral("宇都宮商店%1号").arg(i).toUtf8().constData(), 5, i * 10);
        f.totals(2000 + i, 2026, 5, "1000", QByteArray::number(1000 + i).constData(), "500", "0");
        f.reading(2000 + i, 2026, 5, 15, "100", "112.5", "12.5", "1000");
    }
    test::PdfOutput out;
    RepoSeikyu list(tmp.db());
    ASSERT_TRUE(list.PrintOutList(Month("2026", "05"), false));
    const QString p1 = test::PdfText(out.pdf(), 1), p2 = test::PdfText(out.pdf(), 2);
    EXPECT_TRUE(test::PdfText(out.pdf(), 3).trimmed().isEmpty());
    EXPECT_TRUE(p1.contains(QStringLiteral("令和8年05月"))) << qPrintable(p1);  // the month as typed
    EXPECT_TRUE(p2.contains(QStringLiteral("令和8年05月"))) << qPrintable(p2);
    EXPECT_TRUE(p1.contains(QStringLiteral("宇都宮商店57号")));
    EXPECT_FALSE(p1.contains(QStringLiteral("宇都宮商店58号")));
    EXPECT_TRUE(p1.contains(QStringLiteral("112.5")));
    EXPECT_TRUE(p1.contains(QStringLiteral("2,557")));  // 1000 + 1057 + 500 in K
    EXPECT_TRUE(p2.contains(QStringLiteral("宇都宮商店58号"))) << qPrintable(p2);
    EXPECT_TRUE(p2.contains(QStringLiteral("725.0")));  // the usage total, 58 × 12.5
    EXPECT_TRUE(p2.contains(QStringLiteral("146,711")));  // K: 58 × 2,500 + (1 + ... + 58)
    const QString keep = qEnvironmentVariable("KAVRO_KEEP_PDF");
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(out.pdf(), keep);
    }
}
