/*
 * Checks a print request and then runs it through one of two outputs. Print reads the layout
 * setting, tests the input that layout needs, asks for the printer and only then calls
 * PrtSeikyuAll or ExcelSeikyuAll. The first works from the boxes, the second from the grid's marks
 * and month. PbError and OutputError from the run are handled here; other exceptions pass to the
 * caller.
 */
#include "reports/SeikyuPrtRules.h"

#include "output/OutputError.h"
#include "output/PB.h"
#include "reports/ExcelSeikyu.h"
#include "reports/PrtSeikyu.h"
#include "shell/Dates.h"
#include "shell/Dialogs.h"
#include "shell/SharedState.h"
#include "shell/Utility.h"

namespace kavro {

namespace {

// Print takes a PbError with this number as a cancel and ends without a message.
constexpr int kPrintCancelled = 32755;

}  // namespace

void SeikyuPrtRules::Print(const SeikyuPrtBoxes& b, const std::function<bool()>& choosePrinter)
{
    // Read once, so the checks before the printer dialog and the run after it follow the same
    // layout.
    const std::int16_t layout = SeikyuLayout;
    const auto year = static_cast<std::int32_t>(NumVal(b.year));
    const auto month = static_cast<std::int32_t>(NumVal(b.month));
    std::vector<std::int32_t> customers;
    QDate issued;
    if (layout == 0) {
        issued = TextToDate(b.issued);
        if (IsNoDate(issued)) {
            Alert(QStringLiteral("作成日を正しく入れて下さい。"));
            return;
        }
        if (!HasValue(b.last)) {
            Alert(QStringLiteral("得意先の範囲の終わりを入れて下さい。"));
            return;
        }
        // Fetched before the dialog, so an empty range is refused early and the run gets the very
        // list that was checked.
        customers = PrtSeikyuCustomers(db_, b.first, b.last);
        if (customers.empty()) {
            Alert(QStringLiteral("範囲内に請求書を発行する得意先がありません。"));
            return;
        }
    } else if (layout == 1 && !grid_.lines().empty() && grid_.month() != std::pair(year, month)) {
        // The marks belong to the month the grid shows, not to the boxes.
        Alert(QStringLiteral("一覧は %1年%2月分です。対象の年月で一覧を表示し直して下さい。")
                  .arg(grid_.month()->first)
                  .arg(grid_.month()->second));
        return;
    }
    if (!choosePrinter()) return;
    try {
        if (layout == 0) {
            PrtSeikyuAll(db_, customers, year, month, issued);
        } else if (layout == 1 && grid_.month()) {
            ExcelSeikyuAll(db_, grid_.MarkedCodes(), grid_.month()->first, grid_.month()->second);
        }
    } catch (const PbError& e) {
        if (e.number() == kPrintCancelled) return;
        Alert(QString::number(e.number()) + e.description());
    } catch (const OutputError& e) {
        // The spreadsheet output has no error numbers of its own.
        Alert(e.message());
    }
}

}  // namespace kavro
