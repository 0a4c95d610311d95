#include "reports/ExcelSeikyu.h"

#include "billing/Tto.h"
#include "output/EX.h"
#include "output/Workbook.h"
#include "reports/InvoiceData.h"
#include "shell/Lookups.h"
#include "shell/Utility.h"

namespace kavro {

namespace {

constexpr int kCopyOffset = 28;  // the second copy: AC is A + 28
constexpr int kFirstLineRow = 23;
constexpr int kLinesPerPage = 8;

// One cell in both copies; `col` names the first copy's column ("M").
void setBoth(const QString& col, int row, const QString& value)
{
    const CellRange c = ParseCellRange(col + QStringLiteral("1"));
    XlsSetCell(CellAddress(c.col1, row), value);
    XlsSetCell(CellAddress(c.col1 + kCopyOffset, row), value);
}

QString amountText(Currency v) { return FormatNumber(v, QStringLiteral("##,###,###")); }
QString quantityText(double v) { return FormatNumber(v, QStringLiteral("##,###.0")); }
QString quantityText(Currency v) { return FormatNumber(v, QStringLiteral("##,###.0")); }

class InvoicePages {
public:
    InvoicePages(QString name, Currency due) : name_(std::move(name)), due_(due) { ExcelSeikyuHead(1, name_, due_); }

    // The row of the next line, after a new page when this one is full.
    int nextRow()
    {
        if (lines_ == kLinesPerPage) {
            XlsPrint();
            ++page_;
            ExcelSeikyuHead(page_, name_, due_);
            lines_ = 0;
        }
        return kFirstLineRow + lines_++;
    }

private:
    QString name_;
    Currency due_;
    std::int16_t page_ = 1;
    int lines_ = 0;
};

}  // namespace

QString DueText(Currency due) { return FormatNumber(due, QStringLiteral("\\¥##,###,##0")); }

void ExcelSeikyuHead(std::int16_t page, const QString& name, Currency due)
{
    XlsSetCell(QStringLiteral("A5"), name + QStringLiteral(" 様"));
    XlsSetCell(QStringLiteral("AC5"), name + QStringLiteral(" 様"));
    const QString d = page == 1 ? DueText(due) : QString();
    XlsSetCell(QStringLiteral("D15"), d);
    XlsSetCell(QStringLiteral("AF15"), d);
    for (const char* block : {"A18:M20", "A23:V30", "AC18:AO20", "AC23:AX30"})
        XlsSetCell(QString::fromLatin1(block), QString());
}

bool ExcelSeikyu(Database& db, std::int32_t code, std::int32_t year, std::int32_t month)
{
    const InvoiceCustomer customer = ReadInvoiceCustomer(db, code);
    if (!customer.exists) return false;
    const TtoDRow totals = ReadTtoD(db, code, year, month);
    if (!totals.exists) return false;
    const MonthReading r = ReadMonthReading(db, code, year, month);
    const QString readingDate = r.dateText();
    const QString previousDate = readingDate.isEmpty() ? QString() : GetPrevKensinDate(db, year, month, code);
    const Currency usage = r.usage();

    InvoicePages pages(customer.Namae, totals.balanceDue());
    // The meter block, the same with and without an exchange.
    setBoth(QStringLiteral("A"), 18, MonthDayText(readingDate));
    setBoth(QStringLiteral("D"), 18, QStringLiteral("当月メーター指示数"));
    setBoth(QStringLiteral("M"), 18, TrimStr(r.KonkaiMeter));
    setBoth(QStringLiteral("A"), 19, MonthDayText(previousDate));
    setBoth(QStringLiteral("D"), 19, QStringLiteral("前月メーター指示数"));
    setBoth(QStringLiteral("M"), 19, TrimStr(r.ZenkaiMeter));
    setBoth(QStringLiteral("D"), 20, QStringLiteral("当月御使用量"));
    setBoth(QStringLiteral("M"), 20, usage > Currency() ? TrimStr(usage) : QString());

    for (const SlipLine& l : ReadSlipLines(db, code, year, month)) {
        const int row = pages.nextRow();
        setBoth(QStringLiteral("A"), row, l.Hizuke.isValid() ? l.Hizuke.toString(QStringLiteral("MM/dd")) : QString());
        setBoth(QStringLiteral("D"), row, l.HinNamae);
        setBoth(QStringLiteral("M"), row, quantityText(l.Suu));
        setBoth(QStringLiteral("P"), row, amountText(l.Tanka));
        setBoth(QStringLiteral("V"), row, amountText(l.Gaku));
    }
    const int row = pages.nextRow();
    setBoth(QStringLiteral("A"), row, MonthDayText(readingDate));
    setBoth(QStringLiteral("D"), row, QStringLiteral("当月ガス料金 指針 : ") + TrimStr(r.KonkaiMeter));
    setBoth(QStringLiteral("M"), row, quantityText(usage > Currency() ? usage : Currency()));
    setBoth(QStringLiteral("V"), row, amountText(r.Gaku));
    XlsPrint();
    return true;
}

int ExcelSeikyuAll(Database& db, const std::vector<std::int32_t>& customers, std::int32_t year, std::int32_t month)
{
    if (customers.empty()) return 0;
    XlsOpen(QStringLiteral("請求書"));
    int made = 0;
    try {
        for (std::int32_t code : customers)
            if (ExcelSeikyu(db, code, year, month)) ++made;
    } catch (...) {
        // The pages finished before the error go out; the page being
        // filled does not.
        try {
            XlsClose();
        } catch (...) {
            // The first error is the one to report.
        }
        throw;
    }
    XlsClose();
    return made;
}

}  // namespace kavro
