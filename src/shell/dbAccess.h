#pragma once
// The one database connection of the process and the column conventions
// every screen reads and writes by.
#include "platform/Database.h"
#include "shell/Dialogs.h"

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
    // The user has been told already (a damaged file, and the choice to
    // stop): the program ends without the fatal message.
    bool told = false;
};

// Opens Kavro.MDB in `dir` with the installation's database password and
// checks it (what quick_check proves), unless it is, to its inode, times
// and change counter, the file the last exit backup's check found sound
// (CheckedStamp.h). nullopt on success.
//
// A damaged file is rebuilt into a copy beside it (DatabaseRepair.h). A copy
// that lost nothing goes into place by one rename over the damaged file,
// which is kept once beside it, and the user is told. When rows were lost
// the working file stays as it was: `dialogs` tells which tables lost how
// many rows and offers the newest backup copy that passes its check
// (with its date), then the rebuilt copy; declining both stops the program.
// The rebuilt copy chosen over the backup copy offered keeps that copy aside
// first (KeepBackupAside), and is not used when it cannot.
// A key that opens no page of the file gives "Kavro.conf の鍵でデータベースを
// 開けません"; a damaged first page is a damaged file, as above.
std::optional<OpenDbError> OpenDb(const QString& dir, DialogProvider& dialogs);
inline std::optional<OpenDbError> OpenDb(const QString& dir = QStringLiteral(".")) { return OpenDb(dir, Dialogs()); }

// The message of a key that does not open the database.
inline QString WrongKeyMessage() { return QStringLiteral("Kavro.conf の鍵でデータベースを開けません"); }

// Whether the open database passed its check at this start, or is the copy
// the user chose after a repair: only such a file may replace a backup copy.
bool DatabaseFitForBackup();
void SetDatabaseFitForBackup(bool fit);

// Why nothing can be saved in the open database (a read-only file or folder,
// a full disk), tried with a write that is rolled back; nullopt when writing works.
std::optional<QString> DatabaseWriteProblem(Database& db);
// The text of the fatal message box titled "エラー".
QString OpenDbErrorText(const OpenDbError& e);
// Closes the database (the old workspace close).
void CloseDb();

// Brings an older file up to the current schema. Each step runs by itself
// and its error is ignored; a second run changes nothing.
void UpgradeSchema(Database& db);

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
