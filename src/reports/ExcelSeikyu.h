#pragma once
// The spreadsheet invoice (SeikyuLayout 1): the template "請求書" filled
// once per marked customer of the selection grid, page by page, in two
// copies side by side (columns A to V and, 28 columns further right, AC to
// AX). A page holds eight lines in rows 23 to 30: the month's slip lines,
// then the gas line; the name on every page, the amount due (the balance
// ZenkaiGaku + Gaku - NGaku) and the meter block on the first only.
#include "platform/Currency.h"
#include "platform/Database.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace kavro {

// ExcelSeikyuAll: the invoices of the customers in the order given (the
// grid's), for the billing month. Nothing is opened when the list is
// empty. One job of pages; when a customer fails, the pages finished before
// still go out and the error is passed on. Returns the invoices made.
int ExcelSeikyuAll(Database& db, const std::vector<std::int32_t>& customers, std::int32_t year, std::int32_t month);

// One customer's invoice on the open template; false (no page) without a
// customer row or a totals row of the month.
bool ExcelSeikyu(Database& db, std::int32_t code, std::int32_t year, std::int32_t month);

// The head of a page: the name, the amount due on page 1 (emptied on the
// others), and the meter block and the line rows emptied.
void ExcelSeikyuHead(std::int16_t page, const QString& name, Currency due);

// The amount due as the sheet shows it: "¥8,000" (the yen sign U+00A5).
QString DueText(Currency due);

}  // namespace kavro
