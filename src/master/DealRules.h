#pragma once
// The customers (Deal) kept one at a time: the rules of "取引先" without its
// widgets. box(i) is the text of ebox(i) of the screen, the list part's
// range boxes 20 and 21 included; the check boxes, the area label and the
// list part's bank box are kept beside the boxes.
#include "master/MasterRules.h"

namespace kavro {

class DealRules : public MasterRules {
public:
    // The boxes of the screen by their meaning.
    enum Box {
        Code = 0, Kana = 1, Namae = 2, Ryaku = 3, Yubin = 4, Addr1 = 5, Addr2 = 6, TEL = 7, Fax = 8,
        Sime = 9, SH = 10, Map = 11, Sisetu = 12, Simekiri = 13, Haisou = 14, TankaPtn = 15,
        Bnk = 16, Stn = 17, Kind = 18, Koza = 19, ListFrom = 20, ListTo = 21, Rte = 22, DiscGaku = 23,
        BoxCount = 24,
    };

    explicit DealRules(Database& db);

    bool ACU = false, Keihou = false, NoSeikyu = false;
    QString sRte, sNamaeS, sNamaeE;  // the captions of the name labels
    QString searchBnk;               // the list part's bank box

    // Reads the closing day of new customers from the settings (zSysFunc 1);
    // 0 when the row is missing or holds no number.
    void ReadDefaultSime();
    std::int16_t defaultSime() const { return defaultSime_; }

    // Empties the screen with a proposed code and the default closing day.
    void ClrScreen() override;

    // Enter in the area box: the area's name into sRte.
    void ShowAreaName();
    // Enter in a range box of the list part: the customer's name.
    void ShowListName(int box);
    // Entering the route-order box: a route order of 0 gets the highest of
    // all customers + 10.
    void ProposeHaisou();

    static QString DeleteQuestion() { return QStringLiteral("この取引先を削除します。"); }

protected:
    void showRecord(const Statement& row) override;
    bool checkRecord() override;
    Columns recordColumns() const override;
    bool deleteWanted(std::int32_t code) const override { return code != 0; }
    bool deleteAllowed(std::int32_t code) override;

private:
    std::int16_t defaultSime_ = 0;
};

}  // namespace kavro
