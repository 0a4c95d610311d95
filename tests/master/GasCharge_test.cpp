#include "master/GasCharge.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kavro;
using kavro::test::TempDatabase;

namespace {

Currency C(const char* text) { return *Currency::parse(QString::fromUtf8(text)); }

void AddBand(Database& db, int ptn, int st, int ed, const char* kihon, const char* tanka)
{
    db.exec(QStringLiteral("INSERT INTO GasKeisan (Ptn, St, Ed, Kihon, Tanka) VALUES (?,?,?,?,?)"),
            {ptn, st, ed, C(kihon), C(tanka)});
}

}  // namespace

// Each charge worked out by hand: Kihon + Int((u - St) x Tanka).
TEST(GasCharge, PatternChargesByHand)
{
    TempDatabase tmp;
    Database& db = tmp.db();
    AddBand(db, 2, 0, 5, "1000", "500");
    AddBand(db, 2, 6, 10, "3500", "450");
    AddBand(db, 2, 11, 20, "5600", "125.5");
    AddBand(db, 3, 30, 40, "100", "10");   // 3: two bands sharing the bound 40
    AddBand(db, 3, 40, 50, "999", "1");
    AddBand(db, 4, 20, 10, "1", "1");      // 4: start above end, matches nothing

    struct Case { int ptn; const char* usage; const char* charge; };
    const Case cases[] = {
        {2, "0", "1000"},       // the band's start costs Kihon
        {2, "3", "2500"},
        {2, "7.4", "4130"},     // 3500 + Int(1.4 x 450)
        {2, "10", "5300"},      // the band's end is still inside
        {2, "12", "5725"},      // 5600 + Int(125.5)
        {2, "12.3", "5763"},    // 5600 + Int(163.15)
        {2, "5.5", "3750"},     // between 5 and 6: the tenths of 5 belong to band 0-5
        {2, "10.5", "5525"},    // 3500 + Int(4.5 x 450)
        {2, "20.9", "6842"},    // 5600 + Int(1242.45)
        {2, "21", "0"},         // above the last band
        {2, "-0.5", "0"},       // no band covers negative usages
        {9, "3", "0"},          // a pattern without bands
        {3, "40.5", "205"},     // both bands cover 40: the lower start prices it
        {3, "41", "1000"},
        {4, "15", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GasChargeOfPattern(db, static_cast<std::int16_t>(c.ptn), C(c.usage)), C(c.charge))
            << "pattern " << c.ptn << " usage " << c.usage;
}

TEST(GasCharge, RoundingOfOneBand)
{
    struct Case { const char* kihon; const char* tanka; const char* usage; const char* charge; };
    const Case cases[] = {
        {"1500", "475.5", "3.3", "3069"},        // 1500 + Int(1569.15)
        {"0", "2543.99", "1", "2543"},           // the fraction of the variable part is dropped
        {"1000", "-10.5", "0.1", "998"},         // Int rounds down, also below zero: Int(-1.05) = -2
        {"0", "3333.3333", "0.3", "999"},        // 999.99999: never rounded up to 1000
        {"1000.5", "10", "1", "1010.5"},         // Kihon is added as it stands
        {"1000", "125.5", "0.1", "1012"},        // 1000 + Int(12.55)
    };
    for (const Case& c : cases) {
        const GasBand band{0, 10, C(c.kihon), C(c.tanka)};
        EXPECT_EQ(BandCharge(band, C(c.usage)), C(c.charge)) << c.kihon << " " << c.tanka << " " << c.usage;
    }
    const GasBand band{6, 10, C("3500"), C("450")};
    EXPECT_EQ(BandCharge(band, C("5.9")), Currency());  // below the start
    EXPECT_EQ(BandCharge(band, C("10.9")), C("5705"));  // the tenths of the end
    EXPECT_EQ(BandCharge(band, C("11")), Currency());
}
