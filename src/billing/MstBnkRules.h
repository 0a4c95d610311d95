#pragma once
// The consignor bank rows (Bnk) kept one at a time by bank code: the rules
// of "委託銀行マスター" without its widgets. The row 9900 is the post
// office's and is kept on its own screen (MstYubinRules), never here.
//
// Codes and branches are digits only; the file-name setting must name a
// place the transfer files may use (TransferPath.h). Every refused check
// of "保存" keeps what was typed.
#include "master/MasterRules.h"

#include <initializer_list>

namespace kavro {

class MstBnkRules : public MasterRules {
public:
    enum Box { Code = 0, Stn = 1, BkName = 2, StnName = 3, ItakuCode = 4, Itakusya = 5, FName = 6, Syurui = 7, KozaNo = 8 };

    explicit MstBnkRules(Database& db);

    static QString DeleteQuestion() { return QStringLiteral("この委託を削除します。"); }
    static QString PostOfficeMessage()
    {
        return QStringLiteral("9900は郵便局のコードです。郵便委託者設定で入れてください。");
    }
    static QString CodeDigitsMessage() { return QStringLiteral("銀行コードは数字で入れてください。"); }
    static QString BranchDigitsMessage() { return QStringLiteral("支店は数字で入れてください。"); }

protected:
    MstBnkRules(Database& db, int boxCount);

    std::optional<std::int32_t> readCode(const QString& text) override;
    bool acceptCode(std::int32_t code) override;
    void showRecord(const Statement& row) override;
    bool checkRecord() override;
    Columns recordColumns() const override;
    std::optional<Columns> deleteKey() override;
    QString stepCondition() const override;

    // One "empty after trimming" check of the save: box and message.
    struct Filled {
        int box;
        const char* message;
    };
    // The checks in order; the first that fails shows its message, wants
    // its box focused and ends them (false).
    bool checkFilled(std::initializer_list<Filled> checks);
    // The branch box holds digits only; false after the message.
    bool checkBranchDigits();
    // The file-name box names a usable place; false after the message.
    bool checkFileSetting();
    // The row into the boxes: the code as "0000", the branch as "000", and
    // the text columns into their boxes.
    void showRow(const Statement& row, std::initializer_list<std::pair<int, const char*>> texts);
    // The texts of the boxes as columns (as typed, empty as one blank).
    void addTexts(Columns& cols, std::initializer_list<std::pair<const char*, int>> columns) const;
};

// The number of a code or branch box that must hold digits: its text,
// without the blanks around it, is digits only (none reads 0); nullopt for
// anything else.
std::optional<std::int32_t> DigitsValue(const QString& text);

}  // namespace kavro
