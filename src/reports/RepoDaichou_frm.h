#pragma once
// "消費先台帳": a customer's ledger from a month on, with a click into the
// slip behind each line, the export of the grid, and below it the deletion
// of a month's data. RepoDaichouRules and MonthDeletion decide what is read
// and written; this form binds the boxes, buttons and grid to them.
#include "reports/MonthDeletion.h"
#include "reports/RepoDaichouRules.h"
#include "shell/GridResize.h"
#include "shell/Screen.h"

#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace kavro {

class EntryKeys;
class LookupImage;
class SlipG_frm;
class SlipN2_frm;
class Slip_frm;
class TextBox;

class RepoDaichou_frm : public QWidget, public Screen {
    Q_OBJECT
public:
    explicit RepoDaichou_frm(Database& db, QWidget* parent = nullptr);
    RepoDaichou_frm();  // on the program's database

    void init() override;

    // 0 start year, 1 start month, 2 customer, 3 year and 4 month to delete.
    TextBox* ebox(int i) const { return ebox_[i]; }
    LookupImage* F6(int) const { return f6_; }
    QLabel* sNamae() const { return sNamae_; }
    QTableWidget* List() const { return list_; }
    QPushButton* excelCmd() const { return excelCmd_; }
    QPushButton* Command() const { return command_; }
    QPushButton* siteiCmd() const { return siteiCmd_; }

    // The run's one instance of each screen that a line opens, shown
    // modeless (the main menu lends its own). Unset: the line opens nothing.
    std::function<SlipG_frm*()> readingsScreen;
    std::function<Slip_frm*()> salesScreen;
    std::function<SlipN2_frm*()> receiptsScreen;
    // The workbook step of "Excel"; GridToExcel unless a test puts its own.
    std::function<void(const QString& title, const QString& cond1, const QString& cond2, QTableWidget* grid)> exporter;

    void ClrScreen();
    void SetListHeader();
    void MakeTempD();
    void ShowList();
    void List_Click(int row, int column);
    void ListToExcel();
    void F6_Click(int index);
    void Command_Click();   // 全削除
    void siteiCmd_Click();  // 指定得意先削除

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // After a deletion: both delete boxes emptied, the ledger rebuilt.
    void afterDeletion(MonthDeletion::Outcome outcome);

    Database& db_;
    RepoDaichouRules rules_;
    MonthDeletion deletion_;
    std::array<TextBox*, 5> ebox_{};
    LookupImage* f6_ = nullptr;
    QLabel* sNamae_ = nullptr;
    QTableWidget* list_ = nullptr;
    QPushButton* excelCmd_ = nullptr;
    QPushButton* command_ = nullptr;
    QPushButton* siteiCmd_ = nullptr;
    EntryKeys* keys_ = nullptr;
    GridResize resize_;
};

}  // namespace kavro
