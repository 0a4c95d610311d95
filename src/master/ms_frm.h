#pragma once
// The screen of the five code tables (取引先分類, 加工方法, 染色条件, 色,
// 出荷形態): one row at a time of the table named to init.
#include "master/CodeTableRules.h"
#include "master/MasterScreen.h"

namespace kavro {

class ms_frm : public MasterScreen {
    Q_OBJECT
public:
    explicit ms_frm(Database& db, QWidget* parent = nullptr);
    ms_frm();  // on the program's database

    // Keeps the table for every later query and titles the window by it,
    // clears the screen and puts the focus into the code box. A name that
    // is not one of the five leaves the window untitled with nothing to
    // keep: its boxes and buttons are disabled.
    void init(const QString& table);
    // Again on the table in use.
    void init() override;

    CodeTableRules& codeRules() const { return static_cast<CodeTableRules&>(rules()); }

private:
    QString table_;
};

// Opens the one code-table screen on the table and brings it to the front.
ms_frm* OpenCodeTable(const QString& table);

}  // namespace kavro
