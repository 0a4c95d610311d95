#pragma once
// The price tables by capacity (Tnk): a numbered pattern gives a price for
// every capacity of a fixed scale, 法人向け whole capacities 0 to 399 or
// 個人向け 0.0 to 59.9 in tenths. The screen's grid is the working copy of
// one pattern: ten columns (the last digit of the capacity in the grid's
// unit) by rows (the leading digits). No widgets: the form copies its
// boxes in before an operation and shows `box`, `kind` and `cells` after.
#include "platform/Currency.h"
#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace kavro {

class TankaRules {
public:
    static constexpr int Business = 1;  // 法人向け, Opt(0)
    static constexpr int Private = 2;   // 個人向け, Opt(1)

    explicit TankaRules(Database& db);

    // ebox(0) pattern, ebox(1) capacity, ebox(2) price.
    QStringList box{QString(), QString(), QString()};
    int kind = Business;
    // The price texts ("###,###") of the grid's data rows, ten a row.
    std::vector<std::array<QString, 10>> cells;
    // The box to focus with its text selected after an operation, or -1.
    int focusBox = -1;

    // Data rows of a kind's grid and their heads.
    static int DataRows(int kind);
    static QString RowHead(int kind, int row);
    static QString ColumnHead(int kind, int col);  // col 0..9
    // The data row and column (0..9) of a capacity, or nullopt when the
    // grid has no cell for it.
    static std::optional<std::pair<int, int>> CellOf(int kind, Currency capa);
    // Capacities that can be entered and saved: 0-399 whole, or 0.0-59.9
    // in tenths.
    static bool ValidCapacity(int kind, Currency capa);

    // "画面クリア": boxes empty, 法人向け, empty grid, focus on the pattern.
    void ClrScreen();
    // The empty grid of the kind selected.
    void SetGrid();
    // Switching the kind empties the grid without saving.
    void Opt_Click(int index);
    // Enter in the pattern box: loads the pattern (kind and prices).
    void DispPtn();
    // Enter in the price box: the price goes into the cell of the capacity.
    // False when the capacity or the price was refused (message shown).
    bool SetCell();
    // Replaces the stored pattern by the grid, in one transaction. False
    // when the pattern number was refused (message shown, nothing saved).
    bool SavePtn();

    // "削除" (asks first), "保存", "印刷".
    void Delete();
    void Save();
    // `choosePrinter` shows the printer dialog; false when cancelled.
    void Print(const std::function<bool()>& choosePrinter);
    // Prints the stored pattern, two pages (法人向け) or three (個人向け);
    // the number of pages printed. Nothing for a pattern without rows, and
    // then no printer dialog. Errors end it without a message.
    int PrintPtn(const std::function<bool()>& choosePrinter);
    // One sheet of the template "価格表": 20 rows of 10 capacities.
    void PrintPage(std::int16_t kind, std::int16_t page);

    // The grid export's title and conditions.
    QString ExcelTitle() const { return QStringLiteral("単価表"); }
    QString ExcelCond1() const { return QStringLiteral("条件 : パターン : ") + box[0]; }
    QString ExcelCond2() const { return kind == Business ? QStringLiteral("法人向け") : QStringLiteral("個人向け"); }

private:
    std::optional<std::int32_t> pattern() const;
    std::optional<int> storedKind(std::int32_t ptn);

    Database& db_;
};

}  // namespace kavro
