// The spreadsheet invoice on the real template: the cells of every page
// for 0, 7, 8, 15 and 16 slip lines, meter exchanges, a customer without a
// reading, both copies alike, a real conversion to PDF, and its pages on
// the printer's A4 landscape paper.
#include "reports/ExcelSeikyu.h"
#include "output/EX.h"
#include "output/OutputError.h"
#include "output/ReportPrinter.h"
#include "output/SheetFixture.h"
#include "reports/InvoiceFixture.h"

#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <poppler-qt6.h>
#include <limits>
#include <gtest/gtest.h>

using namespace kavro;

namespace {

// The cells the invoice writes, first copy, as "page A5=text"; each is
// checked to stand the same in the second copy, 28 columns on.
QStringList PageCells(const Workbook& w, int page)
{
    QStringList cells = {QStringLiteral("A5"), QStringLiteral("D15")};
    for (int r = 18; r <= 20; ++r)
        for (const char* c : {"A", "D", "M"}) cells << QString::fromLatin1(c) + QString::number(r);
    for (int r = 23; r <= 30; ++r)
        for (const char* c : {"A", "D", "M", "P", "V"}) cells << QString::fromLatin1(c) + QString::number(r);
    QStringList out;
    for (const QString& a : cells) {
        const CellRange c = ParseCellRange(a);
        const QString second = CellAddress(c.col1 + 28, c.row1);
        EXPECT_EQ(w.cellText(second), w.cellText(a)) << "page " << page << " " << qPrintable(a);
        if (!w.cellText(a).isEmpty()) out << QStringLiteral("%1 %2=%3").arg(page).arg(a, w.cellText(a));
    }
    // Nothing is written anywhere else in the block of the lines.
    for (int r = 23; r <= 30; ++r)
        for (int col = 1; col <= 22; ++col) {
            const QString a = CellAddress(col, r);
            if (!cells.contains(a)) {
                EXPECT_EQ(w.cellText(a), QString()) << "page " << page << " " << qPrintable(a);
            }
        }
    return out;
}

class SpreadsheetInvoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::MakeTemplates(folder));
        const struct { int code; const char* name; int lines; } slips[] = {
            {1, "零行", 0}, {2, "七行", 7}, {3, "八行", 8}, {4, "十五行", 15}, {5, "十六行", 16},
        };
        for (const auto& s : slips) {
            f.customer(s.code, s.name);
            f.totals(s.code, 2026, 3, "5000", "3000", "5000", "5000");
            f.reading(s.code, 2026, 3, 15, "1000", "1030.5", "30.5", "3000");
            f.reading(s.code, 2026, 2, 14, "970", "1000", "30", "2900");
            f.slipLines(100 + s.code, s.code, 2026, 3, s.lines);
        }
        // Meter exchanges of a new customer (no earlier reading).
        f.customer(6, "交換");
        f.totals(6, 2026, 3, "0", "2000", "0", "0");
        f.reading(6, 2026, 3, 20, "1000", "30", "80", "2000", "1050", "0");
        f.customer(7, "交換後十");
        f.totals(7, 2026, 3, "0", "2000", "0", "0");
        f.reading(7, 2026, 3, 20, "1000", "30", "70", "2000", "1050", "10");
        // A totals row without a reading of the month, a credit.
        f.customer(8, "検針なし");
        f.totals(8, 2026, 3, "-3000", "0", "1000", "0");
        f.slip(300, 1, 8, 2026, 3, QDate(2026, 3, 2), QStringLiteral("調整器"), 1, "1000", "1000");
        // A current reading below the previous: no usage.
        f.customer(9, "逆行");
        f.totals(9, 2026, 3, "0", "0", "0", "0");
        f.reading(9, 2026, 3, 5, "500", "499.5", "0", "0");
        // Skipped: no totals row of the month; no customer row.
        f.customer(10, "合計なし");
        f.totals(11, 2026, 3, "100", "0", "0", "0");
    }

    test::TemplateFolder folder;
    test::TempDatabase tmp;
    test::InvoiceFixture f{tmp.db()};
};

}  // namespace

TEST_F(SpreadsheetInvoice, CellsOfEveryPage)
{
    test::KeepingOutput out;
    // The longest first, so that leftovers of it would show on the next.
    const int made = ExcelSeikyuAll(tmp.db(), {5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11}, 2026, 3);
    EXPECT_EQ(made, 9);
    ASSERT_EQ(out.jobs.size(), 1u);  // the run is one job
    QStringList all;
    int page = 0;
    for (const auto& p : out.jobs[0].pages) all << PageCells(*p, ++page);
    // 16 lines: 3 pages; 0 and 7: 1; 8 and 15: 2; the others 1 each.
    EXPECT_EQ(page, 3 + 1 + 1 + 2 + 2 + 4);
    test::ExpectGolden(QStringLiteral("excel_seikyu_cells.txt"), all);
}

TEST_F(SpreadsheetInvoice, TheAmountDueShowsTheYenSign)
{
    const struct { const char* due; const char* text; } cases[] = {
        {"8000", "¥8,000"}, {"0", "¥0"}, {"1234567", "¥1,234,567"}, {"-2000", "-¥2,000"}, {"0.5", "¥1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DueText(test::Money(c.due)), QString::fromUtf8(c.text)) << c.due;
        EXPECT_EQ(DueText(test::Money(c.due)).indexOf(u'\\'), -1);
    }
}

TEST_F(SpreadsheetInvoice, NothingMarkedOpensNothing)
{
    test::KeepingOutput out;
    QFile::remove(folder.prt(QStringLiteral("請求書")));
    EXPECT_EQ(ExcelSeikyuAll(tmp.db(), {}, 2026, 3), 0);  // not even the missing template is noticed
    EXPECT_TRUE(out.jobs.empty());
    EXPECT_FALSE(XlsIsOpen());
    EXPECT_THROW(ExcelSeikyuAll(tmp.db(), {1}, 2026, 3), OutputError);
    EXPECT_TRUE(out.jobs.empty());
}

TEST_F(SpreadsheetInvoice, PagesBeforeAnErrorStillGoOut)
{
    test::KeepingOutput out;
    // The third customer's slip lines cannot be read (one of them makes the
    // engine fail): the first two invoices are out, the third is not.
    tmp.db().exec(QStringLiteral("INSERT INTO Dud (Dno,Eda,Deal,Tanka,Nendo,Getudo) VALUES (102,99,2,?,2026,3)"),
                  {Currency::fromRaw(std::numeric_limits<std::int64_t>::min())});
    tmp.db().exec(QStringLiteral("ALTER TABLE Dud RENAME TO DudKeep"));
    tmp.db().exec(QStringLiteral("CREATE VIEW Dud AS SELECT Dno,Eda,Hizuke,Deal,HinCode,HinNamae,Suu,abs(Tanka) AS Tanka,"
                                 "Gaku,Nendo,Getudo,CreateAuto FROM DudKeep"));
    EXPECT_THROW(ExcelSeikyuAll(tmp.db(), {1, 6, 2, 3}, 2026, 3), DbError);
    ASSERT_EQ(out.jobs.size(), 1u);
    ASSERT_EQ(out.jobs[0].pages.size(), 2u);
    EXPECT_EQ(out.jobs[0].pages[0]->cellText(QStringLiteral("A5")), QStringLiteral("零行 様"));
    EXPECT_EQ(out.jobs[0].pages[1]->cellText(QStringLiteral("A5")), QStringLiteral("交換 様"));
    EXPECT_FALSE(XlsIsOpen());
}

TEST_F(SpreadsheetInvoice, ConvertsToAPdfThatReadsBack)
{
    if (!LibreOfficeAvailable()) GTEST_SKIP() << "soffice is not installed";
    test::PdfOutput out;
    ASSERT_EQ(ExcelSeikyuAll(tmp.db(), {3, 6}, 2026, 3), 2);
    ASSERT_EQ(out.pdfs.size(), 1);
    const QString p1 = test::PdfText(out.pdf(), 1), p2 = test::PdfText(out.pdf(), 2), p3 = test::PdfText(out.pdf(), 3);
    EXPECT_TRUE(test::PdfText(out.pdf(), 4).trimmed().isEmpty());
    // Both copies of page 1: the name, the amount, the meter block, the lines.
    EXPECT_EQ(p1.count(QStringLiteral("八行 様")), 2) << qPrintable(p1);
    EXPECT_EQ(p1.count(QStringLiteral("¥8,000")), 2);
    EXPECT_EQ(p1.count(QStringLiteral("当月メーター指示数")), 2);
    EXPECT_EQ(p1.count(QStringLiteral("03/15")), 2);
    EXPECT_EQ(p1.count(QStringLiteral("02/14")), 2);
    EXPECT_EQ(p1.count(QStringLiteral("品8")), 2);
    EXPECT_EQ(p1.count(QStringLiteral("800")), 2);
    EXPECT_FALSE(p1.contains(QStringLiteral("当月ガス料金")));
    // Page 2: the name again and the gas line, no amount.
    EXPECT_EQ(p2.count(QStringLiteral("八行 様")), 2) << qPrintable(p2);
    EXPECT_EQ(p2.count(QStringLiteral("当月ガス料金 指針 : 1030.5")), 2);
    EXPECT_FALSE(p2.contains(QStringLiteral("¥")));
    EXPECT_EQ(p3.count(QStringLiteral("交換 様")), 2) << qPrintable(p3);
    EXPECT_EQ(p3.count(QStringLiteral("¥2,000")), 2);
    const QString keep = qEnvironmentVariable("KAVRO_KEEP_PDF");
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(out.pdf(), keep);
    }
}

TEST_F(SpreadsheetInvoice, PrintsOnA4LandscapePaperFillingIt)
{
    if (!LibreOfficeAvailable()) GTEST_SKIP() << "soffice is not installed";
    ASSERT_TRUE(test::EnsureGuiApp()) << "a non-GUI application object is already running";
    test::PdfOutput out;
    ASSERT_EQ(ExcelSeikyuAll(tmp.db(), {3}, 2026, 3), 1);
    // The printer as the dialog leaves it, A4 portrait, writing what it
    // would send to the queue.
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    DrawPdfPages(out.pdf(), printer, QStringLiteral("請求書"));

    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(printer.outputFileName());
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->numPages(), 2);
    for (int i = 0; i < doc->numPages(); ++i) {
        std::unique_ptr<Poppler::Page> page = doc->page(i);
        EXPECT_NEAR(page->pageSizeF().width(), 841.9, 1) << "page " << i + 1;
        EXPECT_NEAR(page->pageSizeF().height(), 595.3, 1) << "page " << i + 1;
        // The second copy stands in the right half and the footnote low on
        // the sheet: the page is not shrunk into a corner.
        const QImage img = page->renderToImage(36, 36);
        auto inked = [&img](QRect r) {
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (qGray(img.pixel(x, y)) < 128) return true;
            return false;
        };
        EXPECT_TRUE(inked(QRect(img.width() * 3 / 4, 0, img.width() / 4, img.height() / 2))) << "page " << i + 1;
        EXPECT_TRUE(inked(QRect(0, img.height() * 11 / 20, img.width() / 2, img.height() * 9 / 20))) << "page " << i + 1;
    }
}
