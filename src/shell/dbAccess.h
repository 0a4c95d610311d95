#pragma once
// The one database connection of the process and the column conventions
// every screen reads and writes by.
#include "platform/Database.h"

#include <QString>
#include <optional>

namespace kavro {

inline QString DatabaseFileName() { return QStringLiteral("Kavro.MDB"); }

// The open database; one connection from start-up to exit.
Database& MainDb();

// Why opening failed, for the fatal message.
struct OpenDbError {
    int number = 0;
    QString source;
    QString description;
};

// Opens Kavro.MDB in `dir` with the installation's database password.
// A damaged file is rebuilt (the damaged file is kept beside it) and the
// open tried again, a few times at most. nullopt on success.
std::optional<OpenDbError> OpenDb(const QString& dir = QStringLiteral("."));
// The text of the fatal message box titled "エラー".
QString OpenDbErrorText(const OpenDbError& e);
// Closes the database (the old workspace close).
void CloseDb();

// Brings an older file up to the current schema. Each step runs by itself
// and its error is ignored; a second run changes nothing.
void UpgradeSchema(Database& db);

// Rebuilds a damaged database file from whatever can still be read; the
// damaged file is kept as `<path>.damaged-<time>`. Throws DbError when the
// file cannot be read at all.
void RepairDatabase(const QString& path, const QString& key);

// Changes the declared type of a column, keeping its values (converted when
// the new type is CURRENCY and the old one held plain yen). No-op when the
// declared type already fits.
void AlterColumnType(Database& db, const QString& table, const QString& column, const QString& type);

// Text columns read trimmed, Null as the empty text.
QString NullToStr(const Value& v);
// Empty text is stored as one blank.
QString EmptyToSpace(const QString& s);
// Null numbers read as 0; anything else unchanged.
Value NullToZero(const Value& v);

}  // namespace kavro
