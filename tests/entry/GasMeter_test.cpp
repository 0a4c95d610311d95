#include "entry/GasMeter.h"
#include "ReadingFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kavro;
using namespace kavro::test;

namespace {

class GasMeterTest : public ::testing::Test {
protected:
    TempDatabase t;
    Database& db = t.db();

    void SetUp() override
    {
        AddBand(db, 1, 0, 10, "1500", "475.5");
        AddBand(db, 1, 11, 20, "6500", "450");
        AddBand(db, 2, 20, 40, "10000", "254.399");
        AddBand(db, 3, 0, 10, "1000.5", "100");
        AddCustomer(db, 1, "山田", 1, 10, 1);
        AddCustomer(db, 2, "佐藤", 1, 20, 2);
        AddCustomer(db, 3, "鈴木", 1, 30, std::nullopt);
        AddCustomer(db, 4, "高橋", 1, 40, 3);
        AddCustomer(db, 5, "田中", 1, 50, 7);  // a pattern without bands
    }
};

}  // namespace

TEST_F(GasMeterTest, ChargeOfAUsageByTheCustomersPattern)
{
    struct Case {
        const char* what;
        int deal;
        const char* usage;
        const char* charge;
        bool priced;
    };
    const Case cases[] = {
        {"1500 + Int(3.3 x 475.5 = 1569.15)", 1, "3.3", "3069", true},
        {"a usage at St costs Kihon", 1, "11", "6500", true},
        {"a usage at Ed is still inside", 1, "10", "6255", true},
        {"the tenths above Ed belong to the band", 1, "20.9", "10955", true},
        {"10.5 between 0-10 and 11-20 is priced by 0-10", 1, "10.5", "6492", true},
        {"above the last band", 1, "21", "0", false},
        {"a negative usage", 1, "-3", "0", false},
        {"a variable part of 2,543.99 adds 2,543", 2, "30", "12543", true},
        {"a fraction of Kihon stays", 4, "1.25", "1125.5", true},
        {"a pattern without bands", 5, "5", "0", false},
        {"a customer that does not exist", 99, "3.3", "0", false},
        {"an empty TankaPtn is pattern 0, which has no bands", 3, "3.3", "0", false},
    };
    for (const Case& c : cases) {
        const GasRyokin r = PriceGasUsage(db, c.deal, Cur(c.usage));
        EXPECT_EQ(r.charge, Cur(c.charge)) << c.what;
        EXPECT_EQ(r.priced, c.priced) << c.what;
        EXPECT_EQ(CalcGasRyokin(db, c.deal, Cur(c.usage)), Cur(c.charge)) << c.what;
    }
    // The empty pattern is searched as pattern 0, not skipped.
    AddBand(db, 0, 0, 99, "100", "10");
    EXPECT_EQ(CalcGasRyokin(db, 3, Cur("3.3")), Cur("133"));
}

TEST_F(GasMeterTest, PreviousReadingIsTheLatestEarlierMonthWithARow)
{
    AddReading(db, 2010, 11, 1, "1000", "1234.5");
    AddReading(db, 2011, 3, 1, "1234.5", "1300");
    AddReading(db, 2010, 12, 2, "0", "777");
    AddReading(db, 2011, 3, 2, "777", "800");
    db.exec(QStringLiteral("UPDATE Dgd SET KonkaiMeter=NULL WHERE Deal=2 AND Nendo=2010"));
    AddReading(db, 2011, 3, 4, "0", "50");

    EXPECT_EQ(GetPrevMeter(db, 2011, 3, 1), Cur("1234.5"));  // over December to February
    EXPECT_EQ(GetPrevMeter(db, 2011, 4, 1), Cur("1300"));
    EXPECT_EQ(GetPrevMeter(db, 2010, 11, 1), Currency());     // the month itself never counts
    EXPECT_EQ(GetPrevMeter(db, 2011, 3, 2), Currency());      // a Null reading
    EXPECT_EQ(GetPrevMeter(db, 2011, 3, 4), Currency());      // only the month itself
    EXPECT_EQ(GetPrevMeter(db, 2011, 3, 99), Currency());
}

TEST_F(GasMeterTest, ReadingsOfAMonth)
{
    AddReading(db, 2011, 3, 1, "1200", "1234.5", "34.5", "17225");
    db.exec(QStringLiteral("INSERT INTO Dgd (Nendo, Getudo, Deal) VALUES (2011, 3, 2)"));

    const MeterOfMonth m = GetMeter(db, 2011, 3, 1);
    EXPECT_EQ(m.zenkai, Cur("1200"));
    EXPECT_EQ(m.konkai, Cur("1234.5"));
    EXPECT_EQ(m.suu, Cur("34.5"));
    for (const auto& [deal, month] : {std::pair{1, 4}, std::pair{2, 3}, std::pair{99, 3}}) {
        Currency z = Cur("1"), k = Cur("1"), s = Cur("1");
        GetMeter(db, 2011, month, deal, z, k, s);  // no row, or a row of Nulls
        EXPECT_EQ(z, Currency()) << deal;
        EXPECT_EQ(k, Currency()) << deal;
        EXPECT_EQ(s, Currency()) << deal;
    }
}

TEST_F(GasMeterTest, NoInvoiceFlag)
{
    db.exec(QStringLiteral("UPDATE Deal SET NoSeikyu=1 WHERE Code=1"));
    db.exec(QStringLiteral("UPDATE Deal SET NoSeikyu=0 WHERE Code=2"));
    db.exec(QStringLiteral("UPDATE Deal SET NoSeikyu=2 WHERE Code=4"));
    EXPECT_TRUE(IsNoSeikyu(db, 1));
    EXPECT_FALSE(IsNoSeikyu(db, 2));
    EXPECT_FALSE(IsNoSeikyu(db, 3));  // Null
    EXPECT_FALSE(IsNoSeikyu(db, 4));
    EXPECT_TRUE(IsNoSeikyu(db, 99));  // no such customer
}
