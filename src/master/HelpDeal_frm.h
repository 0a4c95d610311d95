#pragma once
// The customer search "さがす": starts with its heading row alone and lists
// customers by reading, name and area when the user searches.
#include "master/LookupForm.h"

class QLabel;
class QPushButton;

namespace kavro {

class EntryKeys;
class LookupImage;
class TextBox;

class HelpDeal_frm : public LookupForm {
    Q_OBJECT
public:
    explicit HelpDeal_frm(Database& db);
    static HelpDeal_frm& Get(Database& db);
    static HelpDeal_frm& Get();

    void init(const QString& table, const QString& option);

    TextBox* ebox(int i) const { return ebox_[i]; }
    QPushButton* Btn() const { return btn_; }
    QPushButton* Command1() const { return command1_; }
    LookupImage* F6(int) const { return f6_; }
    QLabel* sRte() const { return sRte_; }

    void MakeSql();        // "さがす"
    void Command1_Click(); // "クリア"
    void F6_Click(int index);
    // A click on a grid row: only a customer row chooses.
    void List_Click(int row) override;

protected:
    void resetToDesign() override;

private:
    void SetGrid();
    void ShowAreaName();

    QString table_;
    QString option_;  // kept as the callers pass it; not read
    TextBox* ebox_[3] = {};
    QPushButton* btn_ = nullptr;
    QPushButton* command1_ = nullptr;
    LookupImage* f6_ = nullptr;
    QLabel* sRte_ = nullptr;
    EntryKeys* keys_ = nullptr;
};

}  // namespace kavro
