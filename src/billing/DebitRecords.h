#pragma once
// The records of the direct-debit files: the bank's account-transfer
// request (type 91) and the post office's (type 21), 120 single-byte
// characters each in CP932, and the fields read back from a result file.
//
// Nothing here touches the database or a file. The writers check every
// value first (CheckDebitLine, ConsignorFileForms) and then build the
// records; a record builder that would not give exactly 120 bytes throws
// std::logic_error rather than hand a malformed record to a bank.
#include "shell/Consignor.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace kavro {

enum class DebitKind { Bank, Post };

constexpr int DebitRecordLength = 120;
// The type codes in positions 2-3 of the header records.
inline QByteArray DebitTypeCode(DebitKind k) { return k == DebitKind::Bank ? "91" : "21"; }

// The forms of the layout's fields.
// The text trimmed, n zeros put in front, the rightmost n characters.
QString ZeroFilledText(const QString& text, int n);
// The text trimmed, blanks appended, the leftmost n characters.
QString LeftText(const QString& text, int n);
// The text trimmed, n blanks put in front, the rightmost n characters.
QString RightText(const QString& text, int n);
// The number with at least n digits, zeros in front (never cut).
QString Digits(std::int64_t v, int n);

// The consignor's values as the header record carries them: codes
// zero-filled and cut, names in the bankers' characters and aligned.
struct ConsignorForms {
    QString itakuCode;  // 10 characters (bank), 8 (post office)
    QString itakusya;   // 40
    QString bankCode;   // 4
    QString bkName;     // 15: right-aligned (bank), left-aligned (post office)
    QString stnCode;    // 3
    QString stnName;    // 15 (bank only)
    QString syurui;     // 1 (bank only): the last character, a blank when empty
    QString kozaNo;     // 7 (bank), 6 (post office)
};
// The file forms, or the names of the settings that cannot be written in
// the bankers' characters ("委託者名", ...) in `bad`.
ConsignorForms ConsignorFileForms(const ConsignorRecord& c, DebitKind kind, QStringList* bad);

// One data record: a debit account with the amount to debit.
struct DebitLine {
    std::int32_t deal = 0;  // the account's first customer
    std::int64_t bnk = 0, stn = 0, kind = 0;
    QString koza;           // as stored
    QString kana;           // as stored
    std::int64_t yen = 0;   // whole yen, rounded once
};

// Positions 44-50 of a data record: the account number read as a number
// with at least seven digits (eight for the post office, whose eighth digit
// is not sent), zeros in front, the leftmost seven. Accounts that give the
// same field are one account ("0000777" and "777"). nullopt when the number
// cannot be written: not made of digits, or longer than the account (it
// would be cut to another customer's account).
std::optional<QString> AccountField(const QString& koza, DebitKind kind);

// Why a data record cannot be written.
enum class LineFault { Account, Kana, Codes, Amount };
// The faults of one line, in that order; empty when it can be written.
std::vector<LineFault> CheckDebitLine(const DebitLine& line, DebitKind kind);

// The records, 120 bytes each, without the line end.
QByteArray HeaderRecord(DebitKind kind, const ConsignorForms& c, const QDate& debitDate, const QString& saiMonth = {},
                        const QString& saiDay = {});
// postName: the 15 characters of the post-office header's name (63-77).
QByteArray DataRecord(DebitKind kind, const DebitLine& line, const QString& postName = {});
QByteArray TrailerRecord(DebitKind kind, std::int64_t count, std::int64_t sumYen);
QByteArray EndRecord();

// The records of a transfer file as the readers take them: one a line,
// whatever its line end (CR LF, LF or CR), blank lines passed over, and
// nothing from an end-of-file mark (0x1A) on.
struct FileRecord {
    int line = 0;  // line of the file, from 1
    QByteArray bytes;
};
std::vector<FileRecord> SplitFileRecords(const QByteArray& bytes);

// The fingerprint by which a written request file is known again: taken
// over its records, each ended by CR LF as the writer ends them, so that a
// copy with other line ends, an end-of-file mark or blank lines is still
// known. For a file as written it is the SHA-256 of its bytes.
QByteArray RecordsFingerprint(const std::vector<QByteArray>& records);
QByteArray DebitFileFingerprint(const QByteArray& bytes);

// A result file as read back.
struct ResultRecord {
    int line = 0;              // line of the file, from 1
    std::int64_t amount = 0;   // positions 81-90, whole yen
    std::int64_t deal = 0;     // positions 92-111
    bool paid = false;         // position 112 "0" or blank
};
struct ResultFile {
    int month = 0, day = 0;  // positions 55-58 of the header, as numbers
    std::vector<ResultRecord> records;
    bool trailer = false;    // the data records end at an "8" record
    // Bank trailer: neither debits done (20-25) nor debits refused (38-43).
    bool trailerCountsNothing = false;
};
struct ResultRefusal {
    enum Kind { NoHeader, ShortRecord, WrongType, NoEnd } kind;
    int line = 0;  // the record's line
};
// Reads the bytes of a result file (its records as SplitFileRecords takes
// them): the first record is the header, the data records run up to the
// first record that begins with "8" or "9".
std::optional<ResultFile> ParseResultFile(const QByteArray& bytes, DebitKind kind, ResultRefusal* refusal);

}  // namespace kavro
