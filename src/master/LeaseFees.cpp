#include "master/LeaseFees.h"

#include "master/AmountText.h"
#include "shell/SettingsRows.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

namespace kavro {

namespace {

// A fee row's text as the billing run charges it, in whole yen.
Currency feeYen(const QString& text) { return Currency::fromYen(ToCur(text).toYen(Rounding::HalfEven)); }

}  // namespace

LeaseFeeTexts LoadLeaseFees(Database& db, const LeaseFeeTexts& keep)
{
    LeaseFeeTexts out = keep;
    Statement st = db.prepare(QStringLiteral("SELECT Code,contents FROM UserOP WHERE Code=2 or Code=3 ORDER BY Code"));
    bool any = false;
    while (st.step()) {
        any = true;
        // A fee with a fraction opens as the whole yen it is charged.
        const QString text = AmountText(feeYen(NullToStr(st.value(1))));
        if (NullToZero(st.value(0)).toInt64() == 2) out.alarm = text;
        else out.acu = text;
    }
    if (!any) out = {};
    return out;
}

void SaveLeaseFees(Database& db, const LeaseFeeTexts& fees)
{
    Transaction t(db);
    const std::pair<int, const QString*> rows[] = {{2, &fees.alarm}, {3, &fees.acu}};
    // A plain number as text: 1500, never 1,500 or 1500.0.
    for (const auto& [code, text] : rows) WriteSettingRow(db, SettingsTable::UserOP, code, ToCur(*text).toString());
    t.commit();
}

LeaseFeeYen ReadLeaseFeeYen(Database& db)
{
    const auto fee = [&](std::int64_t code) {
        return feeYen(ReadSettingRow(db, SettingsTable::UserOP, code).value_or(QString()));
    };
    return {fee(2), fee(3)};
}

}  // namespace kavro
