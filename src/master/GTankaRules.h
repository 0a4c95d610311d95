#pragma once
// The rules of the gas rate screen "価格表": the bands of one rate pattern
// in a grid (loaded, marked, added to and saved as a whole) and the price
// chart of a band or of every band. Plain C++ over the database: the form
// copies its boxes and check boxes in, runs one operation and shows the
// grid and chart rows back.
#include "master/GasCharge.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kavro {

class Database;

class GTankaRules {
public:
    explicit GTankaRules(Database& db);

    // A data row of the band grid ListK: the mark ("○" saved, "×" deleted by
    // 保存) and the four numbers as plain text.
    struct BandRow {
        QString mark;
        QString St, Ed, Kihon, Tanka;
    };
    // A data row of the chart List: the usage that labels it and ten charge cells.
    struct ChartRow {
        QString label;
        std::array<QString, 10> cells;
    };

    static QString keepMark() { return QStringLiteral("○"); }
    static QString deleteMark() { return QStringLiteral("×"); }
    static QStringList ListKHeadings();

    // The five boxes: 0 pattern, 1 start, 2 end, 3 base charge, 4 unit price.
    std::array<QString, 5> box;
    bool check1 = false;  // "追加表示": drawings append to the chart
    bool check2 = false;  // "整数部のみ表示": the whole-number chart
    int focusBox = -1;    // the box the form gives the focus (text selected), -1 none

    std::vector<BandRow> bands;      // ListK
    std::vector<ChartRow> chart;     // List
    QStringList chartHeadings;       // List row 0, columns 1 to 10
    int chartClears = 0;             // counts the emptyings of the chart, for the form
    GasBand shown;                   // the displayed band, which the chart draws next

    void ClrScreen();
    std::int32_t NewPtn();
    // Enter in the pattern box; false when the number was refused.
    bool DispPtn();
    void cmdLeft_Click();
    void cmdRight_Click();
    // "追加": false when a band limit was refused.
    bool AddBand();
    // "表示": the band in the boxes becomes the displayed band and is drawn.
    bool ShowBoxBand();
    // Writes the grid under the number in the pattern box as one
    // transaction. Refused: a number outside its column, or a failed write,
    // which leaves the old bands whole (both with a message).
    enum class SaveResult { Saved, Nothing, Refused };
    SaveResult SavePtn();
    // "保存": SavePtn, then the screen is cleared unless the save was
    // refused, so that the grid is not lost.
    void Save_Click();
    // A click on a data row (0-based) and column of ListK.
    void ListK_Click(int row, int col);

    void SetListHeader();
    void ShowTable();
    // `col` is the whole-number chart's position 0 to 9, carried from band to band.
    void ShowTableAll(int& col);
    void ShowAllBands();
    // The chart's "クリア".
    void ClearChart();

    // The heading block of the chart's workbook; nullopt when the chart is empty.
    struct ExportTitle {
        QString title, cond1, cond2;
    };
    std::optional<ExportTitle> ExcelList() const;

    Database& db() const { return db_; }

private:
    void emptyChart();
    void loadPattern(std::int16_t p);
    std::optional<GasBand> rowBand(const BandRow& row, bool tell);

    Database& db_;
};

// The plain text of a number in a grid cell: no separators, no trailing
// zeros (1500, 12.5, 0).
QString PlainNumber(double v);
QString PlainNumber(Currency v);

}  // namespace kavro
