#pragma once
// The page-description interpreter: a document is a list of tag lines
// ("<FREE>x,y,text", "<CL>", plain text ...) drawn in order on the preview
// form or the printer. The engine's state lives for the whole program run
// and serves one document at a time: PBInit, PBAdd per line, PBRun.
#include "platform/Currency.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>

class QPrinter;
class QWidget;

namespace kavro {

class PbCanvas;

// A failure of the engine, numbered as the calling screens report it
// (9 subscript out of range, 5 invalid call, 6 overflow, 13 type mismatch,
// 32755 printing cancelled).
class PbError : public std::runtime_error {
public:
    PbError(int number, const QString& description);
    int number() const { return number_; }
    QString description() const { return description_; }

private:
    int number_;
    QString description_;
};

// The rows of the detail table, read from the current position.
class PbRecordset {
public:
    virtual ~PbRecordset() = default;
    virtual bool atEnd() const = 0;
    // The field's value; throws PbError 3265 when there is no such field.
    virtual Value field(const QString& name) const = 0;
    virtual void moveNext() = 0;
};

// The object whose operations "BKGRD" and the detail table call.
class PbOwnerObject {
public:
    virtual ~PbOwnerObject() = default;
    virtual void BKGRD() {}
    virtual QString alpha(std::int16_t n) { return {}; }
    virtual void NoTotalAction() {}
};

// One column of the detail table.
struct PbCol {
    QString Caption;
    QString Field;        // "@n": computed by the owner's alpha(n)
    QString Kind;         // "S" text, "N" number, "D" date
    QString Format;       // "N": number format; "S": width in characters
    std::int16_t Gap = 0;
    bool Total = false;
    std::int16_t Width = 0;
    QString FontName = QStringLiteral("ＭＳ ゴシック");
    std::int16_t FontSize = 10;
    std::int16_t X = 0, Y = 0;
};

class PbEngine {
public:
    static constexpr int LineSlots = 3001;
    static constexpr int ColSlots = 100;

    // Document buffer.
    std::array<QString, LineSlots> PbLines;
    std::int16_t PbLineCount = 0;

    // Drawing state, twips.
    PbCanvas* PbDevice = nullptr;  // the device of the running document
    std::int16_t PbX = 0, PbY = 0;
    std::int16_t PbXOffset = 0, PbYOffset = 0;
    std::int16_t PbLineHeight = 0;
    std::int16_t PbAreaWidth = 0, PbAreaHeight = 0;
    std::int16_t PbAlign = 1;  // 1 left, 2 centre, 3 right
    std::int16_t PbPage = 1;
    std::int16_t PbDetailX = 0, PbDetailY = 0;
    std::int16_t PbDetailRows = 0;
    PbOwnerObject* PbOwner = nullptr;
    bool PbNoRule = false, PbNoTotal = false;

    // Detail table.
    bool PbDetailOn = false;
    PbRecordset* PbDetailRs = nullptr;
    std::array<PbCol, ColSlots> PbCols;
    std::int16_t PbColCount = 0;
    std::int16_t PbRowInPage = 0;
    QString PbBreakField;
    Value PbBreakValue;
    std::array<Currency, ColSlots> PbPageTotals{};
    std::array<Currency, ColSlots> PbRunTotals{};
    // The number format of the cells and the message of a failed page; the
    // code that engages the detail table supplies them
    // (UseStandardDetailServices gives FormatRight and Alert).
    std::function<QString(Currency, const QString&)> PbFormatRight;
    std::function<void(const QString&)> PbAlert;

    // Today, for "DATE"; tests fix it.
    std::function<QDate()> Today = [] { return QDate::currentDate(); };

    void PBInit();
    void PBAdd(const QString& line);
    // Draws the document on the device, one pass per page.
    void Run(PbCanvas& device);
    void OutText(const QString& text);

    // Detail table.
    bool PrintDetail();
    void CalcColWidths();
    void PrintPageTotal();
    void PrintSubTotal(bool final);
    void AddTotals(Currency value, std::int16_t column);
    void ClearPageTotals();
    void ClearGroupTotals();
    void UseStandardDetailServices();

private:
    PbCanvas& device();
    void interpret(const QString& line);
    void newLine();
    void rule();
    void printTotalsRow(const QString& title, const std::array<Currency, ColSlots>& totals);
    void printDetailRows();
};

// The engine of the program.
PbEngine& PB();

void PBInit();
void PBAdd(const QString& line);
// Preview mode: shows the page on the form FM and returns when the user
// has closed it. Printer mode: prints on the program's printer, chosen with
// the print dialog at the first document.
void PBRun();
void OutText(const QString& text);
// The printer's end of document, which PBRun ends a direct run with, for
// callers that end it once more after PBRun (the print-engine invoice).
// A document that PBRun has ended is not opened again: the call makes no
// page, in either mode.
void PbEndDoc();

// Several documents as one print job, such as a run of invoices. While a
// PbJob lives, every PBRun on the printer adds its pages to one printer
// document instead of making a job of its own; the document goes out when
// the outermost PbJob ends, with every page finished before then, also
// when the run broke off with an error (the page being drawn is left out).
// A PbJob made while another lives joins it. The preview is not affected.
class PbJob {
public:
    // title: the job's name in the print queue (and the PDF's title), and
    // the name of the PDF file when the printer writes one and the user
    // named none.
    explicit PbJob(const QString& title);
    ~PbJob();
    PbJob(const PbJob&) = delete;
    PbJob& operator=(const PbJob&) = delete;
    // The pages the job holds so far.
    static int pages();
};

// The printer of the program (a PDF file when the machine has no printer).
QPrinter& PbPrinter();
// True when PbPrinter() writes a PDF file instead of printing.
bool PbPrinterWritesPdf();
// Asks for the printer with the print dialog; false when cancelled. Without
// a printer the dialog proposes a new file named after `title`.
bool PbChoosePrinter(QWidget* parent = nullptr, const QString& title = QStringLiteral("Kavro印刷"));
// Marks the printer as chosen, so PBRun asks no more (tests, or a screen
// that set up PbPrinter() itself).
void PbSetPrinterChosen(bool chosen);

// The number rule of the tag arguments: the digits, "." and "-" of the text
// read as a number (0 when none), rounded half to even into 16 bits.
std::int16_t PbNumber(const QString& text);
double PbNumVal(const QString& text);

}  // namespace kavro
