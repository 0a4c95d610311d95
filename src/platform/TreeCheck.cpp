#include "platform/TreeCheck.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace kavro {

namespace {

// The page that holds the byte at 1 GiB, which the engine keeps for its
// locks and never uses.
constexpr std::int64_t kPendingBytePage = (std::int64_t(1) << 30) / CipherPageSize + 1;
// Interior pages this near their root hand their children to the other
// threads; deeper ones walk their children themselves.
constexpr int kSpreadLevels = 2;
// Pages counted by a thread before its count goes to the caller's progress.
constexpr std::int64_t kCountEvery = 256;
// The engine's cursor holds this many pages from a root down at most: a
// b-tree whose leaves lie deeper is one it cannot read. The walk keeps a
// page's bytes on the stack at each level, so the limit also bounds it.
constexpr int kMostLevels = 20;

unsigned get2(const unsigned char* p) { return unsigned(p[0]) << 8 | p[1]; }
std::uint32_t get4(const unsigned char* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The engine's variable-length integer: up to nine bytes, seven bits of each
// but the ninth, which gives all eight.
int varint(const unsigned char* p, std::uint64_t& v)
{
    v = 0;
    for (int i = 0; i < 8; ++i) {
        v = v << 7 | (p[i] & 0x7f);
        if (!(p[i] & 0x80)) return i + 1;
    }
    v = v << 8 | p[8];
    return 9;
}

struct Tree {
    bool intKey = false;  // a table's b-tree (row ids), set from its root
    std::atomic<int> leafLevel{-1};
    std::atomic<std::int64_t> cells{0};  // rows of a table, entries of an index
};

// A page to check, with what its b-tree expects of it: its depth below the
// root and, in a table's b-tree, the row ids it may hold (above lo, when
// there is a lower bound, and at most hi).
struct Node {
    std::uint32_t page = 0;  // 0: the free list
    std::uint32_t tree = 0;
    int level = 0;
    bool hasLo = false;
    std::int64_t lo = 0;
    std::int64_t hi = INT64_MAX;
};

struct Cell {
    unsigned size = 0;  // bytes in the page
    std::int64_t key = 0;
    std::uint64_t payload = 0;
    std::uint64_t local = 0;  // of the payload, the bytes in the page
};

class Checker {
public:
    explicit Checker(TreeCheckRun& run) : run_(run) {}

    // The file header: the page size and layout this reads, and the pages in use.
    TreeVerdict start(CipherPages& pages, const std::vector<std::uint32_t>& roots)
    {
        unsigned char one[CipherPageSize];
        if (!pages.read(1, one)) return damaged(1, "the first page cannot be read");
        unsigned pageSize = get2(one + 16);
        if (pageSize == 1) pageSize = 65536;
        // A file in WAL mode may keep its newest pages in the log beside it.
        if (pageSize != unsigned(CipherPageSize) || one[20] != CipherReserve || get4(one + 52) != 0 || one[18] != 1
            || one[19] != 1)
            return TreeVerdict::NotCovered;
        if (one[21] != 64 || one[22] != 32 || one[23] != 32) return damaged(1, "the payload fractions are wrong");
        usable_ = pageSize - one[20];
        maxLocal_ = (usable_ - 12) * 64 / 255 - 23;
        minLocal_ = (usable_ - 12) * 32 / 255 - 23;
        maxLeaf_ = usable_ - 35;
        minLeaf_ = minLocal_;
        maxCells_ = (pageSize - 8) / 6;
        // The header's count of pages holds while the write counter matches it.
        const std::int64_t filePages = pages.filePages();
        const std::uint32_t headerPages = get4(one + 28);
        pageCount_ = headerPages != 0 && std::memcmp(one + 24, one + 92, 4) == 0 ? headerPages : filePages;
        if (pageCount_ > filePages) return damaged(1, "the header counts more pages than the file holds");
        freeTrunk_ = get4(one + 32);
        freeCount_ = get4(one + 36);
        used_ = std::make_unique<std::atomic<std::uint64_t>[]>(std::size_t(pageCount_ / 64 + 1));
        for (std::int64_t i = 0; i <= pageCount_ / 64; ++i) used_[i].store(0, std::memory_order_relaxed);
        if (kPendingBytePage <= pageCount_) claim(std::uint32_t(kPendingBytePage));
        trees_ = std::make_unique<Tree[]>(roots.size());
        treeCount_ = roots.size();
        for (std::size_t i = 0; i < roots.size(); ++i) queue_.push_back(Node{roots[i], std::uint32_t(i), 0});
        queue_.push_back(Node{});  // the free list
        pending_ = queue_.size();
        return TreeVerdict::Sound;
    }

    // One thread's share of the walk, reading through its own `pages`.
    void work(CipherPages& pages)
    {
        Worker w{pages};
        for (;;) {
            Node n;
            {
                std::unique_lock<std::mutex> lock(m_);
                cv_.wait(lock, [&] { return !queue_.empty() || pending_ == 0 || halted(); });
                if (queue_.empty() || halted()) break;
                n = queue_.front();
                queue_.pop_front();
            }
            try {
                if (n.page == 0) freeList(w);
                else page(w, n);
            } catch (const std::exception&) {
                fault(n.page, "no memory left for the check");
            }
            std::lock_guard<std::mutex> lock(m_);
            if (--pending_ == 0) cv_.notify_all();
        }
        flushCount(w);
        // The others may wait for work that now never comes.
        wakeAll();
    }

    // Ends the walk of every thread: nothing shows the file sound.
    void halt(const char* why) { stopWith(QLatin1String(why)); }

    // After the walk: every page of the file used once.
    TreeVerdict finish()
    {
        if (halted()) return TreeVerdict::Damaged;
        for (std::int64_t p = 1; p <= pageCount_; ++p)
            if (!(used_[p / 64].load(std::memory_order_relaxed) & bit(p))) return damaged(p, "the page is never used");
        run_.cells.clear();
        for (std::size_t i = 0; i < treeCount_; ++i) run_.cells.push_back(trees_[i].cells);
        return TreeVerdict::Sound;
    }

private:
    struct Worker {
        CipherPages& pages;
        std::int64_t counted = 0;
    };

    static std::uint64_t bit(std::int64_t p) { return std::uint64_t(1) << (p % 64); }

    bool halted() const { return failed_ || (run_.stop && *run_.stop); }

    TreeVerdict damaged(std::int64_t page, const char* what)
    {
        stopWith(QStringLiteral("page %1: %2").arg(page).arg(QLatin1String(what)));
        return TreeVerdict::Damaged;
    }
    void stopWith(const QString& fault)
    {
        {
            std::lock_guard<std::mutex> lock(faultM_);
            if (!failed_) run_.fault = fault;
            failed_ = true;
        }
        wakeAll();
    }
    // Taken and left first, so that a thread between its look at the queue
    // and its wait is waiting when the call comes.
    void wakeAll()
    {
        { std::lock_guard<std::mutex> lock(m_); }
        cv_.notify_all();
    }
    bool fault(std::int64_t page, const char* what)
    {
        damaged(page, what);
        return false;
    }

    // The page is marked used; false when it is no page of the file or was
    // used already.
    bool claim(std::uint32_t p)
    {
        if (p < 1 || p > pageCount_) return fault(p, "invalid page number");
        if (used_[p / 64].fetch_or(bit(p), std::memory_order_relaxed) & bit(p)) return fault(p, "second reference to the page");
        return true;
    }

    bool read(Worker& w, std::uint32_t p, unsigned char* data)
    {
        if (!w.pages.read(p, data)) return fault(p, "the page does not decrypt or its HMAC does not fit");
        if (++w.counted == kCountEvery) flushCount(w);
        return true;
    }
    void flushCount(Worker& w)
    {
        if (run_.pagesDone) run_.pagesDone->fetch_add(w.counted, std::memory_order_relaxed);
        w.counted = 0;
    }

    bool parse(const unsigned char* cell, bool leaf, bool intKey, Cell& c) const
    {
        const unsigned char* p = cell + (leaf ? 0 : 4);
        std::uint64_t v = 0;
        if (intKey && !leaf) {
            p += varint(p, v);
            c.key = std::int64_t(v);
            c.size = unsigned(p - cell);
            return true;
        }
        p += varint(p, c.payload);
        if (c.payload > 0x7fffffff) return false;
        if (intKey) {
            p += varint(p, v);
            c.key = std::int64_t(v);
        }
        const unsigned head = unsigned(p - cell);
        const std::uint64_t most = intKey ? maxLeaf_ : maxLocal_;
        const std::uint64_t least = intKey ? minLeaf_ : minLocal_;
        if (c.payload <= most) {
            c.local = c.payload;
            c.size = std::max(4u, head + unsigned(c.payload));
        } else {
            const std::uint64_t surplus = least + (c.payload - least) % (usable_ - 4);
            c.local = surplus <= most ? surplus : least;
            c.size = head + unsigned(c.local) + 4;
        }
        return true;
    }

    bool overflow(Worker& w, std::uint32_t first, std::uint64_t pages)
    {
        unsigned char data[CipherPageSize];
        std::uint32_t p = first;
        for (std::uint64_t k = 0; k < pages; ++k) {
            if (halted()) return false;
            if (p < 1) return fault(first, "the overflow chain is too short");
            if (!claim(p) || !read(w, p, data)) return false;
            p = get4(data);
        }
        return true;
    }

    bool child(Worker& w, const Node& n)
    {
        if (n.level > kSpreadLevels) return page(w, n);
        std::lock_guard<std::mutex> lock(m_);
        queue_.push_back(n);
        ++pending_;
        cv_.notify_one();
        return true;
    }

    bool page(Worker& w, const Node& n)
    {
        if (n.level >= kMostLevels) return fault(n.page, "the b-tree is deeper than the engine reads");
        if (halted() || !claim(n.page)) return false;
        unsigned char data[CipherPageSize];
        if (!read(w, n.page, data)) return false;
        const unsigned hdr = n.page == 1 ? 100 : 0;
        const unsigned flags = data[hdr];
        if (flags != 2 && flags != 5 && flags != 10 && flags != 13) return fault(n.page, "unknown page type");
        const bool leaf = flags >= 10;
        const bool intKey = flags == 5 || flags == 13;
        Tree& tree = trees_[n.tree];
        if (n.level == 0) tree.intKey = intKey;
        else if (intKey != tree.intKey) return fault(n.page, "a table's page in an index's b-tree, or the other way round");
        const unsigned nCell = get2(data + hdr + 3);
        if (nCell > maxCells_) return fault(n.page, "too many cells");
        const unsigned cellOffset = hdr + 8 + (leaf ? 0 : 4);
        const unsigned cellFirst = cellOffset + 2 * nCell;
        const unsigned cellLast = usable_ - 4;
        unsigned top = get2(data + hdr + 5);
        if (top == 0) top = 65536;

        // The spans of the cell area that cells and free blocks take.
        std::vector<std::pair<int, int>> spans;
        spans.reserve(nCell + 8);
        unsigned nFree = data[hdr + 7] + top;
        if (unsigned pc = get2(data + hdr + 1); pc > 0) {
            if (pc < top) return fault(n.page, "a free block before the cell area");
            unsigned next = 0, size = 0;
            for (;;) {
                if (pc > cellLast) return fault(n.page, "a free block off the end of the page");
                next = get2(data + pc);
                size = get2(data + pc + 2);
                nFree += size;
                spans.emplace_back(int(pc), int(pc + size) - 1);
                if (next <= pc + size + 3) break;
                pc = next;
            }
            if (next > 0) return fault(n.page, "free blocks out of order");
            if (pc + size > usable_) return fault(n.page, "the last free block runs past the page");
        }
        if (nFree > usable_ || nFree < cellFirst) return fault(n.page, "the free space does not fit the page");

        if (leaf) {
            int expected = -1;
            if (!tree.leafLevel.compare_exchange_strong(expected, n.level) && expected != n.level)
                return fault(n.page, "leaves at different depths");
            // An empty page still stands between its neighbours' row ids.
            if (nCell == 0 && intKey && n.hasLo && n.lo >= n.hi) return fault(n.page, "row id out of order");
        }

        // A table's rows are in its leaves; an index's entries in all its pages.
        if (leaf || !intKey) tree.cells += nCell;
        bool hasPrev = n.hasLo;
        std::int64_t prev = n.lo;
        for (unsigned i = 0; i < nCell; ++i) {
            const unsigned pc = get2(data + cellOffset + 2 * i);
            if (pc < top || pc > cellLast) return fault(n.page, "a cell offset out of range");
            Cell c;
            if (!parse(data + pc, leaf, intKey, c)) return fault(n.page, "a cell's payload size is impossible");
            if (pc + c.size > usable_) return fault(n.page, "a cell extends off the end of the page");
            spans.emplace_back(int(pc), int(pc + c.size) - 1);
            const bool childHasLo = hasPrev;
            const std::int64_t childLo = prev;
            if (intKey) {
                if ((hasPrev && c.key <= prev) || c.key > n.hi) return fault(n.page, "row id out of order");
                hasPrev = true;
                prev = c.key;
            }
            if (c.payload > c.local
                && !overflow(w, get4(data + pc + c.size - 4), (c.payload - c.local + usable_ - 5) / (usable_ - 4)))
                return false;
            if (!leaf && !child(w, Node{get4(data + pc), n.tree, n.level + 1, childHasLo, childLo, intKey ? c.key : n.hi}))
                return false;
        }
        if (!leaf && !child(w, Node{get4(data + hdr + 8), n.tree, n.level + 1, hasPrev, prev, n.hi})) return false;

        // Cells and free blocks never overlap, and the bytes between them
        // are the fragments the header counts. The engine mostly writes a
        // page's cells from its end backwards: then no sort is needed.
        if (std::is_sorted(spans.rbegin(), spans.rend())) std::reverse(spans.begin(), spans.end());
        else if (!std::is_sorted(spans.begin(), spans.end())) std::sort(spans.begin(), spans.end());
        int prevEnd = int(top) - 1;
        int fragments = 0;
        for (const auto& [from, to] : spans) {
            if (prevEnd >= from) return fault(n.page, "two cells or free blocks share a byte");
            fragments += from - prevEnd - 1;
            prevEnd = to;
        }
        fragments += int(usable_) - prevEnd - 1;
        if (fragments != data[hdr + 7]) return fault(n.page, "the fragmented bytes differ from the header's count");
        return true;
    }

    void freeList(Worker& w)
    {
        unsigned char data[CipherPageSize];
        std::uint32_t trunk = freeTrunk_;
        std::int64_t seen = 0;
        while (trunk != 0) {
            if (halted()) return;
            if (seen >= freeCount_) {
                fault(trunk, "the free list is longer than the header says");
                return;
            }
            if (!claim(trunk) || !read(w, trunk, data)) return;
            const std::uint32_t leaves = get4(data + 4);
            if (leaves > usable_ / 4 - 2) {
                fault(trunk, "a free list trunk holds too many leaves");
                return;
            }
            for (std::uint32_t j = 0; j < leaves; ++j)
                if (!claim(get4(data + 8 + 4 * j))) return;
            seen += 1 + leaves;
            trunk = get4(data);
        }
        if (seen != freeCount_) fault(1, "the free list is shorter than the header says");
    }

    TreeCheckRun& run_;
    unsigned usable_ = 0, maxLocal_ = 0, minLocal_ = 0, maxLeaf_ = 0, minLeaf_ = 0, maxCells_ = 0;
    std::int64_t pageCount_ = 0;
    std::uint32_t freeTrunk_ = 0;
    std::int64_t freeCount_ = 0;
    std::unique_ptr<std::atomic<std::uint64_t>[]> used_;
    std::unique_ptr<Tree[]> trees_;
    std::size_t treeCount_ = 0;

    std::mutex m_;
    std::condition_variable cv_;
    std::deque<Node> queue_;
    std::size_t pending_ = 0;

    std::mutex faultM_;
    std::atomic<bool> failed_{false};
};

}  // namespace

TreeReaders::TreeReaders(const QString& path, const QString& key, unsigned threads)
{
    pages_.push_back(std::make_unique<CipherPages>(path, key));
    // The copies share the keys derived for the first.
    if (pages_.front()->isOpen())
        for (unsigned i = 1; i < threads; ++i) pages_.push_back(std::make_unique<CipherPages>(*pages_.front()));
}

TreeVerdict CheckTrees(TreeReaders& readers, const std::vector<std::uint32_t>& roots, TreeCheckRun& run)
{
    if (!readers[0].isOpen()) {
        run.fault = QStringLiteral("the file cannot be read");
        return TreeVerdict::Damaged;
    }
    Checker checker(run);
    if (const TreeVerdict v = checker.start(readers[0], roots); v != TreeVerdict::Sound) return v;
    std::vector<std::thread> threads;
    // Every thread started is joined before the checker goes, whatever ends the walk.
    struct Joined {
        std::vector<std::thread>& threads;
        void join()
        {
            for (std::thread& t : threads)
                if (t.joinable()) t.join();
        }
        ~Joined() { join(); }
    } joined{threads};
    try {
        threads.reserve(readers.count());
        for (unsigned i = 1; i < readers.count(); ++i) threads.emplace_back([&checker, c = &readers[i]] { checker.work(*c); });
    } catch (const std::exception&) {
        // Fewer threads only take longer: the ones started and this one
        // share the walk, down to this thread alone. A sound file is never
        // called damaged because the system had no thread to give.
    }
    try {
        checker.work(readers[0]);
    } catch (const std::exception&) {
        checker.halt("the check cannot go on");
    }
    joined.join();
    return checker.finish();
}

}  // namespace kavro
