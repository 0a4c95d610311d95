#pragma once
// Rows of a billed month written straight into the tables, as the billing
// run, the readings and the slips would leave them: customers, totals
// rows, meter readings and slip lines, every value bound. Amounts and
// readings are given as plain decimal texts ("1234.5").
#include "platform/Currency.h"
#include "platform/Database.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace kavro::test {

inline Currency Money(const char* text) { return *Currency::parse(QString::fromUtf8(text)); }

struct InvoiceFixture {
    Database& db;

    void customer(int code, const char* name, int area = 1, int haisou = 10, int noSeikyu = 0, const char* addr1 = "",
                  const char* addr2 = "")
    {
        db.exec(QStringLiteral("INSERT INTO Deal (Code,Namae,Rte,Haisou,NoSeikyu,Addr1,Addr2,Sime) VALUES (?,?,?,?,?,?,?,31)"),
                {code, QString::fromUtf8(name), area, haisou, noSeikyu, QString::fromUtf8(addr1), QString::fromUtf8(addr2)});
    }
    // Gaku is GGaku + UGaku, as the billing run writes it.
    void totals(int deal, int year, int month, const char* zenkai, const char* gas, const char* sales, const char* nyukin)
    {
        db.exec(QStringLiteral("INSERT INTO TtoD (Deal,Nendo,Getudo,ZenkaiGaku,GGaku,UGaku,Gaku,NGaku,SyokiFlg) "
                               "VALUES (?,?,?,?,?,?,?,?,0)"),
                {deal, year, month, Money(zenkai), Money(gas), Money(sales), Money(gas) + Money(sales), Money(nyukin)});
    }
    void reading(int deal, int year, int month, int day, const char* zenkai, const char* konkai, const char* suu,
                 const char* gaku, const char* koukan = "0", const char* koukanGo = "0")
    {
        db.exec(QStringLiteral("INSERT INTO Dgd (Nendo,Getudo,Deal,ZenkaiMeter,KoukanMeter,KoukanGoMeter,KonkaiMeter,Suu,"
                               "Gaku,Hi) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                {year, month, deal, Money(zenkai), Money(koukan), Money(koukanGo), Money(konkai), Money(suu), Money(gaku),
                 day});
    }
    void slip(int dno, int eda, int deal, int year, int month, const QDate& date, const QString& name, double suu,
              const char* tanka, const char* gaku)
    {
        db.exec(QStringLiteral("INSERT INTO Dud (Dno,Eda,Hizuke,Deal,HinCode,HinNamae,Suu,Tanka,Gaku,Nendo,Getudo,CreateAuto) "
                               "VALUES (?,?,?,?,1,?,?,?,?,?,?,0)"),
                {dno, eda, date, deal, name, suu, Money(tanka), Money(gaku), year, month});
    }
    // n lines of one slip, numbered 1..n, each 100 yen more than the last.
    void slipLines(int dno, int deal, int year, int month, int n)
    {
        for (int i = 1; i <= n; ++i)
            slip(dno, i, deal, year, month, QDate(year, month, 1 + (i - 1) % 28), QStringLiteral("品%1").arg(i), i, "100",
                 QByteArray::number(100 * i).constData());
    }
};

// A golden file beside the tests: compared line by line, or written anew
// when KAVRO_UPDATE_GOLDEN is set.
inline void ExpectGolden(const QString& name, const QStringList& lines)
{
    const QString path = QStringLiteral(KAVRO_TEST_SOURCE_DIR "/tests/reports/golden/") + name;
    const QString text = lines.join(u'\n') + u'\n';
    if (!qEnvironmentVariableIsEmpty("KAVRO_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        return;
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(path) << " is missing (KAVRO_UPDATE_GOLDEN=1 writes it)";
    const QStringList expected = QString::fromUtf8(f.readAll()).split(u'\n');
    const QStringList actual = text.split(u'\n');
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i)
        ASSERT_EQ(actual.value(i), expected.value(i)) << qPrintable(name) << " line " << (i + 1);
}

}  // namespace kavro::test
