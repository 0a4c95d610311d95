#include "shell/dbAccess.h"

#include "platform/InstallSettings.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace kavro;
using kavro::test::TempDatabase;

namespace {

struct MainDbCloser {
    ~MainDbCloser() { CloseDb(); }
};

QString declaredType(Database& db, const QString& table, const QString& column)
{
    for (const auto& c : db.columns(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) return c.type;
    return QStringLiteral("<missing>");
}

}  // namespace

TEST(ColumnConventions, NullsAndBlanks)
{
    EXPECT_EQ(NullToStr(Value()), QString());
    EXPECT_EQ(NullToStr(Value(" ")), QString());
    EXPECT_EQ(NullToStr(Value("  abc  ")), QStringLiteral("abc"));
    EXPECT_EQ(NullToStr(Value(QStringLiteral("\u3000全角\u3000"))), QStringLiteral("\u3000全角\u3000"));
    EXPECT_EQ(EmptyToSpace(QString()), QStringLiteral(" "));
    EXPECT_EQ(EmptyToSpace(QStringLiteral("a")), QStringLiteral("a"));
    EXPECT_EQ(NullToZero(Value()).toInt64(), 0);
    EXPECT_FALSE(NullToZero(Value()).isNull());
    EXPECT_DOUBLE_EQ(NullToZero(Value(12.5)).toDouble(), 12.5);
    EXPECT_EQ(NullToZero(Value("")).type(), Value::Type::Text);  // only Null is replaced
}

TEST(OpenDb, OpensWithTheInstallationKey)
{
    TempDatabase t;
    t.db().exec(QStringLiteral("INSERT INTO Rte (Code, Namae) VALUES (?, ?)"), {1, QStringLiteral("東町")});
    t.db().close();
    MainDbCloser closer;
    ASSERT_FALSE(OpenDb(t.dir()));
    EXPECT_EQ(MainDb().scalar(QStringLiteral("SELECT Namae FROM Rte WHERE Code=?"), {1}).toString(),
              QStringLiteral("東町"));
}

TEST(OpenDb, FailuresGiveTheFatalMessage)
{
    struct Case { const char* name; int number; };
    {
        TempDatabase t;
        t.db().close();
        InstallSettings s;
        s.setDatabasePassword(QStringLiteral("not-the-key"));
        s.save(t.dir());
        const auto err = OpenDb(t.dir());
        ASSERT_TRUE(err);
        EXPECT_EQ(err->number, 26);
        EXPECT_TRUE(OpenDbErrorText(*err).startsWith(QStringLiteral("エラー番号  26SQLCipher でエラーが発生しました。 \r")))
            << OpenDbErrorText(*err).toStdString();
        EXPECT_FALSE(MainDb().isOpen());
    }
    {
        TempDatabase t;
        t.db().close();
        QFile::remove(t.path());
        const auto err = OpenDb(t.dir());
        ASSERT_TRUE(err);
        EXPECT_EQ(err->number, 14);
        EXPECT_FALSE(QFile::exists(t.path()));  // never creates an empty database
    }
}

TEST(UpgradeSchema, BringsAnOlderFileUpAndASecondRunChangesNothing)
{
    TempDatabase t;
    Database& db = t.db();
    // The tables as an older file had them.
    db.execScript(QStringLiteral(
        "DROP TABLE TempZan; DROP TABLE GasKeisan; DROP TABLE Rte; DROP TABLE Bnk; DROP TABLE Deal;"
        "DROP TABLE DebitShare; DROP TABLE DebitFile; DROP INDEX Dny_DealMonth;"
        "CREATE TABLE GasKeisan (Ptn SMALLINT NOT NULL, St SMALLINT NOT NULL, Ed SMALLINT NOT NULL,"
        "  Kihon DOUBLE, Tanka DOUBLE, PRIMARY KEY (Ptn, St, Ed));"
        "CREATE INDEX GasKeisan_Ptn ON GasKeisan (Ptn);"
        "CREATE TABLE Rte (Code INTEGER NOT NULL PRIMARY KEY, Kana VARCHAR(30), Namae VARCHAR(50));"
        "CREATE TABLE Bnk (Code INTEGER NOT NULL PRIMARY KEY, Stn INTEGER, BkName VARCHAR(15));"
        "CREATE TABLE Deal (Code INTEGER NOT NULL PRIMARY KEY, Namae VARCHAR(50), Koza VARCHAR(8));"
        "INSERT INTO GasKeisan VALUES (1, 0, 5, 1500, 0), (1, 6, 20, 1500, 412.5), (2, 0, 99, NULL, 300);"
        "INSERT INTO Rte VALUES (1, 'ﾋｶﾞｼ', '東町');"
        "INSERT INTO Deal VALUES (7, '山田', '0012345');"));
    for (int run = 0; run < 2; ++run) {
        UpgradeSchema(db);
        EXPECT_TRUE(db.hasTable(QStringLiteral("TempZan"))) << run;
        // The direct debit's own tables, with their keys.
        EXPECT_EQ(declaredType(db, QStringLiteral("DebitShare"), QStringLiteral("Gaku")), QStringLiteral("CURRENCY"));
        EXPECT_EQ(declaredType(db, QStringLiteral("DebitFile"), QStringLiteral("Fingerprint")), QStringLiteral("VARCHAR(64)"));
        EXPECT_EQ(declaredType(db, QStringLiteral("GasKeisan"), QStringLiteral("Kihon")), QStringLiteral("CURRENCY"));
        EXPECT_EQ(declaredType(db, QStringLiteral("GasKeisan"), QStringLiteral("Tanka")), QStringLiteral("CURRENCY"));
        EXPECT_EQ(declaredType(db, QStringLiteral("Rte"), QStringLiteral("Kensin")), QStringLiteral("SMALLINT"));
        EXPECT_EQ(declaredType(db, QStringLiteral("Bnk"), QStringLiteral("Keiyaku")), QStringLiteral("VARCHAR(30)"));
        EXPECT_EQ(declaredType(db, QStringLiteral("Bnk"), QStringLiteral("Jimusyo")), QStringLiteral("VARCHAR(30)"));
        EXPECT_EQ(declaredType(db, QStringLiteral("Deal"), QStringLiteral("Koza")), QStringLiteral("VARCHAR(10)"));
        // Values kept: yen became ten-thousandths, Null stayed Null, text stayed text.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT Tanka FROM GasKeisan WHERE Ptn=1 AND St=6")).toCurrency(),
                  *Currency::parse(QStringLiteral("412.5")));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT Kihon FROM GasKeisan WHERE Ptn=1 AND St=0")).toCurrency(),
                  Currency::fromYen(1500));
        EXPECT_TRUE(db.scalar(QStringLiteral("SELECT Kihon FROM GasKeisan WHERE Ptn=2")).isNull());
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT Koza FROM Deal WHERE Code=7")).toString(), QStringLiteral("0012345"));
        EXPECT_TRUE(db.scalar(QStringLiteral("SELECT Kensin FROM Rte WHERE Code=1")).isNull());
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM GasKeisan")).toInt64(), 3);
        // The key and the index survive the rebuild.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='GasKeisan_Ptn'")).toInt64(), 1);
        EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO GasKeisan (Ptn, St, Ed) VALUES (1, 0, 5)")), DbError);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='Dny_DealMonth'")).toInt64(), 1);
        db.exec(QStringLiteral("INSERT OR IGNORE INTO DebitFile (Fingerprint) VALUES ('ab')"));
        EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO DebitFile (Fingerprint) VALUES ('ab')")), DbError);
    }
}

TEST(UpgradeSchema, LeavesACurrentDatabaseAsItIs)
{
    TempDatabase t;
    const auto schema = [&] {
        QStringList out;
        Statement st = t.db().prepare(QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name"));
        while (st.step()) out << st.value(0).toString() + st.value(1).toString();
        return out;
    };
    const QStringList before = schema();
    UpgradeSchema(t.db());
    EXPECT_EQ(schema(), before);
}
