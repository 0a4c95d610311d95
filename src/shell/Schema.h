#pragma once
#include "platform/Database.h"

#include <QStringList>

namespace kavro {

// Creates every table, key and index of a new database.
void CreateSchema(Database& db);

// The tables the direct-debit files keep beside the old schema: what each
// record of a written request file is made of (DebitShare) and the
// fingerprints of the written files (DebitFile). The setup creates them
// with the rest; the schema upgrade adds them to an older file.
const QStringList& DebitKeepingTables();

}  // namespace kavro
