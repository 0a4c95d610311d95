#include "platform/InstallSettings.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <openssl/rand.h>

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

bool InstallSettings::save(const QString& dir) const
{
    QSaveFile f(QDir(dir).filePath(fileName()));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QByteArray out = "# Kavro installation settings. Keep this file private.\n";
    for (auto it = values_.cbegin(); it != values_.cend(); ++it)
        out += (it.key() + u'=' + it.value() + u'\n').toUtf8();
    f.write(out);
    return f.commit();
}

QString InstallSettings::randomDatabaseKey()
{
    unsigned char buf[32];
    if (RAND_bytes(buf, sizeof buf) != 1) return {};
    return QStringLiteral("x'%1'").arg(QString::fromLatin1(QByteArray(reinterpret_cast<char*>(buf), sizeof buf).toHex()));
}

}  // namespace kavro
