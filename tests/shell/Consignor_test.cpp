#include "shell/Consignor.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kavro;

TEST(ConsignorTest, BankRecord)
{
    kavro::test::TempDatabase t;
    Database& db = t.db();
    db.exec(QStringLiteral("INSERT INTO Bnk (Code, Stn, BkName, StnName, ItakuCode, Itakusya, fName, Syurui, KozaNo) "
                           "VALUES (5, 12, 'ﾐﾂﾋﾞｼ ', ' ｼﾌﾞﾔ', '0123456789', 'ｶﾌﾞｼｷｶﾞｲｼｬ ｶﾌﾞﾛ   ', 'FURI.TXT', '1', NULL)"));
    db.exec(QStringLiteral("INSERT INTO Bnk (Code, Stn) VALUES (12345, NULL)"));

    const ConsignorRecord r = GetBnk(db, 5);
    EXPECT_EQ(r.itakuCode, "0123456789");
    EXPECT_EQ(r.itakusya, "ｶﾌﾞｼｷｶﾞｲｼｬ ｶﾌﾞﾛ");
    EXPECT_EQ(r.fName, "FURI.TXT");
    EXPECT_EQ(r.bankCode, "0005");
    EXPECT_EQ(r.bkName, "ﾐﾂﾋﾞｼ");
    EXPECT_EQ(r.stnCode, "012");
    EXPECT_EQ(r.stnName, "ｼﾌﾞﾔ");
    EXPECT_EQ(r.syurui, "1");
    EXPECT_EQ(r.kozaNo, "");

    const ConsignorRecord big = GetBnk(db, 12345);
    EXPECT_EQ(big.bankCode, "12345");
    EXPECT_EQ(big.stnCode, "000");
    EXPECT_EQ(big.itakusya, "");

    const ConsignorRecord none = GetBnk(db, 7);
    for (const QString* f : {&none.itakuCode, &none.itakusya, &none.fName, &none.bankCode, &none.bkName, &none.stnCode,
                             &none.stnName, &none.syurui, &none.kozaNo})
        EXPECT_TRUE(f->isEmpty());
}

TEST(ConsignorTest, PostOfficeRecord)
{
    kavro::test::TempDatabase t;
    Database& db = t.db();
    EXPECT_TRUE(GetYubin(db).bankCode.isEmpty());
    db.exec(QStringLiteral("INSERT INTO Bnk (Code, Stn, BkName, Itakusya, Saifurikae, Keiyaku, Jimusyo) "
                           "VALUES (9900, 0, 'ﾕｳﾁｮ', 'ｶﾌﾞﾛ', '15 ', '契約 ', ' 事務所')"));
    const ConsignorRecord r = GetYubin(db);
    EXPECT_EQ(r.bankCode, "9900");
    EXPECT_EQ(r.stnCode, "000");
    EXPECT_EQ(r.bkName, "ﾕｳﾁｮ");
    EXPECT_EQ(r.saifurikae, "15");
    EXPECT_EQ(r.keiyaku, "契約");
    EXPECT_EQ(r.jimusyo, "事務所");
}
