// The print engine: 1,000 one-page documents of an invoice's size, each
// its own print job on the PDF printer, in seconds a document; beside it
// QPainter drawing the same texts and lines on the same printer directly.
#include "BenchSupport.h"

#include "output/PB.h"
#include "shell/SharedState.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

using namespace kavro;
using namespace kavro::bench;

namespace {

struct Text {
    int x, y;  // twips from the paper's top left
    QString text;
};

// About what an invoice holds: a title, an address block and twenty lines.
std::vector<Text> documentTexts(int n)
{
    // The number n varies the name, address and amount, so the documents differ: n = 31 gives
    // customer 31, lot 1 and 12,376 yen.
    std::vector<Text> out{{1440, 1440, QStringLiteral("請求書")},
                          {1440, 2400, QStringLiteral("得意先%1 様").arg(n)},
                          {1440, 2700, QStringLiteral("住所%1 一丁目%2番地").arg(n).arg(n % 30)},
                          {7200, 2400, QStringLiteral("請求金額 %1円").arg(12345 + n)}};
    // The lines are 300 twips apart, running from y = 3600 down to 9300, well within the 16838
    // twips of the page.
    for (int line = 0; line < 20; ++line)
        out.push_back({1440, 3600 + line * 300,
                       QStringLiteral("11/%1  ガス料金  %2 ㎥  %3円").arg(line + 1).arg(10 + line).arg(1500 + line * 37)});
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Requests for the first font are drawn with the second, the one the direct drawing names, so
    // both sides work with the same glyphs.
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAexGothic"));
    constexpr int Documents = 1000;
    QTemporaryDir dir;
    QPrinter& printer = PbPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    PbSetPrinterChosen(true);
    PreviewMode = false;

    std::vector<std::vector<Text>> docs;
    // The texts are built before either clock starts and shared by both measurements.
    for (int i = 0; i < Documents; ++i) docs.push_back(documentTexts(i));

    const double ours = Seconds([&] {
        for (int i = 0; i < Documents; ++i) {
            printer.setOutputFileName(dir.filePath(QStringLiteral("pb-%1.pdf").arg(i)));
            // Every document goes through the whole cycle: start afresh, collect the tag lines,
            // close the page, then run the job into the file named just before.
            PBInit();
            // A4 in twips: 210 by 297 mm at 1440 to the inch.
            PBAdd(QStringLiteral("<AREA>11906,16838"));
            PBAdd(QStringLiteral("<FONT>ＭＳ ゴシック"));
            PBAdd(QStringLiteral("<SIZE>10"));
            for (const Text& t : docs[size_t(i)]) PBAdd(QStringLiteral("<FREE>%1,%2,%3").arg(t.x).arg(t.y).arg(t.text));
            // The rule sits between the address block and the first line at 3600. It ends at
            // 10466, which is 11906 - 1440, so both margins are equal.
            PBAdd(QStringLiteral("<DRAWLINE>1440,3400,10466,3400"));
            PBAdd(QStringLiteral("<PAGE>"));
            PBRun();
        }
    });
    // A missing file has size 0, so this also catches a run that wrote nothing. Looking at the
    // last document keeps the check short.
    if (QFileInfo(dir.filePath(QStringLiteral("pb-%1.pdf").arg(Documents - 1))).size() <= 0) {
        std::fprintf(stderr, "printengine_bench: no PDF written\n");
        return 1;
    }
    Report(QStringLiteral("printengine.one_page_documents_1000"), ours / Documents, QStringLiteral("s/document"));

    const double raw = Seconds([&] {
        QFont font(QStringLiteral("IPAexGothic"));
        font.setPointSize(10);
        for (int i = 0; i < Documents; ++i) {
            printer.setOutputFileName(dir.filePath(QStringLiteral("raw-%1.pdf").arg(i)));
            // A painter for each document makes each one a separate print job, as with the engine.
            // It has to end before the printer takes the next file name.
            QPainter p(&printer);
            p.setFont(font);
            const double s = printer.resolution() / 1440.0;
            // The position is used directly as the baseline, without the font's ascent; the amount
            // of text and line drawing is what has to match.
            for (const Text& t : docs[size_t(i)]) p.drawText(QPointF(t.x * s, t.y * s), t.text);
            p.drawLine(QPointF(1440 * s, 3400 * s), QPointF(10466 * s, 3400 * s));
            p.end();
        }
    });
    Report(QStringLiteral("raw.qpainter_one_page_documents_1000"), raw / Documents, QStringLiteral("s/document"));
    return 0;
}
