#pragma once
// What the search lists show: the rows of each list read from the database,
// and the grid layout of each, as plain data. The list forms only put these
// into their grids.
#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace kavro {

struct LookupColumn {
    QString heading;  // empty for the lists without a heading row
    int widthTwips;
    Qt::Alignment alignment;
};
using LookupRows = std::vector<QStringList>;

// A LIKE pattern (with ESCAPE '\') that finds the text anywhere in a column:
// "%", "_" and "\" typed by the user match themselves.
QString ContainsPattern(const QString& typed);

// The general list (areas "Rte", products "Hin", banks "Bnk"; any other
// table with Code, Kana and Namae as the areas).
std::vector<LookupColumn> HelpLayout(const QString& table);
// Every row of the table, code 0 included: banks by code and branch, the
// others by reading (KanaSortKey, then code).
LookupRows HelpFirstList(Database& db, const QString& table);
// The rows with a code above 0 whose reading contains `kana` and whose name
// contains `name` (each trimmed; an empty one is no condition). Banks have
// no reading: each text is looked for in the bank name or the branch name.
// Order: by code when both are empty or both given, else by the reading (or
// the name) and then the code.
LookupRows HelpSearchList(Database& db, const QString& table, const QString& kana, const QString& name);

// The customer search.
std::vector<LookupColumn> DealLayout();
// Customers with a code above 0, reading and name containing the texts,
// in the area NumVal reads from `area` when it is not blank; by area,
// delivery order and code.
LookupRows DealSearchList(Database& db, const QString& kana, const QString& name, const QString& area);

// Every sales slip whose customer exists, highest number first: number,
// date, customer, product of the first line, total of the lines.
std::vector<LookupColumn> SlipLayout();
LookupRows SlipList(Database& db);
// Every receipt line of the customer, latest date first: number, date, amount.
std::vector<LookupColumn> ReceiptLayout();
LookupRows ReceiptList(Database& db, std::int32_t deal);

}  // namespace kavro
