#include "platform/Database.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kavro;
using kavro::test::TempDatabase;

namespace {

std::int64_t rows(Database& db)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM T")).toInt64();
}

struct Nesting : ::testing::Test {
    TempDatabase tmp;
    Database& db = tmp.db();
    void SetUp() override { db.exec(QStringLiteral("CREATE TABLE T (v INTEGER)")); }
    void insert(int v) { db.exec(QStringLiteral("INSERT INTO T VALUES (?)"), {v}); }
};

}  // namespace

TEST_F(Nesting, InnerRollbackKeepsOuterWork)
{
    {
        Transaction outer(db);
        insert(1);
        {
            Transaction inner(db);
            EXPECT_TRUE(inner.nested());
            insert(2);
        }  // not committed: only the inner row goes
        insert(3);
        outer.commit();
    }
    EXPECT_EQ(rows(db), 2);
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(Nesting, OuterRollbackUndoesCommittedInnerWork)
{
    try {
        Transaction outer(db);
        insert(1);
        {
            Transaction inner(db);
            insert(2);
            inner.commit();
        }
        throw DbError(1, QStringLiteral("injected"));
    } catch (const DbError&) {
    }
    EXPECT_EQ(rows(db), 0);
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(Nesting, DeepNestingCommitsAsOne)
{
    {
        Transaction a(db);
        Transaction b(db);
        Transaction c(db);
        insert(1);
        c.commit();
        b.commit();
        EXPECT_TRUE(db.inTransaction());
        a.commit();
    }
    EXPECT_EQ(rows(db), 1);
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(Nesting, CommitAfterTheEngineGaveUpIsAnError)
{
    Transaction t(db);
    insert(1);
    db.rollback();  // as SQLite does by itself after a full disk
    EXPECT_THROW(t.commit(), DbError);
    EXPECT_EQ(rows(db), 0);
}
