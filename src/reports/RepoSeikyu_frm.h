#pragma once
// "請求一覧表": the billing list of one month, shown in the grid ("表示"),
// exported ("Excel") and printed on the template ("印刷").
#include "reports/RepoSeikyu.h"
#include "reports/ReportGrid.h"
#include "shell/GridResize.h"
#include "shell/Screen.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kavro {

class EntryKeys;
class LookupImage;
class TextBox;

class RepoSeikyu_frm : public QWidget, public Screen {
    Q_OBJECT
public:
    enum Box { Year = 0, Month = 1, First = 2, Last = 3, Area = 4 };

    explicit RepoSeikyu_frm(Database& db, QWidget* parent = nullptr);
    RepoSeikyu_frm();  // on the program's database

    void init() override;

    TextBox* ebox(int i) const { return ebox_[i]; }
    QPushButton* Btn(int i) const { return btn_[i]; }
    QCheckBox* ChkGaku() const { return chkGaku_; }
    QTableWidget* List() const { return list_; }
    QLabel* sRte() const { return sRte_; }
    QLabel* sNamaeS() const { return sNamaeS_; }
    QLabel* sNamaeE() const { return sNamaeE_; }
    RepoSeikyu& rules() { return rules_; }

    // The printer dialog before printing; tests put their own in its place.
    std::function<bool()> choosePrinter;
    // The grid export; tests put their own in its place.
    std::function<void(const QString&, const QString&, const QString&, QTableWidget*)> exporter;

    void Btn_Click(int index);
    void F6_Click(int index);
    void ClrScreen();
    void SetListHeader();
    void ShowList();
    void ListToExcel();
    void PrintList();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    RepoSeikyuBoxes boxes() const;

    RepoSeikyu rules_;
    TextBox* ebox_[5] = {};
    LookupImage* f6_[3] = {};
    QLabel* sRte_ = nullptr;
    QLabel* sNamaeS_ = nullptr;
    QLabel* sNamaeE_ = nullptr;
    QPushButton* btn_[3] = {};
    QCheckBox* chkGaku_ = nullptr;
    QTableWidget* list_ = nullptr;
    EntryKeys* keys_ = nullptr;
    GridResize resize_;
};

}  // namespace kavro
