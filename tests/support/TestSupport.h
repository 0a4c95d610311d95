#pragma once
// Shared fixtures of the tests: a temporary folder with a fresh database.
#include "platform/Database.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class QWidget;

namespace kavro::test {

// A raw key, so that opening costs no key derivation.
inline QString TestKey() { return QStringLiteral("x'00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff'"); }

// A temporary folder holding Kavro.MDB with the whole schema and the
// installation settings file; MainDb() is not touched.
class TempDatabase {
public:
    TempDatabase();
    QString dir() const { return dir_.path(); }
    QString path() const;
    Database& db() { return db_; }

private:
    QTemporaryDir dir_;
    Database db_;
};

// Every row of a query, its columns joined by "|" (Null as "null").
QStringList RowsOf(Database& db, const QString& sql, std::initializer_list<Value> params = {});

// A QGuiApplication for the GoogleTests that draw (fonts, printers), made
// once; false when another kind of application object already runs. The
// Windows font names map onto IPAex as the installed aliases map them, for
// machines without those.
bool EnsureGuiApp();

// An environment variable set for the scope's life, then as it was.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    ~ScopedEnv() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// When KAVRO_SHOT_DIR is set (a run under Xvfb), saves a picture of the
// widget's window as <dir>/<name>.png, for a person to look at.
void MaybeScreenshot(QWidget* w, const QString& name);

}  // namespace kavro::test
