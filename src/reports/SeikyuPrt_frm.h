#pragma once
// "請求書発行": the month, the issue date, an area and a customer range;
// Enter in the last-customer box fills the selection grid, "印刷" prints
// the invoices of the kind the invoice layout setting names, "Excel" copies
// the grid into a new workbook.
#include "reports/ReportGrid.h"
#include "reports/SeikyuPrtRules.h"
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

class SeikyuPrt_frm : public QWidget, public Screen {
    Q_OBJECT
public:
    enum Box { Year = 0, Month = 1, Issued = 2, First = 3, Last = 4, Area = 5 };

    explicit SeikyuPrt_frm(Database& db, QWidget* parent = nullptr);
    SeikyuPrt_frm();  // on the program's database

    void init() override;

    TextBox* ebox(int i) const { return ebox_[i]; }
    QPushButton* Btn() const { return btn_; }
    QPushButton* DelBtn() const { return delBtn_; }
    QPushButton* Command1() const { return command1_; }
    QPushButton* ExcelBtn() const { return excelBtn_; }
    QTableWidget* List() const { return list_; }
    QLabel* sRte() const { return sRte_; }
    QLabel* sNamaeS() const { return sNamaeS_; }
    QLabel* sNamaeE() const { return sNamaeE_; }
    SeikyuPrtRules& rules() { return rules_; }

    // The printer dialog before printing; tests put their own in its place.
    std::function<bool()> choosePrinter;
    // The grid export; tests put their own in its place.
    std::function<void(const QString&, const QString&, const QString&, QTableWidget*)> exporter;

    void SetGrid();
    void DispList();
    void List_Click(int row, int col);
    void Command1_Click();  // 全ﾁｪｯｸ
    void DelBtn_Click();    // 全消
    void Btn_Click();       // 印刷
    void ExcelBtn_Click();  // Excel
    void F6_Click(int index);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    SeikyuPrtBoxes boxes() const;
    void showMarks();

    SeikyuPrtRules rules_;
    TextBox* ebox_[6] = {};
    LookupImage* f6_[3] = {};
    QLabel* sRte_ = nullptr;
    QLabel* sNamaeS_ = nullptr;
    QLabel* sNamaeE_ = nullptr;
    QPushButton* btn_ = nullptr;
    QPushButton* delBtn_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* excelBtn_ = nullptr;
    QTableWidget* list_ = nullptr;
    EntryKeys* keys_ = nullptr;
    GridResize resize_;
};

}  // namespace kavro
