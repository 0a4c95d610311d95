// The print-engine invoice: the tag lines of each case against a golden
// file, the same lines drawn by the engine, 40 slip lines on two pages,
// whole amounts, the customers of a range, and a run of invoices printed
// into one PDF in code order.
#include "reports/PrtSeikyu.h"
#include "output/PB.h"
#include "output/RecordingCanvas.h"
#include "reports/InvoiceFixture.h"
#include "shell/SharedState.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <poppler-qt6.h>

using namespace kavro;

namespace {

// The program's printer writing a PDF file of the given paper, as on a
// machine without a printer; put back as it was afterwards.
class PdfPrinter {
public:
    PdfPrinter(const QString& file, const QPageLayout& layout)
        : printer_(PbPrinter()), layout_(printer_.pageLayout()), preview_(PreviewMode)
    {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(file);
        ok = printer_.setPageLayout(layout);
        PbSetPrinterChosen(true);
        PreviewMode = false;
    }
    ~PdfPrinter()
    {
        PreviewMode = preview_;
        printer_.setPageLayout(layout_);
        printer_.setOutputFileName(QString());
    }
    bool ok = false;

private:
    QPrinter& printer_;
    QPageLayout layout_;
    bool preview_;
};

const QPageLayout kA4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());

class EngineInvoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A balance brought forward, a reading, two slip lines.
        f.customer(1, "山田太郎", 1, 10, 0, "栃木県宇都宮市本町", "1-2");
        f.totals(1, 2026, 3, "5000", "3000", "2500", "4000");
        f.reading(1, 2026, 3, 15, "1000", "1030.4", "30.4", "3000");
        f.slip(10, 1, 1, 2026, 3, QDate(2026, 3, 2), QStringLiteral("調整器"), 1, "2000", "2000");
        f.slip(10, 2, 1, 2026, 3, QDate(2026, 3, 20), QStringLiteral("ＡＣＵリース"), 1, "500", "500");
        // A meter exchange and no balance: the exchange line in row 0.
        f.customer(2, "交換さん");
        f.totals(2, 2026, 3, "0", "2000", "300", "0");
        f.reading(2, 2026, 3, 20, "1000", "30", "80", "2000", "1050", "10");
        f.slip(11, 1, 2, 2026, 3, QDate(2026, 3, 5), QStringLiteral("ホース"), 1, "300", "300");
        // A reading but no totals row: no 前月繰越, no bill.
        f.customer(3, "集計なし");
        f.reading(3, 2026, 3, 15, "10", "20", "10", "1500");
        // A totals row, no reading: no meter values, no bill; a credit.
        f.customer(4, "検針なし");
        f.totals(4, 2026, 3, "-2000", "0", "0", "0");
        // Seven-digit amounts.
        f.customer(5, "大口");
        f.totals(5, 2026, 3, "1234567", "2345678", "1000000", "0");
        f.reading(5, 2026, 3, 15, "0", "1234567.4", "1234567.4", "2345678");
        f.slip(12, 1, 5, 2026, 3, QDate(2026, 3, 9), QStringLiteral("工事"), 1, "1000000", "1000000");
        // Wants no invoice.
        f.customer(6, "不要", 1, 10, 1);
        f.totals(6, 2026, 3, "100", "0", "0", "0");
        // Forty slip lines after a balance brought forward.
        f.customer(7, "四十行");
        f.totals(7, 2026, 3, "100", "0", "82000", "0");
        f.reading(7, 2026, 3, 15, "1", "2", "1", "0");
        f.slipLines(20, 7, 2026, 3, 40);
    }
    std::vector<QStringList> pages(int code, const QDate& issued = QDate(2026, 4, 1))
    {
        const auto d = ReadPrtSeikyu(tmp.db(), code, 2026, 3);
        return d ? PrtSeikyuPages(*d, issued) : std::vector<QStringList>{};
    }
    // The texts the engine draws for the pages, page by page.
    std::vector<QStringList> drawn(const std::vector<QStringList>& doc)
    {
        std::vector<QStringList> out;
        for (const QStringList& page : doc) {
            test::RecordingCanvas canvas;
            PB().PBInit();
            for (const QString& l : page) PB().PBAdd(l);
            PB().Run(canvas);
            out.push_back(canvas.texts());
        }
        return out;
    }

    test::TempDatabase tmp;
    test::InvoiceFixture f{tmp.db()};
};

}  // namespace

TEST_F(EngineInvoice, TagLinesOfEachCase)
{
    QStringList all;
    const struct { int code; const char* title; QDate issued; } cases[] = {
        {1, "balance, reading, two lines", QDate(2026, 4, 1)},
        {2, "meter exchange, no balance", QDate(2019, 5, 7)},
        {3, "reading without totals row", QDate(2019, 4, 30)},
        {4, "totals row without reading, a credit", QDate(2026, 12, 31)},
        {5, "seven-digit amounts", QDate(2026, 4, 1)},
    };
    for (const auto& c : cases) {
        const auto doc = pages(c.code, c.issued);
        ASSERT_EQ(doc.size(), 1u) << c.code;
        all << QStringLiteral("=== %1: %2").arg(c.code).arg(QString::fromUtf8(c.title)) << doc[0];
    }
    test::ExpectGolden(QStringLiteral("prtseikyu_pages.txt"), all);
    EXPECT_TRUE(pages(6).empty());   // NoSeikyu: no page
    EXPECT_TRUE(pages(99).empty());  // no such customer
}

TEST_F(EngineInvoice, TheEraYearOfTheIssueDate)
{
    const struct { QDate issued; const char* year; } cases[] = {
        {QDate(2026, 4, 1), "08"}, {QDate(2019, 5, 1), "01"}, {QDate(2019, 4, 30), "31"},
        {QDate(2008, 4, 1), "20"}, {QDate(2018, 12, 31), "30"},
    };
    for (const auto& c : cases) EXPECT_EQ(pages(1, c.issued)[0][2], QStringLiteral("<FREE>1000,0,") + QString::fromUtf8(c.year));
}

TEST_F(EngineInvoice, AmountsPrintWhole)
{
    const struct { const char* v; const char* narrow; const char* wide; } cases[] = {
        {"0", "      ", "\u3000\u3000\u3000\u3000\u3000\u3000"},
        {"123.4", "   123", "\u3000\u3000\u3000１２３"},
        {"999999", "999999", "９９９９９９"},
        {"1234567", "1234567", "１２３４５６７"},
        {"-500", "  -500", "\u3000\u3000－５００"},
        {"0.5", "     1", "\u3000\u3000\u3000\u3000\u3000１"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NarrowSix(test::Money(c.v)), QString::fromUtf8(c.narrow)) << c.v;
        EXPECT_EQ(WideSix(test::Money(c.v)), QString::fromUtf8(c.wide)) << c.v;
    }
}

TEST_F(EngineInvoice, FortySlipLinesContinueOnASecondPage)
{
    const auto doc = pages(7);
    ASSERT_EQ(doc.size(), 2u);
    const auto seen = drawn(doc);
    // Page 1: the balance in row 0, lines 1 to 29 in rows 1 to 29 (the last
    // row that ends on A4); page 2: lines 30 to 40 from row 0.
    std::vector<int> rowsOf[2];
    QStringList names;
    for (int p = 0; p < 2; ++p)
        for (const QString& t : seen[p]) {
            const QStringList xy = t.section(u' ', 0, 0).split(u',');
            if (xy[0] == QLatin1String("4200") && t.contains(QStringLiteral("品"))) {
                rowsOf[p].push_back((xy[1].toInt() - 1460) / 500);
                names << t.section(u' ', 1);
            }
        }
    ASSERT_EQ(rowsOf[0].size(), 29u);
    ASSERT_EQ(rowsOf[1].size(), 11u);
    EXPECT_EQ(rowsOf[0].front(), 1);
    EXPECT_EQ(rowsOf[0].back(), 29);
    EXPECT_EQ(rowsOf[1].front(), 0);
    EXPECT_EQ(rowsOf[1].back(), 10);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(names[i], QStringLiteral("品%1").arg(i + 1));  // none lost, in order
    // The lowest line of page 1 ends on the paper.
    EXPECT_LE(1460 + 500 * 29 + 500, kA4HeightTwips);
    // Page 2 repeats the date and the customer, and nothing of the meter block.
    EXPECT_EQ(doc[1].mid(0, 8), doc[0].mid(0, 8));
    for (const QString& l : doc[1]) {
        EXPECT_FALSE(l.startsWith(QLatin1String("<FREE>1050,")) || l.startsWith(QLatin1String("<FREE>1280,")) ||
                     l.contains(QStringLiteral("○")) || l.contains(QStringLiteral("前月繰越")))
            << qPrintable(l);
    }
    EXPECT_EQ(doc[0].filter(QStringLiteral("○")).size(), 8);
    EXPECT_TRUE(doc[0].contains(QStringLiteral("<FREE>1280,3860,") + WideSix(test::Money("82100"))));
    // A shorter page keeps more lines off the first one.
    const auto d = ReadPrtSeikyu(tmp.db(), 7, 2026, 3);
    EXPECT_EQ(PrtSeikyuPages(*d, QDate(2026, 4, 1), 15840).size(), 2u);   // Letter: rows to 27
    EXPECT_EQ(PrtSeikyuPages(*d, QDate(2026, 4, 1), 40000).size(), 1u);   // a tall page takes all
}

TEST_F(EngineInvoice, TheLastRowIsTheLastThePrinterCanPrint)
{
    // Drawn from the paper's corner: a bottom margin the printer cannot
    // print on takes rows off the first page, so that no line is cut.
    const auto d = ReadPrtSeikyu(tmp.db(), 7, 2026, 3);
    const struct { QPageLayout layout; int height; int onFirstPage; } cases[] = {
        {QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()), 16840, 29},
        {QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter,
                     QMarginsF(3, 3, 3, 12.7)),
         16120, 28},
        {QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()), 11900, 19},
    };
    for (const auto& c : cases) {
        const int height = PrintableHeightTwips(c.layout);
        EXPECT_NEAR(height, c.height, 2);
        const auto doc = PrtSeikyuPages(*d, QDate(2026, 4, 1), height);
        ASSERT_GE(doc.size(), 2u);
        // The first page holds the balance in row 0 and then the lines.
        EXPECT_EQ(doc[0].filter(QStringLiteral(",品")).size(), c.onFirstPage) << height;
        int lowest = 0;
        for (const QStringList& page : doc)
            for (const QString& l : page.filter(QStringLiteral(",品"))) lowest = std::max(lowest, l.section(u',', 1, 1).toInt());
        EXPECT_LE(lowest + 500, height);
    }
}

TEST_F(EngineInvoice, ATallPaperStopsAtTheEnginesLastPosition)
{
    // Row 63 would lie beyond the engine's 16-bit positions: on a paper tall
    // enough for it, the lines go on at row 0 of a next page instead.
    f.customer(8, "八十行");
    f.slipLines(30, 8, 2026, 3, 80);
    const auto d = ReadPrtSeikyu(tmp.db(), 8, 2026, 3);
    const auto doc = PrtSeikyuPages(*d, QDate(2026, 4, 1), 60000);
    ASSERT_EQ(doc.size(), 2u);
    EXPECT_EQ(doc[0].filter(QStringLiteral(",品")).size(), 63);  // rows 0 to 62
    EXPECT_TRUE(doc[0].contains(QStringLiteral("<FREE>4200,32460,品63")));
    EXPECT_TRUE(doc[1].contains(QStringLiteral("<FREE>4200,1460,品64")));
    std::vector<QStringList> seen;
    ASSERT_NO_THROW(seen = drawn(doc));
    EXPECT_EQ(seen[0].filter(QStringLiteral(" 品")).size() + seen[1].filter(QStringLiteral(" 品")).size(), 80);
}

TEST_F(EngineInvoice, APrinterMarginMovesALineToTheNextPage)
{
    ASSERT_TRUE(test::EnsureGuiApp()) << "a non-GUI application object is already running";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("margin.pdf"));
    bool made = false;
    {
        PdfPrinter printer(file, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                             QPageLayout::Millimeter, QMarginsF(3, 3, 3, 12.7)));
        ASSERT_TRUE(printer.ok);
        made = PrtSeikyu(tmp.db(), 7, 2026, 3, QDate(2026, 4, 1));
    }
    EXPECT_TRUE(made);

    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(file);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->numPages(), 2);
    const QString first = doc->page(0)->text(QRectF()), second = doc->page(1)->text(QRectF());
    EXPECT_TRUE(first.contains(QStringLiteral("品28"))) << qPrintable(first);
    EXPECT_FALSE(first.contains(QStringLiteral("品29")));
    EXPECT_TRUE(second.contains(QStringLiteral("品29"))) << qPrintable(second);
}

TEST_F(EngineInvoice, TheCustomersOfTheRangeInCodeOrder)
{
    const struct { const char* first; const char* last; std::vector<std::int32_t> expected; } cases[] = {
        {"", "100", {1, 2, 3, 4, 5, 7}},  // an empty first box starts at 0; 6 wants none
        {"2", "4", {2, 3, 4}},
        {"4", "2", {}},
        {"", "0", {}},
        {"6", "6", {}},
        {"3a", "5", {3, 4, 5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrtSeikyuCustomers(tmp.db(), QString::fromUtf8(c.first), QString::fromUtf8(c.last)), c.expected)
            << c.first << "|" << c.last;
}

TEST_F(EngineInvoice, ARunWithoutAPrinterIsOnePdfInCodeOrder)
{
    ASSERT_TRUE(test::EnsureGuiApp()) << "a non-GUI application object is already running";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("run.pdf"));
    int made = 0;
    {
        PdfPrinter printer(file, kA4);
        made = PrtSeikyuAll(tmp.db(), PrtSeikyuCustomers(tmp.db(), QString(), QStringLiteral("9")), 2026, 3,
                            QDate(2026, 4, 1));
    }
    EXPECT_EQ(made, 6);

    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(file);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->numPages(), 7);  // customer 7 has two pages
    // Each page names its customer at x 500, y 460 twips: 25 pt, 23 pt.
    QStringList codes;
    for (int i = 0; i < doc->numPages(); ++i) {
        const std::unique_ptr<Poppler::Page> p = doc->page(i);
        for (const auto& w : p->textList()) {
            const QRectF b = w->boundingBox();
            if (std::abs(b.left() - 25) < 1 && b.top() > 22 && b.top() < 30) codes << w->text();
        }
    }
    EXPECT_EQ(codes, (QStringList{"1", "2", "3", "4", "5", "7", "7"}));
    const QString keep = qEnvironmentVariable("KAVRO_KEEP_PDF");
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(file, keep);
    }
}

TEST_F(EngineInvoice, TheJobIsNamedAfterItsReportAndItsTextReadsAsPrinted)
{
    ASSERT_TRUE(test::EnsureGuiApp()) << "a non-GUI application object is already running";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("one.pdf"));
    {
        PdfPrinter printer(file, kA4);
        // The printer is shared: a list printed before leaves its name on it.
        PbPrinter().setDocName(QStringLiteral("請求一覧表"));
        ASSERT_TRUE(PrtSeikyu(tmp.db(), 1, 2026, 3, QDate(2026, 4, 1)));
    }
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(file);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->info(QStringLiteral("Title")).toStdString(), "請求書");

    // The name and address as pdftotext reads them (山, 田 and 木 share
    // their glyphs with Kangxi radicals in IPAex).
    QString text;
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
        text = doc->page(0)->text(QRectF());
    } else {
        QProcess p;
        p.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished());
        text = QString::fromUtf8(p.readAllStandardOutput());
    }
    for (const char* s : {"山田太郎", "栃木県宇都宮市本町1-2", "前月繰越", "調整器"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << " in " << text.toStdString();
}
