#include "platform/DatabaseCheck.h"

#include "platform/Database.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sqlcipher/sqlite3.h>
#include <thread>
#include <vector>

namespace kavro {

namespace {

constexpr unsigned kMaxWorkers = 6;
// What the index caches of the pieces that run at once may hold together,
// so that the program stays well under the resident size of its largest
// screens; a piece whose index is larger than this runs with all of it.
constexpr std::int64_t kCacheBudgetBytes = std::int64_t(256) << 20;
// A cached page costs its 1024 bytes and the engine's bookkeeping of it.
constexpr std::int64_t kBytesPerCachedPage = 1400;
constexpr std::int64_t kBudgetPages = kCacheBudgetBytes / kBytesPerCachedPage;
// Pages for a scan that reads each page once: its path down the b-tree.
constexpr int kScanCache = 500;
// Rows whose seeks show whether an index is worth caching whole.
constexpr int kProbeRows = 2048;
// Progress counts rows and index entries; quick_check reading a page costs
// about as much as this many of them.
constexpr std::int64_t kPageWeight = 8;

QString quoted(QString name)
{
    return u'"' + name.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

struct Piece {
    enum Kind { QuickCheck, Index, NotNull, Whole } kind = QuickCheck;
    QString table;
    QString index;
    QStringList keys;     // the index's columns, in order
    bool unique = false;
    QStringList notNull;  // the NOT NULL columns this piece checks
    std::int64_t rows = 0;    // the table's largest row id: about its rows
    std::int64_t weight = 0;  // progress units
};

// The pieces of the check of the open file; one Whole piece when the schema
// has something the pieces do not cover.
std::vector<Piece> planFor(Database& db)
{
    std::vector<Piece> pieces;
    const auto whole = [] { return std::vector<Piece>{Piece{Piece::Whole, {}, {}, {}, false, {}, 0, 1}}; };
    const std::int64_t pages = db.scalar(QStringLiteral("PRAGMA page_count")).toInt64();
    pieces.push_back({Piece::QuickCheck, {}, {}, {}, false, {}, 0, std::max<std::int64_t>(1, pages * kPageWeight)});

    static const QRegularExpression withoutRowid(QStringLiteral("\\bWITHOUT\\s+ROWID\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression collate(QStringLiteral("\\bCOLLATE\\b"), QRegularExpression::CaseInsensitiveOption);
    struct Table { QString name, sql; };
    std::vector<Table> tables;
    {
        Statement st = db.prepare(QStringLiteral(
            "SELECT name, sql FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
        while (st.step()) tables.push_back({st.value(0).toString(), st.value(1).toString()});
    }
    for (const Table& t : tables) {
        if (t.sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive) || withoutRowid.match(t.sql).hasMatch()
            || collate.match(t.sql).hasMatch())
            return whole();
        QStringList notNull;
        int keyColumns = 0;
        bool integerKey = false;
        {
            Statement st = db.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(t.name)));
            while (st.step()) {
                if (st.value(3).toInt() != 0) notNull << st.value(1).toString();
                if (st.value(5).toInt() != 0) {
                    ++keyColumns;
                    integerKey = st.value(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
                }
            }
        }
        // About the rows, for the progress: the row ids the engine numbered
        // run from 1; a table keyed by its own numbers (postal codes) is
        // counted, through its smallest index.
        const std::int64_t rows = db.scalar(keyColumns == 1 && integerKey
                                                ? QStringLiteral("SELECT count(*) FROM %1").arg(quoted(t.name))
                                                : QStringLiteral("SELECT max(rowid) FROM %1").arg(quoted(t.name)))
                                      .toInt64();
        std::vector<Piece> indexes;
        {
            Statement list = db.prepare(QStringLiteral("PRAGMA index_list(%1)").arg(quoted(t.name)));
            while (list.step()) {
                if (list.value(4).toInt() != 0) return whole();  // a partial index
                Piece p{Piece::Index, t.name, list.value(1).toString(), {}, list.value(2).toInt() != 0, {}, rows, 2 * rows};
                Statement info = db.prepare(QStringLiteral("PRAGMA index_xinfo(%1)").arg(quoted(p.index)));
                while (info.step()) {
                    if (info.value(5).toInt() == 0) continue;  // the row id after the key
                    // An expression, or a collation the seek below would not use.
                    if (info.value(1).toInt() < 0 || info.value(4).toString().compare(QLatin1String("BINARY"), Qt::CaseInsensitive) != 0)
                        return whole();
                    p.keys << info.value(2).toString();
                }
                indexes.push_back(p);
            }
        }
        // The table's NOT NULL columns are read by the first scan of it.
        if (!indexes.empty()) indexes.front().notNull = notNull;
        else if (!notNull.isEmpty()) indexes.push_back({Piece::NotNull, t.name, {}, {}, false, notNull, rows, rows});
        for (Piece& p : indexes) pieces.push_back(p);
    }
    // The longest first, so that the last ones to end are short.
    std::stable_sort(pieces.begin() + 1, pieces.end(), [](const Piece& a, const Piece& b) { return a.weight > b.weight; });
    return pieces;
}

// The pages the index caches of the running pieces may take, shared by the
// workers. A piece takes all it needs before its seeks and gives it back at
// its end; it waits until that much is free (nothing is held while waiting).
class CacheBudget {
public:
    std::int64_t take(std::int64_t pages, const std::atomic<bool>& stop)
    {
        pages = std::min(pages, kBudgetPages);
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [&] { return free_ >= pages || stop; });
        free_ -= pages;
        return pages;
    }
    void give(std::int64_t pages)
    {
        {
            std::lock_guard<std::mutex> lock(m_);
            free_ += pages;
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
    std::int64_t free_ = kBudgetPages;
};

// What the workers share with the waiting caller.
struct Run {
    QString path, key;
    std::vector<Piece> pieces;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> failed{false};
    CacheBudget budget;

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
        budget.wakeAll();
    }
};

// Called by the engine every so many steps of a statement: the rows and
// entries the running piece has passed, and whether to give up.
struct Progressing {
    sqlite3* handle;
    std::atomic<std::int64_t>* done;
    std::int64_t base;
    const std::atomic<bool>* stop;
};

int onProgress(void* p)
{
    auto* s = static_cast<Progressing*>(p);
    std::int64_t steps = 0;
    for (sqlite3_stmt* st = sqlite3_next_stmt(s->handle, nullptr); st; st = sqlite3_next_stmt(s->handle, st))
        steps += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0);
    s->done->store(s->base + steps);
    return *s->stop ? 1 : 0;
}

std::int64_t cacheMisses(Database& db)
{
    int now = 0, highest = 0;
    sqlite3_db_status(db.handle(), SQLITE_DBSTATUS_CACHE_MISS, &now, &highest, 0);
    return now;
}

QString nullSums(const QStringList& columns)
{
    QStringList sums;
    for (const QString& c : columns) sums << QStringLiteral("sum(t.%1 IS NULL)").arg(quoted(c));
    return sums.join(u',');
}

bool allZero(Statement& st, int from)
{
    for (int i = from; i < st.columnCount(); ++i)
        if (st.value(i).toInt64() != 0) return false;
    return true;
}

// One index: a scan of it counts its entries (and, for a UNIQUE index, the
// keys held twice), then a scan of the table seeks every row's entry in it,
// as the engine's own check does. The index has a cache of its own (the
// same file attached once more), so that the table's pages passing by do
// not push its pages out; when the seeks fall all over the index, that
// cache holds all of it, so that the seeks read each of its pages once.
bool checkIndex(Database& db, Run& run, const Piece& p, Progressing& progress, std::int64_t& taken)
{
    db.exec(QStringLiteral("ATTACH DATABASE ? AS ix KEY ?"), {run.path, run.key});
    db.exec(QStringLiteral("PRAGMA ix.cache_size = %1").arg(kScanCache));
    QStringList keys, seek, present;
    for (const QString& k : p.keys) {
        keys << quoted(k);
        seek << QStringLiteral("i.%1 IS t.%1").arg(quoted(k));
        present << QStringLiteral("%1 IS NOT NULL").arg(quoted(k));
    }
    const QString table = quoted(p.table), index = quoted(p.index);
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
        twice = p.unique && st.value(1).toInt64() != 0;
    }
    if (twice) return false;
    const std::int64_t indexPages = cacheMisses(db) - missesBefore;
    progress.base = p.rows;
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
        taken = run.budget.take(indexPages + indexPages / 16 + kScanCache, run.stop);
        if (run.stop) return true;
        db.exec(QStringLiteral("PRAGMA ix.cache_size = %1").arg(taken));
    }
    const QString nulls = nullSums(p.notNull);
    Statement st = db.prepare(QStringLiteral("SELECT count(*), sum(NOT EXISTS (SELECT 1 FROM ix.%1 AS i INDEXED BY %2 "
                                             "WHERE %3 AND i.rowid = t.rowid))%4 FROM main.%1 AS t NOT INDEXED")
                                  .arg(table, index, seek.join(QStringLiteral(" AND ")), nulls.isEmpty() ? QString() : u',' + nulls));
    st.step();
    return st.value(0).toInt64() == entries && allZero(st, 1);
}

bool checkPiece(Run& run, std::size_t worker, const Piece& p)
{
    // The budget an index's cache took goes back once the connection has
    // freed that cache.
    struct Give {
        Run& run;
        std::int64_t pages = 0;
        ~Give() { run.budget.give(pages); }
    } give{run};
    Database db;
    db.open(run.path, run.key);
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
    Progressing progress{db.handle(), &run.running[worker], 0, &run.stop};
    sqlite3_progress_handler(db.handle(), 1000, onProgress, &progress);
    switch (p.kind) {
    case Piece::QuickCheck:
        return db.scalar(QStringLiteral("PRAGMA quick_check")).toString() == QLatin1String("ok");
    case Piece::Whole:
        return db.scalar(QStringLiteral("PRAGMA integrity_check")).toString() == QLatin1String("ok");
    case Piece::NotNull: {
        Statement st = db.prepare(QStringLiteral("SELECT %1 FROM %2 AS t NOT INDEXED").arg(nullSums(p.notNull), quoted(p.table)));
        st.step();
        return allZero(st, 0);
    }
    case Piece::Index: return checkIndex(db, run, p, progress, give.pages);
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

}  // namespace

bool CheckDatabaseFile(const QString& path, const QString& key, const CheckProgress& progress)
{
    std::vector<Piece> pieces;
    try {
        Database db;
        db.open(path, key);
        pieces = planFor(db);
    } catch (const DbError&) {
        return false;
    }
    std::int64_t total = 0;
    for (const Piece& p : pieces) total += p.weight;
    if (progress) progress(0, total);

    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 2u, kMaxWorkers);
    Run run(std::min<std::size_t>(workers, pieces.size()));
    run.path = path;
    run.key = key;
    run.pieces = std::move(pieces);
    std::vector<std::thread> threads;
    // The workers end before the run they share, whatever ends the wait.
    struct Joined {
        Run& run;
        std::vector<std::thread>& threads;
        ~Joined()
        {
            if (std::any_of(threads.begin(), threads.end(), [](const std::thread& t) { return t.joinable(); })) run.halt();
            for (std::thread& t : threads)
                if (t.joinable()) t.join();
        }
    } joined{run, threads};
    for (std::size_t w = 0; w < run.running.size(); ++w) threads.emplace_back(work, std::ref(run), w);
    {
        std::unique_lock<std::mutex> lock(run.m);
        std::int64_t shown = 0;
        while (run.piecesEnded < run.pieces.size() && !run.stop) {
            run.ended.wait_for(lock, std::chrono::milliseconds(40));
            if (!progress) continue;
            std::int64_t done = run.weightEnded;
            for (const auto& r : run.running) done += r.load();
            // A piece's count starts again with its second scan: never back.
            shown = std::max(shown, std::min(done, total - 1));
            lock.unlock();
            progress(shown, total);
            lock.lock();
        }
    }
    for (std::thread& t : threads) t.join();
    if (progress) progress(total, total);
    return !run.failed;
}

}  // namespace kavro
