#include "platform/DrivePath.h"

#include "platform/InstallSettings.h"

#include <QDir>

namespace kavro {

QString DriveFolder(const InstallSettings& settings, QChar letter)
{
    const QChar up = letter.toUpper();
    QString folder = settings.value(QStringLiteral("Drive.") + up);
    if (folder.isEmpty()) folder = QDir::homePath() + QStringLiteral("/Kavro/") + up;
    while (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
    return folder;
}

namespace {

bool namesDrive(const QString& p)
{
    return p.size() >= 2 && p[1] == u':' && p[0].isLetter() && p[0].unicode() < 128;
}

}  // namespace

QString LocalPath(const InstallSettings& settings, const QString& typed)
{
    QString p = typed;
    p.replace(u'\\', u'/');
    if (!namesDrive(p)) return p;
    QString rest = p.mid(2);
    // "c:Backup" (relative to the drive's current folder) is read from the drive's root.
    if (!rest.isEmpty() && !rest.startsWith(u'/')) rest.prepend(u'/');
    return DriveFolder(settings, p[0]) + rest;
}

bool MakeDriveRoot(const InstallSettings& settings, const QString& typed)
{
    if (!namesDrive(typed)) return true;
    return QDir().mkpath(DriveFolder(settings, typed[0]));
}

}  // namespace kavro
