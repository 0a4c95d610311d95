#pragma once
// The receivables view of the receipt screen ("売掛表示"), without widgets:
// a customer's totals rows from a start month on, below an opening row
// "繰越" with the balance brought into the start month, with a running
// balance. It only reads.
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kavro {

struct UrikakeColumn {
    QString caption;
    int widthTwips;
    Qt::Alignment alignment;
};

class ReceivablesView {
public:
    explicit ReceivablesView(Database& db) : db_(db) {}

    // The six columns of the grid.
    static std::vector<UrikakeColumn> Columns();
    // The default start month: the month before the working date's month.
    static std::pair<int, int> DefaultStart(const QDate& working);
    // The first day of the start month typed, when the month box holds 1 to
    // 12 and the year a year; nullopt otherwise.
    static std::optional<QDate> StartDate(const QString& year, const QString& month);

    // The grid's data rows for the customer from the start month on: none
    // when the customer has no totals row from that month on; otherwise
    // "繰越" and one row per month.
    std::vector<QStringList> ShowUrikake(const QString& deal, const QString& year, const QString& month);

private:
    Database& db_;
};

}  // namespace kavro
