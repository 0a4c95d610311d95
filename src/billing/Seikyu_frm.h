#pragma once
// "請求処理": the billing run of a month (請求データの作成), and the buttons
// of the direct-debit files and transfer statements of the month.
//
// The direct-debit operations (buttons 1 to 6 and Enter in the re-transfer
// date) are procedures of this screen defined in SeikyuDisk.cpp; they hand
// the screen's boxes to DebitDisk, which keeps the screen-level values of
// the direct debit (the consignor, the re-transfer month and day, the
// statements' count and total) and fills the progress label.
#include "billing/DebitDisk.h"
#include "billing/SeikyuRules.h"
#include "shell/Screen.h"

#include <QDate>
#include <QWidget>

class QLabel;
class QPushButton;

namespace kavro {

class EntryKeys;
class LookupImage;
class TextBox;

class Seikyu_frm : public QWidget, public Screen {
    Q_OBJECT
public:
    explicit Seikyu_frm(Database& db, QWidget* parent = nullptr);
    Seikyu_frm();  // on the program's database
    ~Seikyu_frm() override;

    // The current month, 作成日 today with its weekday, the month's tally
    // date, the re-transfer line hidden, the focus in the year box.
    void init() override;

    // Buttons by index: 0 請求データの作成, 1 to 6 the direct-debit files
    // and statements.
    void Command_Click(int index);
    // 請求データの作成. True when the month was billed.
    bool MakeSeikyu();
    // The consignor bank list; a bank chosen goes into the bank code box.
    void F6_Click(int index);

    // The direct-debit operations, one a button (SeikyuDisk.cpp).
    void MakeBankDisk();      // 1 銀行ディスクの作成
    void YubinDisk_Click();   // 2 郵便局ディスクの作成
    void ReadBank_Click();    // 3 銀行ディスクの読込
    void ReadYubin_Click();   // 4 郵便局ディスクの読込
    void PrintBankMeisai();   // 5 銀行口座振替明細書
    void PrintYubinMeisai();  // 6 郵便局口座振替明細書
    // Enter in the re-transfer date once it holds a date.
    void MakeYubinDisk();
    // Shows or hides the re-transfer line (再振替日, its box, weekday and hint).
    void showRetransfer(bool shown);

    // What the direct-debit operations read of the screen.
    SeikyuBoxes boxes() const;
    QDate today() const { return today_; }  // the date init last ran

    // Controls as the operations and the tests reach them.
    TextBox* ebox(int i) const;   // 0 year, 1 month, 2 作成日, 5 bank code
    TextBox* eSaihi() const { return eSaihi_; }
    QLabel* lYobi1() const { return lYobi1_; }
    QLabel* lyobi2() const { return lyobi2_; }
    QLabel* sSyukeibi() const { return sSyukeibi_; }
    QLabel* Label1() const { return label1_; }
    QLabel* saihiLabel() const { return saihiLabel_; }  // "再振替日"
    QLabel* Progress() const { return progress_; }
    QPushButton* Command(int i) const { return command_[i]; }
    LookupImage* F6(int) const { return f6_; }
    SeikyuRules& rules() { return rules_; }
    DebitDisk& debit() { return debit_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SeikyuRules rules_;
    DebitDisk debit_;  // with the drive table of the Kavro.conf beside the database
    QDate today_;
    TextBox* year_ = nullptr;
    TextBox* month_ = nullptr;
    TextBox* date_ = nullptr;
    TextBox* bank_ = nullptr;
    TextBox* eSaihi_ = nullptr;
    QLabel* lYobi1_ = nullptr;
    QLabel* lyobi2_ = nullptr;
    QLabel* sSyukeibi_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* saihiLabel_ = nullptr;
    QLabel* progress_ = nullptr;
    QPushButton* command_[7] = {};
    LookupImage* f6_ = nullptr;
    EntryKeys* keys_ = nullptr;
};

}  // namespace kavro
