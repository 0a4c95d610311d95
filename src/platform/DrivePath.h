#pragma once
// Paths the users type are Windows paths ("c:\Backup", "D:\FD\Furikae.txt").
// A drive letter maps onto a folder of this machine through the drive table
// of the installation settings ("Drive.C=/home/user/KavroBackup"); a plain
// absolute path is used as it stands.
#include <QString>

namespace kavro {

class InstallSettings;

// The folder drive `letter` stands for: the setting "Drive.<LETTER>", or
// $HOME/Kavro/<LETTER> when none is set.
QString DriveFolder(const InstallSettings& settings, QChar letter);

// The local path of a typed path. "x:\a\b" and "x:/a/b" become
// DriveFolder(x) + "/a/b", "x:" alone the drive folder itself; backslashes
// become "/"; anything else (an absolute or a relative path) is kept.
// A trailing separator is kept, so "c:\Backup\" ends with "/".
QString LocalPath(const InstallSettings& settings, const QString& typed);

// A drive's root always exists on the machine the paths were typed for:
// when `typed` names a drive, its folder is made (with its parents) if
// missing. False only when it is missing and cannot be made.
bool MakeDriveRoot(const InstallSettings& settings, const QString& typed);

}  // namespace kavro
