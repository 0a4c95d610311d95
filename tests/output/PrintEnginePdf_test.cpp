// One document through PBRun onto a PDF printer, read back with Poppler.
#include "output/PB.h"
#include "shell/SharedState.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <poppler-qt6.h>

using namespace kavro;

namespace {

struct Word {
    QString text;
    QRectF box;  // points from the page's top left
};

std::vector<Word> words(const QString& pdf, int page)
{
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(pdf);
    if (!doc) return {};
    std::unique_ptr<Poppler::Page> p = doc->page(page);
    std::vector<Word> r;
    for (const auto& b : p->textList()) r.push_back({b->text(), b->boundingBox()});
    return r;
}

// The program's printer writing A4 into the file, chosen.
void PrintTo(const QString& file)
{
    QPrinter& printer = PbPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    PbSetPrinterChosen(true);
}

}  // namespace

TEST(PbPdf, DocumentLandsAtItsTwips)
{
    ASSERT_TRUE(test::EnsureGuiApp()) << "a non-GUI application object is already running";
    QTemporaryDir dir;
    const QString file = dir.filePath("doc.pdf");
    PrintTo(file);

    const bool savedMode = PreviewMode;
    PreviewMode = false;
    PBInit();
    for (const char* l : {"<AREA>11906,16838", "<FONT>ＭＳ 明朝", "<SIZE>16", "<FREE>1440,1440,請求書",
                          "<FONT>ＭＳ ゴシック", "<SIZE>10", "<FREE>1440,2880,山田太郎 様",
                          "<FREE>7200,2880,金額 12,345円", "<DRAWLINE>1440,3400,10466,3400",
                          "<CENTER>", "<FREE>0,4320,期間 4/1～4/30", "<LEFT>", "<LOCATE>1440,5760", "<PAGE>"})
        PBAdd(QString::fromUtf8(l));
    PBRun();
    PreviewMode = savedMode;

    // For a look at the page: KAVRO_SHOT_DIR keeps a copy of the PDF.
    if (qEnvironmentVariableIsSet("KAVRO_SHOT_DIR"))
        QFile::copy(file, QDir(qEnvironmentVariable("KAVRO_SHOT_DIR")).filePath("PbPdf.pdf"));

    const std::vector<Word> w = words(file, 0);
    ASSERT_FALSE(w.empty());
    auto find = [&](const QString& t) -> const Word* {
        for (const Word& x : w)
            if (x.text == t) return &x;
        return nullptr;
    };
    // Words at their twips / 20 points; the box starts a little below the
    // text's top, so the vertical check allows for the font's leading.
    struct Expect { const char* text; double x, y; };
    for (const Expect& e : {Expect{"請求書", 72, 72}, Expect{"山田太郎", 72, 144}, Expect{"様", -1, 144},
                            Expect{"金額", 360, 144}, Expect{"12,345円", -1, 144}, Expect{"ページ", 72, 288},
                            Expect{"1", -1, 288}}) {
        const Word* found = find(QString::fromUtf8(e.text));
        ASSERT_TRUE(found) << e.text;
        if (e.x >= 0) EXPECT_NEAR(found->box.left(), e.x, 1.5) << e.text;
        EXPECT_NEAR(found->box.top(), e.y, 4) << e.text;
        EXPECT_GE(found->box.top(), e.y - 0.5) << e.text;
    }
    // The centred line sits in the middle of the page's width.
    const Word* a = find(QStringLiteral("期間"));
    const Word* b = find(QStringLiteral("4/1～4/30"));
    ASSERT_TRUE(a && b);
    EXPECT_NEAR((a->box.left() + b->box.right()) / 2, 11906 / 40.0, 2);
    EXPECT_NEAR(a->box.top(), 216, 4);
}

TEST(PbPdf, TheExtraEndOfDocumentMakesNoPage)
{
    ASSERT_TRUE(test::EnsureGuiApp()) << "a non-GUI application object is already running";
    QTemporaryDir dir;
    QPrinter& printer = PbPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    PbSetPrinterChosen(true);
    const bool savedMode = PreviewMode;
    PreviewMode = false;
    // Two documents in a row, each ended once more as the invoice ends it.
    for (const char* name : {"one.pdf", "two.pdf"}) {
        printer.setOutputFileName(dir.filePath(QString::fromLatin1(name)));
        PBInit();
        EXPECT_FALSE(PB().PbNoRule || PB().PbNoTotal);  // PBInit clears both
        PB().PbNoRule = PB().PbNoTotal = true;  // as the invoice sets them: no detail table, nothing changes
        PBAdd(QStringLiteral("<FREE>1440,1440,") + QString::fromLatin1(name));
        PBRun();
        PbEndDoc();
        PbEndDoc();
    }
    PreviewMode = savedMode;
    for (const char* name : {"one.pdf", "two.pdf"}) {
        std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(doc) << name;
        EXPECT_EQ(doc->numPages(), 1) << name;
        EXPECT_TRUE(doc->page(0)->text(QRectF()).contains(QString::fromLatin1(name))) << name;
    }
}

TEST(PbPdf, TheTextOfThePdfIsTheCharactersDrawn)
{
    ASSERT_TRUE(test::EnsureGuiApp()) << "a non-GUI application object is already running";
    QTemporaryDir dir;
    const QString file = dir.filePath("text.pdf");
    PrintTo(file);

    // Characters the font draws with a glyph it shares with another code
    // point (a Kangxi radical, the other wave dash, the soft hyphen), in
    // both of the invoice's fonts, each on a line of its own.
    const QStringList drawn = {QStringLiteral("山田"), QStringLiteral("料金"), QStringLiteral("4/1～4/30"),
                               QStringLiteral("〜"), QStringLiteral("⼭"), QStringLiteral("−500")};
    const bool savedMode = PreviewMode;
    PreviewMode = false;
    PBInit();
    int y = 1440;
    for (const char* font : {"ＭＳ 明朝", "ＭＳ ゴシック"}) {
        PBAdd(QStringLiteral("<FONT>") + QString::fromUtf8(font));
        for (const QString& t : drawn) {
            PBAdd(QStringLiteral("<FREE>1440,%1,").arg(y) + t);
            y += 400;
        }
    }
    PBRun();
    PreviewMode = savedMode;

    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(file);
    ASSERT_TRUE(doc);
    const QStringList lines = doc->page(0)->text(QRectF()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.join(QLatin1Char('|')).toStdString(), (drawn + drawn).join(QLatin1Char('|')).toStdString());
}
