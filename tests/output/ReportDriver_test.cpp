#include "SheetFixture.h"

#include "output/EX.h"
#include "output/OutputError.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace kavro;
using kavro::test::TemplateFolder;

namespace {

// Logs every callback, and writes the page number into A1 and the record's
// number into column A of its row, so each printed page can be read back.
class FakeScreen : public ReportScreen {
public:
    std::vector<std::string> log;
    int failAtRecord = 0;
    bool failInGokei = false;

    void ClrDetail() override
    {
        log.push_back("Clr");
        XlsSetCell(QStringLiteral("A4:C61"), QString());
    }
    void PrintOutHead(std::int16_t page) override
    {
        log.push_back("Head " + std::to_string(page));
        XlsSetCell(QStringLiteral("A1"), QStringLiteral("page %1").arg(page));
    }
    void PrintOutDetail(Recordset& rs, std::int16_t row) override
    {
        const int id = rs.value(QStringLiteral("Code")).toInt();
        if (id == failAtRecord) throw OutputError(QStringLiteral("callback failed"));
        log.push_back("Detail " + std::to_string(id) + "@" + std::to_string(row));
        XlsSetCell(QStringLiteral("A%1").arg(row), QString::number(id));
    }
    void PrintOutFooter() override { log.push_back("Footer"); }
    void PrintOutDetailGokei(std::int16_t line, std::int16_t head, std::int16_t page) override
    {
        if (failInGokei) throw OutputError(QStringLiteral("callback failed"));
        log.push_back("Gokei " + std::to_string(line) + "," + std::to_string(head) + "," + std::to_string(page));
    }
};

MemoryRecordset records(int n)
{
    MemoryRecordset rs({QStringLiteral("Code")});
    for (int i = 1; i <= n; ++i) rs.addRow({Value(i)});
    return rs;
}

struct PageSpan { int page, firstRecord, lastRecord; };

struct Case {
    int records;
    std::vector<PageSpan> pages;     // which records each begun page holds
    std::string gokei;               // the totals call
    size_t printed;
};

// What the driver must log for a case: each begun page is cleared, then
// its head written, then its records on rows head+1, head+2, ...
std::vector<std::string> expectedLog(const Case& c, int headRows)
{
    std::vector<std::string> out;
    for (const PageSpan& p : c.pages) {
        out.push_back("Clr");
        out.push_back("Head " + std::to_string(p.page));
        for (int r = p.firstRecord; r <= p.lastRecord && r > 0; ++r)
            out.push_back("Detail " + std::to_string(r) + "@" + std::to_string(headRows + 1 + r - p.firstRecord));
    }
    out.push_back("Gokei " + c.gokei);
    return out;
}

}  // namespace

TEST(ReportDriver, PagesOfFiftySevenLinesAndTheTotalsLine)
{
    TemplateFolder folder;
    const QString tpl = folder.makeSimple(QStringLiteral("取引先一覧"));
    const QByteArray before = kavro::test::FileSha1(tpl);

    // Page rows 58, head rows 3: 57 records a page on rows 4 to 60.
    const Case cases[] = {
        {56, {{1, 1, 56}}, "57,3,1", 1},
        {57, {{1, 1, 57}, {2, 0, 0}}, "1,3,2", 2},  // the totals line stands alone on page 2
        {58, {{1, 1, 57}, {2, 58, 58}}, "2,3,2", 2},
        {1, {{1, 1, 1}}, "2,3,1", 1},
        {115, {{1, 1, 57}, {2, 58, 114}, {3, 115, 115}}, "2,3,3", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        kavro::test::KeepingOutput out;
        FakeScreen screen;
        MemoryRecordset rs = records(c.records);
        ASSERT_TRUE(RunPagedReport(QStringLiteral("取引先一覧"), 58, 3, screen, rs));
        EXPECT_EQ(screen.log, expectedLog(c, 3));
        EXPECT_FALSE(XlsIsOpen());
        EXPECT_EQ(ReportPageRows, 58);
        EXPECT_EQ(ReportHeadRows, 3);

        ASSERT_EQ(out.jobs.size(), 1u);
        const auto& pages = out.jobs[0].pages;
        ASSERT_EQ(pages.size(), c.printed);
        // Each printed page is the sheet as it stood when it was full.
        for (size_t p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(pages[p]->cellText(QStringLiteral("A1")), QStringLiteral("page %1").arg(p + 1));
            const PageSpan& span = c.pages[p];
            const int n = span.firstRecord > 0 ? span.lastRecord - span.firstRecord + 1 : 0;
            EXPECT_EQ(pages[p]->cellText(QStringLiteral("A4")), n ? QString::number(span.firstRecord) : QString());
            EXPECT_EQ(pages[p]->cellText(QStringLiteral("A%1").arg(3 + n)), n ? QString::number(span.lastRecord) : QString());
            EXPECT_EQ(pages[p]->cellText(QStringLiteral("A%1").arg(4 + n)), QString());  // cleared, not left over
        }
    }
    EXPECT_EQ(kavro::test::FileSha1(tpl), before);
}

TEST(ReportDriver, OtherPageSizesFollowTheSameArithmetic)
{
    TemplateFolder folder;
    folder.makeSimple(QStringLiteral("口座振替明細表"));
    kavro::test::KeepingOutput out;
    FakeScreen screen;
    // 43 / 4: 42 lines a page on rows 5 to 46; 84 records fill two pages.
    MemoryRecordset rs = records(84);
    ASSERT_TRUE(RunPagedReport(QStringLiteral("口座振替明細表"), 43, 4, screen, rs));
    const Case c{84, {{1, 1, 42}, {2, 43, 84}, {3, 0, 0}}, "1,4,3", 3};
    EXPECT_EQ(screen.log, expectedLog(c, 4));
    ASSERT_EQ(out.jobs.size(), 1u);
    EXPECT_EQ(out.jobs[0].pages.size(), 3u);
}

TEST(ReportDriver, NoRecordsOpensNothing)
{
    TemplateFolder folder;  // no template at all: it must not even be looked for
    kavro::test::KeepingOutput out;
    FakeScreen screen;
    MemoryRecordset rs = records(0);
    EXPECT_FALSE(RunPagedReport(QStringLiteral("取引先一覧"), 58, 3, screen, rs));
    EXPECT_TRUE(screen.log.empty());
    EXPECT_FALSE(XlsIsOpen());
    EXPECT_TRUE(out.jobs.empty());
}

// A callback that fails part-way: the pages filled before the failure are
// printed, as they would have been by then; the page it broke off is not.
// When printing them fails too, the caller still hears of the callback's
// failure, which is what broke the report off.
TEST(ReportDriver, AnErrorPrintsThePagesFilledBeforeItAndReachesTheCaller)
{
    TemplateFolder folder;
    folder.makeSimple(QStringLiteral("取引先一覧"));
    struct FailingOutput : PageOutput {
        PageOutput* old = SetPageOutput(this);
        ~FailingOutput() override { SetPageOutput(old); }
        void output(const QStringList&, bool, const QString&) override { throw OutputError(QStringLiteral("no printer")); }
    };
    struct Case {
        int records, failAtRecord;
        bool failInGokei, printerFails;
        std::vector<int> printedFirstRecords;  // column A of row 4 on each printed page
    };
    const Case cases[] = {
        {70, 60, false, false, {1}},      // on page 2, after page 1 was full
        {70, 58, false, false, {1}},      // the first record of page 2
        {70, 10, false, false, {}},       // on page 1: nothing was full yet
        {115, 0, true, false, {1, 58}},   // in the totals: pages 1 and 2, not page 3
        {70, 60, false, true, {}},        // page 1 cannot be printed either
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failAtRecord);
        kavro::test::KeepingOutput out;
        std::optional<FailingOutput> failing;
        if (c.printerFails) failing.emplace();
        FakeScreen screen;
        screen.failAtRecord = c.failAtRecord;
        screen.failInGokei = c.failInGokei;
        MemoryRecordset rs = records(c.records);
        try {
            RunPagedReport(QStringLiteral("取引先一覧"), 58, 3, screen, rs);
            ADD_FAILURE() << "the callback's failure did not reach the caller";
        } catch (const OutputError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("callback failed"));
        }
        EXPECT_FALSE(XlsIsOpen());
        std::vector<int> printed;
        for (const auto& job : out.jobs)
            for (const auto& page : job.pages) printed.push_back(page->cellText(QStringLiteral("A4")).toInt());
        EXPECT_EQ(printed, c.printedFirstRecords);
        EXPECT_LE(out.jobs.size(), 1u);
    }
}

TEST(ReportDriver, AnOverflowOrAMissingTemplatePrintsNothing)
{
    TemplateFolder folder;
    folder.makeSimple(QStringLiteral("取引先一覧"));
    kavro::test::KeepingOutput out;
    {
        // The counters are 16-bit: more records than that is an overflow.
        FakeScreen screen;
        MemoryRecordset rs = records(32768);
        EXPECT_THROW(RunPagedReport(QStringLiteral("取引先一覧"), 58, 3, screen, rs), OutputError);
        EXPECT_TRUE(screen.log.empty());
        EXPECT_FALSE(XlsIsOpen());
    }
    {
        FakeScreen screen;
        MemoryRecordset rs = records(3);
        EXPECT_THROW(RunPagedReport(QStringLiteral("ありません"), 58, 3, screen, rs), OutputError);
        EXPECT_TRUE(screen.log.empty());
    }
    EXPECT_TRUE(out.jobs.empty());
}

TEST(Recordset, AQueryResultCanBeWalked)
{
    kavro::test::TempDatabase tdb;
    Database& db = tdb.db();
    db.execScript(QStringLiteral("CREATE TABLE T (Code INTEGER, Namae TEXT);"));
    for (int i = 1; i <= 3; ++i) db.exec(QStringLiteral("INSERT INTO T VALUES (?, ?)"), {i, QStringLiteral("名%1").arg(i)});
    auto rs = OpenRecordset(db, QStringLiteral("SELECT * FROM T WHERE Code>=? ORDER BY Code"), {2});
    EXPECT_EQ(rs->recordCount(), 2);
    rs->moveFirst();
    EXPECT_EQ(rs->value(QStringLiteral("namae")).toString(), QStringLiteral("名2"));
    EXPECT_THROW(rs->value(QStringLiteral("Nothing")), OutputError);
    rs->moveNext();
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_THROW(rs->value(QStringLiteral("Code")), OutputError);
}
