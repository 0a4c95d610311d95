#include "platform/DatabaseCheck.h"

#include "platform/Database.h"
#include "support/DamagedFile.h"
#include "support/NoNewThreads.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace kavro;
using kavro::test::TestKey;

namespace {

// Each step on a connection of its own: the engine reads the schema anew
// at every open, and a writable schema lets a step say what it wants.
void stepOn(const QString& path, const QString& sql, bool writableSchema = false)
{
    Database db;
    db.open(path, TestKey());
    if (writableSchema) db.exec(QStringLiteral("PRAGMA writable_schema = ON"));
    db.execScript(sql);
}

void setIndex(const QString& path, const QString& index, const QString& sql, const QString& table)
{
    Database db;
    db.open(path, TestKey());
    db.exec(QStringLiteral("PRAGMA writable_schema = ON"));
    db.exec(QStringLiteral("UPDATE sqlite_master SET sql=?, tbl_name=? WHERE name=?"), {sql, table, index});
}

// Makes the engine keep `index` of `table` up to date for its empty `twin`
// (the same columns) while `change` runs on the table, then gives it back:
// what an index that fell out of step with its table looks like.
void indexAwayWhile(const QString& path, const QString& index, const QString& table, const QString& twin, const QString& change)
{
    QString sql;
    {
        Database db;
        db.open(path, TestKey());
        sql = db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name=?"), {index}).toString();
    }
    QString away = sql;
    away.replace(QStringLiteral(" ON %1 ").arg(table), QStringLiteral(" ON %1 ").arg(twin));
    setIndex(path, index, away, twin);
    stepOn(path, change);
    setIndex(path, index, sql, table);
}

// A file with a table whose two indexes lie differently under its rows: T_k
// in the order the rows were written (its seeks run along it), T_grp in
// another order (they land all over it), both larger than a scan's cache;
// and a table without an index.
class CheckFixture : public ::testing::Test {
public:
    QTemporaryDir dir;
    QString path;

    void SetUp() override { build(QStringLiteral("check.db")); }
    void build(const QString& name)
    {
        path = QDir(dir.path()).filePath(name);
        Database db;
        db.open(path, TestKey(), true);
        db.execScript(QStringLiteral(
            // Spare first: the engine reads the schema in order, a table before its indexes.
            "CREATE TABLE Spare (k INTEGER NOT NULL, name VARCHAR(40), grp INTEGER);"
            "CREATE TABLE T (k INTEGER NOT NULL, name VARCHAR(40), grp INTEGER);"
            "CREATE UNIQUE INDEX T_k ON T (k);"
            "CREATE INDEX T_grp ON T (grp, name);"
            "CREATE TABLE Plain (x INTEGER NOT NULL, y VARCHAR(10));"));
        Transaction t(db);
        Statement ins = db.prepare(QStringLiteral("INSERT INTO T (k, name, grp) VALUES (?, ?, ?)"));
        for (int i = 1; i <= 40000; ++i) {
            ins.bindAll({i, QStringLiteral("name %1").arg(i, 20, 10, QLatin1Char('0')), (i * 7919) % 40009});
            ins.exec();
            ins.reset();
        }
        db.exec(QStringLiteral("INSERT INTO Plain (x, y) VALUES (1, 'a'), (2, 'b')"));
        t.commit();
    }

    void step(const QString& sql, bool writableSchema = false) { stepOn(path, sql, writableSchema); }
    // The index out of step with T, kept up to date for the empty Spare meanwhile.
    void withIndexAway(const QString& index, const QString& change)
    {
        indexAwayWhile(path, index, QStringLiteral("T"), QStringLiteral("Spare"), change);
    }
    void setIndex(const QString& index, const QString& sql, const QString& table) { ::setIndex(path, index, sql, table); }
    QString engineSays() { return kavro::test::EngineCheckSays(path, TestKey(), QStringLiteral("integrity_check")); }
};

}  // namespace

TEST_F(CheckFixture, ASoundFilePassesAndTheProgressRunsFromNothingToAll)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    EXPECT_TRUE(CheckDatabaseFile(path, TestKey(), [&](std::int64_t done, std::int64_t total) { calls.emplace_back(done, total); }));
    ASSERT_GE(calls.size(), 2u);
    const std::int64_t total = calls.front().second;
    EXPECT_GT(total, 0);
    EXPECT_EQ(calls.front().first, 0);
    EXPECT_EQ(calls.back(), std::make_pair(total, total));
    for (std::size_t i = 1; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].second, total);
        EXPECT_GE(calls[i].first, calls[i - 1].first);
    }
    // The same file through the engine's own check, for the cases below.
    EXPECT_EQ(engineSays(), QStringLiteral("ok"));
}

// Every fault the engine's integrity_check finds, the check finds too.
TEST_F(CheckFixture, WhatIntegrityCheckRefusesIsRefused)
{
    struct Case {
        const char* what;
        std::function<void(CheckFixture&)> spoil;
    };
    const Case cases[] = {
        {"a row missing from an index in row order",
         [](CheckFixture& f) { f.withIndexAway("T_k", "INSERT INTO T (k, name, grp) VALUES (50000, 'late', 3)"); }},
        {"a row missing from an index in another order",
         [](CheckFixture& f) { f.withIndexAway("T_grp", "INSERT INTO T (k, name, grp) VALUES (50000, 'late', 3)"); }},
        {"an index entry of a deleted row",
         [](CheckFixture& f) { f.withIndexAway("T_grp", "DELETE FROM T WHERE k = 20000"); }},
        // As many entries as rows: only the seek of the row finds it.
        {"an index entry with the row's old value",
         [](CheckFixture& f) { f.withIndexAway("T_grp", "UPDATE T SET grp = grp + 1 WHERE k = 777"); }},
        {"a UNIQUE index holding a key twice",
         [](CheckFixture& f) {
             f.setIndex("T_k", "CREATE INDEX T_k ON T (k)", "T");
             f.step("INSERT INTO T (k, name, grp) VALUES (5, 'twin', 5)");
             f.setIndex("T_k", "CREATE UNIQUE INDEX T_k ON T (k)", "T");
         }},
        {"a NULL in a NOT NULL column",
         [](CheckFixture& f) {
             f.step("UPDATE sqlite_master SET sql=replace(sql, 'k INTEGER NOT NULL', 'k INTEGER') WHERE name='T'", true);
             f.step("UPDATE T SET k = NULL WHERE k = 123");
             f.step("UPDATE sqlite_master SET sql=replace(sql, 'k INTEGER,', 'k INTEGER NOT NULL,') WHERE name='T'", true);
         }},
        // As many entries as rows, each under its row id: only their order shows.
        {"the first and last entries of an index page swapped",
         [](CheckFixture& f) {
             ASSERT_TRUE(kavro::test::RewritePage(f.path, TestKey(), kavro::test::LeafPage(f.path, TestKey(), "T_grp", 0),
                                                  [](unsigned char* p) {
                                                      const int cells = p[3] << 8 | p[4];
                                                      std::swap(p[8], p[8 + 2 * (cells - 1)]);
                                                      std::swap(p[9], p[9 + 2 * (cells - 1)]);
                                                  }));
         }},
        {"a damaged page of the table",
         [](CheckFixture& f) { ASSERT_TRUE(kavro::test::DamagePage(f.path, kavro::test::LeafPage(f.path, TestKey(), "T", 30000))); }},
        {"a damaged page of an index",
         [](CheckFixture& f) { ASSERT_TRUE(kavro::test::DamagePage(f.path, kavro::test::LeafPage(f.path, TestKey(), "T_grp"))); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build(QStringLiteral("case%1.db").arg(++n));
        c.spoil(*this);
        ASSERT_NE(engineSays(), QStringLiteral("ok"));  // the fault is real
        EXPECT_FALSE(CheckDatabaseFile(path, TestKey()));
    }
}

// Beyond the engine, whose check reads no row of a table without an index.
TEST_F(CheckFixture, ANullInANotNullColumnOfATableWithoutIndexIsRefused)
{
    step("UPDATE sqlite_master SET sql='CREATE TABLE Plain (x INTEGER, y VARCHAR(10))' WHERE name='Plain'", true);
    step("INSERT INTO Plain (x, y) VALUES (NULL, 'c')");
    step("UPDATE sqlite_master SET sql='CREATE TABLE Plain (x INTEGER NOT NULL, y VARCHAR(10))' WHERE name='Plain'", true);
    EXPECT_FALSE(CheckDatabaseFile(path, TestKey()));
}

namespace {

// Whether another process finds the file's read lock taken: the engine's
// shared lock is a read lock on the bytes after the one at 1 GiB. Asked by
// a child process, since a process never sees its own locks.
bool readLockTaken(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(name.constData(), O_RDWR);
        struct flock wanted {};
        wanted.l_type = F_WRLCK;
        wanted.l_whence = SEEK_SET;
        wanted.l_start = (1 << 30) + 2;
        wanted.l_len = 510;
        ::_exit(fd >= 0 && ::fcntl(fd, F_GETLK, &wanted) == 0 && wanted.l_type == F_RDLCK ? 1 : 0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

}  // namespace

// The read transaction keeps other processes' writes out from the first
// report to the last, after the page check's own reads of the file.
TEST_F(CheckFixture, TheReadLockHoldsThroughTheWholeCheck)
{
    ASSERT_FALSE(readLockTaken(path));
    std::vector<std::pair<std::int64_t, bool>> seen;  // at the first report and the last
    EXPECT_TRUE(CheckDatabaseFile(path, TestKey(), [&](std::int64_t done, std::int64_t total) {
        if (done == 0 || done == total) seen.emplace_back(done, readLockTaken(path));
    }));
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front(), std::make_pair(std::int64_t(0), true));
    EXPECT_TRUE(seen.back().second) << "at the end";
    EXPECT_FALSE(readLockTaken(path));
}

// With no thread to be had the check is not made: the file is not called
// sound, and nothing is thrown past the check, whether the page check's
// thread or the pieces' are refused.
TEST_F(CheckFixture, NoThreadToBeHadFailsTheCheck)
{
    const auto failsWithoutThreads = [&] {
        kavro::test::NoNewThreads none;
        ASSERT_TRUE(none.active());
        bool passed = true;
        EXPECT_NO_THROW(passed = CheckDatabaseFile(path, TestKey()));
        EXPECT_FALSE(passed);
    };
    failsWithoutThreads();
    // Checked by the engine's own check: no page check, the pieces' threads only.
    step("CREATE INDEX T_lower ON T (lower(name))");
    failsWithoutThreads();
    EXPECT_TRUE(CheckDatabaseFile(path, TestKey()));
}

TEST_F(CheckFixture, AFileThatDoesNotOpenFails)
{
    EXPECT_FALSE(CheckDatabaseFile(path, QStringLiteral("x'ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100'")));
    EXPECT_FALSE(CheckDatabaseFile(path + QStringLiteral(".missing"), TestKey()));
}

// An index the pieces do not cover: the engine's own check of the whole file.
TEST_F(CheckFixture, AnExpressionIndexIsCheckedByTheEngine)
{
    step("CREATE INDEX T_lower ON T (lower(name))");
    EXPECT_TRUE(CheckDatabaseFile(path, TestKey()));
    ASSERT_TRUE(kavro::test::DamagePage(path, kavro::test::LeafPage(path, TestKey(), "T_lower")));
    EXPECT_FALSE(CheckDatabaseFile(path, TestKey()));
}

namespace {

// One table of a given shape beside an empty twin of the same columns, so
// that its index can be kept up to date for the twin while a change runs on
// the table: what an index that fell out of step with its table looks like.
struct Shape {
    const char* what;
    const char* columns;  // of the table and its twin
    const char* index;    // on "X", named "X_ix"
    std::function<void(Database&)> fill;
    const char* change;   // on X, while the index is away
    const char* encoding = "UTF-8";
};

class ShapeFile {
public:
    QTemporaryDir dir;
    QString path;

    explicit ShapeFile(const Shape& s) : path(QDir(dir.path()).filePath(QStringLiteral("shape.db")))
    {
        Database db;
        db.open(path, TestKey(), true);
        db.exec(QStringLiteral("PRAGMA encoding = '%1'").arg(QLatin1String(s.encoding)));
        db.execScript(QStringLiteral("CREATE TABLE X (%1); CREATE TABLE Xtwin (%1); %2;")
                          .arg(QLatin1String(s.columns), QLatin1String(s.index)));
        Transaction t(db);
        s.fill(db);
        t.commit();
    }
    void outOfStep(const Shape& s)
    {
        indexAwayWhile(path, QStringLiteral("X_ix"), QStringLiteral("X"), QStringLiteral("Xtwin"), QLatin1String(s.change));
    }
    QString engineSays() { return kavro::test::EngineCheckSays(path, TestKey(), QStringLiteral("integrity_check")); }
};

}  // namespace

// The shapes of index each read of the check must follow: they pass when
// sound, and the same index out of step with its table is refused.
TEST(DatabaseCheckShapes, EachShapeOfIndexPassesSoundAndIsRefusedOutOfStep)
{
    const auto rows = [](const char* sql, int n, std::function<std::vector<Value>(int)> values) {
        return [=](Database& db) {
            Statement st = db.prepare(QLatin1String(sql));
            for (int i = 1; i <= n; ++i) {
                const std::vector<Value> v = values(i);
                for (std::size_t k = 0; k < v.size(); ++k) st.bind(int(k) + 1, v[k]);
                st.exec();
                st.reset();
            }
        };
    };
    const Shape shapes[] = {
        {"an index holding the table's row id column", "id INTEGER PRIMARY KEY, a INTEGER NOT NULL",
         "CREATE INDEX X_ix ON X (a, id)",
         rows("INSERT INTO X (id, a) VALUES (?, ?)", 4000, [](int i) { return std::vector<Value>{i, (i * 7) % 1000}; }),
         "UPDATE X SET a = a + 1 WHERE id = 77"},
        {"row ids far apart", "id INTEGER PRIMARY KEY, a INTEGER",
         "CREATE INDEX X_ix ON X (a)",
         rows("INSERT INTO X (id, a) VALUES (?, ?)", 3000, [](int i) { return std::vector<Value>{i * 1000003LL, i % 97}; }),
         "UPDATE X SET a = a + 1 WHERE id = 5000015"},
        {"a descending key", "a INTEGER, b VARCHAR(20)", "CREATE INDEX X_ix ON X (a DESC, b)",
         rows("INSERT INTO X (a, b) VALUES (?, ?)", 4000, [](int i) { return std::vector<Value>{i % 300, QStringLiteral("b%1").arg(i)}; }),
         "UPDATE X SET b = 'changed' WHERE rowid = 1234"},
        {"NULL keys repeated in a UNIQUE index", "a INTEGER, b INTEGER", "CREATE UNIQUE INDEX X_ix ON X (a, b)",
         rows("INSERT INTO X (a, b) VALUES (?, ?)", 3000,
              [](int i) { return std::vector<Value>{i % 3 == 0 ? Value() : Value(i), i % 2 == 0 ? Value() : Value(1)}; }),
         "UPDATE X SET a = 99999 WHERE rowid = 10"},
        {"real, text and blob keys", "r REAL, t TEXT, b BLOB", "CREATE INDEX X_ix ON X (r, t, b)",
         rows("INSERT INTO X (r, t, b) VALUES (?, ?, CAST(? AS BLOB))", 3000,
              [](int i) {
                  // Whole numbers among them: the engine stores a whole REAL as an integer.
                  return std::vector<Value>{i % 4 == 0 ? Value(double(i / 4)) : Value(i / 7.0), QStringLiteral("得意先 %1").arg(i % 50),
                                            QStringLiteral("blob%1").arg(i % 11)};
              }),
         "UPDATE X SET t = 'other' WHERE rowid = 2500"},
        {"an empty table", "a INTEGER", "CREATE INDEX X_ix ON X (a)", [](Database&) {},
         "INSERT INTO X (a) VALUES (1)"},
        // Further apart than a signed 64-bit number counts.
        {"row ids at both ends of their range", "id INTEGER PRIMARY KEY, a INTEGER", "CREATE INDEX X_ix ON X (a)",
         rows("INSERT INTO X (id, a) VALUES (?, ?)", 2000,
              [](int i) {
                  const std::int64_t id = i <= 1000 ? std::numeric_limits<std::int64_t>::min() + (i - 1)
                                                    : std::numeric_limits<std::int64_t>::max() - (i - 1001);
                  return std::vector<Value>{static_cast<long long>(id), i % 97};
              }),
         "UPDATE X SET a = a + 1 WHERE id = 9223372036854775807"},
        {"row ids close together at the top of their range", "id INTEGER PRIMARY KEY, a INTEGER",
         "CREATE INDEX X_ix ON X (a)",
         rows("INSERT INTO X (id, a) VALUES (?, ?)", 3000,
              [](int i) {
                  return std::vector<Value>{static_cast<long long>(std::numeric_limits<std::int64_t>::max() - i), i % 97};
              }),
         "UPDATE X SET a = a + 1 WHERE id = 9223372036854775806"},
        // Ordered by its UTF-16 bytes: U+0100 (00 01) before 'A' (41 00).
        {"text in UTF-16", "t TEXT, n INTEGER", "CREATE INDEX X_ix ON X (t)",
         rows("INSERT INTO X (t, n) VALUES (?, ?)", 3000,
              [](int i) {
                  const QString keys[] = {QStringLiteral("A"), QStringLiteral("Ā"), QStringLiteral("B")};
                  return std::vector<Value>{keys[i % 3], i};
              }),
         "UPDATE X SET t = 'B' WHERE rowid = 10", "UTF-16le"},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.what);
        ShapeFile f(s);
        ASSERT_EQ(f.engineSays(), QStringLiteral("ok"));
        EXPECT_TRUE(CheckDatabaseFile(f.path, TestKey()));
        f.outOfStep(s);
        ASSERT_NE(f.engineSays(), QStringLiteral("ok"));  // the fault is real
        EXPECT_FALSE(CheckDatabaseFile(f.path, TestKey()));
    }
}
