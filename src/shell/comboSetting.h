#pragma once
// Combo boxes that offer the rows of a code table: the row's name as the
// item text, its code as the item's data.
#include "platform/Database.h"

#include <QString>
#include <cstdint>

class QComboBox;

namespace kavro {

void ClearCombo(QComboBox* box);
// Fills the box from a statement returning Code and Namae. Afterwards no
// item is selected: a kind must never be chosen by accident.
void FillCombo(Database& db, const QString& sql, QComboBox* box, bool clear = true);
// The code of the selected item; 0 when none is selected.
std::int32_t GetItemData(const QComboBox* box);
// Selects the first item (from the top) with that code; none when no item has it.
void SetItemData(QComboBox* box, std::int64_t code);
// One blank for the empty text, any other text unchanged.
QString BlankToSpace(const QString& s);

}  // namespace kavro
