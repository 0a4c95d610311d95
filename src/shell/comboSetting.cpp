#include "shell/comboSetting.h"

#include "shell/dbAccess.h"

#include <QComboBox>

namespace kavro {

void ClearCombo(QComboBox* box)
{
    box->clear();
}

void FillCombo(Database& db, const QString& sql, QComboBox* box, bool clear)
{
    ClearCombo(box);
    Statement st = db.prepare(sql);
    const int code = st.columnIndex(QStringLiteral("Code"));
    const int name = st.columnIndex(QStringLiteral("Namae"));
    while (st.step())
        box->addItem(NullToStr(st.value(name)), static_cast<int>(NullToZero(st.value(code)).toInt64()));
    // Qt selects the first item it is given; the old combo box selected none.
    box->setCurrentIndex(-1);
    (void)clear;
}

std::int32_t GetItemData(const QComboBox* box)
{
    if (box->currentIndex() < 0) return 0;
    return box->currentData().toInt();
}

void SetItemData(QComboBox* box, std::int64_t code)
{
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemData(i).toLongLong() == code) {
            box->setCurrentIndex(i);
            return;
        }
    }
    box->setCurrentIndex(-1);
}

QString BlankToSpace(const QString& s)
{
    return s.isEmpty() ? QStringLiteral(" ") : s;
}

}  // namespace kavro
