#pragma once
// The consignor settings kept as plain text in the settings rows UserOP 4
// to 22 (the screen "委託銀行"): a bank frame and a post-office frame. No
// other part of the program reads these rows; nothing checks their texts.
#include "platform/Database.h"

#include <QStringList>
#include <cstdint>

namespace kavro {

class BKItakuRules {
public:
    static constexpr int BoxCount = 18;  // ebox(0) .. ebox(17)
    static constexpr std::int64_t FirstCode = 4, LastCode = 22;
    // The row without a box: it is added when missing and never written.
    static constexpr std::int64_t UnusedCode = 20;

    // The box of a row's code; -1 for the row without a box.
    static int BoxOfCode(std::int64_t code);

    explicit BKItakuRules(Database& db);

    // The texts of ebox(0) .. ebox(17).
    QStringList box;

    // Empties every box and fills each from its row (trimmed; a missing row
    // leaves its box empty).
    void LoadItaku();
    // Writes every row 4 to 22 from its box (an empty box as one blank),
    // adding the missing rows; one transaction.
    void Save();

private:
    Database& db_;
};

}  // namespace kavro
