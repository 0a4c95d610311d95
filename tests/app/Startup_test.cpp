/*
 * Checks how the start-up settings are read from their two tables, zSysFunc and UserOP, and how a
 * login answer is compared with the stored text. The settings tests write raw rows with setRow
 * into a fresh temporary database and pass it to ReadStartupSettings, so each case sees only its
 * own rows. The password test needs no database: it makes a hash with HashLoginPassword and hands
 * it, or an old clear text, to CheckLoginPassword.
 */
#include "app/Startup.h"

#include "shell/LoginPassword.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kavro;
using kavro::test::TempDatabase;

namespace {

void setRow(Database& db, const char* table, int code, const Value& text)
{
    // A table name cannot be bound as a parameter, so it is put into the SQL text; code and text
    // are bound. A row with the same Code is replaced.
    db.exec(QStringLiteral("INSERT OR REPLACE INTO %1 (Code, contents) VALUES (?, ?)").arg(QLatin1String(table)),
            {code, text});
}

}  // namespace

TEST(StartupSettings, PrintModeComparesTheNumber)
{
    struct Case { Value row2; bool preview; };
    // The text counts as a number: "01", "1.0" and " 1 " all equal 1. Empty, NULL and non-numeric
    // values leave the preview off without an error.
    const Case cases[] = {
        {Value("1"), true}, {Value("01"), true}, {Value("1.0"), true}, {Value(" 1 "), true},
        {Value("2"), false}, {Value(""), false}, {Value(" "), false}, {Value(), false}, {Value("abc"), false},
    };
    for (const Case& c : cases) {
        TempDatabase t;
        setRow(t.db(), "zSysFunc", 2, c.row2);
        EXPECT_EQ(ReadStartupSettings(t.db()).previewMode, c.preview) << c.row2.toString().toStdString();
    }
}

TEST(StartupSettings, MissingRowsAndEmptyTables)
{
    {
        TempDatabase t;  // both tables empty
        const StartupSettings s = ReadStartupSettings(t.db());
        EXPECT_EQ(s.loginPassword, QString());
        EXPECT_FALSE(s.previewMode);
        EXPECT_EQ(s.seikyuLayout, 0);
        EXPECT_EQ(s.dateMode, 0);
    }
    {
        TempDatabase t;
        setRow(t.db(), "zSysFunc", 100, Value("1"));
        setRow(t.db(), "zSysFunc", 123, Value("  secret  "));
        // An empty UserOP gives dateMode 0, as above, but rows without row 1 give 2. With row 1
        // present its value counts, as the last block shows with 1.
        setRow(t.db(), "UserOP", 2, Value("1500"));  // rows, but no row 1
        const StartupSettings s = ReadStartupSettings(t.db());
        EXPECT_EQ(s.seikyuLayout, 1);
        // The stored text is trimmed when read, while an answer is not trimmed when compared.
        EXPECT_EQ(s.loginPassword, QStringLiteral("secret"));
        EXPECT_EQ(s.dateMode, 2);
    }
    {
        TempDatabase t;
        setRow(t.db(), "UserOP", 1, Value("1"));
        EXPECT_EQ(ReadStartupSettings(t.db()).dateMode, 1);
    }
}

TEST(LoginPassword, ComparesExactlyAndNeverStoresClearText)
{
    const QString stored = HashLoginPassword(QStringLiteral("Kavro2026"));
    EXPECT_FALSE(stored.contains(QStringLiteral("Kavro2026")));
    // Two hashes of one password differ, so a login cannot be checked by hashing the answer again
    // and comparing the texts; it has to go through CheckLoginPassword.
    EXPECT_NE(stored, HashLoginPassword(QStringLiteral("Kavro2026")));  // salted
    struct Case { QString stored; QString answer; bool ok; };
    const Case cases[] = {
        {stored, QStringLiteral("Kavro2026"), true},
        {stored, QStringLiteral("kavro2026"), false},    // case counts
        {stored, QStringLiteral(" Kavro2026"), false},   // the answer is not trimmed
        {stored, QString(), false},
        {QString(), QString(), true},                    // no password: an empty answer passes
        {QStringLiteral(" "), QString(), true},
        {QString(), QStringLiteral("x"), false},
        // A row written before hashing counts trimmed, compared as clear text.
        {QStringLiteral(" abc "), QStringLiteral("abc"), true},
        {QStringLiteral(" abc "), QStringLiteral(" abc "), false},
        {QStringLiteral("ABC"), QStringLiteral("abc"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckLoginPassword(c.stored, c.answer), c.ok) << c.answer.toStdString();
}
