#pragma once
#include "platform/Database.h"

namespace kavro {

// Creates every table, key and index of a new database.
void CreateSchema(Database& db);

}  // namespace kavro
