// The desktop side of the spreadsheet output: printing a job to a PDF file
// through the report printer, the preview window, and reading a grid.
#include "support/QtTestMain.h"
#include "SheetFixture.h"
#include "output/EX.h"
#include "output/LibreOffice.h"
#include "output/PageOutput.h"
#include "output/ReportPrinter.h"
#include "output/ScreenFit.h"
#include "output/SheetPreview.h"
#include "shell/ExcelExport.h"
#include "shell/SharedState.h"
#include "support/FakeDialogs.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <poppler-qt6.h>
#include <xlsxwriter.h>

using namespace kavro;

namespace {

// A working folder whose Prt/ holds an empty 請求書 template, current while it lives.
class InvoiceFolder {
public:
    InvoiceFolder() : old_(QDir::currentPath())
    {
        QDir(dir_.path()).mkpath(QStringLiteral("Prt"));
        QDir::setCurrent(dir_.path());
        lxw_workbook* wb = workbook_new(QFile::encodeName(filePath(QStringLiteral("Prt/請求書.xlsx"))).constData());
        workbook_add_worksheet(wb, "Sheet1");
        workbook_close(wb);
    }
    ~InvoiceFolder() { QDir::setCurrent(old_); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString old_;
};

}  // namespace

class SheetOutputTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void printJobToPdfFileAndPreview()
    {
        if (!LibreOfficeAvailable()) QSKIP("soffice is not installed");
        InvoiceFolder dir;

        QPrinter& printer = ReportPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
        PreviewMode = false;
        XlsOpen(QStringLiteral("請求書"));
        XlsSetCell(QStringLiteral("B2"), QStringLiteral("一枚目の請求書"));
        XlsPrint();
        XlsSetCell(QStringLiteral("B2"), QStringLiteral("二枚目の請求書"));
        XlsPrint();
        XlsClose();

        std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(dir.filePath(QStringLiteral("out.pdf")));
        QVERIFY(doc);
        QCOMPARE(doc->numPages(), 2);
        QVERIFY(doc->page(1)->text(QRectF()).contains(QStringLiteral("二枚目の請求書")));

        SheetPreview preview(dir.filePath(QStringLiteral("out.pdf")), QStringLiteral("請求書"));
        QCOMPARE(preview.pageCount(), 2);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        const QString shot = qEnvironmentVariable("KAVRO_SHOT");
        if (!shot.isEmpty()) preview.grab().save(shot);
    }

    void withoutAPrinterEachJobIsANewPdfAskedForOnce()
    {
        if (!LibreOfficeAvailable()) QSKIP("soffice is not installed");
        QTemporaryDir home;
        const QByteArray savedHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        const QDir docs(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        QVERIFY(docs.absolutePath().startsWith(home.path()));
        InvoiceFolder dir;

        QPrinter& printer = ReportPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString());
        // Every printer dialog is answered with OK, and what it proposed kept.
        QStringList proposals;
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                proposals << printer.outputFileName();
                d->accept();
            }
        });
        answer.start(20);
        const auto job = [&](const QString& text) {
            XlsOpen(QStringLiteral("請求書"));
            XlsSetCell(QStringLiteral("B2"), text);
            XlsPrint();
            XlsClose();
        };

        // Print mode: asked once a job, each job a new file of its own.
        PreviewMode = false;
        for (const QString& text : {QStringLiteral("一件目"), QStringLiteral("二件目")}) {
            QVERIFY(ChooseReportPrinter(nullptr, QStringLiteral("請求書")));
            job(text);
        }
        QCOMPARE(proposals.size(), 2);
        const QStringList files = docs.entryList({QStringLiteral("請求書_*.pdf")}, QDir::Files, QDir::Name);
        QCOMPARE(files.size(), 2);
        QCOMPARE(QStringList({docs.filePath(files[0]), docs.filePath(files[1])}), proposals);
        QVERIFY(test::PdfText(docs.filePath(files[0])).contains(QStringLiteral("一件目")));
        QVERIFY(test::PdfText(docs.filePath(files[1])).contains(QStringLiteral("二件目")));
        for (const QString& f : files)  // names and amounts: the owner's only
            QCOMPARE(QFile::permissions(docs.filePath(f)) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                     QFile::Permissions());
        QVERIFY(!QFileInfo::exists(QDir(home.path()).filePath(QStringLiteral("print.pdf"))));

        // Preview mode: nothing is asked before the preview; its 印刷 asks, once.
        PreviewMode = true;
        QVERIFY(ChooseReportPrinter(nullptr, QStringLiteral("請求書")));
        QCOMPARE(proposals.size(), 2);
        SheetPreview preview(docs.filePath(files[0]), QStringLiteral("請求書"));
        QPushButton* print = nullptr;
        for (auto* b : preview.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("印刷")) print = b;
        QVERIFY(print);
        print->click();
        QCOMPARE(proposals.size(), 3);
        QCOMPARE(docs.entryList({QStringLiteral("請求書_*.pdf")}, QDir::Files).size(), 3);

        PreviewMode = false;
        qputenv("HOME", savedHome);
    }

    void previewFitsTheScreenItOpensOn()
    {
        // A sheet as the invoice's: A4 landscape.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        {
            QPdfWriter w(pdf);
            w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
            QPainter p(&w);
            p.drawText(QPointF(500, 500), QStringLiteral("請求書"));
        }
        QWidget owner;
        owner.resize(300, 200);
        owner.show();
        SheetPreview preview(pdf, QStringLiteral("請求書"), &owner);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        const QRect avail = owner.screen()->availableGeometry();
        // The window and its frame lie on the screen, as tall as it allows.
        const QRect outer(preview.frameGeometry().topLeft(), preview.size() + kFrameAllowance);
        QVERIFY2(avail.contains(outer), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6").arg(outer.x()).arg(outer.y())
                                                       .arg(outer.width()).arg(outer.height())
                                                       .arg(avail.width()).arg(avail.height())));
        QCOMPARE(preview.height(), std::min(1000, avail.height() - kFrameAllowance.height()));
        test::MaybeScreenshot(&preview, QStringLiteral("SheetPreview"));
    }

    void gridContentsFollowTheTable()
    {
        QTableWidget t(2, 3);
        t.setHorizontalHeaderLabels({QStringLiteral("コード"), QStringLiteral("隠し"), QStringLiteral("金額")});
        t.setColumnHidden(1, true);
        for (int r = 0; r < 2; ++r) {
            t.setItem(r, 0, new QTableWidgetItem(QStringLiteral("%1").arg(r + 1, 4, 10, QLatin1Char('0'))));
            auto* amount = new QTableWidgetItem(QStringLiteral("1,000"));
            amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t.setItem(r, 2, amount);
        }
        const ExportGrid g = GridContents(t);
        QCOMPARE(int(g.rows.size()), 3);
        QVERIFY(g.headed);
        QCOMPARE(g.rows[0][0], QStringLiteral("コード"));
        QCOMPARE(g.rows[2][0], QStringLiteral("0002"));
        QCOMPARE(g.columns[1].widthTwips, 0);
        QVERIFY(g.columns[0].widthTwips > 10);
        QVERIFY(!g.columns[0].numeric);
        QVERIFY(g.columns[2].numeric);
    }

    void anExportOfNothingSaysSo()
    {
        QTableWidget t(0, 2);
        t.horizontalHeader()->hide();
        test::FakeDialogs dialogs;
        test::ScopedDialogProvider use(dialogs);
        GridToExcel(QStringLiteral("一覧"), QString(), QString(), &t);
        QCOMPARE(dialogs.alerts(), QStringList{QStringLiteral("出力する行がありません。")});
    }
};

KAVRO_QTEST_MAIN(SheetOutputTest)
#include "SheetOutput_qtest.moc"
