#pragma once
// The post office's consignor row (Bnk 9900): the rules of "委託郵便局
// マスター" without its widgets. The code is fixed at 9900, the row the
// billing screen reads; the rest works as the bank rows do, with the
// re-transfer day, the contract kind and the receiving office besides.
#include "billing/MstBnkRules.h"

namespace kavro {

class MstYubinRules : public MstBnkRules {
public:
    enum Box { Code = 0, Stn = 1, BkName = 2, StnName = 3, ItakuCode = 4, Itakusya = 5, FName = 6, KozaNo = 7,
               Saifurikae = 8, Keiyaku = 9, Jimusyo = 10 };

    explicit MstYubinRules(Database& db);

    // Empties the boxes and writes the presets: the code, the post office's
    // name and the file name.
    void ClrScreen() override;

    static QString PresetName() { return QStringLiteral("ﾕｳｾｲｼﾖｳﾁﾖｷﾝｷﾖｸ"); }
    static QString PresetFile() { return QStringLiteral("jiharai"); }

protected:
    std::optional<std::int32_t> readCode(const QString& text) override;
    void showRecord(const Statement& row) override;
    bool checkRecord() override;
    Columns recordColumns() const override;
};

}  // namespace kavro
