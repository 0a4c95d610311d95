#pragma once
// The rows and files of a small direct-debit world, for the logic tests and
// the screen tests alike: consignor rows, customers with their accounts,
// balances due, and a result file made from a request file.
#include "platform/Currency.h"
#include "platform/Database.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

namespace kavro::test {

inline Currency Yen(std::int64_t y) { return Currency::fromYen(y); }

// Bytes of n blanks, for spelling out records.
inline QByteArray Sp(int n) { return QByteArray(n, ' '); }

// A consignor row of Bnk (a bank, or the post office as 9900).
inline void PutConsignor(Database& db, int code, int stn, const QString& bkName, const QString& stnName, const QString& itaku,
                         const QString& itakusya, const QString& fName, const QString& syurui, const QString& koza,
                         const QString& saifurikae = QStringLiteral(" "))
{
    db.exec(QStringLiteral("INSERT OR REPLACE INTO Bnk (Code, Stn, BkName, StnName, ItakuCode, Itakusya, fName, "
                           "Syurui, KozaNo, Saifurikae, Keiyaku, Jimusyo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {code, stn, bkName, stnName, itaku, itakusya, fName, syurui, koza, saifurikae, QStringLiteral("ｹｲﾔｸ1"),
             QStringLiteral("ｻｲﾀﾏ")});
}

// A customer named 得意先<code> who pays from the account bnk-stn-kind-koza.
inline void PutDeal(Database& db, int code, int rte, int haisou, const QString& kana, int bnk, int stn, int kind,
                    const QString& koza, std::int64_t disc = 0, int sime = 31)
{
    db.exec(QStringLiteral("INSERT OR REPLACE INTO Deal (Code, Rte, Haisou, Kana, Namae, Bnk, Stn, Kind, Koza, "
                           "DiscGaku, Sime) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {code, rte, haisou, kana, QStringLiteral("得意先%1").arg(code), bnk, stn, kind, koza, Yen(disc), sime});
}

// The customer's totals row of the month with a balance due of `balance`.
inline void PutOwed(Database& db, int dealCode, int y, int m, Currency balance)
{
    db.exec(QStringLiteral("INSERT OR REPLACE INTO TtoD (Deal, Nendo, Getudo, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, "
                           "SyokiFlg) VALUES (?, ?, ?, 0, ?, 0, ?, 0, 0)"),
            {dealCode, y, m, balance, balance});
}

// A result as a bank returns it: the request with each data record's
// result code set (one character per record) and the trailer's counts and
// amounts of debits done and refused filled in.
inline QByteArray AsResult(const QByteArray& request, const QByteArray& codes, bool bank = true)
{
    QList<QByteArray> recs = request.split('\n');
    long long done = 0, doneYen = 0, refused = 0, refusedYen = 0;
    int i = 0;
    for (QByteArray& r : recs) {
        if (r.isEmpty() || r[0] != '2') continue;
        const char code = codes.at(i++);
        r[111] = code;
        const long long yen = r.mid(80, 10).toLongLong();
        if (code == '0' || code == ' ') {
            ++done;
            doneYen += yen;
        } else {
            ++refused;
            refusedYen += yen;
        }
    }
    for (QByteArray& r : recs)
        if (bank && !r.isEmpty() && r[0] == '8')
            r.replace(19, 36, QStringLiteral("%1%2%3%4").arg(done, 6, 10, QLatin1Char('0')).arg(doneYen, 12, 10, QLatin1Char('0'))
                                  .arg(refused, 6, 10, QLatin1Char('0')).arg(refusedYen, 12, 10, QLatin1Char('0')).toLatin1());
    return recs.join('\n');
}

}  // namespace kavro::test
