#pragma once
// The receipt slips ("入金入力") without widgets: numbering, loading, the
// previous and next receipt, saving and deleting with the customer's
// receipts total of the billing month (TtoD.NGaku), the working date, and
// the receivables view on the right half of the screen.
//
// The rules hold the texts of the screen's boxes: `ebox` 0 number,
// 1 customer, 2 date, 7 and 8 the receivables start year and month; per
// line the kind (`dKubun`, nothing selected as nullopt), amount (`eGaku`)
// and text (`eNaiyo`); the labels and the grid's data rows. After an
// operation the form shows them and moves the focus to `focus`.
#include "entry/LoadedSlip.h"
#include "entry/ReceivablesView.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kavro {

class SlipN2Rules {
public:
    static constexpr int Lines = 5;
    static constexpr int Number = 0, Customer = 1, Date = 2, Year = 7, Month = 8;

    // Where the focus goes after an operation (the box's text selected).
    enum class Focus { Keep, Number, Customer, Date, Gaku };

    explicit SlipN2Rules(Database& db) : db_(db), view_(db) {}

    std::array<QString, 9> ebox;
    std::array<std::optional<std::int32_t>, Lines> dKubun;
    std::array<QString, Lines> eGaku;
    std::array<QString, Lines> eNaiyo;
    QString sNamae, sTotal;
    std::vector<QStringList> List;  // the receivables grid below its header
    QDate working;                  // the working date of the screen
    Focus focus = Focus::Keep;
    int focusLine = 0;              // the line of Focus::Gaku

    // Today as the working date, then cleared.
    void init(const QDate& today);
    // Everything but the number box emptied; the date box and the start
    // month from the working date.
    void ClrFields();
    // The whole screen, with a new number; focus on the number.
    void ClrSlip();
    // The receipt under the number box's number; none: cleared with a new number.
    void ShowSlip();
    // ← and →: the neighbouring receipt, and the receivables view for it.
    void cmdLeft_Click();
    void cmdRight_Click();
    // 入金保存: checks, then the lines stored and the receipts totals of the
    // months concerned recomputed, in one transaction. True when saved.
    bool SaveSlip();
    // 削除 of the receipt loaded, after the question; true when deleted.
    bool DelSlip();
    // The total of the five amounts.
    void CalcTotal();

    // Enter in the customer box: the customer's name.
    void DealEnter();
    // Enter in the date box: rewritten and taken as the working date; false
    // (with a message, the focus kept) when it names no date.
    bool DateEnter();
    // Enter in the start month box: the working date becomes its first day
    // when year and month name one.
    void MonthEnter();
    // 表示: the receivables of the customer from the start month.
    void ShowUrikake();

    std::int32_t NewDno();
    // The number of the receipt on screen (0 when none is loaded).
    std::int32_t loadedDno() const { return loaded_.loaded() ? loaded_.dno() : 0; }

private:
    void refocus(Focus f, int line = 0)
    {
        focus = f;
        focusLine = line;
    }
    bool refuse(const QString& msg, Focus f, int line = 0);
    void step(bool next);

    Database& db_;
    ReceivablesView view_;
    LoadedSlip loaded_{QStringLiteral("Dny")};
};

}  // namespace kavro
