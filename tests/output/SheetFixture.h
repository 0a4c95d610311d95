#pragma once
// Helpers of the spreadsheet tests: a current folder with a Prt template
// made by libxlsxwriter, and an output that keeps the printed pages.
#include "output/LibreOffice.h"
#include "output/PageOutput.h"
#include "output/Workbook.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>
#include <xlsxwriter.h>

namespace kavro::test {

inline QByteArray FileSha1(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
}

// Makes the current folder a temporary one with Prt/ in it, for the test's life.
class TemplateFolder {
public:
    TemplateFolder() : old_(QDir::currentPath())
    {
        QDir(dir_.path()).mkpath(QStringLiteral("Prt"));
        QDir::setCurrent(dir_.path());
    }
    ~TemplateFolder() { QDir::setCurrent(old_); }
    QString path() const { return dir_.path(); }
    QString prt(const QString& name) const { return dir_.filePath(QStringLiteral("Prt/") + name + QStringLiteral(".xlsx")); }

    // A small template: a caption in A1 (shared string), a text-formatted
    // column C, a formatted blank block A4:C10, a merged E1:F1.
    QString makeSimple(const QString& name)
    {
        const QString path = prt(name);
        lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
        lxw_format* text = workbook_add_format(wb);
        format_set_num_format(text, "@");
        format_set_border(text, LXW_BORDER_THIN);
        lxw_format* plain = workbook_add_format(wb);
        format_set_border(plain, LXW_BORDER_THIN);
        worksheet_write_string(ws, 0, 0, "見出し", nullptr);
        worksheet_merge_range(ws, 0, 4, 0, 5, "結合", nullptr);
        for (int r = 3; r < 10; ++r)
            for (int c = 0; c < 3; ++c) worksheet_write_blank(ws, r, c, c == 2 ? text : plain);
        worksheet_set_column(ws, 7, 7, 10, text);  // column H is text throughout
        workbook_close(wb);
        return path;
    }

private:
    QString old_;
    QTemporaryDir dir_;
};

// Keeps a copy of every page of every job it is given.
class KeepingOutput : public PageOutput {
public:
    struct Job {
        std::vector<std::unique_ptr<Workbook>> pages;
        bool preview = false;
        QString title;
    };
    KeepingOutput() { old_ = SetPageOutput(this); }
    ~KeepingOutput() override { SetPageOutput(old_); }
    void output(const QStringList& pages, bool preview, const QString& title) override
    {
        Job j;
        j.preview = preview;
        j.title = title;
        for (const QString& p : pages) j.pages.push_back(std::make_unique<Workbook>(p));
        jobs.push_back(std::move(j));
    }
    std::vector<Job> jobs;

private:
    PageOutput* old_ = nullptr;
};

// Converts each job as the desktop output does, but keeps its PDF (each job
// in a folder of its own: the jobs' PDFs share a name).
class PdfOutput : public PageOutput {
public:
    PdfOutput() { old_ = SetPageOutput(this); }
    ~PdfOutput() override { SetPageOutput(old_); }
    void output(const QStringList& pages, bool, const QString&) override
    {
        jobs_.push_back(std::make_unique<QTemporaryDir>());
        pdfs << JobToPdf(pages, jobs_.back()->path());
    }
    QString pdf() const { return pdfs.value(0); }
    QStringList pdfs;

private:
    std::vector<std::unique_ptr<QTemporaryDir>> jobs_;
    PageOutput* old_ = nullptr;
};

// The text of one page of a PDF (0: every page), as pdftotext lays it out.
inline QString PdfText(const QString& pdf, int page = 0)
{
    QStringList args;
    if (page > 0) args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << QStringLiteral("-layout") << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Writes every template of the template tool into the folder's Prt/.
inline bool MakeTemplates(const TemplateFolder& folder)
{
    const QString tool = QStringLiteral(KAVRO_TEST_BINARY_DIR "/kavro-templates");
    return QProcess::execute(tool, {folder.path() + QStringLiteral("/Prt")}) == 0;
}

}  // namespace kavro::test
