#pragma once
// The installation's own settings: a small key=value file beside the
// database, readable only by its owner. It holds the database password
// (never logged or shown) and the drive table that maps drive letters of
// stored paths onto folders of this machine.
#include <QMap>
#include <QString>

namespace kavro {

class InstallSettings {
public:
    static QString fileName() { return QStringLiteral("Kavro.conf"); }

    // Reads the file in `dir`; false when it is missing or unreadable.
    bool load(const QString& dir);
    // Writes the file in `dir` with mode 0600 (through a temporary name).
    bool save(const QString& dir) const;
    // Writes the file in `dir` with mode 0600 only where there is none: false
    // when one is there already (it is never replaced) or it cannot be written.
    bool saveNew(const QString& dir) const;

    QString value(const QString& key) const { return values_.value(key); }
    void setValue(const QString& key, const QString& v) { values_[key] = v; }

    QString databasePassword() const { return value(QStringLiteral("DatabasePassword")); }
    void setDatabasePassword(const QString& p) { setValue(QStringLiteral("DatabasePassword"), p); }

    // A new random raw key in SQLCipher's x'hex' form: no passphrase
    // derivation is needed to open the file.
    static QString randomDatabaseKey();

private:
    QByteArray contents() const;

    QMap<QString, QString> values_;
};

}  // namespace kavro
