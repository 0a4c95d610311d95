#pragma once
// The form of a master screen that keeps one record at a time by its code:
// a column of labelled boxes (box 0 the code), the lookup image, "←" and
// "→" right of the code box, and the buttons "画面クリア", "削除", "保存"
// in a row below. The rules (MasterRules) decide; this form copies its
// boxes to them and back and moves the focus. A screen of this pattern
// gives its rules, its boxes and its lookup list.
#include "master/MasterRules.h"
#include "shell/Screen.h"

#include <QWidget>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;

namespace kavro {

class EntryKeys;
class LookupImage;
class TextBox;

enum class InputMode {
    ImeOff,    // codes and numbers
    HalfKana,  // readings: converted to half-width katakana
    Hiragana,  // names: the input method as the user has it
};

struct MasterBox {
    QString label;
    int maxBytes;
    bool alignRight;
    InputMode mode;
    int widthTwips;
    int tab = -1;  // the box's tab position; -1: its place in the list
    int besideBox = -1;    // on the line of that (earlier) box, in the layout's second column
    QString hint = {};     // a caption right of the box ("普通=1  当座=2 ")
    bool ruleAbove = false;  // a dividing line above the box's row
};

struct MasterLayout {
    QString title;
    QString lookupTable;          // the general list's table for F6(0)
    std::vector<MasterBox> boxes; // tab positions 0, 1, ... in this order
    int tabSave, tabClear, tabDelete;
    int tabLeft = 11, tabRight = 12;
    bool stepButtons = true;                     // "←" and "→" beside the code box
    QString lookupOption = QStringLiteral("ALL"); // the second argument of the list's init
    bool lookupImage = true;                     // the lookup image right of the code box
    int boxLeft = 1380;                          // left of the boxes; their captions end before it
    int secondLabel = 0, secondBox = 0;          // lefts of the caption and box of a besideBox box
};

class MasterScreen : public QWidget, public Screen {
    Q_OBJECT
public:
    MasterScreen(std::unique_ptr<MasterRules> rules, const MasterLayout& layout, QWidget* parent = nullptr);
    ~MasterScreen() override;

    void init() override;

    TextBox* ebox(int i) const { return ebox_.at(i); }
    int boxCount() const { return static_cast<int>(ebox_.size()); }
    QPushButton* Btn(int i) const { return btn_[i]; }
    QPushButton* cmdLeft() const { return cmdLeft_; }
    QPushButton* cmdRight() const { return cmdRight_; }
    LookupImage* F6(int) const { return f6_; }
    // The caption left of ebox(i).
    QLabel* boxLabel(int i) const { return labels_.at(i); }
    MasterRules& rules() const { return *rules_; }

    void ClrScreen();
    // Enter in the code box; false when the code was refused.
    bool DispRec();
    void cmdLeft_Click();
    void cmdRight_Click();
    // The lookup of the code box: the general list of the layout's table.
    virtual void F6_Click(int index);
    // 0 "画面クリア", 1 "削除", 2 "保存".
    void Btn_Click(int index);

protected:
    // The boxes into the rules and back, with the focus the rules ask for;
    // a screen with controls beyond the boxes copies them too.
    virtual void toRules();
    virtual void fromRules();
    // The key handling of the form, for a screen's own Enter actions.
    EntryKeys& keys() const { return *keys_; }
    // A screen that keeps several tables names the one its lookup lists.
    void setLookupTable(const QString& table) { lookupTable_ = table; }

private:
    std::unique_ptr<MasterRules> rules_;
    QString lookupTable_;
    QString lookupOption_;
    std::vector<TextBox*> ebox_;
    std::vector<QLabel*> labels_;
    QPushButton* btn_[3] = {};
    QPushButton* cmdLeft_ = nullptr;
    QPushButton* cmdRight_ = nullptr;
    LookupImage* f6_ = nullptr;
    EntryKeys* keys_ = nullptr;
};

}  // namespace kavro
