#pragma once
// The b-trees of a database file checked page by page on several threads:
// what the engine's quick_check proves, where the engine walks the whole
// file on one thread.
//
// Checked, as quick_check checks it:
// - every page reached (b-tree pages, overflow pages, free list trunks)
//   decrypts with the key and its HMAC fits;
// - each b-tree page: a known page type, the same kind (table or index) as
//   its b-tree's root, no more cells than fit, the free blocks in order and
//   inside the page, each cell inside the cell area, cells and free blocks
//   never overlapping, and the fragmented bytes those the header states;
// - the row ids of a table rising along its b-tree, within the bounds its
//   parent pages set; all leaves of a b-tree at the same depth;
// - each overflow chain as long as its cell's payload needs;
// - the free list as long as the file header says;
// - every page of the file used exactly once;
// - no b-tree deeper than the engine's cursor goes.
// A file laid out in a way this does not read (a page size other than
// SQLCipher's, auto-vacuum, WAL) is left to the engine: the verdict says so.
#include "platform/CipherFile.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace kavro {

enum class TreeVerdict { Sound, Damaged, NotCovered };

struct TreeCheckRun {
    // Pages checked so far, for the caller's progress; may be null.
    std::atomic<std::int64_t>* pagesDone = nullptr;
    // Set by the caller to give up; the verdict is then Damaged. May be null.
    const std::atomic<bool>* stop = nullptr;
    // Where the first fault was found, for the log of a failed check.
    QString fault;
    // Of a sound file, per root: the rows of a table's b-tree, the entries
    // of an index's.
    std::vector<std::int64_t> cells;
};

// The file's readers, one a thread of the check, each with a descriptor of
// the file of its own. Closing any descriptor of a file drops every POSIX
// lock the process holds on it, the engine's own among them: a caller that
// holds a read transaction through the check keeps its readers until that
// connection is closed.
class TreeReaders {
public:
    TreeReaders(const QString& path, const QString& key, unsigned threads);
    unsigned count() const { return unsigned(pages_.size()); }
    CipherPages& operator[](unsigned i) { return *pages_[i]; }

private:
    std::vector<std::unique_ptr<CipherPages>> pages_;
};

// The file of `readers`, whose b-trees start at `roots` (the table list's
// own root, page 1, among them), on as many threads as there are readers.
// Nothing may write the file meanwhile. A thread that cannot be started
// makes the verdict Damaged: nothing then shows the file sound.
TreeVerdict CheckTrees(TreeReaders& readers, const std::vector<std::uint32_t>& roots, TreeCheckRun& run);

}  // namespace kavro
