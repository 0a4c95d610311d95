/*
 * Prints the figures, times work by its fastest run, and gives each benchmark a scratch folder
 * whose main and raw databases live as long as the BenchFolder object.
 */
#include "BenchSupport.h"

#include "platform/InstallSettings.h"
#include "shell/NewDatabase.h"
#include "shell/Schema.h"
#include "shell/dbAccess.h"

#include <QDir>
#include <cstdio>
#include <limits>

namespace kavro::bench {

void Report(const QString& name, double value, const QString& unit)
{
    std::printf("%s %.6g %s\n", qPrintable(name), value, qPrintable(unit));
    std::fflush(stdout);
}

double Seconds(const std::function<void()>& work, int repeats, const std::function<void()>& prepare)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < repeats; ++i) {
        if (prepare) prepare();
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e9);
    }
    return best;
}

BenchFolder::BenchFolder()
{
    // The order matters: creating the database comes before loading the settings, whose password
    // then opens both connections.
    const NewDatabaseResult r = CreateNewDatabase(dir_.path(), QString());
    if (!r.ok) throw DbError(1, r.message);
    InstallSettings s;
    s.load(dir_.path());
    MainDb().open(path(), s.databasePassword());
    raw_.open(QDir(dir_.path()).filePath(QStringLiteral("raw.db")), s.databasePassword(), true);
    CreateSchema(raw_);
}

BenchFolder::~BenchFolder()
{
    // Both connections close here, before the members are destroyed and dir_ removes the folder
    // underneath them.
    raw_.close();
    CloseDb();
}

QString BenchFolder::path() const
{
    return QDir(dir_.path()).filePath(DatabaseFileName());
}

Database& BenchFolder::db()
{
    return MainDb();
}

Database& BenchFolder::raw()
{
    return raw_;
}

}  // namespace kavro::bench
