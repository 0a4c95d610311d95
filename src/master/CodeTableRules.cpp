#include "master/CodeTableRules.h"

#include "shell/Dialogs.h"
#include "shell/dbAccess.h"

namespace kavro {

const std::vector<CodeTableDef>& CodeTables()
{
    static const std::vector<CodeTableDef> all{
        {QStringLiteral("Dbn"), QStringLiteral("取引先分類")},
        {QStringLiteral("Kko"), QStringLiteral("加工方法")},
        {QStringLiteral("DyJkn"), QStringLiteral("染色条件")},
        {QStringLiteral("Col"), QStringLiteral("色")},
        {QStringLiteral("Shk"), QStringLiteral("出荷形態")},
    };
    return all;
}

const CodeTableDef* FindCodeTable(const QString& name)
{
    for (const CodeTableDef& d : CodeTables())
        if (d.table.compare(name, Qt::CaseInsensitive) == 0) return &d;
    return nullptr;
}

CodeTableRules::CodeTableRules(Database& db) : MasterRules(db, QString(), 4, QStringLiteral("このコードを削除します。"))
{
    // "画面クリア" and a delete leave the focus on the pressed button.
    clearFocusesCode = false;
}

bool CodeTableRules::use(const QString& name)
{
    def_ = FindCodeTable(name);
    // Only the list's own spelling goes into a statement.
    setTable(def_ ? def_->table : QString());
    return def_ != nullptr;
}

void CodeTableRules::showRecord(const Statement& row)
{
    box[1] = NullToStr(row.value(QStringLiteral("Kana")));
    box[2] = NullToStr(row.value(QStringLiteral("Namae")));
    box[3] = NullToStr(row.value(QStringLiteral("Ryaku")));
}

bool CodeTableRules::acceptCode(std::int32_t code)
{
    // These tables take codes from 1 up: a negative code is refused too.
    if (code > 0) return true;
    Alert(QStringLiteral("コードが記述されていません。"));
    return false;
}

MasterRules::Columns CodeTableRules::recordColumns() const
{
    return {{QStringLiteral("Kana"), TextColumn(box[1])},
            {QStringLiteral("Namae"), TextColumn(box[2])},
            {QStringLiteral("Ryaku"), TextColumn(box[3])}};
}

}  // namespace kavro
