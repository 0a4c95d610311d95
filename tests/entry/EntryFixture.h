#pragma once
// What the tests of the slip and receipt rules share: a fresh database with
// a few customers and products, the scripted dialogs, a fixed today, and
// the stored rows as one comparable text.
#include "platform/Clock.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace kavro::test {

struct EntryFixture : ::testing::Test {
    TempDatabase tmp;
    Database& db = tmp.db();
    FakeDialogs dialogs;
    ScopedDialogProvider use{dialogs};
    FixedToday today{QDate(2011, 3, 25)};

    EntryFixture()
    {
        // Customers closing on the 20th, at the month's end, and on no day.
        db.exec(QStringLiteral("INSERT INTO Deal (Code, Namae, Sime) VALUES (1, '山田', 20), (2, '鈴木', 31), (3, '佐藤', NULL)"));
        db.exec(QStringLiteral("INSERT INTO Hin (Code, Namae, Tanka) VALUES (10, '調整器', ?), (11, 'ホース', ?)"),
                {Currency::fromYen(12345), Currency::fromRaw(3335000)});
    }

    // Every row of a statement, columns joined by "|", rows by " ".
    QString rows(const QString& sql) { return RowsOf(db, sql).join(u' '); }
    static Currency yen(std::int64_t y) { return Currency::fromYen(y); }
};

}  // namespace kavro::test
