/*
 * Maps an area's columns to boxes 1 to 3 and back, leaving box 0, the code, to MasterRules.
 */
#include "master/RteRules.h"

#include "shell/Utility.h"
#include "shell/dbAccess.h"

namespace kavro {

RteRules::RteRules(Database& db) : MasterRules(db, QStringLiteral("Rte"), 4, QStringLiteral("このルートを削除します。")) {}

void RteRules::showRecord(const Statement& row)
{
    box[1] = NullToStr(row.value(QStringLiteral("Kana")));
    box[2] = NullToStr(row.value(QStringLiteral("Namae")));
    // A null day is read as 0 before it is formatted.
    box[3] = FormatNumber(NullToZero(row.value(QStringLiteral("Kensin"))).toDouble(), QStringLiteral("##"));
}

MasterRules::Columns RteRules::recordColumns() const
{
    // Uses the same box numbers as showRecord; the day's text is stored as an integer.
    return {{QStringLiteral("Kana"), TextColumn(box[1])},
            {QStringLiteral("Namae"), TextColumn(box[2])},
            {QStringLiteral("Kensin"), Value(static_cast<int>(ToInt(box[3])))}};
}

}  // namespace kavro
