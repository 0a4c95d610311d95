#include "master/LeaseFees.h"

#include "master/AmountText.h"
#include "shell/Dialogs.h"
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

bool SaveLeaseFees(Database& db, const LeaseFeeTexts& fees, int* refusedBox)
{
    const struct { int code; const QString* text; const char* label; } rows[] = {
        {2, &fees.alarm, "警報機リース料"}, {3, &fees.acu, "ACUリース料"}};
    QString plain[2];
    for (int i = 0; i < 2; ++i) {
        const std::optional<Currency> fee = ToCurChecked(*rows[i].text);
        if (!fee) {
            Alert(QStringLiteral("%1は金額で入れて下さい。").arg(QString::fromUtf8(rows[i].label)));
            if (refusedBox) *refusedBox = i;
            return false;
        }
        // A plain number as text: 1500, never 1,500 or 1500.0.
        plain[i] = fee->toString();
    }
    Transaction t(db);
    for (int i = 0; i < 2; ++i) WriteSettingRow(db, SettingsTable::UserOP, rows[i].code, plain[i]);
    t.commit();
    return true;
}

LeaseFeeYen ReadLeaseFeeYen(Database& db)
{
    const auto fee = [&](std::int64_t code) {
        return feeYen(ReadSettingRow(db, SettingsTable::UserOP, code).value_or(QString()));
    };
    return {fee(2), fee(3)};
}

}  // namespace kavro
