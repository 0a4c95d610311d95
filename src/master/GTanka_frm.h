#pragma once
// "価格表": the bands of a gas rate pattern on the left, the price chart of
// a band or of the whole pattern on the right. GTankaRules decides; this
// form copies its boxes and check boxes to the rules and shows the grids.
#include "master/GTankaRules.h"
#include "shell/GridResize.h"
#include "shell/Screen.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace kavro {

class EntryKeys;
class TextBox;

class GTanka_frm : public QWidget, public Screen {
    Q_OBJECT
public:
    explicit GTanka_frm(Database& db, QWidget* parent = nullptr);
    GTanka_frm();  // on the program's database
    ~GTanka_frm() override;

    void init() override;

    TextBox* ebox(int i) const { return ebox_[i]; }
    QPushButton* Command(int i) const { return command_[i]; }
    QPushButton* cmdLeft() const { return cmdLeft_; }
    QPushButton* cmdRight() const { return cmdRight_; }
    QPushButton* Command1() const { return command1_; }
    QCheckBox* Check1() const { return check1_; }
    QCheckBox* Check2() const { return check2_; }
    QTableWidget* ListK() const { return listK_; }
    QTableWidget* List() const { return list_; }
    GTankaRules& rules() { return rules_; }

    // The workbook step of "Excel"; GridToExcel (which asks where to save)
    // unless a test puts its own.
    std::function<void(const QString& title, const QString& cond1, const QString& cond2, QTableWidget* grid)> exporter;

    void ClrScreen();
    bool DispPtn();
    void SavePtn();
    void cmdLeft_Click();
    void cmdRight_Click();
    void Command_Click(int index);
    void ListK_Click(int row, int col);
    void Command1_Click();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void SetListKHeader();
    // Runs one rule with the boxes copied in and the result shown; a
    // database failure is reported and changes nothing more.
    void run(const std::function<void()>& rule);
    void toRules();
    void fromRules();

    GTankaRules rules_;
    TextBox* ebox_[5] = {};
    QPushButton* command_[7] = {};
    QPushButton* cmdLeft_ = nullptr;
    QPushButton* cmdRight_ = nullptr;
    QPushButton* command1_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QCheckBox* check2_ = nullptr;
    QTableWidget* listK_ = nullptr;
    QTableWidget* list_ = nullptr;
    EntryKeys* keys_ = nullptr;
    int shownClears_ = -1;
    // Margins taken at the first activation; the chart follows the window.
    GridResize resize_;
};

}  // namespace kavro
