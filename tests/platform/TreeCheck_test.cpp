// The page by page check of the b-trees against the engine's own
// quick_check: every fault the engine finds, the check finds too, whatever
// the number of threads; a sound file passes, with its rows counted.
#include "platform/TreeCheck.h"

#include "platform/CipherFile.h"
#include "platform/Database.h"
#include "platform/DatabaseCheck.h"
#include "support/DamagedFile.h"
#include "support/NoNewThreads.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <system_error>
#include <thread>
#include <vector>

using namespace kavro;
using kavro::test::LeafPage;
using kavro::test::RewritePage;
using kavro::test::RootPage;
using kavro::test::TestKey;

namespace {

unsigned get2(const unsigned char* p) { return unsigned(p[0]) << 8 | p[1]; }
void put2(unsigned char* p, unsigned v)
{
    p[0] = static_cast<unsigned char>(v >> 8);
    p[1] = static_cast<unsigned char>(v);
}
void put4(unsigned char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// A file of several b-trees several levels deep: a table with an index, rows
// too long for their page (overflow chains), a table thinned out (free
// blocks in its pages, and free pages), and an empty table.
class TreeFixture : public ::testing::Test {
public:
    QTemporaryDir dir;
    QString source;

    void SetUp() override
    {
        source = QDir(dir.path()).filePath(QStringLiteral("source.db"));
        Database db;
        db.open(source, TestKey(), true);
        db.execScript(QStringLiteral(
            "CREATE TABLE T (id INTEGER PRIMARY KEY, name VARCHAR(40), grp INTEGER);"
            "CREATE INDEX T_grp ON T (grp, name);"
            "CREATE TABLE Long (k INTEGER, body TEXT);"
            "CREATE TABLE Thin (k INTEGER, name VARCHAR(40));"
            "CREATE TABLE Empty (x INTEGER);"));
        Transaction t(db);
        for (int i = 1; i <= 6000; ++i)
            db.exec(QStringLiteral("INSERT INTO T (id, name, grp) VALUES (?, ?, ?)"),
                    {i, QStringLiteral("name %1").arg(i, 20, 10, QLatin1Char('0')), (i * 7919) % 6007});
        for (int i = 1; i <= 40; ++i) db.exec(QStringLiteral("INSERT INTO Long (k, body) VALUES (?, ?)"), {i, QString(2500 + 97 * i, u'x')});
        for (int i = 1; i <= 3000; ++i) db.exec(QStringLiteral("INSERT INTO Thin (k, name) VALUES (?, ?)"), {i, QStringLiteral("thin %1").arg(i)});
        db.exec(QStringLiteral("DELETE FROM Thin WHERE k % 2 = 0 OR k > 2000"));
        t.commit();
    }

    // A fresh copy of the source to spoil.
    QString copy(const QString& name)
    {
        const QString path = QDir(dir.path()).filePath(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(source, path));
        return path;
    }

    // The roots as the engine lists them; the table list's alone when the
    // engine cannot open the file.
    static std::vector<std::uint32_t> rootsOf(const QString& path)
    {
        std::vector<std::uint32_t> roots{1};
        try {
            Database db;
            db.open(path, TestKey());
            Statement st = db.prepare(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE rootpage > 0"));
            while (st.step()) roots.push_back(std::uint32_t(st.value(0).toInt64()));
        } catch (const DbError&) {
        }
        return roots;
    }
    static bool quickCheckPasses(const QString& path)
    {
        try {
            return QuickCheckDatabaseFile(path, TestKey());
        } catch (const DbError&) {
            return false;
        }
    }

    static TreeVerdict check(const QString& path, unsigned threads, TreeCheckRun* out = nullptr)
    {
        TreeCheckRun run;
        TreeReaders readers(path, TestKey(), threads);
        const TreeVerdict v = CheckTrees(readers, rootsOf(path), run);
        if (out) *out = run;
        return v;
    }

    static QString engineSays(const QString& path)
    {
        return kavro::test::EngineCheckSays(path, TestKey(), QStringLiteral("quick_check"));
    }

    // The first page of the overflow chain of the first cell of a table leaf.
    static int firstOverflow(const QString& path, int leaf)
    {
        CipherPages pages(path, TestKey());
        unsigned char p[CipherPageSize];
        if (!pages.read(leaf, p)) return -1;
        const unsigned char* cell = p + get2(p + 8);
        std::uint64_t payload = 0;
        int at = 0;
        do payload = payload << 7 | (cell[at] & 0x7f);
        while (cell[at++] & 0x80);
        while (cell[at++] & 0x80) {}  // the row id
        const int usable = CipherPageSize - CipherReserve;
        const std::uint64_t least = (usable - 12) * 32 / 255 - 23;
        const std::uint64_t surplus = least + (payload - least) % (usable - 4);
        const std::uint64_t local = surplus <= std::uint64_t(usable - 35) ? surplus : least;
        const unsigned char* next = cell + at + local;
        return int(std::uint32_t(next[0]) << 24 | std::uint32_t(next[1]) << 16 | std::uint32_t(next[2]) << 8 | next[3]);
    }

    // A leaf of Thin that holds a free block.
    static int leafWithFreeBlock(const QString& path)
    {
        CipherPages pages(path, TestKey());
        for (int rowid = 1; rowid <= 2000; rowid += 25) {
            const int leaf = LeafPage(path, TestKey(), QStringLiteral("Thin"), rowid);
            unsigned char p[CipherPageSize];
            if (leaf > 0 && pages.read(leaf, p) && get2(p + 1) != 0) return leaf;
        }
        return -1;
    }
};

}  // namespace

TEST_F(TreeFixture, ASoundFilePassesWithItsRowsCounted)
{
    ASSERT_EQ(engineSays(source), QStringLiteral("ok"));
    const std::vector<std::uint32_t> roots = rootsOf(source);
    Database db;
    db.open(source, TestKey());
    const auto rootOf = [&](const char* name) {
        return std::uint32_t(db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name=?"), {name}).toInt64());
    };
    ASSERT_GT(db.scalar(QStringLiteral("PRAGMA freelist_count")).toInt64(), 0) << "the fixture has free pages";
    for (const unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        TreeCheckRun run;
        EXPECT_EQ(check(source, threads, &run), TreeVerdict::Sound) << run.fault.toStdString();
        ASSERT_EQ(run.cells.size(), roots.size());
        const auto cellsOf = [&](const char* name) {
            for (std::size_t i = 0; i < roots.size(); ++i)
                if (roots[i] == rootOf(name)) return run.cells[i];
            return std::int64_t(-1);
        };
        EXPECT_EQ(cellsOf("T"), 6000);
        EXPECT_EQ(cellsOf("T_grp"), 6000);
        EXPECT_EQ(cellsOf("Long"), 40);
        EXPECT_EQ(cellsOf("Thin"), 1000);
        EXPECT_EQ(cellsOf("Empty"), 0);
    }
}

// Every fault the engine's quick_check finds, the check finds too.
TEST_F(TreeFixture, WhatQuickCheckRefusesIsRefused)
{
    using Edit = std::function<void(unsigned char*)>;
    struct Case {
        const char* what;
        std::function<int(const QString&)> page;  // the page to spoil
        Edit edit;                                // null: bytes spoiled under the seal
    };
    const auto leafOfT = [](const QString& p) { return LeafPage(p, TestKey(), QStringLiteral("T"), 3000); };
    const auto rootOfT = [](const QString& p) { return RootPage(p, TestKey(), QStringLiteral("T")); };
    const auto longLeaf = [](const QString& p) { return LeafPage(p, TestKey(), QStringLiteral("Long"), 1); };
    const auto firstPage = [](const QString&) { return 1; };
    const auto trunk = [](const QString& p) {
        CipherPages pages(p, TestKey());
        unsigned char one[CipherPageSize];
        return pages.read(1, one) ? int(std::uint32_t(one[32]) << 24 | one[33] << 16 | one[34] << 8 | one[35]) : -1;
    };
    const Case cases[] = {
        {"row ids out of order in a leaf", leafOfT,
         [](unsigned char* p) {
             const unsigned a = get2(p + 8), b = get2(p + 10);
             put2(p + 8, b);
             put2(p + 10, a);
         }},
        {"a cell before the cell area", leafOfT, [](unsigned char* p) { put2(p + 8, 20); }},
        {"a cell past the end of the page", leafOfT, [](unsigned char* p) { put2(p + 8, 1010); }},
        {"two cells sharing their bytes", leafOfT, [](unsigned char* p) { put2(p + 10, get2(p + 8)); }},
        {"the fragmented bytes miscounted", leafOfT, [](unsigned char* p) { p[7] = static_cast<unsigned char>(p[7] + 3); }},
        {"an unknown page type", leafOfT, [](unsigned char* p) { p[0] = 0x07; }},
        {"more cells than fit a page", leafOfT, [](unsigned char* p) { put2(p + 3, 400); }},
        {"a child that is a page of another b-tree", rootOfT,
         [](unsigned char* p) { put4(p + get2(p + 12), 1); }},
        {"a child past the end of the file", rootOfT, [](unsigned char* p) { put4(p + 8, 1u << 30); }},
        {"free blocks out of order", [](const QString& p) { return leafWithFreeBlock(p); },
         [](unsigned char* p) {
             const unsigned first = get2(p + 1);
             put2(p + first, first);  // the next block points back at itself
         }},
        {"an overflow chain cut short", [](const QString& p) { return firstOverflow(p, LeafPage(p, TestKey(), QStringLiteral("Long"), 1)); },
         [](unsigned char* p) { put4(p, 0); }},
        {"an overflow chain into a b-tree", [](const QString& p) { return firstOverflow(p, LeafPage(p, TestKey(), QStringLiteral("Long"), 1)); },
         [](unsigned char* p) { put4(p, 1); }},
        {"no free list in the header", firstPage, [](unsigned char* p) { std::memset(p + 32, 0, 8); }},
        {"a free list shorter than the header says", firstPage, [](unsigned char* p) { ++p[39]; }},
        {"a free list longer than the header says", firstPage, [](unsigned char* p) { --p[39]; }},
        {"a free list trunk with too many leaves", trunk, [](unsigned char* p) { put4(p + 4, 300); }},
        {"the header counting more pages than the file has", firstPage,
         [](unsigned char* p) { put4(p + 28, 1u << 20); }},
        {"a leaf of a table spoiled under its seal", leafOfT, {}},
        {"an interior page spoiled under its seal", rootOfT, {}},
        {"an overflow page spoiled under its seal", [](const QString& p) { return firstOverflow(p, LeafPage(p, TestKey(), QStringLiteral("Long"), 1)); }, {}},
        {"a free list trunk spoiled under its seal", trunk, {}},
        {"a leaf of an index spoiled under its seal", [](const QString& p) { return LeafPage(p, TestKey(), QStringLiteral("T_grp")); }, {}},
        {"a leaf with overflow spoiled under its seal", longLeaf, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = copy(QStringLiteral("case%1.db").arg(++n));
        const int page = c.page(path);
        ASSERT_GT(page, 0);
        if (c.edit) ASSERT_TRUE(RewritePage(path, TestKey(), page, c.edit));
        else ASSERT_TRUE(kavro::test::DamagePage(path, page, 300));
        ASSERT_NE(engineSays(path), QStringLiteral("ok"));  // the fault is real
        for (const unsigned threads : {1u, 3u}) {
            TreeCheckRun run;
            EXPECT_EQ(check(path, threads, &run), TreeVerdict::Damaged) << threads << " threads";
            EXPECT_FALSE(run.fault.isEmpty());
        }
        EXPECT_FALSE(quickCheckPasses(path));
    }
}

// Bytes of the b-tree pages changed at random, each sealed again: wherever
// the engine finds a fault, so does the check (it may find more: it also
// holds a b-tree's pages to one kind and the free list to its count).
TEST_F(TreeFixture, RandomFaultsTheEngineFindsAreFound)
{
    const int pages = int(QFileInfo(source).size() / CipherPageSize);
    QRandomGenerator random(20260103);
    int found = 0;
    for (int i = 0; i < 160; ++i) {
        const QString path = copy(QStringLiteral("random.db"));
        const int page = 1 + int(random.bounded(pages));
        // Most often the header and cell pointers, where the structure lies.
        const int offset = (page == 1 ? 100 : 0) + int(random.bounded(i % 3 == 0 ? 976 - (page == 1 ? 100 : 0) : 40));
        const auto value = static_cast<unsigned char>(random.bounded(256));
        ASSERT_TRUE(RewritePage(path, TestKey(), page, [&](unsigned char* p) { p[offset] = value; }));
        const bool engineFound = engineSays(path) != QStringLiteral("ok");
        const TreeVerdict verdict = check(path, 1 + unsigned(i % 4));
        if (engineFound) {
            ++found;
            EXPECT_EQ(verdict, TreeVerdict::Damaged) << "page " << page << " offset " << offset << " value " << int(value);
        }
    }
    EXPECT_GT(found, 20) << "the faults reached the structure";
}

// A layout the check does not read: the engine's own check stands in. A
// file in WAL mode may keep its newest pages in the log beside it.
TEST_F(TreeFixture, ALayoutTheCheckDoesNotReadIsLeftToTheEngine)
{
    const struct {
        const char* name;
        const char* pragma;
    } layouts[] = {{"auto-vacuum", "PRAGMA auto_vacuum = FULL"}, {"WAL", "PRAGMA journal_mode = WAL"}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const QString path = QDir(dir.path()).filePath(QStringLiteral("%1.db").arg(QLatin1String(layout.name)));
        {
            Database db;
            db.open(path, TestKey(), true);
            db.exec(QLatin1String(layout.pragma));
            db.execScript(QStringLiteral("CREATE TABLE A (x INTEGER, y TEXT);"));
            Transaction t(db);
            for (int i = 0; i < 3000; ++i) db.exec(QStringLiteral("INSERT INTO A (x, y) VALUES (?, ?)"), {i, QString(40, u'y')});
            t.commit();
        }
        EXPECT_EQ(check(path, 2), TreeVerdict::NotCovered);
        EXPECT_TRUE(QuickCheckDatabaseFile(path, TestKey()));
        ASSERT_TRUE(kavro::test::DamagePage(path, LeafPage(path, TestKey(), QStringLiteral("A"), 1500), 300));
        QString fault;
        EXPECT_FALSE(QuickCheckDatabaseFile(path, TestKey(), &fault));
        EXPECT_FALSE(fault.isEmpty());
    }
}

namespace {

// A file whose table C is a chain of interior pages without cells, each
// pointing at the next, down to an empty leaf `depth` pages below the root:
// made of the pages a dropped table left free, the file cut to the chain's
// end and the free list emptied, so that every page is used once. The
// engine's quick_check finds nothing amiss in it.
QString chainFile(const QString& folder, int depth)
{
    const QString path = QDir(folder).filePath(QStringLiteral("chain%1.db").arg(depth));
    {
        Database db;
        db.open(path, TestKey(), true);
        db.execScript(QStringLiteral("CREATE TABLE C (x INTEGER); CREATE TABLE Pad (y BLOB);"));
        Transaction t(db);
        // A row a page, or nearly.
        for (int i = 0; i < depth + 8; ++i) db.exec(QStringLiteral("INSERT INTO Pad (y) VALUES (zeroblob(900))"));
        t.commit();
        db.exec(QStringLiteral("DROP TABLE Pad"));
    }
    const std::uint32_t pages = std::uint32_t(depth) + 2;  // page 1, then the chain from C's root, page 2
    QFile f(path);
    if (!f.resize(qint64(pages) * CipherPageSize)) return {};
    CipherPages file(path, TestKey());
    unsigned char p[CipherPageSize];
    if (!file.read(1, p)) return {};
    put4(p + 28, pages);
    std::memset(p + 32, 0, 8);  // no free list
    if (!file.write(1, p)) return {};
    for (std::uint32_t n = 2; n <= pages; ++n) {
        std::memset(p, 0, CipherPageSize - CipherReserve);
        const bool leaf = n == pages;
        p[0] = leaf ? 0x0d : 0x05;
        put2(p + 5, CipherPageSize - CipherReserve);  // no cell: the cell area starts at the end
        if (!leaf) put4(p + 8, n + 1);
        if (!file.write(n, p)) return {};
    }
    return path;
}

}  // namespace

// The engine's cursor goes no more than 19 pages below a root, where its
// quick_check walks any depth: a b-tree deeper than that is one no read
// can go through, and the check refuses it, however deep it is.
TEST_F(TreeFixture, ATreeDeeperThanTheEngineReadsIsRefused)
{
    const struct {
        int depth;
        TreeVerdict verdict;
    } cases[] = {{19, TreeVerdict::Sound}, {20, TreeVerdict::Damaged}, {8000, TreeVerdict::Damaged}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        const QString path = chainFile(dir.path(), c.depth);
        ASSERT_FALSE(path.isEmpty());
        ASSERT_EQ(engineSays(path), QStringLiteral("ok"));  // nothing else is amiss
        for (const unsigned threads : {1u, 3u}) {
            TreeCheckRun run;
            EXPECT_EQ(check(path, threads, &run), c.verdict) << threads << " threads: " << run.fault.toStdString();
        }
        EXPECT_EQ(quickCheckPasses(path), c.verdict == TreeVerdict::Sound);
    }
}

// With no thread to be had the check is not made, and says so: it neither
// throws nor ends the process, and the file is not called sound.
TEST_F(TreeFixture, WithoutThreadsTheCallingThreadChecksAlone)
{
    {
        kavro::test::NoNewThreads none;
        ASSERT_TRUE(none.active());
        ASSERT_THROW(std::thread([] {}).join(), std::system_error);  // as the system would refuse one
        TreeCheckRun run;
        EXPECT_EQ(check(source, 3, &run), TreeVerdict::Sound) << run.fault.toStdString();
        bool passed = false;
        EXPECT_NO_THROW(passed = QuickCheckDatabaseFile(source, TestKey()));
        EXPECT_TRUE(passed);
    }
    // And damage is still found by the one thread.
    const QString copy = QDir(dir.path()).filePath(QStringLiteral("damaged.MDB"));
    ASSERT_TRUE(QFile::copy(source, copy));
    ASSERT_TRUE(kavro::test::DamagePage(copy, kavro::test::LeafPage(copy, TestKey(), "T")));
    kavro::test::NoNewThreads none;
    EXPECT_EQ(check(copy, 3), TreeVerdict::Damaged);
}
