#include "master/TankaRules.h"

#include "output/EX.h"
#include "shell/Dialogs.h"
#include "shell/ExcelExport.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

namespace kavro {

namespace {

// Raw currency of one grid unit: one (法人向け) or a tenth (個人向け).
std::int64_t UnitRaw(int kind) { return kind == TankaRules::Private ? Currency::Scale / 10 : Currency::Scale; }

constexpr int kMaxPrice = 99999;  // what the five-byte price box can hold

}  // namespace

TankaRules::TankaRules(Database& db) : db_(db) { SetGrid(); }

int TankaRules::DataRows(int kind) { return kind == Private ? 109 : 40; }

QString TankaRules::RowHead(int kind, int row) { return QString::number(kind == Private ? row : row * 10); }

QString TankaRules::ColumnHead(int kind, int col)
{
    return kind == Private ? QStringLiteral(".%1").arg(col) : QString::number(col);
}

std::optional<std::pair<int, int>> TankaRules::CellOf(int kind, Currency capa)
{
    // A capacity finer than the grid's unit goes to its nearest unit.
    const std::int64_t t = divideRounded(capa.raw(), UnitRaw(kind), Rounding::HalfEven);
    if (t < 0 || t >= static_cast<std::int64_t>(DataRows(kind)) * 10) return std::nullopt;
    return std::make_pair(static_cast<int>(t / 10), static_cast<int>(t % 10));
}

bool TankaRules::ValidCapacity(int kind, Currency capa)
{
    const std::int64_t top = kind == Private ? 599 : 399;  // in grid units
    const std::int64_t unit = UnitRaw(kind);
    return capa.raw() >= 0 && capa.raw() % unit == 0 && capa.raw() / unit <= top;
}

std::optional<std::int32_t> TankaRules::pattern() const
{
    const auto p = CheckedWhole(box[0], 1, INT32_MAX);
    if (!p) return std::nullopt;
    return static_cast<std::int32_t>(*p);
}

std::optional<int> TankaRules::storedKind(std::int32_t ptn)
{
    Statement st = db_.prepare(QStringLiteral("SELECT Kubun FROM Tnk WHERE Ptn=? LIMIT 1"));
    st.bind(1, ptn);
    if (!st.step()) return std::nullopt;
    return static_cast<int>(NullToZero(st.value(0)).toInt64());
}

void TankaRules::ClrScreen()
{
    for (QString& b : box) b.clear();
    kind = Business;
    SetGrid();
    focusBox = 0;
}

void TankaRules::SetGrid()
{
    cells.assign(DataRows(kind), {});
}

void TankaRules::Opt_Click(int index)
{
    kind = index == 1 ? Private : Business;
    SetGrid();
}

void TankaRules::DispPtn()
{
    focusBox = -1;
    // A pattern that is not a whole number above 0 has no rows.
    const auto ptn = pattern();
    const int k = ptn ? storedKind(*ptn).value_or(Business) : Business;
    if (k == Business || k == Private) kind = k;
    SetGrid();
    if (!ptn) return;
    Statement st = db_.prepare(QStringLiteral("SELECT Capa,Tanka FROM Tnk WHERE Ptn=? ORDER BY Capa"));
    st.bind(1, *ptn);
    while (st.step()) {
        const auto cell = CellOf(kind, NullToZero(st.value(0)).toCurrency());
        if (!cell) continue;  // outside the grid: nowhere to show it
        cells[cell->first][cell->second] = FormatNumber(NullToZero(st.value(1)).toCurrency(), QStringLiteral("###,###"));
    }
}

bool TankaRules::SetCell()
{
    // An empty box reads 0, as NumVal reads it: the cell of capacity 0.
    const auto capa = Currency::parse(NumText(box[1]));
    if (!capa || !ValidCapacity(kind, *capa)) {
        Alert(QStringLiteral("数量が正しくありません。"));
        focusBox = 1;
        return false;
    }
    const auto price = Currency::parse(NumText(box[2]));
    if (!price || *price > Currency::fromYen(kMaxPrice) || *price < Currency::fromYen(-kMaxPrice)) {
        Alert(QStringLiteral("単価が正しくありません。"));
        focusBox = 2;
        return false;
    }
    const auto cell = CellOf(kind, *capa);
    cells[cell->first][cell->second] = FormatNumber(*price, QStringLiteral("###,###"));
    focusBox = 1;
    return true;
}

bool TankaRules::SavePtn()
{
    const auto ptn = pattern();
    if (!ptn) {
        Alert(QStringLiteral("パターンが不正です。"));
        focusBox = 0;
        return false;
    }
    // The pattern's rows become exactly the grid's non-empty cells, or stay
    // as they were.
    Transaction tr(db_);
    db_.exec(QStringLiteral("DELETE FROM Tnk WHERE Ptn=?"), {*ptn});
    Statement ins = db_.prepare(QStringLiteral("INSERT INTO Tnk(Ptn,Capa,Tanka,Kubun) VALUES(?,?,?,?)"));
    const int units = kind == Private ? 600 : 400;
    for (int t = 0; t < units; ++t) {
        const Currency price = ToCur(cells[t / 10][t % 10]);
        if (price == Currency()) continue;
        ins.reset();
        ins.bind(1, *ptn);
        ins.bind(2, Currency::fromRaw(t * UnitRaw(kind)));
        ins.bind(3, price);
        ins.bind(4, kind);
        ins.exec();
    }
    tr.commit();
    return true;
}

void TankaRules::Delete()
{
    if (!Confirm(QStringLiteral("この単価パターンを削除します。"), QStringLiteral("はい"), QStringLiteral("いいえ"))) return;
    // A pattern that is not a whole number above 0 has no rows to delete.
    if (const auto ptn = pattern()) db_.exec(QStringLiteral("DELETE FROM Tnk WHERE Ptn=?"), {*ptn});
    ClrScreen();
}

void TankaRules::Save()
{
    // A refused pattern number keeps the grid, so the typed prices are not lost.
    if (SavePtn()) ClrScreen();
}

void TankaRules::Print(const std::function<bool()>& choosePrinter)
{
    if (!SavePtn()) return;
    PrintPtn(choosePrinter);
    ClrScreen();
}

int TankaRules::PrintPtn(const std::function<bool()>& choosePrinter)
{
    int printed = 0;
    try {
        const auto ptn = pattern();
        if (!ptn) return 0;
        const auto k = storedKind(*ptn);
        if (!k) return 0;
        if (!choosePrinter()) return 0;
        const int pages = *k == Business ? 2 : *k == Private ? 3 : 0;
        for (int p = 0; p < pages; ++p) {
            PrintPage(static_cast<std::int16_t>(*k), static_cast<std::int16_t>(p));
            ++printed;
        }
    } catch (const DbError&) {
        // A database error is the one handler's to show.
        if (XlsIsOpen()) XlsDiscard();
        throw;
    } catch (...) {
        // Printing ends on any other error without a message.
        if (XlsIsOpen()) XlsDiscard();
    }
    return printed;
}

void TankaRules::PrintPage(std::int16_t k, std::int16_t page)
{
    const auto ptn = pattern();
    if (!ptn) return;
    // Page p holds 200 units of the grid: capacities 200p.. (法人向け) or
    // 20p.. (個人向け).
    const std::int64_t unit = UnitRaw(k);
    const std::int64_t baseUnits = page * 200;
    const Currency base = Currency::fromRaw(baseUnits * unit);
    const Currency end = Currency::fromRaw((baseUnits + 200) * unit);

    XlsOpen(QStringLiteral("価格表"));
    XlsSetCell(QStringLiteral("H2"), TrimStr(static_cast<std::int64_t>(*ptn)));
    XlsSetCell(QStringLiteral("C5:L24"), QString());
    Statement st = db_.prepare(QStringLiteral("SELECT Capa,Tanka FROM Tnk WHERE Ptn=? AND Capa>=? AND Capa<? ORDER BY Capa"));
    st.bind(1, *ptn);
    st.bind(2, base);
    st.bind(3, end);
    while (st.step()) {
        const Currency capa = NullToZero(st.value(0)).toCurrency();
        const std::int64_t index = divideRounded(capa.raw() - base.raw(), unit, Rounding::HalfEven);
        if (index < 0 || index >= 200) continue;  // never outside the block
        XlsSetCell(XlsCell(QStringLiteral("C"), 5, static_cast<std::int16_t>(index % 10), static_cast<std::int16_t>(index / 10)),
                   TrimStr(NullToZero(st.value(1)).toCurrency()));
    }
    for (int i = 0; i < 20; ++i) {
        const std::int64_t head = k == Private ? page * 20 + i : page * 200 + 10 * i;
        XlsSetCell(QStringLiteral("B%1").arg(5 + i), TrimStr(head));
    }
    XlsPrint();
    XlsClose();
}

}  // namespace kavro
