#include "platform/DatabaseCheck.h"

#include "platform/Database.h"
#include "support/DamagedFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace kavro;
using kavro::test::TestKey;

namespace {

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

    // Each step on a connection of its own: the engine reads the schema anew
    // at every open, and a writable schema lets a step say what it wants.
    void step(const QString& sql, bool writableSchema = false)
    {
        Database db;
        db.open(path, TestKey());
        if (writableSchema) db.exec(QStringLiteral("PRAGMA writable_schema = ON"));
        db.execScript(sql);
    }
    // Makes the engine keep `index` up to date for the empty table Spare
    // while `change` runs on T, then gives it back to T: what an index that
    // fell out of step with its table looks like.
    void withIndexAway(const QString& index, const QString& change)
    {
        QString sql;
        {
            Database db;
            db.open(path, TestKey());
            sql = db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name=?"), {index}).toString();
        }
        QString away = sql;
        away.replace(QStringLiteral(" ON T "), QStringLiteral(" ON Spare "));
        setIndex(index, away, QStringLiteral("Spare"));
        step(change);
        setIndex(index, sql, QStringLiteral("T"));
    }
    void setIndex(const QString& index, const QString& sql, const QString& table)
    {
        Database db;
        db.open(path, TestKey());
        db.exec(QStringLiteral("PRAGMA writable_schema = ON"));
        db.exec(QStringLiteral("UPDATE sqlite_master SET sql=?, tbl_name=? WHERE name=?"), {sql, table, index});
    }
    // What integrity_check says, or the error that stopped it.
    QString engineSays()
    {
        try {
            Database db;
            db.open(path, TestKey());
            return db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        } catch (const DbError& e) {
            return e.message();
        }
    }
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
