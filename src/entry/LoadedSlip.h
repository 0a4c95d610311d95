#pragma once
// What an entry screen loaded under a slip or receipt number, so that a save
// can tell whether the lines stored under its number are still the ones on
// screen, or another slip that the save would silently replace.
#include "platform/Database.h"

#include <QString>
#include <cstdint>

namespace kavro {

class LoadedSlip {
public:
    // `table` is "Dud" or "Dny" (from the program's code only).
    explicit LoadedSlip(QString table) : table_(std::move(table)) {}

    // Remembers the lines stored under `dno` as they stand now.
    void remember(Database& db, std::int32_t dno);
    // Nothing loaded (a cleared screen, a new number).
    void forget();
    bool loaded() const { return loaded_; }
    std::int32_t dno() const { return dno_; }

    // True when `dno` holds no lines, or exactly the lines remembered under
    // that same number: saving then replaces only what the screen shows.
    bool savesOverOwnLines(Database& db, std::int32_t dno) const;

    // Number of lines stored under `dno`.
    int storedLines(Database& db, std::int32_t dno) const;

private:
    QString signature(Database& db, std::int32_t dno) const;

    QString table_;
    bool loaded_ = false;
    std::int32_t dno_ = 0;
    QString signature_;
};

}  // namespace kavro
