#pragma once
// "請求書発行" without widgets: the selection grid and the print button.
// The invoice layout setting (SeikyuLayout) chooses the kind: 0 the print
// engine, for the customers of the range; 1 the spreadsheet, for the lines
// marked in the grid, of the month the grid was filled for; anything else
// prints nothing.
#include "platform/Database.h"
#include "reports/SeikyuGrid.h"

#include <QString>
#include <functional>

namespace kavro {

// The boxes of the screen as they read at the moment.
struct SeikyuPrtBoxes {
    QString year, month, issued, area, first, last;
};

class SeikyuPrtRules {
public:
    explicit SeikyuPrtRules(Database& db) : db_(db), grid_(db) {}

    SeikyuGrid& grid() { return grid_; }
    Database& db() { return db_; }

    // 印刷 (Btn_Click). Refuses with a message, before the printer dialog,
    // what cannot print as the user means it: for the print engine an
    // issue date that is no date, an empty last-customer box, a range
    // without a customer to invoice; for the spreadsheet a grid that shows
    // another month than the boxes. Then `choosePrinter` (the printer
    // dialog; false on Cancel, which ends silently) and the run. An error of
    // the run is shown as its number followed by its description; pages
    // finished before it stay printed.
    void Print(const SeikyuPrtBoxes& boxes, const std::function<bool()>& choosePrinter);

private:
    Database& db_;
    SeikyuGrid grid_;
};

}  // namespace kavro
