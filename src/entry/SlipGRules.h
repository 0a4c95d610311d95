#pragma once
// The meter readings of a month ("検針入力") without widgets: the month's
// rows of Dgd created, shown, priced, saved and deleted for all customers,
// one area or one customer. The form hands the header boxes' texts and the
// grid's rows in and shows what comes back.
//
// Every box and cell is read once, as NumVal reads it, and every value is
// bound: a cell "12-3" is 12 on the screen and in the database. A save or a
// delete applies to the month the grid shows, and only to the customers it
// shows; each write of several rows is one transaction.
#include "platform/Currency.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kavro {

// The grid's columns, left to right.
enum SlipGColumn : int {
    ColCode,       // ｺｰﾄﾞ
    ColName,       // 得意先
    ColZenkai,     // 前回検針値
    ColKoukan,     // 交換検針値 (0: no exchange)
    ColKoukanGo,   // 交換後の値
    ColKonkai,     // 今回検針値
    ColSuu,        // 使用量
    ColGaku,       // 料金
    ColHi,         // 検針日
    SlipGColumns,
};

// One grid row as the grid shows it.
struct SlipGRow {
    std::array<QString, SlipGColumns> cells;
    bool dayEdited = false;  // its 検針日 was entered since 表示
};

// The texts of the year, month and day boxes.
struct SlipGHeader {
    QString year, month, day;
};

class SlipGRules {
public:
    explicit SlipGRules(Database& db) : db_(db) {}
    Database& db() { return db_; }

    // Reads the default reading day (settings row zSysFunc 3).
    void init();
    std::int16_t defaultDay() const { return defaultDay_; }

    // The boxes of a cleared screen: today's year and month, the default
    // day (empty when below 1). Forgets the month shown.
    SlipGHeader ClrList(const QDate& today);

    // The checks of Enter in the year (2000 and later), month and day boxes.
    static bool YearOk(const QString& text);
    static bool MonthOk(const QString& text);
    static bool DayOk(const QString& text);
    // The area's name for the label; one blank when there is no such area.
    QString AreaName(const QString& areaText);
    // The area's reading day, which replaces the day box when the area box
    // is left; nullopt when the area has none (or does not exist).
    std::optional<QString> AreaDay(const QString& areaText);

    enum class Outcome { BadYear, BadMonth, Shown };
    struct Shown {
        Outcome outcome = Outcome::Shown;
        std::vector<SlipGRow> rows;
        bool created = false;  // the month's rows were created first
        QString notice;        // customers of the area without a row, for a message
    };
    // 表示: the month's rows for the customer and area boxes (empty or 0:
    // all), in the order area, delivery order, code. When the selection has
    // no row at all, the rows are created first, each opened with the
    // customer's latest earlier reading. A bad year or month changes
    // nothing (the form returns the focus to its box).
    Shown DispList(const QString& year, const QString& month, const QString& day, const QString& area,
                   const QString& customer);

    // The month shown by the last DispList; nullopt once cleared.
    std::optional<std::pair<std::int16_t, std::int16_t>> shownMonth() const { return shown_; }
    // The customers of the grid, in its order.
    const std::vector<std::int32_t>& shownCodes() const { return codes_; }

    // Usage and charge of a row's readings: with an exchange (交換検針値
    // not 0) the old meter's run up to it plus the new one's since; without,
    // current less previous. `message` is set when a usage above 0 has no
    // band of the customer's pattern to price it (the charge cell then waits
    // for a typed charge).
    struct Priced {
        Currency usage;
        QString suu;   // "#,##0.0"
        QString gaku;  // "###,##0"
        QString message;
    };
    Priced Compute(const SlipGRow& row);
    // Whether a typed 検針日 names a day of the month shown.
    bool DayFits(const QString& dayText) const;
    // The refusal of a reading or charge cell's text that cannot be stored
    // (a number beyond the currency's range, or a text without any digit),
    // naming the grid's line (1 for the first row), its customer and the
    // column; empty when it can be. The shown zero of the exchange columns
    // (a lone ".") reads 0. Other columns are never refused here.
    static QString CellRefusal(int line, const QString& code, int col, const QString& text);

    // 保存: every row's readings, usage and charge replace the customer's
    // row of the month shown; its day is the row's own 検針日 when that was
    // entered since 表示, else the day box's. Refused with a message and
    // nothing written when the boxes do not form a date, do not name the
    // month shown, an entered day is not a day of it, or a cell cannot be
    // stored (CellRefusal). True when the
    // screen is to be cleared (written, or an empty grid).
    bool SaveList(const QString& year, const QString& month, const QString& day, const std::vector<SlipGRow>& rows);

    // 削除: after its question, the month shown's rows of the customers
    // shown. Nothing happens for an empty grid; refused with a message when
    // the boxes name another month. True when deleted.
    bool DeleteList(const QString& year, const QString& month);

    // The texts of the grid's export; nullopt for an empty grid.
    struct ExcelTexts {
        QString title, cond1, cond2;
    };
    static std::optional<ExcelTexts> ExcelList(int rows, const QString& year, const QString& month, const QString& day,
                                               const QString& area, const QString& areaName);

    // Cell texts of the stored values.
    static QString MeterText(Currency v);     // "#,##0.0": previous, current, usage
    static QString ExchangeText(Currency v);  // "#,###.#": the two exchange readings
    static QString GakuText(Currency v);      // "##,##0" as shown, "###,##0" as computed: one text
    static QString DayText(std::int64_t hi);  // "##": 0 is empty

private:
    void MakeMonth(std::int16_t year, std::int16_t month, std::int16_t day, const QString& filter,
                   const std::vector<Value>& params);

    Database& db_;
    std::int16_t defaultDay_ = 0;
    std::optional<std::pair<std::int16_t, std::int16_t>> shown_;
    std::vector<std::int32_t> codes_;
};

}  // namespace kavro
