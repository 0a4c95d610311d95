#pragma once
// "得意先残設定": the customers' opening balances of one billing month,
// listed in a grid and edited in place through a box laid over the amount.
#include "master/TorZanRules.h"
#include "shell/GridResize.h"
#include "shell/Screen.h"

#include <QDate>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kavro {

class EntryKeys;
class LookupImage;
class TextBox;

class TorZan_frm : public QWidget, public Screen {
    Q_OBJECT
public:
    explicit TorZan_frm(Database& db, QWidget* parent = nullptr);
    TorZan_frm();  // on the program's database

    void init() override;

    TextBox* ebox(int i) const { return ebox_[i]; }
    QPushButton* Btn(int i) const { return i == 1 ? btnClear_ : i == 2 ? btnShow_ : btnSave_; }
    QTableWidget* List() const { return list_; }
    QLineEdit* tBox() const { return tBox_; }
    QLabel* sRte() const { return sRte_; }
    QLabel* sNamae() const { return sNamae_; }
    TorZanRules& rules() { return rules_; }

    void ClrScreen();
    void ShowList();   // 表示, then the edit box on the first row
    void SaveZan();    // 保存 (F10), then cleared
    void F6_Click(int index);
    // The data rows of the grid as the rules read them.
    std::vector<ZanRow> GridRows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void SetListHeader();
    void StartEdit();
    void ShowEditBox();
    void moveEdit(int row);
    bool tBoxKey(int key);

    Database& db_;
    TorZanRules rules_;
    QDate opened_;
    TextBox* ebox_[4] = {};
    LookupImage* f6_[2] = {};
    QLabel* sRte_ = nullptr;
    QLabel* sNamae_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* btnShow_ = nullptr;
    QPushButton* btnClear_ = nullptr;
    QPushButton* btnSave_ = nullptr;
    QTableWidget* list_ = nullptr;
    QLineEdit* tBox_ = nullptr;
    EntryKeys* keys_ = nullptr;
    GridResize resize_;
};

}  // namespace kavro
