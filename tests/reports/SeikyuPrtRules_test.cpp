// The print button of the invoice issue screen: what each invoice layout
// refuses before the printer dialog, Cancel, the errors of a run as the
// user reads them, and which month and customers each kind prints.
#include "reports/SeikyuPrtRules.h"
#include "output/PB.h"
#include "output/SheetFixture.h"
#include "reports/InvoiceFixture.h"
#include "shell/SharedState.h"
#include "support/FakeDialogs.h"

#include <QPageSize>
#include <QPrinter>
#include <gtest/gtest.h>
#include <poppler-qt6.h>

using namespace kavro;

namespace {

class PrintButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureGuiApp()) << "a non-GUI application object is already running";
        savedLayout = SeikyuLayout;
        savedPreview = PreviewMode;
        PreviewMode = false;
        f.customer(1, "山田");
        f.customer(2, "鈴木", 1, 20, 1);  // wants no invoice
        f.customer(3, "佐藤", 1, 30);
        for (int c : {1, 2, 3}) f.totals(c, 2026, 3, "1000", "2000", "0", "0");
        f.totals(1, 2026, 4, "3000", "2000", "0", "0");
        pdf = dir.filePath(QStringLiteral("invoices.pdf"));
        QPrinter& printer = PbPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
    }
    void TearDown() override
    {
        SeikyuLayout = savedLayout;
        PreviewMode = savedPreview;
        PbPrinter().setOutputFileName(QString());
    }
    // Runs 印刷; the printer dialog answers `accept`.
    void print(const SeikyuPrtBoxes& b, bool accept = true)
    {
        dialogShown = false;
        rules.Print(b, [&] {
            dialogShown = true;
            PbSetPrinterChosen(accept);
            return accept;
        });
    }
    int pdfPages() const
    {
        std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(pdf);
        return doc ? doc->numPages() : 0;
    }
    static SeikyuPrtBoxes Boxes(const char* issued, const char* first, const char* last, const char* year = "2026",
                                const char* month = "3")
    {
        return {QString::fromUtf8(year), QString::fromUtf8(month), QString::fromUtf8(issued), QString(),
                QString::fromUtf8(first), QString::fromUtf8(last)};
    }

    test::TempDatabase tmp;
    test::InvoiceFixture f{tmp.db()};
    test::FakeDialogs dialogs;
    test::ScopedDialogProvider use{dialogs};
    SeikyuPrtRules rules{tmp.db()};
    QTemporaryDir dir;
    QString pdf;
    bool dialogShown = false;
    std::int16_t savedLayout = 0;
    bool savedPreview = false;
};

}  // namespace

TEST_F(PrintButton, ThePrintEngineRefusesBeforeThePrinterDialog)
{
    SeikyuLayout = 0;
    const struct { const char* issued; const char* first; const char* last; const char* message; } cases[] = {
        {"", "1", "3", "作成日を正しく入れて下さい。"},
        {"abc", "1", "3", "作成日を正しく入れて下さい。"},
        {"2026/02/30", "1", "3", "作成日を正しく入れて下さい。"},
        {"2026/04/01", "1", "", "得意先の範囲の終わりを入れて下さい。"},
        {"2026/04/01", "1", " ", "得意先の範囲の終わりを入れて下さい。"},
        {"2026/04/01", "", "0", "範囲内に請求書を発行する得意先がありません。"},
        {"2026/04/01", "3", "1", "範囲内に請求書を発行する得意先がありません。"},
        {"2026/04/01", "2", "2", "範囲内に請求書を発行する得意先がありません。"},  // wants none
        {"2026/04/01", "50", "60", "範囲内に請求書を発行する得意先がありません。"},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        print(Boxes(c.issued, c.first, c.last));
        EXPECT_EQ(dialogs.alerts(), QStringList{QString::fromUtf8(c.message)}) << c.issued << "|" << c.first << "|" << c.last;
        EXPECT_FALSE(dialogShown);
    }
    EXPECT_EQ(pdfPages(), 0);
}

TEST_F(PrintButton, ThePrintEnginePrintsTheRangeOfTheBoxes)
{
    SeikyuLayout = 0;
    print(Boxes("2026/04/01", "", "3"), false);  // Cancel: silent, nothing printed
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(pdfPages(), 0);

    // No grid filled: the print engine is not held back by it.
    print(Boxes("4/1", "", "3"));
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(pdfPages(), 2);  // 1 and 3; 2 wants none

    // The printer cannot start: the error number followed by its text.
    PbPrinter().setOutputFileName(dir.filePath(QStringLiteral("no/such/folder/x.pdf")));
    print(Boxes("2026/04/01", "1", "1"));
    EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("482プリンタ エラーです。")});
}

TEST_F(PrintButton, TheSpreadsheetPrintsTheMarksOfTheGridsMonth)
{
    SeikyuLayout = 1;
    test::TemplateFolder folder;
    ASSERT_TRUE(test::MakeTemplates(folder));
    test::KeepingOutput out;

    print(Boxes("", "", ""));  // an empty grid: the dialog, then nothing
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(out.jobs.empty());

    rules.grid().DispList(QStringLiteral("2026"), QStringLiteral("3"), QString(), QString(), QString());
    rules.grid().Click(1, SeikyuGrid::ColMark);  // 鈴木, who wants none, marked by hand
    // The boxes name another month: refused, nothing printed.
    print(Boxes("", "", "", "2026", "4"));
    EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("一覧は 2026年3月分です。対象の年月で一覧を表示し直して下さい。")});
    EXPECT_FALSE(dialogShown);
    EXPECT_TRUE(out.jobs.empty());

    dialogs.clear();
    print(Boxes("", "", "", "2026", "03"), false);  // Cancel
    EXPECT_TRUE(out.jobs.empty());
    print(Boxes("", "", "", "2026", "03"));  // the issue date plays no part
    EXPECT_TRUE(dialogs.calls.empty());
    ASSERT_EQ(out.jobs.size(), 1u);
    QStringList names;
    for (const auto& p : out.jobs[0].pages) names << p->cellText(QStringLiteral("A5"));
    EXPECT_EQ(names, (QStringList{"山田 様", "鈴木 様", "佐藤 様"}));

    // A missing template: its message.
    QFile::remove(folder.prt(QStringLiteral("請求書")));
    print(Boxes("", "", "", "2026", "3"));
    ASSERT_EQ(dialogs.alerts().size(), 1);
    EXPECT_TRUE(dialogs.alerts()[0].contains(QStringLiteral("請求書.xlsx"))) << qPrintable(dialogs.alerts()[0]);
}

TEST_F(PrintButton, AnyOtherLayoutPrintsNothing)
{
    SeikyuLayout = 2;
    test::KeepingOutput out;
    rules.grid().DispList(QStringLiteral("2026"), QStringLiteral("3"), QString(), QString(), QString());
    print(Boxes("", "", "", "2026", "4"));
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_TRUE(out.jobs.empty());
    EXPECT_EQ(pdfPages(), 0);
}
