/*
 * Turns the box texts of a consignor bank row into checked numbers and column values, and a row
 * read back into box texts. Boxes are addressed by the Box index throughout, so checks, display
 * and columns all meet in the same box array. A check that fails shows one message, and the save
 * checks also set focusBox to the box at fault. The post office's row is kept out twice: readCode
 * refuses its code and stepCondition excludes it.
 */
#include "billing/MstBnkRules.h"

#include "billing/TransferPath.h"
#include "platform/Text.h"
#include "shell/Consignor.h"
#include "shell/Dialogs.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

namespace kavro {

// Nine digits at most, so toInt cannot overflow 32 bits: "999999999" is the largest text read, and
// a tenth character gives nullopt even if it is a leading zero. " 012 " reads 12, while "-1" and
// "1.5" are refused.
std::optional<std::int32_t> DigitsValue(const QString& text)
{
    const QString t = TrimBlanks(text);
    if (t.size() > 9) return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return std::nullopt;
    return t.isEmpty() ? 0 : t.toInt();
}

MstBnkRules::MstBnkRules(Database& db) : MstBnkRules(db, 9) {}

// boxCount covers the boxes from index 0: 9 here for Code to KozaNo, 11 when the post-office rules
// derive from this class.
MstBnkRules::MstBnkRules(Database& db, int boxCount) : MasterRules(db, QStringLiteral("Bnk"), boxCount, DeleteQuestion())
{
    proposeCode = false;
    keepAfterRefusal = true;
}

std::optional<std::int32_t> MstBnkRules::readCode(const QString& text)
{
    // An empty box reads 0 and gets past this method; acceptCode is what refuses it.
    const auto code = DigitsValue(text);
    if (!code) {
        Alert(CodeDigitsMessage());
        return std::nullopt;
    }
    // Saved or deleted here, the post office's row would lose the settings
    // only its own screen shows.
    if (*code == PostOfficeCode) {
        Alert(PostOfficeMessage());
        return std::nullopt;
    }
    return code;
}

bool MstBnkRules::acceptCode(std::int32_t code)
{
    if (code != 0) return true;
    Alert(QStringLiteral("銀行コードを入れてください。"));
    return false;
}

// Only the two numbers are padded, so code 5 shows as "0005" and branch 7 as "007"; a Null number
// shows as zeros. Every other box is filled from the pairs.
void MstBnkRules::showRow(const Statement& row, std::initializer_list<std::pair<int, const char*>> texts)
{
    const auto number = [&](const char* column, const char* format) {
        return FormatNumber(static_cast<double>(NullToZero(row.value(QString::fromLatin1(column))).toInt64()),
                            QString::fromLatin1(format));
    };
    box[Code] = number("Code", "0000");
    box[Stn] = number("Stn", "000");
    for (const auto& [b, column] : texts) box[b] = NullToStr(row.value(QString::fromLatin1(column)));
}

void MstBnkRules::showRecord(const Statement& row)
{
    showRow(row, {{BkName, "BkName"}, {StnName, "StnName"}, {ItakuCode, "ItakuCode"}, {Itakusya, "Itakusya"},
                  {FName, "fName"}, {Syurui, "Syurui"}, {KozaNo, "KozaNo"}});
}

// Trimming serves the test only; the box keeps its text as typed.
bool MstBnkRules::checkFilled(std::initializer_list<Filled> checks)
{
    for (const Filled& c : checks) {
        if (!TrimBlanks(box[c.box]).isEmpty()) continue;
        Alert(QString::fromUtf8(c.message));
        focusBox = c.box;
        return false;
    }
    return true;
}

bool MstBnkRules::checkBranchDigits()
{
    if (DigitsValue(box[Stn])) return true;
    Alert(BranchDigitsMessage());
    focusBox = Stn;
    return false;
}

bool MstBnkRules::checkFileSetting()
{
    const QString refusal = CheckTransferSetting(db(), box[FName]);
    if (refusal.isEmpty()) return true;
    Alert(refusal);
    focusBox = FName;
    return false;
}

// The checks follow the order of the boxes and && stops at the first refusal, so the user gets one
// message at a time.
bool MstBnkRules::checkRecord()
{
    if (!checkBranchDigits()) return false;
    // A blank branch box counts as digits and reads 0, so this test catches both "" and "000". The
    // dereference relies on checkBranchDigits having passed.
    if (*DigitsValue(box[Stn]) == 0) {
        Alert(QStringLiteral("支店を入れてください。"));
        focusBox = Stn;
        return false;
    }
    return checkFilled({{BkName, "銀行名を入れてください。"},
                        {StnName, "支店名を入れてください。"},
                        {ItakuCode, "委託者コードを入れてください。"},
                        {Itakusya, "委託者名を入れてください。"},
                        {FName, "ファイル名を入れてください。"}}) &&
           checkFileSetting() &&
           checkFilled({{Syurui, "種別を入れてください。"}, {KozaNo, "口座番号を入れてください。"}});
}

void MstBnkRules::addTexts(Columns& cols, std::initializer_list<std::pair<const char*, int>> columns) const
{
    for (const auto& [column, b] : columns) cols.emplace_back(QString::fromLatin1(column), TextColumn(box[b]));
}

// value_or(0) only keeps the call defined for a text that is no number; checkRecord refuses such a
// branch.
MasterRules::Columns MstBnkRules::recordColumns() const
{
    Columns cols{{QStringLiteral("Stn"), Value(DigitsValue(box[Stn]).value_or(0))}};
    addTexts(cols, {{"BkName", BkName}, {"StnName", StnName}, {"ItakuCode", ItakuCode}, {"Itakusya", Itakusya},
                    {"fName", FName}, {"Syurui", Syurui}, {"KozaNo", KozaNo}});
    return cols;
}

// Unlike checkRecord, this lets a blank branch through, as Stn 0.
std::optional<MasterRules::Columns> MstBnkRules::deleteKey()
{
    if (!checkBranchDigits()) return std::nullopt;
    return Columns{{QStringLiteral("Stn"), Value(*DigitsValue(box[Stn]))}};
}

QString MstBnkRules::stepCondition() const
{
    return QStringLiteral("Code<>%1").arg(PostOfficeCode);
}

}  // namespace kavro
