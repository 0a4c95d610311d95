#pragma once
// A damaged database file: rebuilt into a copy beside it, the copy compared
// with what the damaged file can still show, and the ways back that the
// start-up offers when rows were lost (the newest sound backup copy, the
// rebuilt copy, or nothing at all). The damaged file itself is never
// changed here; a replacement goes into place by one rename.
#include "platform/DatabaseCheck.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace kavro {

class InstallSettings;

// A table of the damaged file whose rows did not all reach the rebuilt copy.
struct TableLoss {
    QString table;
    // The rows the damaged file still shows, counted through the table or
    // through any of its indexes; -1 when none of them can be read.
    std::int64_t before = -1;
    std::int64_t kept = 0;  // the rows in the rebuilt copy
    std::int64_t lost() const { return before < 0 ? -1 : before - kept; }
};

struct RepairReport {
    // The rebuilt copy ("<path>.rebuilt"); empty when nothing of the file
    // could be read (its first page is damaged): RepairReport{} says so.
    QString rebuilt;
    std::vector<TableLoss> losses;
    // Nothing could be read because the list of tables itself, which the
    // engine reads whole before any table, is damaged (rebuilt is empty).
    bool tableListLost = false;
    bool lossless() const { return !rebuilt.isEmpty() && losses.empty(); }
};

// Rebuilds the damaged file into "<path>.rebuilt" from every row that can
// still be read, and lists the tables that lost rows. A file whose list of
// tables cannot be read gives no rebuilt copy (tableListLost). Throws
// DbError when the rebuilt copy cannot be written.
RepairReport RepairDatabase(const QString& path, const QString& key);

// The losses as the user reads them, one line a table.
QString LossText(const RepairReport& report);

struct BackupCopy {
    QString path;
    QDateTime written;
};
// The newest copy in the backup folder that opens with the installation's
// key and passes the full check (FilePassesCheck); nullopt when there is none.
std::optional<BackupCopy> NewestSoundBackup(const QString& dir, const InstallSettings& settings);

// Whether the file opens with the key and passes its check: the full check
// of CheckDatabaseFile (what integrity_check proves), or with `quick` the
// check of its b-trees alone (what quick_check proves). The full check
// reports through `progress`.
bool FilePassesCheck(const QString& path, const QString& key, bool quick = false, const CheckProgress& progress = {});

// Keeps the damaged file beside it as "<name>.damaged-<time>", once: a kept
// copy of the same content is not made again. The kept copy's path, or empty
// when it cannot be kept.
QString KeepDamagedFile(const QString& path);
// Keeps the backup copy that was offered, when the user chose a rebuilt copy
// that lost rows instead, beside it as "<name>.before-lossy-repair-<time>":
// a name no exit backup writes, so it stays until the user removes it. A
// copy of its own (never a second name of the rotating copy), once, as above.
QString KeepBackupAside(const QString& path);
// Puts `replacement` in place of `path` by one rename over it.
bool ReplaceByRename(const QString& replacement, const QString& path);
// Copies a backup into the working folder beside `path` and renames it over
// `path`; false (nothing changed) when any step fails.
bool RestoreBackup(const QString& backup, const QString& path, const QString& key);

}  // namespace kavro
