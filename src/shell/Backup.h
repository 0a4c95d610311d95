#pragma once
// The backup folder named by the file BKPath beside the database, and the
// copy of Kavro.MDB into it as Kavro<weekday>.MDB when the program ends.
#include "shell/Dialogs.h"

#include <QString>
#include <functional>

namespace kavro {

class InstallSettings;

inline QString BackupPathFileName() { return QStringLiteral("BKPath"); }
inline QString DefaultBackupFolder() { return QStringLiteral("c:\\Backup"); }

// The first field of a comma-delimited line: leading blanks and line breaks
// skipped, up to the first comma or line end; a field opened by a double
// quote runs to the next double quote.
QString FirstField(const QString& content);

// The path of the BKPath file in `dir` (its name compared without regard
// to case); empty when there is none.
QString FindBackupPathFile(const QString& dir);
// The folder as typed: the first field of BKPath, or "c:\Backup" when the
// file is missing or holds no folder.
QString ReadBackupFolder(const QString& dir);
// Writes BKPath anew with the folder and CR LF. False when it cannot.
bool WriteBackupFolder(const QString& dir, const QString& folder);

// The button "バックアップ場所": shows the folder, asks to confirm the
// answer and writes it. The folder itself is neither tested nor created.
void SetBackupPath(const QString& dir, DialogProvider& dialogs);
inline void SetBackupPath(const QString& dir = QStringLiteral(".")) { SetBackupPath(dir, Dialogs()); }

// The folder as shown in the message: the typed folder with its final
// separator ("\" for Windows paths, "/" for paths of this machine).
QString WithFinalSeparator(const QString& folder);
// The name of today's copy: "Kavro1.MDB" (Sunday) .. "Kavro7.MDB".
QString BackupCopyName();
// The backup folder of the working folder `dir` on this machine: the typed
// folder through the drive table, relative to `dir` when it is relative.
QString LocalBackupFolder(const QString& dir, const InstallSettings& settings);
// The backup folder as the messages name it: the setting with its final
// separator and, beside it on a line of its own (a path is not broken
// inside), the folder of this machine it stands for:
// "c:\Backup\" + "\n（このパソコンの /home/me/Kavro/C/Backup/）". A setting that
// is a folder of this machine already is named once.
QString BackupFolderText(const QString& dir, const InstallSettings& settings);

enum class ExitBackup {
    Copied,        // the copy is in place and its message was shown
    EndSilently,   // the copy failed; the program ends without a word
    Refused,       // the database or its copy failed its check, or the
                   // folder keeps another database's key; the copies there
                   // stay, and the user was told
};

// The exit sequence up to the end of the program: closes the database
// through `closeDb`; when the database passed its check at this start (or
// the user chose to keep it after a repair: DatabaseFitForBackup), makes
// the folder (one level; errors ignored), copies Kavro.MDB of `dir` into it
// under a temporary name, checks the copy (FilePassesCheck: what
// integrity_check proves), records that the working file is the file just
// found sound when it did not change meanwhile (CheckedStamp.h; an earlier
// record is removed first), waits until the copy is on the disk, keeps the
// installation's key beside the copies (Kavro.conf, readable by its owner
// only, so that a copy opens on its own) and renames the copy over the
// earlier one of the weekday; then shows the folder (BackupFolderText) +
// "へバックアップコピーしました。". The copy and its check show their progress
// in the dialogs' progress window. A folder whose Kavro.conf holds another key
// (or one that cannot be read) belongs to another installation: nothing is
// written there, and the user is asked for another folder. A failed copy
// or check never leaves anything over a good copy. The caller then ends the
// program.
ExitBackup BackupOnExit(const QString& dir, const InstallSettings& settings, const std::function<void()>& closeDb,
                        DialogProvider& dialogs);
// As above with the installation settings read from `dir` and the dialogs in use.
ExitBackup BackupOnExit(const QString& dir, const std::function<void()>& closeDb, DialogProvider& dialogs);
inline ExitBackup BackupOnExit(const QString& dir, const std::function<void()>& closeDb)
{
    return BackupOnExit(dir, closeDb, Dialogs());
}

}  // namespace kavro
