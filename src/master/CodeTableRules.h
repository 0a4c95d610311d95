#pragma once
// The five small code tables that share one layout (code, kana, name, short
// name) and one screen. Which table the screen works on is chosen from the
// fixed list below; a name outside it reaches no statement.
#include "master/MasterRules.h"

#include <vector>

namespace kavro {

struct CodeTableDef {
    QString table;  // the table's name as the statements spell it
    QString title;  // the window title of the screen on it
};
const std::vector<CodeTableDef>& CodeTables();
// The list's entry for a table name (case-insensitive, as the database
// takes table names), or nullptr.
const CodeTableDef* FindCodeTable(const QString& name);

class CodeTableRules : public MasterRules {
public:
    explicit CodeTableRules(Database& db);

    // Works on the named table from now on; false (and no table) when the
    // name is not one of the five.
    bool use(const QString& name);
    bool valid() const { return def_ != nullptr; }
    // The window title for the table in use; empty without one.
    QString title() const { return def_ ? def_->title : QString(); }

protected:
    void showRecord(const Statement& row) override;
    bool acceptCode(std::int32_t code) override;
    Columns recordColumns() const override;

private:
    const CodeTableDef* def_ = nullptr;
};

}  // namespace kavro
