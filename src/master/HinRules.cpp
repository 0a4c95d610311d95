#include "master/HinRules.h"

#include "master/AmountText.h"
#include "shell/Dialogs.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

namespace kavro {

HinRules::HinRules(Database& db) : MasterRules(db, QStringLiteral("Hin"), 4, QStringLiteral("この商品を削除します。")) {}

void HinRules::showRecord(const Statement& row)
{
    box[1] = NullToStr(row.value(QStringLiteral("Kana")));
    box[2] = NullToStr(row.value(QStringLiteral("Namae")));
    // With its decimals when it has them: loading and saving again must
    // never change the stored price.
    box[3] = AmountText(row.value(QStringLiteral("Tanka")).toCurrency());
}

bool HinRules::checkRecord()
{
    if (box[2].trimmed().isEmpty()) {
        Alert(QStringLiteral("商品名を入れて下さい。"));
        focusBox = 2;
        return false;
    }
    // A price beyond the currency's range, or no number at all, is never
    // stored as another one (0, or the end of the range).
    if (!CheckedAmount(box[3])) {
        Alert(QStringLiteral("単価は金額で入れて下さい。"));
        focusBox = 3;
        keepScreen();
        return false;
    }
    return true;
}

MasterRules::Columns HinRules::recordColumns() const
{
    return {{QStringLiteral("Kana"), TextColumn(box[1])},
            {QStringLiteral("Namae"), TextColumn(box[2])},
            {QStringLiteral("Tanka"), Value(CheckedAmount(box[3]).value_or(Currency()))}};
}

}  // namespace kavro
