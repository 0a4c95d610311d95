/*
 * Reads one row of the Bnk table by bank code and turns its columns into display-ready strings,
 * with the post office handled as just another code. Columns are found by name in the result, so
 * their order in the table does not matter.
 */
#include "shell/Consignor.h"

#include "shell/Utility.h"
#include "shell/dbAccess.h"

namespace kavro {

namespace {

QString text(const Statement& st, const char* column)
{
    // A column the table lacks reads as empty text instead of failing.
    const int i = st.columnIndex(QString::fromLatin1(column));
    return i < 0 ? QString() : NullToStr(st.value(i));
}

QString number(const Statement& st, const char* column, const char* format)
{
    const int i = st.columnIndex(QString::fromLatin1(column));
    // An absent column or a null counts as 0, so the format "0000" gives "0000"; code 5 gives
    // "0005".
    const Value v = i < 0 ? Value(0) : NullToZero(st.value(i));
    return FormatNumber(static_cast<double>(v.toInt64()), QString::fromLatin1(format));
}

}  // namespace

ConsignorRecord GetBnk(Database& db, std::int16_t code)
{
    Statement st = db.prepare(QStringLiteral("SELECT * FROM Bnk WHERE Code=?"));
    st.bind(1, code);
    ConsignorRecord r;
    // Without a row even the codes stay empty, which differs from the zeros of a row with null
    // codes.
    if (!st.step()) return r;
    r.itakuCode = text(st, "ItakuCode");
    r.itakusya = text(st, "Itakusya");
    r.fName = text(st, "fName");
    r.bankCode = number(st, "Code", "0000");
    r.bkName = text(st, "BkName");
    r.stnCode = number(st, "Stn", "000");
    r.stnName = text(st, "StnName");
    r.syurui = text(st, "Syurui");
    r.kozaNo = text(st, "KozaNo");
    r.saifurikae = text(st, "Saifurikae");
    r.keiyaku = text(st, "Keiyaku");
    r.jimusyo = text(st, "Jimusyo");
    return r;
}

ConsignorRecord GetYubin(Database& db)
{
    return GetBnk(db, PostOfficeCode);
}

}  // namespace kavro
