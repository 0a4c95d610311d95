#include "entry/LoadedSlip.h"

#include "shell/Lookups.h"

#include <QStringList>

namespace kavro {

QString LoadedSlip::signature(Database& db, std::int32_t dno) const
{
    // Every column of every line, in a fixed order: any change made since
    // the load (another screen, the billing run) shows as a difference.
    Statement st = db.prepare(QStringLiteral("SELECT * FROM %1 WHERE Dno=? ORDER BY Eda, rowid").arg(CheckedTableName(table_)));
    st.bindAll({dno});
    QStringList rows;
    while (st.step()) {
        QStringList cols;
        for (int i = 0; i < st.columnCount(); ++i) {
            const Value v = st.value(i);
            cols << (v.isNull() ? QStringLiteral("\x01") : v.toString());
        }
        rows << cols.join(QChar(0x1f));
    }
    return rows.join(QChar(0x1e));
}

void LoadedSlip::remember(Database& db, std::int32_t dno)
{
    loaded_ = true;
    dno_ = dno;
    signature_ = signature(db, dno);
}

void LoadedSlip::forget()
{
    loaded_ = false;
    dno_ = 0;
    signature_.clear();
}

bool LoadedSlip::savesOverOwnLines(Database& db, std::int32_t dno) const
{
    // A number without lines has the empty signature: every line has several columns.
    const QString now = signature(db, dno);
    return now.isEmpty() || (loaded_ && dno == dno_ && now == signature_);
}

int LoadedSlip::storedLines(Database& db, std::int32_t dno) const
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Dno=?").arg(CheckedTableName(table_)), {dno}).toInt();
}

}  // namespace kavro
