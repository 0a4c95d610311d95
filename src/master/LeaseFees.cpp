#include "master/LeaseFees.h"

#include "master/AmountText.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

namespace kavro {

LeaseFeeTexts LoadLeaseFees(Database& db, const LeaseFeeTexts& keep)
{
    LeaseFeeTexts out = keep;
    Statement st = db.prepare(QStringLiteral("SELECT Code,contents FROM UserOP WHERE Code=2 or Code=3 ORDER BY Code"));
    bool any = false;
    while (st.step()) {
        any = true;
        const QString text = AmountText(ToCur(NullToStr(st.value(1))));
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
    for (const auto& [code, text] : rows) {
        const QString contents = ToCur(*text).toString();
        if (db.scalar(QStringLiteral("SELECT Code FROM UserOP WHERE Code=?"), {code}).isNull())
            db.exec(QStringLiteral("INSERT INTO UserOP (Code,contents) VALUES (?,?)"), {code, contents});
        else
            db.exec(QStringLiteral("UPDATE UserOP SET contents=? WHERE Code=?"), {contents, code});
    }
    t.commit();
}

}  // namespace kavro
