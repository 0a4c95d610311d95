#pragma once
#include "platform/Database.h"

#include <QStringList>

namespace kavro {

// Creates every table, key and index of a new database.
void CreateSchema(Database& db);

// What the schema gained after the first files were made: the tables the
// direct-debit files keep (DebitShare, what each record of a written
// request file is made of; DebitFile, the fingerprints of the written
// files) and the index by which a customer's receipts of a month are
// summed. The setup runs these with the rest; the schema upgrade adds them
// to an older file.
const QStringList& SchemaAdditions();

}  // namespace kavro
