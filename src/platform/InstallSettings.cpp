#include "platform/InstallSettings.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTextStream>
#include <cerrno>
#include <openssl/rand.h>
#include <unistd.h>

namespace kavro {

bool InstallSettings::load(const QString& dir)
{
    QFile f(QDir(dir).filePath(fileName()));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    values_.clear();
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const int eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        values_[line.left(eq).trimmed()] = line.mid(eq + 1).trimmed();
    }
    return true;
}

QByteArray InstallSettings::contents() const
{
    QByteArray out = "# Kavro installation settings. Keep this file private.\n";
    for (auto it = values_.cbegin(); it != values_.cend(); ++it)
        out += (it.key() + u'=' + it.value() + u'\n').toUtf8();
    return out;
}

bool InstallSettings::save(const QString& dir) const
{
    QSaveFile f(QDir(dir).filePath(fileName()));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    f.write(contents());
    return f.commit();
}

bool InstallSettings::saveNew(const QString& dir) const
{
    const QString path = QDir(dir).filePath(fileName());
    const QByteArray out = contents();
    // Written whole under a name of its own, then given its name by a link,
    // which fails where a file of that name is: no half-written file ever
    // carries the name, and none is replaced.
    QTemporaryFile tmp(QDir(dir).filePath(QStringLiteral(".") + fileName() + QStringLiteral(".XXXXXX")));
    if (!tmp.open()) return false;  // made readable by its owner only
    if (tmp.write(out) != out.size() || !tmp.flush() || ::fsync(tmp.handle()) != 0) return false;
    if (::link(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(path).constData()) == 0) return true;
    if (errno == EEXIST) return false;
    // A folder without hard links (a FAT stick): the file is made only where none is.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner)) return false;
    if (f.write(out) == out.size() && f.flush()) return true;
    f.remove();
    return false;
}

QString InstallSettings::randomDatabaseKey()
{
    unsigned char buf[32];
    if (RAND_bytes(buf, sizeof buf) != 1) return {};
    return QStringLiteral("x'%1'").arg(QString::fromLatin1(QByteArray(reinterpret_cast<char*>(buf), sizeof buf).toHex()));
}

}  // namespace kavro
