#pragma once
// What every benchmark shares: a stopwatch, the one output line per figure
// ("name value unit"), and a scratch working folder with a fresh database.
#include "platform/Database.h"

#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace kavro::bench {

// Prints "name value unit" on standard output.
void Report(const QString& name, double value, const QString& unit);

// Seconds taken by `work`, the best of `repeats` runs (each run after
// `prepare`, which is not timed).
double Seconds(const std::function<void()>& work, int repeats = 1, const std::function<void()>& prepare = {});

// A temporary working folder with Kavro.conf and a database holding the
// whole schema and the settings rows of a new installation. MainDb() is
// opened on it too, as the screens' rules expect.
class BenchFolder {
public:
    BenchFolder();
    ~BenchFolder();
    QString dir() const { return dir_.path(); }
    QString path() const;
    Database& db();
    // A second, plain connection on a file of its own for the raw figures
    // beside ours: the same schema, nothing else.
    Database& raw();

private:
    QTemporaryDir dir_;
    Database raw_;
};

}  // namespace kavro::bench
