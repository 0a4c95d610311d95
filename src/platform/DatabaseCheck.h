#pragma once
// The full check of a database file: what the engine's integrity_check
// proves, in pieces that run side by side on connections of their own, so
// that a file of hundreds of megabytes is checked in seconds and each page
// is decrypted a bounded number of times.
//
// The pieces, together the engine's integrity_check:
// - quick_check: every b-tree page by page (its cells, keys in order, no
//   page used twice or never), the free list, and the HMAC of every page;
// - for each index, every row of its table has its entry (found by a seek on
//   the index, as the engine looks it up), the index has as many entries as
//   the table has rows, and a UNIQUE index holds no key twice;
// - no NOT NULL column of any table holds a NULL.
// A schema with something these pieces do not cover (an expression or
// partial index, another collation, a table without rowid) is checked by
// integrity_check itself.
//
// Each piece runs on a worker thread with connections of its own, which no
// other thread touches; the pieces only read the file, and nothing else may
// have it open for writing meanwhile (the backup's own copy, or a copy the
// start-up looks at). The caller's thread only waits and reports.
#include <QString>

#include <cstdint>
#include <functional>

namespace kavro {

// The work done of the work to do, in the check's own units; called on the
// caller's thread: once at the start, every few hundredths of a second
// while the check runs, and once with done == total at the end.
using CheckProgress = std::function<void(std::int64_t done, std::int64_t total)>;

// Whether the file opens with `key` and passes the check. The caller's
// thread waits for the pieces, reporting through `progress`.
bool CheckDatabaseFile(const QString& path, const QString& key, const CheckProgress& progress = {});

}  // namespace kavro
