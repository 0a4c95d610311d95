/*
 * Moves one Deal row between the database and the box texts, and decides whether it may be saved
 * or deleted. showRecord fills the boxes and flags from a row, checkRecord refuses numbers that do
 * not fit, and recordColumns turns the same boxes back into column values. The kNumbers table
 * drives both the check and the conversion, so the two accept the same texts. The check boxes live
 * in ACU, Keihou and NoSeikyu beside the boxes.
 */
#include "master/DealRules.h"

#include "master/AmountText.h"
#include "shell/Dialogs.h"
#include "shell/Lookups.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

namespace kavro {

namespace {

// The numeric boxes with their columns, captions and ranges.
struct NumberBox {
    int box;
    const char* column;
    const char* caption;
    bool isLong;  // 32-bit column; otherwise 16-bit
};

// checkRecord walks this table in order, so the first bad entry gets the message and the focus. A
// numeric column added here is both checked and written; isLong must match the column's width.
constexpr NumberBox kNumbers[] = {
    {DealRules::Rte, "Rte", "地区", false},
    {DealRules::Sime, "Sime", "締日", false},
    {DealRules::SH, "SH", "支払方法", false},
    {DealRules::Map, "Map", "地図", true},
    {DealRules::Sisetu, "Sisetu", "施設販売", false},
    {DealRules::Simekiri, "Simekiri", "締切", false},
    {DealRules::Haisou, "Haisou", "順路", true},
    {DealRules::TankaPtn, "TankaPtn", "単価ﾊﾟﾀｰﾝ", false},
    {DealRules::Bnk, "Bnk", "銀行", false},
    {DealRules::Stn, "Stn", "支店", false},
    {DealRules::Kind, "Kind", "種類", false},
};

std::optional<std::int64_t> Checked(const NumberBox& n, const QString& text)
{
    return n.isLong ? CheckedLong(text) : CheckedInteger(text);
}

// A NULL gives an empty box, while a stored 0 shows as "0".
QString NumberText(const Value& v)
{
    return v.isNull() ? QString() : TrimStr(static_cast<std::int64_t>(v.toInt64()));
}

}  // namespace

DealRules::DealRules(Database& db) : MasterRules(db, QStringLiteral("Deal"), BoxCount, DeleteQuestion()) {}

void DealRules::ReadDefaultSime()
{
    // ClrScreen uses the stored value and does not read the setting itself, so this must run
    // before it for a default to appear.
    const QString text = GetContents(db(), QStringLiteral("SELECT Contents FROM zSysFunc WHERE Code=1"));
    defaultSime_ = CheckedInteger(text).value_or(0);
}

void DealRules::ClrScreen()
{
    // The base version runs first, so that nothing it does to the boxes can undo the default
    // closing day set below.
    MasterRules::ClrScreen();
    ACU = Keihou = NoSeikyu = false;
    sRte.clear();
    sNamaeS.clear();
    sNamaeE.clear();
    searchBnk.clear();
    if (defaultSime_ != 0) box[Sime] = TrimStr(static_cast<std::int64_t>(defaultSime_));
}

void DealRules::ShowAreaName()
{
    sRte = GetName(db(), QStringLiteral("Rte"), ToLng(box[Rte]));
}

void DealRules::ShowListName(int b)
{
    const QString name = GetName(db(), QStringLiteral("Deal"), ToLng(box[b]));
    (b == ListFrom ? sNamaeS : sNamaeE) = name;
}

void DealRules::ProposeHaisou()
{
    // A route order already entered is kept; the next number is asked for only when the box reads
    // as 0.
    if (NumVal(box[Haisou]) != 0) return;
    box[Haisou] = TrimStr(static_cast<std::int64_t>(NextHaisou(db())));
}

void DealRules::showRecord(const Statement& row)
{
    auto v = [&row](const char* c) { return row.value(QString::fromLatin1(c)); };
    // ShowAreaName reads this box, so the box must be filled before the call.
    box[Rte] = TrimStr(NullToZero(v("Rte")).toInt64());
    ShowAreaName();
    const char* texts[] = {"Kana", "Namae", "Ryaku", "Yubin", "Addr1", "Addr2", "TEL", "Fax"};
    // Relies on Kana to Fax being the consecutive boxes 1 to 8, in the order of the names in
    // texts. recordColumns depends on the same order.
    for (int i = 0; i < 8; ++i) box[Kana + i] = NullToStr(v(texts[i]));
    box[Sime] = NumberText(v("Sime"));
    box[SH] = NumberText(v("SH"));
    box[Map] = NumberText(v("Map"));
    box[Sisetu] = NumberText(v("Sisetu"));
    box[Simekiri] = NumberText(v("Simekiri"));
    box[Haisou] = NumberText(v("Haisou"));
    box[TankaPtn] = NumberText(v("TankaPtn"));
    const std::int64_t bnk = NullToZero(v("Bnk")).toInt64();
    // No bank shows as an empty box; bank 5 shows as 0005.
    box[Bnk] = bnk == 0 ? QString() : FormatNumber(double(bnk), QStringLiteral("0000"));
    const std::int64_t stn = NullToZero(v("Stn")).toInt64();
    const QString stnText = TrimStr(stn);
    // Up to two characters are padded to three, so 7 becomes 007; 123 and longer numbers stay as
    // they are.
    box[Stn] = stnText.size() <= 2 ? FormatNumber(double(stn), QStringLiteral("000")) : stnText;
    box[Kind] = FormatNumber(double(NullToZero(v("Kind")).toInt64()), QStringLiteral("#"));
    box[Koza] = NullToStr(v("Koza"));
    // A stored account of "0" counts as no account.
    if (box[Koza] == QLatin1String("0")) box[Koza].clear();
    ACU = NullToZero(v("ACU")).toInt64() != 0;
    Keihou = NullToZero(v("Keihou")).toInt64() != 0;
    NoSeikyu = NullToZero(v("NoSeikyu")).toInt64() != 0;
    const Value disc = v("DiscGaku");
    box[DiscGaku] = TrimStr(disc.isNull() ? Currency() : disc.toCurrency());
}

bool DealRules::checkRecord()
{
    // A number beyond its column's range is refused: it would otherwise be
    // stored as another number (a wrapped bank code debits another account).
    for (const NumberBox& n : kNumbers) {
        if (Checked(n, box[n.box])) continue;
        Alert(QStringLiteral("%1は %2 から %3 までの整数で入れて下さい。")
                  .arg(QString::fromUtf8(n.caption))
                  .arg(n.isLong ? INT32_MIN : -32768)
                  .arg(n.isLong ? INT32_MAX : 32767));
        focusBox = n.box;
        keepScreen();
        return false;
    }
    // The monthly amount is money, not a whole number, so it is checked apart from kNumbers.
    if (!CheckedAmount(box[DiscGaku])) {
        Alert(QStringLiteral("毎月引落額は金額で入れて下さい。"));
        focusBox = DiscGaku;
        keepScreen();
        return false;
    }
    return true;
}

MasterRules::Columns DealRules::recordColumns() const
{
    Columns cols;
    cols.emplace_back(QStringLiteral("Rte"), Value(static_cast<int>(CheckedInteger(box[Rte]).value_or(0))));
    const char* texts[] = {"Kana", "Namae", "Ryaku", "Yubin", "Addr1", "Addr2", "TEL", "Fax"};
    for (int i = 0; i < 8; ++i) cols.emplace_back(QString::fromLatin1(texts[i]), TextColumn(box[Kana + i]));
    for (const NumberBox& n : kNumbers) {
        // Rte was added first above; without this skip the column would appear twice.
        if (n.box == Rte) continue;
        // Uses the same Checked as checkRecord, so the fallback 0 does not come into play for
        // boxes that passed it.
        cols.emplace_back(QString::fromLatin1(n.column), Value(static_cast<long long>(Checked(n, box[n.box]).value_or(0))));
    }
    cols.emplace_back(QStringLiteral("Koza"), TextColumn(box[Koza]));
    cols.emplace_back(QStringLiteral("ACU"), Value(ACU ? 1 : 0));
    cols.emplace_back(QStringLiteral("Keihou"), Value(Keihou ? 1 : 0));
    cols.emplace_back(QStringLiteral("NoSeikyu"), Value(NoSeikyu ? 1 : 0));
    cols.emplace_back(QStringLiteral("DiscGaku"), Value(CheckedAmount(box[DiscGaku]).value_or(Currency())));
    return cols;
}

bool DealRules::deleteAllowed(std::int32_t code)
{
    // The monthly totals count too: a new customer given the freed code
    // would otherwise take over the old customer's balances.
    const struct { const char* table; const char* message; } refs[] = {
        {"Dud", "売上データが有ります。"},
        {"Dgd", "検針データが有ります。"},
        {"Dny", "入金データが有ります。"},
        {"TtoD", "請求データが有ります。"},
    };
    for (const auto& r : refs) {
        // A table name cannot be a bound parameter, so it is put into the text from the fixed
        // list, while the code is bound. SELECT 1 yields no NULL of its own, so a null result
        // means no row refers to the customer.
        const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE Deal=? LIMIT 1").arg(QString::fromLatin1(r.table));
        if (!db().scalar(sql, {code}).isNull()) {
            Alert(QString::fromUtf8(r.message));
            return false;
        }
    }
    return true;
}

}  // namespace kavro
