#include "billing/BKItakuRules.h"

#include "shell/SettingsRows.h"
#include "shell/dbAccess.h"

namespace kavro {

int BKItakuRules::BoxOfCode(std::int64_t code)
{
    if (code < FirstCode || code > LastCode || code == UnusedCode) return -1;
    if (code < UnusedCode) return static_cast<int>(code - FirstCode);
    // After the unused row: 21 is the post-office account (ebox 17) and 22
    // its re-transfer day (ebox 16).
    return code == 21 ? 17 : 16;
}

BKItakuRules::BKItakuRules(Database& db) : db_(db)
{
    for (int i = 0; i < BoxCount; ++i) box << QString();
}

void BKItakuRules::LoadItaku()
{
    for (QString& t : box) t.clear();
    Statement st = db_.prepare(QStringLiteral("SELECT Code, contents FROM UserOP WHERE Code>=? AND Code<=? ORDER BY Code"));
    st.bindAll({static_cast<long long>(FirstCode), static_cast<long long>(LastCode)});
    while (st.step()) {
        const int b = BoxOfCode(NullToZero(st.value(0)).toInt64());
        if (b >= 0) box[b] = NullToStr(st.value(1));
    }
}

void BKItakuRules::Save()
{
    Transaction t(db_);
    for (std::int64_t code = FirstCode; code <= LastCode; ++code) {
        const int b = BoxOfCode(code);
        if (b >= 0) {
            WriteSettingRow(db_, SettingsTable::UserOP, code, box[b]);
            continue;
        }
        db_.exec(QStringLiteral("INSERT INTO UserOP (Code) SELECT ? WHERE NOT EXISTS (SELECT 1 FROM UserOP WHERE Code=?)"),
                 {static_cast<long long>(code), static_cast<long long>(code)});
    }
    t.commit();
}

}  // namespace kavro
