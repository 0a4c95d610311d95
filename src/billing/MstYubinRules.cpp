#include "billing/MstYubinRules.h"

#include "shell/Consignor.h"
#include "shell/Dialogs.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

namespace kavro {

MstYubinRules::MstYubinRules(Database& db) : MstBnkRules(db, 11)
{
    // The code box is fixed: clearing leaves the focus alone, and a save
    // ends in the branch box.
    clearFocusesCode = false;
    homeBox = Stn;
}

void MstYubinRules::ClrScreen()
{
    MstBnkRules::ClrScreen();
    box[Code] = FormatNumber(double(PostOfficeCode), QStringLiteral("0000"));
    box[BkName] = PresetName();
    box[FName] = PresetFile();
}

std::optional<std::int32_t> MstYubinRules::readCode(const QString&)
{
    box[Code] = FormatNumber(double(PostOfficeCode), QStringLiteral("0000"));
    return PostOfficeCode;
}

void MstYubinRules::showRecord(const Statement& row)
{
    // The row read is always 9900 (readCode): its code shows as preset.
    showRow(row, {{BkName, "BkName"}, {StnName, "StnName"}, {ItakuCode, "ItakuCode"}, {Itakusya, "Itakusya"},
                  {FName, "fName"}, {KozaNo, "KozaNo"}, {Saifurikae, "Saifurikae"}, {Keiyaku, "Keiyaku"},
                  {Jimusyo, "Jimusyo"}});
}

bool MstYubinRules::checkRecord()
{
    // Three characters, and digits: the file's branch field takes them as they are.
    if (box[Stn].size() != 3) {
        Alert(QStringLiteral("支店を入れてください。"));
        focusBox = Stn;
        return false;
    }
    if (!checkBranchDigits()) return false;
    return checkFilled({{BkName, "郵便局を入れてください。"},
                        {ItakuCode, "委託者コードを入れてください。"},
                        {Itakusya, "委託者名を入れてください。"},
                        {FName, "ファイル名を入れてください。"}}) &&
           checkFileSetting() && checkFilled({{KozaNo, "口座番号を入れてください。"}});
}

MasterRules::Columns MstYubinRules::recordColumns() const
{
    Columns cols{{QStringLiteral("Stn"), Value(DigitsValue(box[Stn]).value_or(0))}};
    addTexts(cols, {{"BkName", BkName},
                    {"StnName", StnName},
                    {"ItakuCode", ItakuCode},
                    {"Itakusya", Itakusya},
                    {"fName", FName},
                    {"KozaNo", KozaNo},
                    {"Saifurikae", Saifurikae},
                    {"Keiyaku", Keiyaku},
                    {"Jimusyo", Jimusyo}});
    return cols;
}

}  // namespace kavro
