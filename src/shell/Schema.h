#pragma once
#include "platform/Database.h"

#include <QStringList>
#include <vector>

namespace kavro {

// Creates every table, key and index of a new database.
void CreateSchema(Database& db);

// What the schema gained after the first files were made: the tables the
// direct-debit files keep (DebitShare, what each record of a written
// request file is made of; DebitFile, the fingerprints of the written
// files), the index by which a customer's receipts of a month are summed,
// and the indexes by which a customer's readings and slips of a month are
// found. The setup runs these with the rest; the schema upgrade adds them
// to an older file.
const QStringList& SchemaAdditions();

// Indexes of older files that an addition above replaces; the schema upgrade
// drops them once their replacement is there, a new file never has them.
struct SupersededIndex {
    QString name, replacement;
};
const std::vector<SupersededIndex>& SupersededIndexes();

}  // namespace kavro
