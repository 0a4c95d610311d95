#include "master/GTankaRules.h"

#include "platform/Database.h"
#include "shell/ActionError.h"
#include "shell/Dialogs.h"
#include "shell/Utility.h"

#include <cmath>

namespace kavro {

namespace {

// A pattern number or band limit of a box or cell: NumVal rounded half to
// even, and refused outside the 16-bit column.
std::optional<std::int16_t> Int16Of(const QString& text)
{
    const double v = std::rint(NumVal(text));
    if (!(v >= -32768.0 && v <= 32767.0)) return std::nullopt;
    return static_cast<std::int16_t>(v);
}

// A charge of a box or cell: the number NumVal reads, exactly; nullopt
// beyond the currency's range, which is refused rather than read as 0.
std::optional<Currency> CurrencyOf(const QString& text) { return ToCurChecked(text); }

QString PatternRangeMessage() { return QStringLiteral("パターンは -32768 から 32767 までの番号で入力してください。"); }
QString LimitRangeMessage() { return QStringLiteral("使用量は -32768 から 32767 までの数で入力してください。"); }
// Box 3 is 基本料, box 4 単価.
QString ChargeRangeMessage(int box)
{
    return box == 3 ? QStringLiteral("基本料は金額で入力してください。") : QStringLiteral("単価は金額で入力してください。");
}

QString ChargeText(Currency charge) { return FormatNumber(charge, QStringLiteral("#,###")); }

}  // namespace

QString PlainNumber(Currency v) { return v.toString(); }

QString PlainNumber(double v)
{
    if (const std::optional<Currency> c = Currency::fromDouble(v)) return c->toString();
    return QString::number(v, 'g', 15);
}

GTankaRules::GTankaRules(Database& db) : db_(db) { SetListHeader(); }

QStringList GTankaRules::ListKHeadings()
{
    return {QStringLiteral("削除"), QStringLiteral("開始"), QStringLiteral("終了"),
            QStringLiteral("基本料"), QStringLiteral("単価"), QStringLiteral("実行")};
}

void GTankaRules::ClrScreen()
{
    box.fill(QString());
    check1 = false;
    check2 = false;
    emptyChart();
    SetListHeader();
    bands.clear();
    box[0] = QString::number(NewPtn());
    focusBox = 0;
}

std::int32_t GTankaRules::NewPtn()
{
    return static_cast<std::int32_t>(db_.scalar(QStringLiteral("SELECT MAX(Ptn) AS tCode FROM Gaskeisan")).toInt64()) + 1;
}

bool GTankaRules::DispPtn()
{
    focusBox = -1;
    const std::optional<std::int16_t> p = Int16Of(box[0]);
    if (!p) {
        Alert(PatternRangeMessage());
        focusBox = 0;
        return false;
    }
    if (*p != 0) loadPattern(*p);
    return true;
}

void GTankaRules::loadPattern(std::int16_t p)
{
    bands.clear();
    Statement st = db_.prepare(QStringLiteral("SELECT St, Ed, Kihon, Tanka FROM GasKeisan WHERE Ptn=? ORDER BY St, Ed"));
    st.bind(1, static_cast<int>(p));
    while (st.step())
        bands.push_back({keepMark(), PlainNumber(static_cast<double>(st.value(0).toInt64())),
                         PlainNumber(static_cast<double>(st.value(1).toInt64())), PlainNumber(st.value(2).toCurrency()),
                         PlainNumber(st.value(3).toCurrency())});
}

void GTankaRules::cmdLeft_Click()
{
    focusBox = -1;
    const Value next = db_.scalar(QStringLiteral("SELECT Ptn FROM Gaskeisan WHERE Ptn<? ORDER BY Ptn DESC LIMIT 1"),
                                  {NumVal(box[0])});
    if (next.isNull()) return ClrScreen();
    box[0] = TrimStr(next.toInt64());
    loadPattern(static_cast<std::int16_t>(next.toInt64()));
}

void GTankaRules::cmdRight_Click()
{
    focusBox = -1;
    const Value next = db_.scalar(QStringLiteral("SELECT Ptn FROM Gaskeisan WHERE Ptn>? ORDER BY Ptn LIMIT 1"),
                                  {NumVal(box[0])});
    if (next.isNull()) return ClrScreen();
    box[0] = TrimStr(next.toInt64());
    loadPattern(static_cast<std::int16_t>(next.toInt64()));
}

bool GTankaRules::AddBand()
{
    focusBox = -1;
    for (int i : {1, 2})
        if (!Int16Of(box[i])) {
            Alert(LimitRangeMessage());
            focusBox = i;
            return false;
        }
    for (int i : {3, 4})
        if (!CurrencyOf(box[i])) {
            Alert(ChargeRangeMessage(i));
            focusBox = i;
            return false;
        }
    bands.push_back({keepMark(), PlainNumber(NumVal(box[1])), PlainNumber(NumVal(box[2])), PlainNumber(*CurrencyOf(box[3])),
                     PlainNumber(*CurrencyOf(box[4]))});
    return true;
}

bool GTankaRules::ShowBoxBand()
{
    focusBox = -1;
    const std::optional<std::int16_t> s = Int16Of(box[1]);
    const std::optional<std::int16_t> e = Int16Of(box[2]);
    if (!s || !e) {
        Alert(LimitRangeMessage());
        focusBox = s ? 2 : 1;
        return false;
    }
    for (int i : {3, 4})
        if (!CurrencyOf(box[i])) {
            Alert(ChargeRangeMessage(i));
            focusBox = i;
            return false;
        }
    shown = {*s, *e, *CurrencyOf(box[3]), *CurrencyOf(box[4])};
    ShowTable();
    return true;
}

std::optional<GasBand> GTankaRules::rowBand(const BandRow& row, bool tell)
{
    const std::optional<std::int16_t> s = Int16Of(row.St);
    const std::optional<std::int16_t> e = Int16Of(row.Ed);
    if (!s || !e) {
        if (tell) Alert(LimitRangeMessage());
        return std::nullopt;
    }
    const std::optional<Currency> kihon = CurrencyOf(row.Kihon), tanka = CurrencyOf(row.Tanka);
    if (!kihon || !tanka) {
        if (tell) Alert(ChargeRangeMessage(kihon ? 4 : 3));
        return std::nullopt;
    }
    return GasBand{*s, *e, *kihon, *tanka};
}

GTankaRules::SaveResult GTankaRules::SavePtn()
{
    focusBox = -1;
    if (bands.empty()) return SaveResult::Nothing;
    const std::optional<std::int16_t> p = Int16Of(box[0]);
    if (!p) {
        Alert(PatternRangeMessage());
        focusBox = 0;
        return SaveResult::Refused;
    }
    if (*p == 0) return SaveResult::Nothing;

    // Every row is read before anything is written, so a refused row writes nothing.
    std::vector<GasBand> read;
    for (const BandRow& row : bands) {
        const std::optional<GasBand> b = rowBand(row, true);
        if (!b) return SaveResult::Refused;
        read.push_back(*b);
    }

    try {
        Transaction tx(db_);
        for (std::size_t i = 0; i < bands.size(); ++i)
            if (bands[i].mark != keepMark())
                db_.exec(QStringLiteral("DELETE FROM GasKeisan WHERE Ptn=? AND St=? AND Ed=?"),
                         {static_cast<int>(*p), static_cast<int>(read[i].St), static_cast<int>(read[i].Ed)});
        for (std::size_t i = 0; i < bands.size(); ++i) {
            if (bands[i].mark != keepMark()) continue;
            const GasBand& b = read[i];
            const Value found = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM GasKeisan WHERE Ptn=? AND St=? AND Ed=?"),
                                           {static_cast<int>(*p), static_cast<int>(b.St), static_cast<int>(b.Ed)});
            if (found.toInt64() > 0)
                db_.exec(QStringLiteral("UPDATE GasKeisan SET Kihon=?, Tanka=? WHERE Ptn=? AND St=? AND Ed=?"),
                         {b.Kihon, b.Tanka, static_cast<int>(*p), static_cast<int>(b.St), static_cast<int>(b.Ed)});
            else
                db_.exec(QStringLiteral("INSERT INTO GasKeisan (Ptn, St, Ed, Kihon, Tanka) VALUES (?,?,?,?,?)"),
                         {static_cast<int>(*p), static_cast<int>(b.St), static_cast<int>(b.Ed), b.Kihon, b.Tanka});
        }
        tx.commit();
    } catch (const DbError& e) {
        // Shown by the one handler; the typed bands stay for another try.
        ShowActionError(e);
        return SaveResult::Refused;
    }
    return SaveResult::Saved;
}

void GTankaRules::Save_Click()
{
    if (SavePtn() != SaveResult::Refused) ClrScreen();
}

void GTankaRules::ListK_Click(int row, int col)
{
    focusBox = -1;
    if (row < 0 || row >= static_cast<int>(bands.size())) return;
    BandRow& r = bands[row];
    if (col == 0) {
        r.mark = r.mark == keepMark() ? deleteMark() : keepMark();
    } else if (col == 5) {
        if (r.mark != keepMark()) return;
        if (const std::optional<GasBand> b = rowBand(r, true)) {
            shown = *b;
            ShowTable();
        }
    } else if (col >= 1 && col <= 4) {
        box[1] = r.St;
        box[2] = r.Ed;
        box[3] = r.Kihon;
        box[4] = r.Tanka;
    }
}

void GTankaRules::SetListHeader()
{
    chartHeadings.clear();
    for (int d = 0; d < 10; ++d) chartHeadings << (check2 ? QString::number(d) : QStringLiteral(".%1").arg(d));
}

void GTankaRules::emptyChart()
{
    chart.clear();
    ++chartClears;
}

void GTankaRules::ShowTable()
{
    int col = 0;
    ShowTableAll(col);
}

void GTankaRules::ShowTableAll(int& col)
{
    if (!check1) emptyChart();
    SetListHeader();
    if (chart.empty()) col = 0;
    // int, not the 16-bit column type: a band ending at 32767 still stops.
    if (!check2) {
        for (int u = shown.St; u <= shown.Ed; ++u) {
            ChartRow row;
            row.label = QString::number(u);
            for (int k = 0; k < 10; ++k)
                row.cells[k] = ChargeText(BandCharge(shown, Currency::fromYen(u) + Currency::fromRaw(k * Currency::Scale / 10)));
            chart.push_back(row);
        }
        return;
    }
    for (int u = shown.St; u <= shown.Ed; ++u) {
        if (col == 0) {
            chart.push_back({});
            chart.back().label = QString::number(u);
        }
        chart.back().cells[col] = ChargeText(BandCharge(shown, Currency::fromYen(u)));
        if (++col == 10) col = 0;
    }
}

void GTankaRules::ShowAllBands()
{
    focusBox = -1;
    if (bands.empty()) return;
    const std::optional<std::int16_t> p = Int16Of(box[0]);
    if (!p) {
        Alert(PatternRangeMessage());
        focusBox = 0;
        return;
    }
    if (*p == 0) return;
    check1 = true;
    int col = 0;
    for (const BandRow& row : bands) {
        if (row.mark != keepMark()) continue;
        const std::optional<GasBand> b = rowBand(row, true);
        if (!b) return;
        shown = *b;
        ShowTableAll(col);
    }
}

void GTankaRules::ClearChart()
{
    emptyChart();
    check1 = false;
}

std::optional<GTankaRules::ExportTitle> GTankaRules::ExcelList() const
{
    if (chart.empty()) return std::nullopt;
    return ExportTitle{QStringLiteral("ガス料金表"), QStringLiteral("パターン : ") + box[0], QString()};
}

}  // namespace kavro
