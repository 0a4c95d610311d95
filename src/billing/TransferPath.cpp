/*
 * Turns a consignor's file setting into a local path and decides whether it may be used. The
 * checks run in a fixed order: NUL and ".." in the text, then the drive, then the place the path
 * leads to; the first to fail sets the refusal. The last step compares resolved paths on both
 * sides, because a link can give one place two spellings. CheckTransferSetting keeps only the
 * message of the same function, so a screen and a writer that call these get the same verdict.
 */
#include "billing/TransferPath.h"

#include "platform/Database.h"
#include "platform/DrivePath.h"
#include "platform/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kavro {

namespace {

QString badCharMessage() { return QStringLiteral("ファイル名に使えない文字が有ります。"); }
QString parentMessage() { return QStringLiteral("ファイル名に「..」は使えません。"); }
QString noDriveMessage() { return QStringLiteral("フォルダーはドライブから入れて下さい。（例：C:\\FD\\DATA.TXT）"); }
QString outsideMessage() { return QStringLiteral("ファイル名はドライブの中を指定して下さい。"); }
QString reservedMessage()
{
    return QStringLiteral("データベース、設定ファイル、Prtフォルダーはファイル名に指定できません。");
}

bool isDriveLetter(QChar c)
{
    return c.unicode() < 128 && c.isLetter();
}

// The path with every symbolic link of its existing part followed, so that
// a link inside a drive folder is judged by where it leads.
QString resolved(const QString& path)
{
    const QString abs = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString cur = abs;
    QString tail;
    // Climbs to the nearest existing ancestor, moving the missing names into tail. With /d/link
    // leading to /x and nothing below it, /d/link/new/F.TXT stops at /d/link with the tail
    // new/F.TXT and gives /x/new/F.TXT.
    for (;;) {
        const QFileInfo fi(cur);
        if (fi.exists()) {
            const QString c = fi.canonicalFilePath();
            return tail.isEmpty() ? c : QDir::cleanPath(c + u'/' + tail);
        }
        const qsizetype slash = cur.lastIndexOf(u'/');
        // Nothing below the root exists, so there is no link to follow and the cleaned path
        // stands.
        if (slash <= 0) return abs;
        tail = tail.isEmpty() ? cur.mid(slash + 1) : cur.mid(slash + 1) + u'/' + tail;
        cur = cur.left(slash);
    }
}

// `path` is `place` or lies inside it. Names compare without case: a file
// system without case would make KAVRO.MDB the database too.
bool within(const QString& path, const QString& place)
{
    // An empty place would make the prefix "/" and so contain every absolute path.
    if (place.isEmpty()) return false;
    if (path.compare(place, Qt::CaseInsensitive) == 0) return true;
    // The closing slash keeps /d/FD2 from counting as inside /d/FD.
    const QString prefix = place.endsWith(u'/') ? place : place + u'/';
    return path.startsWith(prefix, Qt::CaseInsensitive);
}

bool reserved(const InstallPlaces& places, const QString& path)
{
    const QString db = resolved(places.databasePath);
    // The database's journal files ("Kavro.MDB-journal") are the database too.
    if (within(path, db) || path.startsWith(db + u'-', Qt::CaseInsensitive)) return true;
    if (within(path, resolved(places.settingsPath))) return true;
    for (const QString& dir : places.templateDirs)
        if (within(path, resolved(dir))) return true;
    return false;
}

}  // namespace

QString NormalisedFileSetting(const QString& setting)
{
    QString s = setting;
    s.replace(QChar(0x00A5), u'\\');  // ¥
    s.replace(QChar(0xFFE5), u'\\');  // ￥
    return TrimBlanks(s);
}

InstallPlaces InstallPlacesOf(const Database& db)
{
    InstallPlaces p;
    const QFileInfo file(db.path());
    const QDir dir = file.absoluteDir();
    p.settings.load(dir.path());  // without the file every drive has its default folder
    p.databasePath = file.absoluteFilePath();
    p.settingsPath = dir.filePath(InstallSettings::fileName());
    p.templateDirs << dir.filePath(QStringLiteral("Prt"));
    const QString current = QDir::current().filePath(QStringLiteral("Prt"));
    // When the program runs in the database's folder both names are the same, and one entry is
    // enough.
    if (!p.templateDirs.contains(current)) p.templateDirs << current;
    return p;
}

TransferPlace TransferFilePlace(const InstallPlaces& places, const QString& setting)
{
    TransferPlace p;
    if (setting.contains(QChar(0))) {
        p.refusal = badCharMessage();
        return p;
    }
    // Normalised before the split, so that parts divided by a yen sign are seen too. Whole parts
    // are compared, so "A..B.TXT" passes.
    const QString s = NormalisedFileSetting(setting);
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    for (const QString& part : s.split(separators))
        if (part == QLatin1String("..")) {
            p.refusal = parentMessage();
            return p;
        }
    if (s.size() >= 3 && s[2] == u'\\') {
        const qsizetype next = s.indexOf(u'\\', 3);
        // "C:\FD\DATA.TXT" has its next "\" at 5, so cut is 6 and gives "C:\FD\" and "DATA.TXT".
        // "C:\FD.TXT" has none, so cut is 3 and gives "C:\" and "FD.TXT".
        const qsizetype cut = next >= 3 ? next + 1 : 3;  // no further "\": the root of the drive
        p.folder = s.left(cut);
        p.fileName = s.mid(cut);
        // The parts are stored before this test, so a refusal here still carries folder and
        // fileName but leaves both local paths empty.
        if (s[1] != u':' || !isDriveLetter(s[0])) {
            p.refusal = noDriveMessage();
            return p;
        }
    } else {
        p.folder = QStringLiteral("A:\\");
        p.fileName = s;
    }

    p.localFolder = QDir::cleanPath(LocalPath(places.settings, p.folder));
    p.localPath = QDir::cleanPath(LocalPath(places.settings, p.folder + p.fileName));
    // A file not yet written is judged by its existing folders. The reserved places are tested
    // first, so their message wins when the path is also outside the drive.
    const QString where = resolved(p.localPath);
    if (reserved(places, where)) p.refusal = reservedMessage();
    else if (!within(where, resolved(DriveFolder(places.settings, p.folder[0])))) p.refusal = outsideMessage();
    return p;
}

TransferPlace TransferFilePlace(const Database& db, const QString& setting)
{
    return TransferFilePlace(InstallPlacesOf(db), setting);
}

QString CheckTransferSetting(const Database& db, const QString& setting)
{
    return TransferFilePlace(db, setting).refusal;
}

}  // namespace kavro
