#pragma once
// The consignor record of a bank (or of the post office, row 9900) in the
// text form the transfer files need: codes zero-filled, texts trimmed.
#include "platform/Database.h"

#include <QString>
#include <cstdint>

namespace kavro {

struct ConsignorRecord {
    QString itakuCode;   // consignor code
    QString itakusya;    // consignor name
    QString fName;       // name of the transfer file
    QString bankCode;    // "0000"
    QString bkName;
    QString stnCode;     // "000"
    QString stnName;
    QString syurui;      // account kind
    QString kozaNo;      // account number
    QString saifurikae;  // re-transfer day (post office)
    QString keiyaku;     // contract text (post office)
    QString jimusyo;     // office text (post office)
};

constexpr std::int16_t PostOfficeCode = 9900;

// The `Bnk` row of the bank code; every field empty when there is none.
// The three post-office fields are filled too when the row has them.
ConsignorRecord GetBnk(Database& db, std::int16_t code);
// The post office's row (9900).
ConsignorRecord GetYubin(Database& db);

}  // namespace kavro
