#pragma once
// The printed side of the direct debit on the billing screen: the totals
// sheet that goes with a transfer file (口座振替合計表), the bank transfer
// statement (口座振替明細表, through the paged report driver) and the
// post-office transfer statement (郵便局口座振替明細表, paged by itself).
//
// Cancel in the printer dialog ends a sheet without a word; a sheet that
// cannot be made says "印刷できませんでした。" with the reason.
#include "output/EX.h"
#include "platform/Currency.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>

namespace kavro {

// The boxes of the billing screen that the direct-debit operations read.
struct SeikyuBoxes {
    QString year;       // 対象 年
    QString month;      // 月分
    QString sakuseibi;  // 作成日
    QString bankCode;   // 銀行ｺｰﾄﾞ
    QString saihi;      // 再振替日 (eSaihi)
};

class DebitSheets : public ReportScreen {
public:
    explicit DebitSheets(Database& db);

    // The printer dialog; false when the user cancels. Without one the
    // printer chosen before is used.
    std::function<bool()> choosePrinter;
    // The sheet the dialog is asked for ("口座振替明細表"): where there is
    // no printer, its PDF file is named after it.
    QString reportTitle() const { return reportTitle_; }

    // The totals sheets, given the consignor code and name in their file
    // forms, the number of debits and the total.
    void PrintBankFDGokei(const QString& code, const QString& name, int count, Currency total);
    void PrintYubinFDGokei(const QString& code, const QString& name, int count, Currency total, const QString& saihi);

    // The bank statement: the printer dialog, then the list.
    void PrintBankMeisai(const SeikyuBoxes& boxes);
    // False when no account of the bank has a balance due (nothing printed).
    bool PrintBankMeisaiList(const SeikyuBoxes& boxes);

    // The post-office statement; `screenDate` is the day the screen's init ran.
    void PrintYubinMeisai(const SeikyuBoxes& boxes, const QDate& screenDate);
    void PrintYubinMeisaiHead(std::int16_t page);

    // Page callbacks of the bank statement.
    void ClrDetail() override;
    void PrintOutHead(std::int16_t page) override;
    void PrintOutDetail(Recordset& rs, std::int16_t row) override;
    void PrintOutDetailGokei(std::int16_t line, std::int16_t headRows, std::int16_t page) override;

    // The running count and total of a statement.
    int count = 0;
    Currency total;

    static constexpr std::int16_t BankPageRows = 43;
    static constexpr std::int16_t BankHeadRows = 4;
    static constexpr int PostPageLines = 34;

private:
    bool printerChosen(const QString& title);
    void printFDGokei(const QString& title, const QString& code, const QString& name, int count, Currency total,
                      const QString* saihi);
    // Runs a sheet: what cannot be printed is said, with the reason.
    void guarded(const std::function<void()>& sheet);
    QString reportTitle_;

    Database& db_;
    SeikyuBoxes boxes_;
    QDate screenDate_;
};

}  // namespace kavro
