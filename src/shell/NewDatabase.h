#pragma once
// A new installation: the settings file with a random database key, and a
// database holding every table with the settings rows at their defaults.
#include <QString>

namespace kavro {

struct NewDatabaseResult {
    bool ok = false;
    QString message;  // why it failed
};

// Creates Kavro.conf and Kavro.MDB in `dir`. Refuses when a database is
// already there. `loginPassword` may be empty: then an empty answer logs in
// until a password is set from the main menu.
NewDatabaseResult CreateNewDatabase(const QString& dir, const QString& loginPassword);

}  // namespace kavro
