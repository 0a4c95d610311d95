#include "shell/Schema.h"

namespace kavro {

// Declared types keep the old engine's meaning: SMALLINT = 16-bit Integer,
// INTEGER = 32-bit Long, CURRENCY = ten-thousandths of a yen as an integer,
// VARCHAR(n) = text of n Shift-JIS bytes (cut by the application), DATE =
// ISO text "yyyy-MM-dd". No foreign keys: nothing enforces references.
static const char* const kSchema[] = {
    R"(CREATE TABLE Deal (
        Code INTEGER NOT NULL PRIMARY KEY, Rte SMALLINT, Haisou INTEGER,
        Kana VARCHAR(30), Namae VARCHAR(50), Ryaku VARCHAR(30), Yubin VARCHAR(8),
        Addr1 VARCHAR(50), Addr2 VARCHAR(50), TEL VARCHAR(15), Fax VARCHAR(15),
        Sime SMALLINT, SH SMALLINT, Map INTEGER, Sisetu SMALLINT, Simekiri SMALLINT,
        TankaPtn SMALLINT, Bnk SMALLINT, Stn SMALLINT, Kind SMALLINT, Koza VARCHAR(10),
        DiscGaku CURRENCY, ACU SMALLINT, Keihou SMALLINT, NoSeikyu SMALLINT))",
    "CREATE INDEX Deal_Order ON Deal (Rte, Haisou, Code)",
    R"(CREATE TABLE Rte (
        Code INTEGER NOT NULL PRIMARY KEY, Kana VARCHAR(30), Namae VARCHAR(50), Kensin SMALLINT))",
    R"(CREATE TABLE Hin (
        Code INTEGER NOT NULL PRIMARY KEY, Kana VARCHAR(30), Namae VARCHAR(50), Tanka CURRENCY))",
    R"(CREATE TABLE GasKeisan (
        Ptn SMALLINT NOT NULL, St SMALLINT NOT NULL, Ed SMALLINT NOT NULL,
        Kihon CURRENCY, Tanka CURRENCY, PRIMARY KEY (Ptn, St, Ed)))",
    R"(CREATE TABLE Dgd (
        Nendo SMALLINT NOT NULL, Getudo SMALLINT NOT NULL, Deal INTEGER NOT NULL,
        ZenkaiMeter CURRENCY, KoukanMeter CURRENCY, KoukanGoMeter CURRENCY,
        KonkaiMeter CURRENCY, Suu CURRENCY, Gaku CURRENCY, Hi SMALLINT,
        PRIMARY KEY (Nendo, Getudo, Deal)))",
    R"(CREATE TABLE Dud (
        Dno INTEGER NOT NULL, Eda SMALLINT NOT NULL, Hizuke DATE, Deal INTEGER,
        HinCode INTEGER, HinNamae VARCHAR(50), Suu DOUBLE, Tanka CURRENCY, Gaku CURRENCY,
        Nendo SMALLINT, Getudo SMALLINT, CreateAuto SMALLINT, PRIMARY KEY (Dno, Eda)))",
    "CREATE INDEX Dud_Month ON Dud (Nendo, Getudo)",
    R"(CREATE TABLE Dny (
        Dno INTEGER, Eda SMALLINT, Hizuke DATE, Deal INTEGER, Nendo SMALLINT,
        Getudo SMALLINT, Gaku CURRENCY, Naiyo VARCHAR(50), Kubun SMALLINT))",
    "CREATE INDEX Dny_Dno ON Dny (Dno)",
    "CREATE INDEX Dny_Deal ON Dny (Deal)",
    "CREATE INDEX Dny_Month ON Dny (Nendo, Getudo)",
    R"(CREATE TABLE TtoD (
        Deal INTEGER NOT NULL, Nendo SMALLINT NOT NULL, Getudo SMALLINT NOT NULL,
        ZenkaiGaku CURRENCY DEFAULT 0, GGaku CURRENCY DEFAULT 0, UGaku CURRENCY DEFAULT 0,
        Gaku CURRENCY DEFAULT 0, NGaku CURRENCY DEFAULT 0, SyokiFlg SMALLINT DEFAULT 0,
        PRIMARY KEY (Deal, Nendo, Getudo)))",
    "CREATE INDEX TtoD_Month ON TtoD (Nendo, Getudo)",
    R"(CREATE TABLE Bnk (
        Code INTEGER NOT NULL PRIMARY KEY, Stn INTEGER, BkName VARCHAR(15), StnName VARCHAR(15),
        ItakuCode VARCHAR(10), Itakusya VARCHAR(40), fName VARCHAR(40), Syurui VARCHAR(1),
        KozaNo VARCHAR(12), Saifurikae VARCHAR(2), Keiyaku VARCHAR(30), Jimusyo VARCHAR(30)))",
    "CREATE TABLE zSysFunc (Code INTEGER NOT NULL PRIMARY KEY, contents VARCHAR(255))",
    "CREATE TABLE UserOP (Code INTEGER NOT NULL PRIMARY KEY, contents VARCHAR(255))",
    "CREATE TABLE Syukei (Nen INTEGER NOT NULL, Tuki INTEGER NOT NULL, Hizuke DATE, PRIMARY KEY (Nen, Tuki))",
    R"(CREATE TABLE FDLog (
        Bnk INTEGER NOT NULL, Nendo SMALLINT NOT NULL, Getudo SMALLINT NOT NULL,
        PRIMARY KEY (Bnk, Nendo, Getudo)))",
    "CREATE TABLE NyukinKubun (Code SMALLINT NOT NULL PRIMARY KEY, Namae VARCHAR(50))",
    "CREATE TABLE Zip7 (Code INTEGER NOT NULL PRIMARY KEY, Addr VARCHAR(255))",
    R"(CREATE TABLE TempD (
        Dno INTEGER, Nendo SMALLINT, Getudo SMALLINT, Kubun SMALLINT, Hizuke DATE,
        KonkaiMeter CURRENCY, HinNamae VARCHAR(50), Suu DOUBLE, Tanka CURRENCY,
        Gaku CURRENCY, NFLG SMALLINT))",
    "CREATE TABLE TempZan (Code INTEGER, Zan CURRENCY)",
    "CREATE TABLE Tnk (Ptn INTEGER, Capa CURRENCY, Tanka CURRENCY, Kubun SMALLINT)",
    "CREATE INDEX Tnk_Ptn ON Tnk (Ptn)",
    "CREATE TABLE Dbn (Code INTEGER NOT NULL PRIMARY KEY, Kana VARCHAR(10), Namae VARCHAR(20), Ryaku VARCHAR(10))",
    "CREATE TABLE Kko (Code INTEGER NOT NULL PRIMARY KEY, Kana VARCHAR(10), Namae VARCHAR(20), Ryaku VARCHAR(10))",
    "CREATE TABLE DyJkn (Code INTEGER NOT NULL PRIMARY KEY, Kana VARCHAR(10), Namae VARCHAR(20), Ryaku VARCHAR(10))",
    "CREATE TABLE Col (Code INTEGER NOT NULL PRIMARY KEY, Kana VARCHAR(10), Namae VARCHAR(20), Ryaku VARCHAR(10))",
    "CREATE TABLE Shk (Code INTEGER NOT NULL PRIMARY KEY, Kana VARCHAR(10), Namae VARCHAR(20), Ryaku VARCHAR(10))",
};

const QStringList& SchemaAdditions()
{
    static const QStringList tables{
        // One row per customer of a record: the consignor (bank code, 9900
        // for the post office), the debit date, the record's customer
        // number, the customer's place in the account and the yen it gave.
        QStringLiteral("CREATE TABLE DebitShare (Bnk INTEGER NOT NULL, Hizuke DATE NOT NULL, RecDeal INTEGER NOT NULL, "
                       "Seq SMALLINT NOT NULL, Deal INTEGER, Gaku CURRENCY, PRIMARY KEY (Bnk, Hizuke, RecDeal, Seq))"),
        // SHA-256 of every request file written, in hex.
        QStringLiteral("CREATE TABLE DebitFile (Fingerprint VARCHAR(64) NOT NULL PRIMARY KEY, Bnk INTEGER, Hizuke DATE, "
                       "Kensu INTEGER, Gaku CURRENCY, Written VARCHAR(19))"),
        // Without it the receipts total of one customer's month walks every
        // receipt of the month (the month's index wins over the customer's).
        QStringLiteral("CREATE INDEX Dny_DealMonth ON Dny (Deal, Nendo, Getudo)"),
        // A customer's latest reading before a month, and his automatic
        // lease slip or slip lines of one month, are one seek into these
        // instead of a walk through all his months.
        QStringLiteral("CREATE INDEX Dgd_DealMonth ON Dgd (Deal, Nendo, Getudo)"),
        QStringLiteral("CREATE INDEX Dud_DealMonth ON Dud (Deal, Nendo, Getudo)"),
    };
    return tables;
}

const std::vector<SupersededIndex>& SupersededIndexes()
{
    // Each the first column of its replacement: every query it served the
    // longer one serves, and a month's new rows need not be written into both.
    static const std::vector<SupersededIndex> indexes{
        {QStringLiteral("Dgd_Deal"), QStringLiteral("Dgd_DealMonth")},
        {QStringLiteral("Dud_Deal"), QStringLiteral("Dud_DealMonth")},
    };
    return indexes;
}

void CreateSchema(Database& db)
{
    Transaction t(db);
    for (const char* sql : kSchema) db.exec(QString::fromUtf8(sql));
    for (const QString& sql : SchemaAdditions()) db.exec(sql);
    t.commit();
}

}  // namespace kavro
