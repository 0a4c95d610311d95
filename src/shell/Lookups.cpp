#include "shell/Lookups.h"

#include "shell/Utility.h"
#include "shell/dbAccess.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

namespace kavro {

const QString& CheckedTableName(const QString& table)
{
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!ident.match(table).hasMatch())
        throw std::invalid_argument("table name is not a plain identifier");
    return table;
}

namespace {

std::int16_t toInt16(const Value& v)
{
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(v.toInt64(), INT16_MIN, INT16_MAX));
}

}  // namespace

void SimeMonth(int closingDay, const QDate& date, std::int16_t& year, std::int16_t& month)
{
    const QDate d = date.isValid() ? date : QDate(1899, 12, 30);
    int y = d.year(), m = d.month();
    if (d.day() > closingDay) {
        if (++m == 13) {
            m = 1;
            ++y;
        }
    }
    year = static_cast<std::int16_t>(y);
    month = static_cast<std::int16_t>(m);
}

void GetSimeMonth(Database& db, std::int32_t deal, const QDate& date, std::int16_t& year, std::int16_t& month)
{
    Statement st = db.prepare(QStringLiteral("SELECT Sime FROM Deal WHERE Code=?"));
    st.bind(1, deal);
    const int closingDay = st.step() ? toInt16(st.value(0)) : 31;
    SimeMonth(closingDay, date, year, month);
}

QString GetName(Database& db, const QString& table, std::int32_t code)
{
    Statement st = db.prepare(QStringLiteral("SELECT Code,Namae FROM ") + CheckedTableName(table) + QStringLiteral(" WHERE Code=?"));
    st.bind(1, code);
    return st.step() ? NullToStr(st.value(1)) : QStringLiteral(" ");
}

QString GetDealName(Database& db, std::int32_t code)
{
    return GetName(db, QStringLiteral("Deal"), code);
}

bool DealExists(Database& db, std::int32_t code)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM Deal WHERE Code=?"), {code}).isNull();
}

void GetNamaeNoSeikyu(Database& db, const QString& table, std::int32_t code, QString& name, std::int16_t& noSeikyu)
{
    Statement st = db.prepare(QStringLiteral("SELECT Code,Namae,NoSeikyu FROM ") + CheckedTableName(table)
                              + QStringLiteral(" WHERE Code=?"));
    st.bind(1, code);
    if (st.step()) {
        name = NullToStr(st.value(1));
        noSeikyu = toInt16(st.value(2));
    } else {
        name = QStringLiteral(" ");
        noSeikyu = 0;
    }
}

Currency GetHinTanka(Database& db, std::int32_t code)
{
    Statement st = db.prepare(QStringLiteral("SELECT Tanka FROM Hin WHERE Code=?"));
    st.bind(1, code);
    return st.step() ? st.value(0).toCurrency() : Currency();
}

std::int32_t GetNextCode(Database& db, const QString& table)
{
    const Value v = db.scalar(QStringLiteral("SELECT MAX(Code) AS tCode FROM ") + CheckedTableName(table));
    return v.isNull() ? 1 : static_cast<std::int32_t>(v.toInt64() + 1);
}

std::int32_t NextHaisou(Database& db)
{
    const Value v = db.scalar(QStringLiteral("SELECT MAX(Haisou) AS tCode FROM Deal"));
    return v.isNull() ? 10 : static_cast<std::int32_t>(v.toInt64() + 10);
}

QString GetPrevKensinDate(Database& db, std::int32_t year, std::int32_t month, std::int32_t deal)
{
    // Of several earlier readings the latest month is taken: the one whose
    // day the invoice means by "the previous reading".
    // One seek into the customer's months, as GetPrevMeter's (months are 1 to 12).
    Statement st = db.prepare(QStringLiteral(
        "SELECT Nendo,Getudo,Hi FROM Dgd WHERE Deal=?1 AND Nendo<=?2/100 AND Nendo*100+Getudo<?2 "
        "ORDER BY Nendo DESC, Getudo DESC LIMIT 1"));
    st.bindAll({deal, MonthKey(year, month)});
    if (!st.step()) return {};
    const std::int64_t y = st.value(0).toInt64(), m = st.value(1).toInt64(), d = st.value(2).toInt64();
    if (y >= 100 && y <= 9999 && QDate(int(y), int(m), int(d)).isValid())
        return QString::number(y) + u'/' + QString::number(m) + u'/' + QString::number(d);
    return {};
}

void GetPrevKensinDate(Database& db, std::int32_t year, std::int32_t month, std::int32_t deal, QString& text)
{
    text = GetPrevKensinDate(db, year, month, deal);
}

bool ZipToAddr(Database& db, const QString& zip, QString& addr)
{
    bool ok = false;
    const qlonglong code = DigitText(zip).toLongLong(&ok);
    if (!ok) return false;  // more digits than any postal code has
    Statement st = db.prepare(QStringLiteral("SELECT Addr FROM Zip7 WHERE Code=?"));
    st.bind(1, code);
    if (!st.step() || HasValue(addr)) return false;
    addr = NullToStr(st.value(0));
    return true;
}

void ZipToAddr(Database& db, const QString& zip, QLineEdit* addrBox)
{
    QString addr = addrBox->text();
    if (ZipToAddr(db, zip, addr)) addrBox->setText(addr);
}

QString GetContents(Database& db, const QString& sql)
{
    Statement st = db.prepare(sql);
    if (!st.step()) return {};
    const int i = st.columnIndex(QStringLiteral("contents"));
    return NullToStr(i >= 0 ? st.value(i) : st.value(0));
}

std::int32_t GetRteKensin(Database& db, std::int16_t code)
{
    Statement st = db.prepare(QStringLiteral("SELECT Kensin FROM Rte WHERE Code=?"));
    st.bind(1, code);
    return st.step() ? static_cast<std::int32_t>(st.value(0).toInt64()) : 0;
}

}  // namespace kavro
