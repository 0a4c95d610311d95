#include "platform/DatabaseCheck.h"

#include "platform/CipherFile.h"
#include "platform/Database.h"
#include "platform/TreeCheck.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <sqlcipher/sqlite3.h>
#include <string>
#include <thread>
#include <vector>

namespace kavro {

namespace {

constexpr unsigned kMaxWorkers = 8;
// What the pieces that run at once may hold together, the row id tallies
// and the caches of the seeks each half of it, so that the program stays
// well under the resident size of its largest screens; a seek whose index
// needs more than its half runs with all of that.
constexpr std::int64_t kBudgetBytes = std::int64_t(256) << 20;
// A cached page costs its 1024 bytes and the engine's bookkeeping of it.
constexpr std::int64_t kBytesPerCachedPage = 1400;
// Pages for a scan that reads each page once: its path down the b-tree.
constexpr int kScanCache = 500;
// Rows whose seeks show whether an index is worth caching whole.
constexpr int kProbeRows = 2048;
// Progress counts rows and index entries; checking a page costs about as
// much as this many of them.
constexpr std::int64_t kPageWeight = 8;
// The rows of a large table are read in ranges of about this many, side by side.
constexpr std::int64_t kRowsPerPiece = 500000;
// Rows between two reports of a scan's progress.
constexpr std::int64_t kReportEvery = 4096;
// A table leaf's cell takes four bytes at least, and its pointer two.
constexpr std::int64_t kMostRowsInAPage = (CipherPageSize - CipherReserve - 8) / 6;

QString quoted(QString name)
{
    return u'"' + name.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// a * b / c, where a * b may not fit in 64 bits.
std::int64_t scaled(std::int64_t a, std::int64_t b, std::int64_t c)
{
    return std::int64_t(static_cast<__int128>(a) * b / c);
}

// ---- Fingerprints and the index order

std::uint64_t absorb(std::uint64_t h, std::uint64_t w)
{
    h ^= w;
    h *= 0xbf58476d1ce4e5b9ULL;
    return h ^ (h >> 29);
}

std::uint64_t finish(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 33);
}

// One column's value into the fingerprint, as the engine compares values:
// a whole REAL is the same key as the INTEGER of its value.
std::uint64_t absorbValue(std::uint64_t h, sqlite3_stmt* st, int col)
{
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER: return absorb(absorb(h, 1), std::uint64_t(sqlite3_column_int64(st, col)));
    case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(st, col);
        if (d >= -9.2e18 && d <= 9.2e18 && d == std::floor(d)) return absorb(absorb(h, 1), std::uint64_t(std::int64_t(d)));
        std::uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        return absorb(absorb(h, 2), bits);
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const bool text = sqlite3_column_type(st, col) == SQLITE_TEXT;
        const auto* p = text ? sqlite3_column_text(st, col) : static_cast<const unsigned char*>(sqlite3_column_blob(st, col));
        const int n = sqlite3_column_bytes(st, col);
        h = absorb(absorb(h, text ? 3 : 4), std::uint64_t(n));
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w = 0;
            std::memcpy(&w, p + i, 8);
            h = absorb(h, w);
        }
        std::uint64_t w = 0;
        if (i < n) std::memcpy(&w, p + i, std::size_t(n - i));
        return absorb(h, w);
    }
    default: return absorb(h, 0);
    }
}

// A key column's value as the index orders it (the BINARY collation):
// NULL first, then numbers by value, then text and blobs byte by byte.
struct Held {
    int type = SQLITE_NULL;
    std::int64_t i = 0;
    double d = 0;
    std::string bytes;

    void load(sqlite3_stmt* st, int col)
    {
        type = sqlite3_column_type(st, col);
        if (type == SQLITE_INTEGER) i = sqlite3_column_int64(st, col);
        else if (type == SQLITE_FLOAT) d = sqlite3_column_double(st, col);
        else if (type == SQLITE_TEXT) bytes.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, col)), std::size_t(sqlite3_column_bytes(st, col)));
        else if (type == SQLITE_BLOB) bytes.assign(static_cast<const char*>(sqlite3_column_blob(st, col)), std::size_t(sqlite3_column_bytes(st, col)));
    }
    int rank() const
    {
        switch (type) {
        case SQLITE_NULL: return 0;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: return 1;
        case SQLITE_TEXT: return 2;
        default: return 3;
        }
    }
    long double number() const { return type == SQLITE_INTEGER ? static_cast<long double>(i) : static_cast<long double>(d); }
};

int compare(const Held& a, const Held& b)
{
    if (a.rank() != b.rank()) return a.rank() < b.rank() ? -1 : 1;
    switch (a.rank()) {
    case 0: return 0;
    case 1:
        if (a.type == SQLITE_INTEGER && b.type == SQLITE_INTEGER) return a.i < b.i ? -1 : a.i > b.i;
        return a.number() < b.number() ? -1 : a.number() > b.number();
    default: {
        const int c = std::memcmp(a.bytes.data(), b.bytes.data(), std::min(a.bytes.size(), b.bytes.size()));
        if (c != 0) return c < 0 ? -1 : 1;
        return a.bytes.size() < b.bytes.size() ? -1 : a.bytes.size() > b.bytes.size();
    }
    }
}

// ---- The plan

struct IndexPlan {
    QString name;
    QStringList keys;        // its columns, in order
    std::vector<bool> desc;  // per column: ordered from the largest
    bool unique = false;
    // Checked by seeks: it holds the table's row id column (which a read of
    // the index gives from the entry's row id, not from its key), the
    // engine would not read it in its order, or its table's row ids lie too
    // far apart.
    bool seek = false;
    std::uint64_t seed = 0;
    std::int64_t entries = -1;  // counted by the tree check; -1 unknown
    std::uint32_t root = 0;
};

struct TablePlan {
    QString name;
    QStringList notNull;
    std::vector<IndexPlan> indexes;
    std::int64_t minRowid = 0, maxRowid = 0;
    std::int64_t rows = 0;  // counted by the tree check, else guessed from its row ids
    std::int64_t share = 0;  // of the progress, fixed before the rows are counted
    std::uint32_t root = 0;
    // From the least row id to the greatest, less one; for row ids at both
    // ends of their range more than a signed 64-bit number holds.
    std::uint64_t spread() const { return std::uint64_t(maxRowid) - std::uint64_t(minRowid); }
    // The rows and the entries of the indexes not checked by seeks are
    // compared by row id, in one slot a row id from the least to the greatest.
    bool tallied = false;
    std::int64_t slots = 0;
    // The slot of a row id; `slots` or more for one outside the table's.
    std::uint64_t slotOf(std::int64_t rowid) const { return std::uint64_t(rowid) - std::uint64_t(minRowid); }
    // What the row scan reads: every key column of the tallied indexes and
    // the NOT NULL columns, each once.
    QStringList columns;
    std::vector<std::vector<int>> keyAt;  // per index: its columns' places in `columns`
    std::vector<int> notNullAt;
};

struct Plan {
    bool whole = false;  // integrity_check itself
    std::vector<TablePlan> tables;
    std::vector<std::uint32_t> roots;  // of every b-tree, the table list's first
    std::int64_t pages = 0;
};

// The tables and indexes of the open file; `whole` when the schema has
// something the pieces do not cover.
Plan planFor(Database& db)
{
    Plan plan;
    plan.pages = db.scalar(QStringLiteral("PRAGMA page_count")).toInt64();
    // The index order below is read in UTF-8 bytes; a file that keeps its
    // text in UTF-16 orders it by other bytes.
    if (db.scalar(QStringLiteral("PRAGMA encoding")).toString() != QLatin1String("UTF-8")) {
        plan.whole = true;
        return plan;
    }
    plan.roots.push_back(1);
    {
        Statement st = db.prepare(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE rootpage > 0"));
        while (st.step()) plan.roots.push_back(std::uint32_t(st.value(0).toInt64()));
    }
    static const QRegularExpression withoutRowid(QStringLiteral("\\bWITHOUT\\s+ROWID\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression collate(QStringLiteral("\\bCOLLATE\\b"), QRegularExpression::CaseInsensitiveOption);
    struct Table { QString name, sql; std::uint32_t root; };
    std::vector<Table> tables;
    {
        Statement st = db.prepare(QStringLiteral(
            "SELECT name, sql, rootpage FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
        while (st.step()) tables.push_back({st.value(0).toString(), st.value(1).toString(), std::uint32_t(st.value(2).toInt64())});
    }
    std::uint64_t seed = 0x6b617672;
    for (const Table& t : tables) {
        if (t.sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive) || withoutRowid.match(t.sql).hasMatch()
            || collate.match(t.sql).hasMatch()) {
            plan.whole = true;
            return plan;
        }
        TablePlan tp;
        tp.name = t.name;
        tp.root = t.root;
        int keyColumns = 0;
        QString integerKey;
        {
            Statement st = db.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(t.name)));
            while (st.step()) {
                if (st.value(3).toInt() != 0) tp.notNull << st.value(1).toString();
                if (st.value(5).toInt() != 0) {
                    ++keyColumns;
                    if (st.value(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                        integerKey = st.value(1).toString();
                }
            }
        }
        // The table's own column that is its row id.
        const QString rowidColumn = keyColumns == 1 ? integerKey : QString();
        // Each by itself, so that each is one step down the table's b-tree.
        const Value least = db.scalar(QStringLiteral("SELECT min(rowid) FROM %1").arg(quoted(t.name)));
        tp.minRowid = least.toInt64();
        tp.maxRowid = db.scalar(QStringLiteral("SELECT max(rowid) FROM %1").arg(quoted(t.name))).toInt64();
        // Until the tree check counts them: one a row id from the least to
        // the greatest, and no more than the file's pages can hold.
        const std::uint64_t most = std::uint64_t(std::max<std::int64_t>(1, plan.pages)) * kMostRowsInAPage;
        tp.rows = least.isNull() ? 0 : std::int64_t(std::min(tp.spread(), most)) + 1;
        Statement list = db.prepare(QStringLiteral("PRAGMA index_list(%1)").arg(quoted(t.name)));
        while (list.step()) {
            if (list.value(4).toInt() != 0) {  // a partial index
                plan.whole = true;
                return plan;
            }
            IndexPlan ip;
            ip.name = list.value(1).toString();
            ip.unique = list.value(2).toInt() != 0;
            ip.seed = finish(++seed);
            ip.root = std::uint32_t(db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type='index' AND name=?"), {ip.name}).toInt64());
            Statement info = db.prepare(QStringLiteral("PRAGMA index_xinfo(%1)").arg(quoted(ip.name)));
            while (info.step()) {
                if (info.value(5).toInt() == 0) continue;  // the row id after the key
                // An expression, or a collation the reads below would not order by.
                if (info.value(1).toInt() < 0 || info.value(4).toString().compare(QLatin1String("BINARY"), Qt::CaseInsensitive) != 0) {
                    plan.whole = true;
                    return plan;
                }
                ip.keys << info.value(2).toString();
                ip.desc.push_back(info.value(3).toInt() != 0);
                if (!rowidColumn.isEmpty() && ip.keys.back().compare(rowidColumn, Qt::CaseInsensitive) == 0) ip.seek = true;
            }
            tp.indexes.push_back(ip);
        }
        plan.tables.push_back(tp);
    }
    return plan;
}

// The read of an index along its b-tree: asked in the index's own order,
// which the index gives as it is, entry after entry.
QString entriesSql(const TablePlan& t, const IndexPlan& idx)
{
    QStringList keys, order;
    for (int k = 0; k < idx.keys.size(); ++k) {
        keys << quoted(idx.keys[k]);
        order << quoted(idx.keys[k]) + (idx.desc[std::size_t(k)] ? QStringLiteral(" DESC") : QString());
    }
    return QStringLiteral("SELECT %1, rowid FROM main.%2 INDEXED BY %3 ORDER BY %4")
        .arg(keys.join(u','), quoted(t.name), quoted(idx.name), order.join(u','));
}

// With the counts of the tree check, which tables are compared by row id
// and what the row scan reads.
void settle(Database& db, Plan& plan, const std::map<std::uint32_t, std::int64_t>& counted)
{
    const auto count = [&](std::uint32_t root) {
        const auto it = counted.find(root);
        return it == counted.end() ? std::int64_t(-1) : it->second;
    };
    for (TablePlan& t : plan.tables) {
        if (const std::int64_t n = count(t.root); n >= 0) t.rows = n;
        for (IndexPlan& i : t.indexes) {
            i.entries = count(i.root);
            // An index the engine would not read in its order is checked by seeks.
            if (!i.seek) {
                Statement query = db.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + entriesSql(t, i));
                while (query.step())
                    if (query.value(3).toString().contains(QLatin1String("TEMP B-TREE"))) i.seek = true;
            }
        }
        const bool anyScanned = std::any_of(t.indexes.begin(), t.indexes.end(), [](const IndexPlan& i) { return !i.seek; });
        // A slot a row id: the row ids must lie close together, and the
        // slots fit the tallies' budget.
        t.tallied = anyScanned && t.rows > 0 && t.spread() < std::uint64_t(2 * t.rows + 65536)
                    && t.spread() < std::uint64_t(kBudgetBytes / 2 / std::int64_t(sizeof(std::uint64_t)));
        if (t.tallied) t.slots = std::int64_t(t.spread()) + 1;
        else
            for (IndexPlan& i : t.indexes) i.seek = true;
        const auto place = [&](const QString& c) {
            for (int k = 0; k < t.columns.size(); ++k)
                if (t.columns[k].compare(c, Qt::CaseInsensitive) == 0) return k;
            t.columns << c;
            return int(t.columns.size()) - 1;
        };
        t.keyAt.assign(t.indexes.size(), {});
        for (std::size_t i = 0; i < t.indexes.size(); ++i)
            if (!t.indexes[i].seek)
                for (const QString& k : t.indexes[i].keys) t.keyAt[i].push_back(place(k));
        for (const QString& c : t.notNull) t.notNullAt.push_back(place(c));
    }
}

struct Piece {
    enum Kind { EngineQuick, Whole, Rows, Entries, Seek } kind = Rows;
    std::size_t table = 0;
    std::size_t index = 0;
    std::int64_t from = 0, to = 0;  // Rows: the row ids it reads
    std::int64_t expected = 1;      // rows or entries it should pass
    std::int64_t weight = 1;        // progress units
};

// The pieces of a table, together its share of the progress.
void addPieces(std::vector<Piece>& out, const TablePlan& t, std::size_t ti, std::int64_t share)
{
    std::vector<Piece> pieces;
    const std::int64_t rows = std::max<std::int64_t>(1, t.rows);
    if (t.tallied || !t.notNull.isEmpty()) {
        // Ranges of row ids only where they lie close together.
        const std::int64_t ranges = t.tallied ? std::max<std::int64_t>(1, (rows + kRowsPerPiece - 1) / kRowsPerPiece) : 1;
        // The first row id of a range; the last range ends at the greatest.
        const auto first = [&](std::int64_t r) { return t.minRowid + t.slots * r / ranges; };
        for (std::int64_t r = 0; r < ranges; ++r) {
            Piece p{Piece::Rows, ti};
            p.from = first(r);
            p.to = r + 1 == ranges ? t.maxRowid : first(r + 1) - 1;
            p.expected = std::max<std::int64_t>(1, rows / ranges);
            pieces.push_back(p);
        }
    }
    for (std::size_t i = 0; i < t.indexes.size(); ++i) {
        Piece p{t.indexes[i].seek ? Piece::Seek : Piece::Entries, ti, i};
        p.expected = t.indexes[i].seek ? 2 * rows : std::max<std::int64_t>(1, t.indexes[i].entries >= 0 ? t.indexes[i].entries : rows);
        pieces.push_back(p);
    }
    if (pieces.empty()) return;
    // The table's share, spread over its pieces by the work each does.
    std::int64_t work = 0;
    for (const Piece& p : pieces) work += p.expected;
    std::int64_t given = 0;
    for (Piece& p : pieces) {
        p.weight = scaled(share, p.expected, work);
        given += p.weight;
    }
    pieces.front().weight += share - given;
    // The longest first, so that the last ones to end are short.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.expected > b.expected; });
    out.insert(out.end(), pieces.begin(), pieces.end());
}

// A table's share of the progress, known before the tree check counts its rows.
std::int64_t shareOf(const TablePlan& t)
{
    if (t.indexes.empty() && t.notNull.isEmpty()) return 0;
    return std::max<std::int64_t>(1, t.rows) * std::int64_t(1 + t.indexes.size());
}

// ---- Running the pieces

// The bytes the running pieces hold, shared by the workers. A piece takes
// all it needs before it starts and gives it back at its end; it waits
// until that much is free (nothing is held while waiting).
class Budget {
public:
    explicit Budget(std::int64_t bytes) : all_(bytes), free_(bytes) {}
    std::int64_t take(std::int64_t bytes, const std::atomic<bool>& stop)
    {
        bytes = std::min(bytes, all_);
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [&] { return free_ >= bytes || stop; });
        free_ -= bytes;
        return bytes;
    }
    void give(std::int64_t bytes)
    {
        {
            std::lock_guard<std::mutex> lock(m_);
            free_ += bytes;
        }
        cv_.notify_all();
    }
    // After `stop` is set: a worker about to wait sees it, one waiting wakes.
    void wakeAll()
    {
        { std::lock_guard<std::mutex> lock(m_); }
        cv_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    const std::int64_t all_;
    std::int64_t free_;
};

// A tallied table while its pieces run: per row id, what its rows added
// and its index entries took away, which comes to nothing for a sound
// table; and the rows and entries seen.
struct Tally {
    std::mutex m;
    bool made = false;
    std::uint64_t* slots = nullptr;  // zeroed pages, touched only where written
    std::int64_t taken = 0;
    std::atomic<std::int64_t> rows{0};
    std::vector<std::atomic<std::int64_t>> entries;
    std::atomic<std::size_t> left{0};  // its pieces not yet ended

    ~Tally() { std::free(slots); }
};

// What the workers share with the waiting caller.
struct Run {
    QString path, key;
    Plan plan;
    std::vector<Piece> pieces;
    std::vector<std::unique_ptr<Tally>> tallies;  // per table
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> failed{false};
    // Kept apart: a tally waits only for tallies, a seek only for seeks.
    Budget tallyBudget{kBudgetBytes / 2};
    Budget cacheBudget{kBudgetBytes / 2};

    std::mutex m;
    std::condition_variable ended;
    std::size_t piecesEnded = 0;
    std::int64_t weightEnded = 0;
    // Per worker: the progress of its running piece, and its connection (to interrupt it).
    std::vector<std::atomic<std::int64_t>> running;
    std::vector<sqlite3*> handles;

    explicit Run(std::size_t workers) : running(workers), handles(workers, nullptr) {}

    void fail()
    {
        failed = true;
        halt();
    }
    // Stops every piece: the running ones at their next step, the waiting
    // ones at once, and no new one starts.
    void halt()
    {
        stop = true;
        {
            std::lock_guard<std::mutex> lock(m);
            for (sqlite3* h : handles)
                if (h) sqlite3_interrupt(h);
        }
        tallyBudget.wakeAll();
        cacheBudget.wakeAll();
    }
};

// A statement read straight through the engine's own calls: millions of
// values, none of them turned into a Value.
class Scan {
public:
    Scan(Database& db, const QString& sql) : st_(db.prepare(sql)) {}
    Scan& bind(int i, std::int64_t v)
    {
        st_.bind(i, Value(static_cast<long long>(v)));
        return *this;
    }
    bool step() { return st_.step(); }
    sqlite3_stmt* operator*() const { return st_.handle(); }

private:
    Statement st_;
};

// The share of a piece done, as the caller's progress sees it.
struct Reporter {
    std::atomic<std::int64_t>& done;
    const Piece& piece;
    void seen(std::int64_t n) const
    {
        done.store(std::min(piece.weight, scaled(piece.weight, n, std::max<std::int64_t>(1, piece.expected))));
    }
};

// Called by the engine every so many steps of a statement: the steps of
// the running seek piece, and whether to give up.
struct Progressing {
    sqlite3* handle;
    const Reporter* reporter;  // none where the piece reports by itself
    std::int64_t base;
    const std::atomic<bool>* stop;
};

int onProgress(void* p)
{
    auto* s = static_cast<Progressing*>(p);
    std::int64_t steps = 0;
    for (sqlite3_stmt* st = sqlite3_next_stmt(s->handle, nullptr); st; st = sqlite3_next_stmt(s->handle, st))
        steps += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0);
    if (s->reporter) s->reporter->seen(s->base + steps);
    return *s->stop ? 1 : 0;
}

std::int64_t cacheMisses(Database& db)
{
    int now = 0, highest = 0;
    sqlite3_db_status(db.handle(), SQLITE_DBSTATUS_CACHE_MISS, &now, &highest, 0);
    return now;
}

// The table's slots, made by the first of its pieces to run.
bool makeTally(Run& run, const TablePlan& t, Tally& tally)
{
    std::lock_guard<std::mutex> lock(tally.m);
    if (tally.made) return tally.slots != nullptr;
    tally.made = true;
    const std::int64_t bytes = t.slots * std::int64_t(sizeof(std::uint64_t));
    tally.taken = run.tallyBudget.take(bytes, run.stop);
    if (run.stop) return false;
    tally.slots = static_cast<std::uint64_t*>(std::calloc(std::size_t(t.slots), sizeof(std::uint64_t)));
    return tally.slots != nullptr;
}

// Rows of the table in a range of row ids: no NULL where the column says
// NOT NULL, and each row's index entries into its slot.
bool checkRows(Run& run, Database& db, const TablePlan& t, Tally* tally, const Piece& p, const Reporter& report)
{
    QStringList columns{QStringLiteral("rowid")};
    for (const QString& c : t.columns) columns << quoted(c);
    Scan scan(db, QStringLiteral("SELECT %1 FROM main.%2 NOT INDEXED WHERE rowid >= ? AND rowid <= ?")
                      .arg(columns.join(u','), quoted(t.name)));
    scan.bind(1, p.from).bind(2, p.to);
    std::int64_t rows = 0;
    while (scan.step()) {
        sqlite3_stmt* st = *scan;
        for (const int c : t.notNullAt)
            if (sqlite3_column_type(st, c + 1) == SQLITE_NULL) return false;
        if (tally) {
            std::uint64_t sum = 0;
            for (std::size_t i = 0; i < t.indexes.size(); ++i) {
                if (t.indexes[i].seek) continue;
                std::uint64_t h = t.indexes[i].seed;
                for (const int c : t.keyAt[i]) h = absorbValue(h, st, c + 1);
                sum += finish(h);
            }
            const std::uint64_t slot = t.slotOf(sqlite3_column_int64(st, 0));
            if (slot >= std::uint64_t(t.slots)) return false;
            std::atomic_ref<std::uint64_t>(tally->slots[slot]).fetch_add(sum, std::memory_order_relaxed);
        }
        if (++rows % kReportEvery == 0) {
            report.seen(rows);
            if (run.stop) return true;
        }
    }
    if (tally) tally->rows += rows;
    return true;
}

// An index read in its own order: each entry after the one before, no key
// twice in a UNIQUE index, and each entry taken from its row id's slot.
bool checkEntries(Run& run, Database& db, const TablePlan& t, std::size_t ix, Tally& tally, const Reporter& report)
{
    const IndexPlan& idx = t.indexes[ix];
    Scan scan(db, entriesSql(t, idx));
    const int n = int(idx.keys.size());
    std::vector<Held> prev(n), cur(n);
    std::int64_t prevRowid = 0;
    std::int64_t entries = 0;
    while (scan.step()) {
        sqlite3_stmt* st = *scan;
        bool anyNull = false;
        for (int k = 0; k < n; ++k) {
            cur[k].load(st, k);
            anyNull = anyNull || cur[k].type == SQLITE_NULL;
        }
        const std::int64_t rowid = sqlite3_column_int64(st, n);
        if (entries > 0) {
            int c = 0;
            for (int k = 0; k < n && c == 0; ++k) c = idx.desc[k] ? -compare(cur[k], prev[k]) : compare(cur[k], prev[k]);
            // NULL keys are never the same key: the engine lets them repeat.
            if (c < 0 || (c == 0 && ((idx.unique && !anyNull) || rowid <= prevRowid))) return false;
        }
        std::uint64_t h = idx.seed;
        for (int k = 0; k < n; ++k) h = absorbValue(h, st, k);
        const std::uint64_t slot = t.slotOf(rowid);
        if (slot >= std::uint64_t(t.slots)) return false;
        std::atomic_ref<std::uint64_t>(tally.slots[slot]).fetch_sub(finish(h), std::memory_order_relaxed);
        std::swap(prev, cur);
        prevRowid = rowid;
        if (++entries % kReportEvery == 0) {
            report.seen(entries);
            if (run.stop) return true;
        }
    }
    // Entries sorted by the engine would prove nothing of the index's order.
    if (sqlite3_stmt_status(*scan, SQLITE_STMTSTATUS_SORT, 0) != 0) return false;
    tally.entries[ix] += entries;
    return true;
}

// Once all its pieces ended: every slot came to nothing, and each index
// held as many entries as the table rows.
bool closeTally(Run& run, const TablePlan& t, Tally& tally)
{
    bool sound = !run.stop;
    for (std::size_t i = 0; sound && i < t.indexes.size(); ++i)
        if (!t.indexes[i].seek && tally.entries[i] != tally.rows) sound = false;
    for (std::int64_t s = 0; sound && s < t.slots; ++s)
        if (tally.slots[s] != 0) sound = false;
    std::free(tally.slots);
    tally.slots = nullptr;
    run.tallyBudget.give(tally.taken);
    return sound || run.stop;
}

bool allZero(Statement& st, int from)
{
    for (int i = from; i < st.columnCount(); ++i)
        if (st.value(i).toInt64() != 0) return false;
    return true;
}

// One index by seeks: a scan of it counts its entries (and, for a UNIQUE
// index, the keys held twice), then a scan of the table seeks every row's
// entry in it, as the engine's own check does. The index has a cache of
// its own (the same file attached once more), so that the table's pages
// passing by do not push its pages out; when the seeks fall all over the
// index, that cache holds all of it, so that the seeks read each of its
// pages once.
bool checkSeeks(Database& db, Run& run, const TablePlan& t, const IndexPlan& idx, Progressing& progress, std::int64_t& taken)
{
    db.exec(QStringLiteral("ATTACH DATABASE ? AS ix KEY ?"), {run.path, run.key});
    db.exec(QStringLiteral("PRAGMA ix.cache_size = %1").arg(kScanCache));
    QStringList keys, seek, present;
    for (const QString& k : idx.keys) {
        keys << quoted(k);
        seek << QStringLiteral("i.%1 IS t.%1").arg(quoted(k));
        present << QStringLiteral("%1 IS NOT NULL").arg(quoted(k));
    }
    const QString table = quoted(t.name), index = quoted(idx.name);
    std::int64_t entries = 0;
    bool twice = false;
    const std::int64_t missesBefore = cacheMisses(db);
    {
        // NULL keys are never the same key: the engine lets them repeat.
        Statement st = db.prepare(QStringLiteral("SELECT sum(n), sum(n > 1 AND present) FROM (SELECT count(*) AS n, %1 AS present "
                                                 "FROM ix.%2 INDEXED BY %3 GROUP BY %4)")
                                      .arg(present.join(QStringLiteral(" AND ")), table, index, keys.join(u',')));
        st.step();
        entries = st.value(0).toInt64();
        twice = idx.unique && st.value(1).toInt64() != 0;
    }
    if (twice) return false;
    const std::int64_t indexPages = cacheMisses(db) - missesBefore;
    progress.base = std::max<std::int64_t>(1, t.rows);
    // A few rows first, with the small cache, show how the seeks fall. Rows
    // written in the order of the index's keys seek along it, a page serving
    // many of them, and the small cache does; rows in another order seek
    // all over it, and then it is worth caching whole.
    const std::int64_t beforeProbe = cacheMisses(db);
    {
        QStringList columns{QStringLiteral("rowid AS rid")};
        columns << keys;
        Statement probe = db.prepare(QStringLiteral("SELECT count(*) FROM (SELECT %1 FROM main.%2 NOT INDEXED LIMIT ?) AS t "
                                                    "WHERE NOT EXISTS (SELECT 1 FROM ix.%2 AS i INDEXED BY %3 WHERE %4 AND i.rowid = t.rid)")
                                         .arg(columns.join(u','), table, index, seek.join(QStringLiteral(" AND "))));
        probe.bind(1, kProbeRows);
        probe.step();
    }
    if (cacheMisses(db) - beforeProbe > kProbeRows / 4) {
        taken = run.cacheBudget.take((indexPages + indexPages / 16 + kScanCache) * kBytesPerCachedPage, run.stop);
        if (run.stop) return true;
        db.exec(QStringLiteral("PRAGMA ix.cache_size = %1").arg(taken / kBytesPerCachedPage));
    }
    Statement st = db.prepare(QStringLiteral("SELECT count(*), sum(NOT EXISTS (SELECT 1 FROM ix.%1 AS i INDEXED BY %2 "
                                             "WHERE %3 AND i.rowid = t.rowid)) FROM main.%1 AS t NOT INDEXED")
                                  .arg(table, index, seek.join(QStringLiteral(" AND "))));
    st.step();
    return st.value(0).toInt64() == entries && allZero(st, 1);
}

bool checkPiece(Run& run, std::size_t worker, const Piece& p)
{
    // What a piece took of the budget goes back once its connection has
    // freed its cache.
    struct Give {
        Run& run;
        std::int64_t bytes = 0;
        ~Give() { run.cacheBudget.give(bytes); }
    } give{run};
    Database db;
    db.openForOneThread(run.path, run.key);
    {
        std::lock_guard<std::mutex> lock(run.m);
        run.handles[worker] = db.handle();
    }
    struct Forget {
        Run& run;
        std::size_t worker;
        ~Forget()
        {
            std::lock_guard<std::mutex> lock(run.m);
            run.handles[worker] = nullptr;
        }
    } forget{run, worker};
    if (run.stop) return true;
    db.exec(QStringLiteral("PRAGMA cache_size = %1").arg(kScanCache));
    const Reporter report{run.running[worker], p};
    const bool seeks = p.kind != Piece::Rows && p.kind != Piece::Entries;
    Progressing progress{db.handle(), seeks ? &report : nullptr, 0, &run.stop};
    sqlite3_progress_handler(db.handle(), 1000, onProgress, &progress);
    switch (p.kind) {
    case Piece::EngineQuick:
        return db.scalar(QStringLiteral("PRAGMA quick_check")).toString() == QLatin1String("ok");
    case Piece::Whole:
        return db.scalar(QStringLiteral("PRAGMA integrity_check")).toString() == QLatin1String("ok");
    case Piece::Seek: {
        const TablePlan& t = run.plan.tables[p.table];
        return checkSeeks(db, run, t, t.indexes[p.index], progress, give.bytes);
    }
    case Piece::Rows:
    case Piece::Entries: {
        const TablePlan& t = run.plan.tables[p.table];
        Tally* tally = t.tallied ? run.tallies[p.table].get() : nullptr;
        if (tally && !makeTally(run, t, *tally)) return run.stop;
        return p.kind == Piece::Rows ? checkRows(run, db, t, tally, p, report) : checkEntries(run, db, t, p.index, *tally, report);
    }
    }
    return false;
}

void work(Run& run, std::size_t worker)
{
    for (;;) {
        const std::size_t i = run.next++;
        if (i >= run.pieces.size() || run.stop) break;
        const Piece& p = run.pieces[i];
        bool sound = false;
        try {
            sound = checkPiece(run, worker, p);
        } catch (const std::exception&) {
            // A page that does not decrypt, a b-tree the engine cannot walk,
            // no memory left; or the stop after another piece failed.
        }
        // The last piece of a tallied table to end settles it.
        if (sound && (p.kind == Piece::Rows || p.kind == Piece::Entries) && run.plan.tables[p.table].tallied) {
            Tally& tally = *run.tallies[p.table];
            if (--tally.left == 0) sound = closeTally(run, run.plan.tables[p.table], tally);
        }
        if (!sound && !run.stop) run.fail();
        run.running[worker] = 0;
        {
            std::lock_guard<std::mutex> lock(run.m);
            ++run.piecesEnded;
            run.weightEnded += p.weight;
        }
        run.ended.notify_all();
    }
}

// Waits until `over`, reporting the work done every few hundredths of a
// second; `done` is asked under the run's lock.
void waitReporting(Run& run, std::int64_t total, const CheckProgress& progress, std::int64_t& shown,
                   const std::function<bool()>& over, const std::function<std::int64_t()>& done)
{
    std::unique_lock<std::mutex> lock(run.m);
    while (!over() && !run.stop) {
        run.ended.wait_for(lock, std::chrono::milliseconds(40));
        if (!progress) continue;
        // A piece's count may start again with its second scan: never back.
        shown = std::max(shown, std::min(done(), total - 1));
        lock.unlock();
        progress(shown, total);
        lock.lock();
    }
}

unsigned workerCount()
{
    return std::clamp(std::thread::hardware_concurrency(), 2u, kMaxWorkers);
}

// The roots and what the tree check counted under them.
std::map<std::uint32_t, std::int64_t> countsOf(const std::vector<std::uint32_t>& roots, const std::vector<std::int64_t>& cells)
{
    std::map<std::uint32_t, std::int64_t> m;
    for (std::size_t i = 0; i < roots.size() && i < cells.size(); ++i) m[roots[i]] = cells[i];
    return m;
}

// Threads that end before the run they share, whatever ends the wait: any
// still running when this goes is halted and joined.
struct Joined {
    explicit Joined(Run& r) : run(r) {}
    Run& run;
    std::vector<std::thread> threads;
    void join()
    {
        for (std::thread& t : threads) t.join();
        threads.clear();
    }
    ~Joined()
    {
        if (threads.empty()) return;
        run.halt();
        for (std::thread& t : threads)
            if (t.joinable()) t.join();
    }
};

// The planning connection's read transaction lasts through the check. The
// tree check's readers are declared before it so that they close after it:
// closing them first would drop its lock.
bool checkFile(const QString& path, const QString& key, const CheckProgress& progress)
{
    std::optional<TreeReaders> readers;
    Database db;
    db.open(path, key);
    db.setLargeCache(false);
    db.exec(QStringLiteral("BEGIN"));
    auto run = std::make_unique<Run>(workerCount());
    run->plan = planFor(db);
    run->path = path;
    run->key = key;
    Plan& plan = run->plan;
    const std::int64_t treeShare = plan.whole ? 1 : std::max<std::int64_t>(1, plan.pages * kPageWeight);
    std::int64_t total = treeShare;
    for (TablePlan& t : plan.tables) {
        t.share = shareOf(t);
        total += plan.whole ? 0 : t.share;
    }
    if (progress) progress(0, total);

    std::int64_t shown = 0;
    std::vector<std::int64_t> cells;
    bool treesCovered = true;
    if (!plan.whole) {
        std::atomic<std::int64_t> pagesDone{0};
        std::atomic<bool> treesEnded{false};
        TreeCheckRun trees;
        trees.pagesDone = &pagesDone;
        trees.stop = &run->stop;
        TreeVerdict verdict = TreeVerdict::Damaged;
        Joined walker(*run);
        walker.threads.emplace_back([&] {
            try {
                // A passphrase's key is derived here, while the caller reports.
                readers.emplace(path, key, unsigned(run->running.size()));
                verdict = CheckTrees(*readers, plan.roots, trees);
            } catch (const std::exception&) {
                // No memory left for the walk: nothing shows the file sound.
            }
            {
                std::lock_guard<std::mutex> lock(run->m);
                treesEnded = true;
            }
            run->ended.notify_all();
        });
        waitReporting(*run, total, progress, shown, [&] { return bool(treesEnded); },
                      [&] { return std::min(treeShare, pagesDone * kPageWeight); });
        walker.join();
        if (verdict == TreeVerdict::Damaged) return false;
        treesCovered = verdict == TreeVerdict::Sound;
        cells = trees.cells;
    }

    if (plan.whole) {
        run->pieces.push_back(Piece{Piece::Whole, 0, 0, 0, 0, 1, treeShare});
    } else {
        if (!treesCovered) run->pieces.push_back(Piece{Piece::EngineQuick, 0, 0, 0, 0, 1, treeShare});
        settle(db, plan, countsOf(plan.roots, cells));
        run->tallies.resize(plan.tables.size());
        // A table's pieces follow each other, so that the pieces waiting for
        // the budget never hold back the ones that would give it back; the
        // largest tables first.
        std::vector<std::size_t> order(plan.tables.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return plan.tables[a].share > plan.tables[b].share; });
        for (const std::size_t ti : order) {
            const TablePlan& t = plan.tables[ti];
            const std::size_t before = run->pieces.size();
            addPieces(run->pieces, t, ti, t.share);
            if (t.tallied) {
                auto tally = std::make_unique<Tally>();
                tally->entries = std::vector<std::atomic<std::int64_t>>(t.indexes.size());
                tally->left = run->pieces.size() - before
                              - std::size_t(std::count_if(run->pieces.begin() + std::ptrdiff_t(before), run->pieces.end(),
                                                          [](const Piece& p) { return p.kind == Piece::Seek; }));
                run->tallies[ti] = std::move(tally);
            }
        }
    }
    {
        std::lock_guard<std::mutex> lock(run->m);
        run->weightEnded = !plan.whole && treesCovered ? treeShare : 0;
    }

    Joined workers(*run);
    const std::size_t count = std::min(run->running.size(), std::max<std::size_t>(1, run->pieces.size()));
    for (std::size_t w = 0; w < count; ++w) workers.threads.emplace_back(work, std::ref(*run), w);
    waitReporting(*run, total, progress, shown, [&] { return run->piecesEnded >= run->pieces.size(); }, [&] {
        std::int64_t done = run->weightEnded;
        for (const auto& r : run->running) done += r.load();
        return done;
    });
    workers.join();
    if (progress) progress(total, total);
    return !run->failed;
}

}  // namespace

bool CheckDatabaseFile(const QString& path, const QString& key, const CheckProgress& progress)
{
    try {
        return checkFile(path, key, progress);
    } catch (const std::exception&) {
        // A thread that cannot be started, no memory left, a table list the
        // engine cannot read: nothing shows the file sound.
        return false;
    }
}

bool QuickCheckDatabaseFile(const QString& path, const QString& key, QString* fault)
{
    // Closed after the connection: see checkFile.
    std::optional<TreeReaders> readers;
    Database db;
    db.open(path, key);
    // Each page is read once: a large cache would only fill up.
    db.setLargeCache(false);
    // Held through the check: the engine's other writers wait.
    db.exec(QStringLiteral("BEGIN"));
    std::vector<std::uint32_t> roots{1};
    {
        Statement st = db.prepare(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE rootpage > 0"));
        while (st.step()) roots.push_back(std::uint32_t(st.value(0).toInt64()));
    }
    TreeCheckRun run;
    TreeVerdict v = TreeVerdict::Damaged;
    try {
        readers.emplace(path, key, workerCount());
        v = CheckTrees(*readers, roots, run);
    } catch (const std::exception&) {
        run.fault = QStringLiteral("no memory left for the check");
    }
    if (fault) *fault = run.fault;
    if (v != TreeVerdict::NotCovered) return v == TreeVerdict::Sound;
    const QString engine = db.scalar(QStringLiteral("PRAGMA quick_check")).toString();
    if (fault && engine != QLatin1String("ok")) *fault = engine;
    return engine == QLatin1String("ok");
}

}  // namespace kavro
