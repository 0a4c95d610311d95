#pragma once
// The sales slips ("売上伝票") without widgets: numbering, loading, the
// previous and next slip, saving, deleting, and what Enter does in each box
// of the lines (product, line amount, consumption-tax line).
//
// The rules work on the texts of the screen's box array `ebox` as the form
// hands them over: 0 slip number, 1 date, 2 customer, and for line n (1 to
// 6) 3n code, 3n+1 name, 20+n quantity, 26+n unit price, 3n+2 amount. After
// an operation the form writes the texts back and, when `focusBox` is not
// -1, gives that box the focus with its text selected.
#include "entry/LoadedSlip.h"
#include "platform/Currency.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace kavro {

class SlipRules {
public:
    static constexpr int Lines = 6;
    static constexpr int BoxCount = 33;
    static constexpr int Dno = 0, Date = 1, Deal = 2;
    static constexpr int CodeBox(int n) { return 3 * n; }
    static constexpr int NameBox(int n) { return 3 * n + 1; }
    static constexpr int SuuBox(int n) { return 20 + n; }
    static constexpr int TankaBox(int n) { return 26 + n; }
    static constexpr int GakuBox(int n) { return 3 * n + 2; }

    explicit SlipRules(Database& db) : db_(db) {}

    std::array<QString, BoxCount> box;
    QString sNamae;
    int focusBox = -1;

    // Keeps today's date for the clearings that follow, and clears.
    void init(const QDate& today);
    // Everything empty, the kept date, a new number; focus on the number.
    void ClrSlip();
    // The slip under the number box's number; none: cleared, the number kept.
    void ShowSlip();
    // The slip with the next lower (←) or higher (→) number; none: cleared.
    void cmdLeft_Click();
    void cmdRight_Click();
    // 保存: checks, then the slip's lines replaced by the screen's. True
    // when saved (the screen is then cleared for the next number).
    bool SaveSlip();
    // 削除 after the question; true when deleted (the screen is cleared).
    bool DelSlip();

    // Enter in the date box: rewritten in the display form; false (with a
    // message, focus kept) when it names no date.
    bool DateEnter();
    // Enter in the customer box: the customer's name.
    void DealEnter();
    // Enter in line n's code box: the product's name and unit price.
    void CodeEnter(int n);
    // Enter in line n's unit price box: quantity × unit price as the amount.
    void TankaEnter(int n);
    // Enter in line n's amount box: "*rate" becomes the tax on the line above.
    void GakuEnter(int n);

    // The amount of a line: quantity × unit price, cut to whole yen.
    static QString LineAmount(const QString& suu, const QString& tanka);
    // The tax line: for an amount text "*rate", the amount above × rate %,
    // cut to whole yen ("" for 0); nullopt for any other text.
    static std::optional<QString> TaxLine(const QString& amount, const QString& above);

    // The number of a new slip.
    std::int32_t NewDno();

    Database& db() { return db_; }

private:
    // A line as ShowSlip put it on screen, with the values stored under it:
    // saved again unchanged, the line keeps them, though its boxes show them
    // rounded (a quantity of 12.345 shows as 12.3).
    struct LoadedLine {
        std::array<QString, 5> shown;  // code, name, quantity, unit price, amount
        Value code, name, suu, tanka, gaku;
    };
    // The values a save writes for a line.
    struct LineValues {
        Value code, name, suu, tanka;
        Currency gaku;
    };
    std::array<QString, 5> lineTexts(int n) const;
    // Line n's values from its boxes, or the refusal's message and box.
    std::optional<LineValues> readLine(int n, QString& refusal, int& refusedBox) const;

    void clearLines();
    // The slip with the next higher (next) or lower number; none: cleared.
    void step(bool next);

    Database& db_;
    QDate today_;
    LoadedSlip loaded_{QStringLiteral("Dud")};
    std::array<std::optional<LoadedLine>, Lines> loadedLines_;
};

// The messages of a slip or receipt number with more lines than its screen.
QString TooManyLinesMessage(int stored, int shown);

}  // namespace kavro
