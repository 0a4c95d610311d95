#pragma once
// The full check of a database file: what the engine's integrity_check
// proves, in pieces that run side by side on several threads, so that a
// file of a gigabyte and more is checked in a few seconds.
//
// The pieces, together the engine's integrity_check:
// - every b-tree page by page (TreeCheck.h: what quick_check proves: each
//   page's cells, keys in order, no page used twice or never, the free
//   list, and the HMAC of every page), the pages spread over the threads;
// - for each index, every row of its table has its entry and the index
//   holds no other: the index read in its own order, each entry after the
//   one before it (so that a seek finds every entry, as the engine looks
//   them up), and no key twice in a UNIQUE index; the table read by ranges
//   of row ids; each row's entries and the entries found under its row id
//   compared through a 64-bit fingerprint of their values;
// - no NOT NULL column of any table holds a NULL.
// An index holding its table's own row id column, or a table whose row ids
// are spread too thinly for the comparison by row id, is checked by a seek
// of every row instead. A schema with something these pieces do not cover
// (an expression or partial index, another collation, a table without
// rowid) is checked by integrity_check itself.
//
// Each piece runs on a worker thread with connections of its own, which no
// other thread touches; the pieces only read the file, and nothing else may
// write it meanwhile (the backup's own copy, or a copy the start-up looks
// at); a read transaction held through the check keeps the engine's other
// writers out. The caller's thread only waits and reports.
#include <QString>

#include <cstdint>
#include <functional>

namespace kavro {

// The work done of the work to do, in the check's own units; called on the
// caller's thread: once at the start, every few hundredths of a second
// while the check runs, and once with done == total at the end.
using CheckProgress = std::function<void(std::int64_t done, std::int64_t total)>;

// Whether the file opens with `key` and passes the check. The caller's
// thread waits for the pieces, reporting through `progress`. Never throws:
// a check that cannot be made (no thread to be had, no memory) is failed.
bool CheckDatabaseFile(const QString& path, const QString& key, const CheckProgress& progress = {});

// Whether the file's b-trees pass the page by page check alone (what
// quick_check proves), on several threads; `fault` says where the first
// fault lies. Throws DbError when the file does not open with `key`, or its
// table list cannot be read; a check that cannot be made is failed.
bool QuickCheckDatabaseFile(const QString& path, const QString& key, QString* fault = nullptr);

}  // namespace kavro
