#pragma once
// The ledger's data: customer 7 with readings in March, April and May, sales
// of different dates (one slip of two lines, two slips of one day, a lease
// line), a receipt of three lines and a direct-debit receipt, and his totals
// rows; customer 8 with rows of the same months that must stay out of 7's
// ledger. Rows are written out of order, so that an order by insertion
// shows. Written with bound values.
#include "entry/ReadingFixture.h"
#include "platform/Database.h"

#include <QString>

namespace kavro::test {

inline void AddSale(Database& db, int dno, int eda, const char* date, int deal, const char* name, Value suu, Value tanka,
                    const char* gaku, int y, int m, int createAuto = 0)
{
    db.exec(QStringLiteral("INSERT INTO Dud (Dno, Eda, Hizuke, Deal, HinCode, HinNamae, Suu, Tanka, Gaku, Nendo, Getudo, "
                           "CreateAuto) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)"),
            {dno, eda, QString::fromUtf8(date), deal, QString::fromUtf8(name), suu, tanka, Cur(gaku), y, m, createAuto});
}

inline void AddReceipt(Database& db, int dno, int eda, const char* date, int deal, int y, int m, const char* gaku, int kubun)
{
    db.exec(QStringLiteral("INSERT INTO Dny (Dno, Eda, Hizuke, Deal, Nendo, Getudo, Gaku, Naiyo, Kubun) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ' ', ?)"),
            {dno, eda, QString::fromUtf8(date), deal, y, m, Cur(gaku), kubun});
}

inline void AddTotals(Database& db, int deal, int y, int m, const char* zenkai, const char* gas, const char* sales,
                      const char* paid)
{
    db.exec(QStringLiteral("INSERT INTO TtoD (Deal, Nendo, Getudo, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
            {deal, y, m, Cur(zenkai), Cur(gas), Cur(sales), Cur(gas) + Cur(sales), Cur(paid)});
}

inline void AddLedgerData(Database& db)
{
    db.exec(QStringLiteral("INSERT INTO Deal (Code, Kana, Namae, Sime) VALUES (7, 'ﾔﾏﾀﾞ', '山田　太郎', 31), "
                           "(8, 'ｽｽﾞｷ', '鈴木商店', 31)"));
    db.exec(QStringLiteral("INSERT INTO NyukinKubun (Code, Namae) VALUES (0, 'その他'), (1, '現金'), (2, '口座振替')"));
    // Readings: May before March before April.
    AddReading(db, 2011, 5, 7, "1234.5", "1300", "65.5", "2100", 25);
    AddReading(db, 2011, 3, 7, "1000", "1100", "100", "2000", 25);
    AddReading(db, 2011, 4, 7, "1100", "1234.5", "134.5", "3456.7", 25);
    AddReading(db, 2011, 4, 8, "10", "20", "10", "9999", 25);
    // Sales: the later slip first, the second line of slip 11 before its first.
    AddSale(db, 12, 1, "2011-04-20", 7, "ホース", 1.5, Cur("1000"), "1500", 2011, 4);
    AddSale(db, 11, 2, "2011-04-05", 7, "調整器", 2.0, Cur("1234"), "2468", 2011, 4);
    AddSale(db, 11, 1, "2011-04-05", 7, "ガス栓", 1.0, Cur("800"), "800", 2011, 4);
    AddSale(db, 13, 1, "2011-04-10", 8, "他人の品", 1.0, Cur("7777"), "7777", 2011, 4);
    AddSale(db, 9, 1, "2011-03-02", 7, "三月の品", 1.0, Cur("100"), "100", 2011, 3);
    // Two slips of one day, the greater number first; 14 a lease line.
    AddSale(db, 15, 1, "2011-05-10", 7, "点検", 1.0, Cur("300"), "300", 2011, 5);
    AddSale(db, 14, 1, "2011-05-10", 7, "ガス警報器リース", Value(), Value(), "500", 2011, 5, 1);
    // Receipt 5 of three lines; 6 a direct debit; 4 of March; 10 of customer 8.
    AddReceipt(db, 5, 1, "2011-04-25", 7, 2011, 4, "1000", 1);
    AddReceipt(db, 5, 2, "2011-04-25", 7, 2011, 4, "2000", 1);
    AddReceipt(db, 5, 3, "2011-04-25", 7, 2011, 4, "2000", 0);
    AddReceipt(db, 6, 0, "2011-05-27", 7, 2011, 5, "4000", 2);
    AddReceipt(db, 4, 1, "2011-03-20", 7, 2011, 3, "500", 1);
    AddReceipt(db, 10, 1, "2011-04-25", 8, 2011, 4, "3333", 1);
    // March billed: 8,000 + 2,000 + 500 - 500 carried into April. April's own
    // row says 12,000, so that the test sees which of the two opens.
    AddTotals(db, 7, 2011, 3, "8000", "2000", "500", "500");
    AddTotals(db, 7, 2011, 4, "12000", "3456.7", "4768", "5000");
    AddTotals(db, 8, 2011, 4, "555", "0", "0", "0");
}

}  // namespace kavro::test
