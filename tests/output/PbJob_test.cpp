// Several print-engine documents as one print job: the pages in order in
// one PDF, a job inside a job joining it, and a run that breaks off keeping
// the pages finished before the error.
#include "output/PB.h"
#include "shell/SharedState.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <poppler-qt6.h>

using namespace kavro;

namespace {

class PrintJob : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureGuiApp()) << "a non-GUI application object is already running";
        file = dir.filePath(QStringLiteral("job.pdf"));
        QPrinter& printer = PbPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageSize(QPageSize(QPageSize::A4));
        PbSetPrinterChosen(true);
        saved = PreviewMode;
        PreviewMode = false;
    }
    void TearDown() override
    {
        PreviewMode = saved;
        PbPrinter().setOutputFileName(QString());
    }
    // One document: a size and a text, or a line the engine refuses.
    static void document(const QString& text, bool broken = false)
    {
        PBInit();
        PBAdd(QStringLiteral("<SIZE>12"));
        PBAdd(QStringLiteral("<FREE>1440,1440,") + text);
        if (broken) PBAdd(QStringLiteral("<FREE>1440"));  // too few values: error 9
        PBRun();
    }
    // The text of each page of the PDF; empty when there is no file.
    QStringList pages() const
    {
        std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(file);
        QStringList out;
        if (!doc) return out;
        for (int i = 0; i < doc->numPages(); ++i) out << doc->page(i)->text(QRectF()).trimmed();
        return out;
    }

    QTemporaryDir dir;
    QString file;
    bool saved = false;
};

}  // namespace

TEST_F(PrintJob, TheDocumentsOfAJobAreThePagesOfOnePdf)
{
    {
        PbJob run(QStringLiteral("請求書"));
        document(QStringLiteral("page one"));
        {
            PbJob inner(QStringLiteral("ignored"));  // joins the run
            document(QStringLiteral("page two"));
            document(QStringLiteral("page three"));
        }
        EXPECT_EQ(PbJob::pages(), 3);
    }
    EXPECT_EQ(pages(), (QStringList{"page one", "page two", "page three"}));
    EXPECT_EQ(PbJob::pages(), 0);
}

TEST_F(PrintJob, AnErrorKeepsThePagesFinishedBefore)
{
    try {
        PbJob run(QStringLiteral("請求書"));
        document(QStringLiteral("first"));
        document(QStringLiteral("second"));
        document(QStringLiteral("third"), true);
        document(QStringLiteral("never"));
        FAIL() << "the broken document did not throw";
    } catch (const PbError& e) {
        EXPECT_EQ(e.number(), 9);
    }
    EXPECT_EQ(pages(), (QStringList{"first", "second"}));
}

TEST_F(PrintJob, AJobWithoutAFinishedPageWritesNothing)
{
    QFile::remove(file);
    try {
        PbJob run(QStringLiteral("請求書"));
        document(QStringLiteral("broken"), true);
    } catch (const PbError&) {
    }
    EXPECT_FALSE(QFile::exists(file));
    // Without a job each document is its own (the job has let go of the file).
    EXPECT_TRUE(PbPrinter().outputFileName().isEmpty());
    PbPrinter().setOutputFileName(file);
    document(QStringLiteral("alone"));
    EXPECT_EQ(pages(), QStringList{"alone"});
}

// The PDF holds names and amounts: the owner's only, even when the dialog
// named a file that was readable by everyone, for a job and a lone document.
TEST_F(PrintJob, ThePdfIsReadableByItsOwnerOnly)
{
    const std::function<void()> prints[] = {
        [] {
            PbJob run(QStringLiteral("請求書"));
            document(QStringLiteral("in a job"));
        },
        [] { document(QStringLiteral("alone")); },
    };
    for (const auto& print : prints) {
        {
            QFile earlier(file);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("an earlier print");
        }
        ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        PbPrinter().setOutputFileName(file);
        print();
        EXPECT_EQ(pages().size(), 1);
        EXPECT_EQ(QFile::permissions(file) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                  QFile::Permissions());
    }
}
