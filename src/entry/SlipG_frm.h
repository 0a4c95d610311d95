#pragma once
// "検針入力": the meter readings of a month, for all customers, one area or
// one customer, typed into a grid over which one edit box lies. SlipGRules
// decides what is read, priced and written; this form binds the boxes,
// buttons and grid to it.
#include "entry/SlipGRules.h"
#include "output/GridLayout.h"
#include "shell/GridResize.h"
#include "shell/Screen.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kavro {

class EntryKeys;
class LookupImage;
class TextBox;

class SlipG_frm : public QWidget, public Screen, public GridLayoutOwner {
    Q_OBJECT
public:
    explicit SlipG_frm(Database& db, QWidget* parent = nullptr);
    SlipG_frm();  // on the program's database

    void init() override;
    // Opens one customer's readings of a month (the consumer ledger's way
    // in); nothing happens unless all three are 1 or more.
    void fromexe(std::int16_t year, std::int16_t month, std::int32_t deal);

    // 0 year, 1 month, 2 day, 3 area, 4 customer.
    TextBox* ebox(int i) const { return ebox_[i]; }
    QPushButton* Command1() const { return command1_; }
    // 0 画面クリア, 1 削除, 2 保存, 3 Excel.
    QPushButton* Btn(int i) const { return btn_[i]; }
    QTableWidget* List() const { return list_; }
    QLineEdit* tBox() override { return tBox_; }
    QLabel* sRte() const { return sRte_; }
    LookupImage* F6(int i) const { return f6_[i]; }
    SlipGRules& rules() { return rules_; }

    // The workbook step of "Excel"; GridToExcel (which asks where to save)
    // unless a test puts its own.
    std::function<void(const QString& title, const QString& cond1, const QString& cond2, QTableWidget* grid)> exporter;

    void InitList();
    void ClrList();
    void DispList();
    void SaveList();
    void DeleteList();
    void ExcelList();
    void Btn_Click(int index);
    void F6_Click(int index);
    void ShowEditBox();
    // The grid's rows as the rules read them.
    std::vector<SlipGRow> GridRows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void fillGrid(const std::vector<SlipGRow>& rows);
    // One row of the grid as the rules read it.
    SlipGRow gridRow(int r) const;
    void afterCommit(int row, int col);
    // Usage and charge of the row written into its cells; false when the
    // usage has no band and the charge waits for a typed one.
    bool recompute(int row);

    Database& db_;
    SlipGRules rules_;
    GridLayout layout_;
    TextBox* ebox_[5] = {};
    LookupImage* f6_[2] = {};
    QLabel* sRte_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* btn_[4] = {};
    QTableWidget* list_ = nullptr;
    QLineEdit* tBox_ = nullptr;
    EntryKeys* keys_ = nullptr;
    GridResize resize_;
};

}  // namespace kavro
