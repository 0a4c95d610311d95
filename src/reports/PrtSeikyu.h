#pragma once
// The print-engine invoice (SeikyuLayout 0): one page of tag lines per
// customer, values at fixed places on preprinted stationery. Its bill is the
// previous balance plus the month's charges, without the receipts.
//
// The customers come from the customer range of the issue screen, in code
// order, skipping those who want no invoice. Slip lines that would fall
// below the page continue on further pages of the same invoice, which
// repeat the date and the customer and carry nothing of the meter block.
#include "billing/Tto.h"
#include "platform/Database.h"
#include "reports/InvoiceData.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class QPageLayout;

namespace kavro {

// What one page is made of.
struct PrtSeikyuData {
    std::int32_t code = 0;
    InvoiceCustomer customer;
    MonthReading reading;
    std::vector<SlipLine> lines;
    TtoDRow totals;
};

// The customer's data of the month; nullopt when the customer gets no
// invoice (none such, or NoSeikyu set).
std::optional<PrtSeikyuData> ReadPrtSeikyu(Database& db, std::int32_t code, std::int32_t year, std::int32_t month);

// The page height of A4 in twips, the stationery's.
constexpr int kA4HeightTwips = 16838;

// The height a line may reach on the printer's paper, in twips: the paper
// less the bottom margin the printer cannot print on (the page is drawn
// from the paper's corner).
int PrintableHeightTwips(const QPageLayout& layout);

// The tag lines of the invoice, one list per page. `issued` is the 作成日
// (a real date: the screen refuses anything else); `pageHeight` the height
// in twips the lines may reach (PrintableHeightTwips), which decides the
// last row of a page.
std::vector<QStringList> PrtSeikyuPages(const PrtSeikyuData& data, const QDate& issued, int pageHeight = kA4HeightTwips);

// The value forms of the page. Every amount is printed whole: a value
// wider than six characters widens its field instead of losing digits.
QString WideSix(Currency v);    // right-aligned in six, full-width characters
QString NarrowSix(Currency v);  // right-aligned in six
QString TwoDigits(int v);       // at least two digits

// The customers of the range that get a page, in code order. `first` and
// `last` are the boxes' texts (an empty first box starts at 0).
std::vector<std::int32_t> PrtSeikyuCustomers(Database& db, const QString& first, const QString& last);

// PrtSeikyuAll: every page of the customers, through the engine. In the
// preview each page is shown by itself. On a printer each customer's pages
// are one job; a printer that writes a PDF file makes one file of the
// whole run. Errors end the run; what was finished before stays.
// Returns the number of invoices made.
int PrtSeikyuAll(Database& db, const std::vector<std::int32_t>& customers, std::int32_t year, std::int32_t month,
                 const QDate& issued);
// One customer's pages through the engine; false when he gets none.
bool PrtSeikyu(Database& db, std::int32_t code, std::int32_t year, std::int32_t month, const QDate& issued);

}  // namespace kavro
