// A spreadsheet job on the printer: every sheet on paper of its own size
// and orientation, filling it, and the printer's own paper kept for the
// print engine afterwards. The printer writes PDF here, read back with
// Poppler, so the pages are what a print queue would be sent.
#include "output/ReportPrinter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <poppler-qt6.h>

using namespace kavro;

namespace {

struct Sheet {
    QPageSize::PageSizeId size;
    QPageLayout::Orientation orientation;
};

// A job as LibreOffice makes it: one PDF page per sheet, each with a black
// square in its bottom right corner.
void writeJob(const QString& file, const std::vector<Sheet>& sheets)
{
    QPdfWriter w(file);
    w.setResolution(72);
    QPainter p;
    for (size_t i = 0; i < sheets.size(); ++i) {
        w.setPageLayout(QPageLayout(QPageSize(sheets[i].size), sheets[i].orientation, QMarginsF()));
        if (i == 0) p.begin(&w);
        else w.newPage();
        const QRect page = w.pageLayout().fullRectPixels(72);
        p.fillRect(QRect(page.bottomRight() - QPoint(40, 40), QSize(30, 30)), Qt::black);
    }
    p.end();
}

bool inked(const QImage& img, const QRect& r)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128) return true;
    return false;
}

}  // namespace

TEST(ReportPrinter, EverySheetPrintsOnItsOwnPaperAndFillsIt)
{
    ASSERT_TRUE(test::EnsureGuiApp()) << "a non-GUI application object is already running";
    QTemporaryDir dir;
    const QString job = dir.filePath(QStringLiteral("job.pdf")), out = dir.filePath(QStringLiteral("out.pdf"));
    const std::vector<Sheet> sheets = {{QPageSize::A4, QPageLayout::Landscape},
                                       {QPageSize::A4, QPageLayout::Landscape},
                                       {QPageSize::A4, QPageLayout::Portrait},
                                       {QPageSize::B5, QPageLayout::Landscape}};
    writeJob(job, sheets);

    // The printer as the dialog left it: A4 portrait.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out);
    const QPageLayout chosen(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5));
    printer.setPageLayout(chosen);
    DrawPdfPages(job, printer, QStringLiteral("請求書"));

    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(out);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->numPages(), int(sheets.size()));
    EXPECT_EQ(doc->info(QStringLiteral("Title")).toStdString(), "請求書");
    for (int i = 0; i < doc->numPages(); ++i) {
        const QSizeF want = QPageLayout(QPageSize(sheets[size_t(i)].size), sheets[size_t(i)].orientation, QMarginsF())
                                .fullRect(QPageLayout::Point).size();
        std::unique_ptr<Poppler::Page> page = doc->page(i);
        EXPECT_NEAR(page->pageSizeF().width(), want.width(), 1) << "page " << i + 1;
        EXPECT_NEAR(page->pageSizeF().height(), want.height(), 1) << "page " << i + 1;
        EXPECT_EQ(page->orientation(), Poppler::Page::Portrait) << "page " << i + 1 << " is turned";
        // The sheet's corner mark lands in the paper's corner, not scaled
        // into its top half.
        const QImage img = page->renderToImage(36, 36);
        const QRect corner(img.width() - 20, img.height() - 20, 14, 14);
        EXPECT_TRUE(inked(img, corner)) << "page " << i + 1;
        EXPECT_FALSE(inked(img, QRect(0, 0, img.width(), img.height() / 2))) << "page " << i + 1;
    }
    // The print engine's next document finds the paper as it was chosen.
    EXPECT_TRUE(printer.pageLayout().isEquivalentTo(chosen));
}

TEST(ReportPrinter, ThePaperOfAPdfPage)
{
    struct Case {
        QSizeF points;
        QPageSize::PageSizeId id;
        QPageLayout::Orientation orientation;
    };
    for (const Case& c : {Case{{841.89, 595.28}, QPageSize::A4, QPageLayout::Landscape},
                          Case{{595.28, 841.89}, QPageSize::A4, QPageLayout::Portrait},
                          Case{{842, 595}, QPageSize::A4, QPageLayout::Landscape},
                          Case{{700, 500}, QPageSize::Custom, QPageLayout::Landscape}}) {
        const QPageLayout l = PdfPageLayout(c.points);
        EXPECT_EQ(l.pageSize().id(), c.id) << c.points.width() << "x" << c.points.height();
        EXPECT_EQ(l.orientation(), c.orientation) << c.points.width() << "x" << c.points.height();
        EXPECT_NEAR(l.fullRect(QPageLayout::Point).width(), c.points.width(), 1);
        EXPECT_NEAR(l.fullRect(QPageLayout::Point).height(), c.points.height(), 1);
        EXPECT_TRUE(l.margins().isNull());
    }
}
