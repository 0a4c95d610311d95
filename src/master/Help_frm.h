#pragma once
// The general search list "さがす": areas, products and banks, searchable by
// reading and name.
#include "master/LookupForm.h"

class QPushButton;

namespace kavro {

class EntryKeys;
class TextBox;

class Help_frm : public LookupForm {
    Q_OBJECT
public:
    explicit Help_frm(Database& db);
    // The one list of the run, made on first use.
    static Help_frm& Get(Database& db);
    static Help_frm& Get();

    // Prepares one use: boxes empty, Selected false, the first list of the
    // table shown (an empty first list keeps the grid as it was).
    void init(const QString& table, const QString& option);

    TextBox* ebox(int i) const { return ebox_[i]; }
    QPushButton* Btn(int i) const { return btn_[i]; }

    void MakeSql();  // "さがす"
    void Clear();    // "クリア"

protected:
    void resetToDesign() override;

private:
    void DispList(const LookupRows& rows);

    QString table_;
    QString option_;  // kept as the callers pass it; the list does not read it
    TextBox* ebox_[2] = {};
    QPushButton* btn_[2] = {};
    EntryKeys* keys_ = nullptr;
};

}  // namespace kavro
