#pragma once
// Small fixtures for the meter-reading tests: areas, customers with a rate
// pattern, rate bands and readings, written with bound values.
#include "platform/Currency.h"
#include "platform/Database.h"

#include <QString>
#include <optional>

namespace kavro::test {

inline Currency Cur(const char* text) { return *Currency::parse(QString::fromUtf8(text)); }

inline void AddArea(Database& db, int code, const char* name, int kensin = 0)
{
    db.exec(QStringLiteral("INSERT INTO Rte (Code, Kana, Namae, Kensin) VALUES (?, ' ', ?, ?)"),
            {code, QString::fromUtf8(name), kensin});
}

// A customer of an area and a rate pattern (nullopt: TankaPtn Null).
inline void AddCustomer(Database& db, int code, const char* name, int area, int haisou, std::optional<int> ptn = 1)
{
    db.exec(QStringLiteral("INSERT INTO Deal (Code, Namae, Rte, Haisou, TankaPtn, Sime) VALUES (?, ?, ?, ?, ?, 31)"),
            {code, QString::fromUtf8(name), area, haisou, ptn ? Value(*ptn) : Value()});
}

inline void AddBand(Database& db, int ptn, int st, int ed, const char* kihon, const char* tanka)
{
    db.exec(QStringLiteral("INSERT INTO GasKeisan (Ptn, St, Ed, Kihon, Tanka) VALUES (?, ?, ?, ?, ?)"),
            {ptn, st, ed, Cur(kihon), Cur(tanka)});
}

// A stored reading of a month: previous and current readings, usage, charge, day.
inline void AddReading(Database& db, int year, int month, int deal, const char* zenkai, const char* konkai,
                       const char* suu = "0", const char* gaku = "0", int hi = 0)
{
    db.exec(QStringLiteral("INSERT INTO Dgd (Nendo, Getudo, Deal, ZenkaiMeter, KoukanMeter, KoukanGoMeter, KonkaiMeter, "
                           "Suu, Gaku, Hi) VALUES (?, ?, ?, ?, 0, 0, ?, ?, ?, ?)"),
            {year, month, deal, Cur(zenkai), Cur(konkai), Cur(suu), Cur(gaku), hi});
}

// Every reading row as one line of text, in key order, for before/after comparisons.
inline QStringList AllReadings(Database& db)
{
    QStringList out;
    Statement st = db.prepare(QStringLiteral(
        "SELECT Nendo, Getudo, Deal, ZenkaiMeter, KoukanMeter, KoukanGoMeter, KonkaiMeter, Suu, Gaku, Hi FROM Dgd "
        "ORDER BY Nendo, Getudo, Deal"));
    while (st.step()) {
        QStringList f;
        for (int i = 0; i < 10; ++i)
            f << (i >= 3 && i <= 8 ? st.value(i).toCurrency().toString() : st.value(i).toString());
        out << f.join(u' ');
    }
    return out;
}

}  // namespace kavro::test
