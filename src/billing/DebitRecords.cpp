#include "billing/DebitRecords.h"

#include "platform/Sjis.h"
#include "platform/Text.h"
#include "shell/KanaConvert.h"
#include "shell/Utility.h"

#include <QCryptographicHash>
#include <cmath>
#include <stdexcept>

namespace kavro {

QString ZeroFilledText(const QString& text, int n)
{
    return (QString(n, u'0') + TrimBlanks(text)).right(n);
}

QString LeftText(const QString& text, int n)
{
    return PadRight(TrimBlanks(text), n);
}

QString RightText(const QString& text, int n)
{
    return (QString(n, u' ') + TrimBlanks(text)).right(n);
}

QString Digits(std::int64_t v, int n)
{
    return QStringLiteral("%1").arg(v, n, 10, QLatin1Char('0'));
}

namespace {

QString blanks(int n) { return QString(n, u' '); }

// A text field in the bankers' characters; the field's name is noted when
// it cannot be written so.
QString bankText(const QString& text, const char16_t* field, QStringList* bad)
{
    bool ok = true;
    const QString t = ToBankKana(TrimBlanks(text), &ok);
    if (!ok && bad) *bad << QString::fromUtf16(field);
    return t;
}

// The account number's digits without leading zeros ("" for a number 0);
// nullopt when the trimmed text is not made of digits only.
std::optional<QString> accountDigits(const QString& koza)
{
    const QString t = ToHalfWidthKana(TrimBlanks(koza));
    if (t.isEmpty()) return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return std::nullopt;
    qsizetype i = 0;
    while (i < t.size() && t[i] == u'0') ++i;
    return t.mid(i);
}

QByteArray encode(const QString& record)
{
    bool ok = true;
    const QByteArray bytes = ToSjis(record, &ok);
    if (!ok || bytes.size() != DebitRecordLength)
        throw std::logic_error("a direct-debit record is not 120 single-byte characters");
    return bytes;
}

double fieldNumber(const QByteArray& rec, int from, int width)
{
    return NumVal(QString::fromLatin1(rec.mid(from - 1, width)));
}

std::int64_t wholeField(const QByteArray& rec, int from, int width)
{
    const double v = fieldNumber(rec, from, width);
    if (!std::isfinite(v) || std::fabs(v) > 9.0e18) return -1;
    return static_cast<std::int64_t>(std::llround(v));
}

}  // namespace

std::optional<QString> AccountField(const QString& koza, DebitKind kind)
{
    const int atLeast = kind == DebitKind::Bank ? 7 : 8;
    const std::optional<QString> digits = accountDigits(koza);
    if (!digits || digits->size() > atLeast) return std::nullopt;
    return (QString(atLeast - digits->size(), u'0') + *digits).left(7);
}

ConsignorForms ConsignorFileForms(const ConsignorRecord& c, DebitKind kind, QStringList* bad)
{
    const bool bank = kind == DebitKind::Bank;
    ConsignorForms f;
    f.itakuCode = ZeroFilledText(bankText(c.itakuCode, u"委託者コード", bad), bank ? 10 : 8);
    f.itakusya = LeftText(bankText(c.itakusya, u"委託者名", bad), 40);
    f.bankCode = ZeroFilledText(bankText(c.bankCode, u"銀行コード", bad), 4);
    const QString bkName = bankText(c.bkName, u"銀行名", bad);
    f.bkName = bank ? RightText(bkName, 15) : LeftText(bkName, 15);
    f.stnCode = ZeroFilledText(bankText(c.stnCode, u"支店コード", bad), 3);
    if (bank) {
        f.stnName = RightText(bankText(c.stnName, u"支店名", bad), 15);
        const QString kind1 = bankText(c.syurui, u"種別", bad);
        f.syurui = kind1.isEmpty() ? QStringLiteral(" ") : kind1.right(1);
    }
    f.kozaNo = ZeroFilledText(bankText(c.kozaNo, u"口座番号", bad), bank ? 7 : 6);
    return f;
}

std::vector<LineFault> CheckDebitLine(const DebitLine& line, DebitKind kind)
{
    const bool bank = kind == DebitKind::Bank;
    std::vector<LineFault> faults;
    if (!AccountField(line.koza, kind)) faults.push_back(LineFault::Account);
    bool kanaOk = true;
    ToBankKana(TrimBlanks(line.kana), &kanaOk);
    if (!kanaOk) faults.push_back(LineFault::Kana);
    const bool codesFit = line.bnk >= 0 && line.bnk <= 9999 && line.stn >= 0
                          && (!bank || (line.stn <= 999 && line.kind >= 0 && line.kind <= 9));
    if (!codesFit) faults.push_back(LineFault::Codes);
    if (line.yen <= 0 || line.yen > 9'999'999'999LL) faults.push_back(LineFault::Amount);
    return faults;
}

QByteArray HeaderRecord(DebitKind kind, const ConsignorForms& c, const QDate& debitDate, const QString& saiMonth,
                        const QString& saiDay)
{
    const QString md = Digits(debitDate.month(), 2) + Digits(debitDate.day(), 2);
    if (kind == DebitKind::Bank)
        return encode(QStringLiteral("1910") + c.itakuCode + c.itakusya + md + c.bankCode + c.bkName + c.stnCode
                      + c.stnName + c.syurui + c.kozaNo + blanks(17));
    // The re-transfer month and day are two characters each, blanks when none.
    return encode(QStringLiteral("121") + blanks(3) + c.itakuCode + c.itakusya + md + c.bankCode + c.bkName + c.stnCode
                  + blanks(17) + c.kozaNo + PadRight(saiMonth, 2) + PadRight(saiDay, 2) + blanks(13));
}

QByteArray DataRecord(DebitKind kind, const DebitLine& line, const QString& postName)
{
    const QString kana = LeftText(ToBankKana(TrimBlanks(line.kana)), 30);
    const QString amount = Digits(line.yen, 10).right(10);
    const QString number = Digits(line.deal, 20).right(20);
    // CheckDebitLine refuses a line whose number cannot be written.
    const QString account = AccountField(line.koza, kind).value_or(QStringLiteral("0000000"));
    if (kind == DebitKind::Bank)
        return encode(u'2' + Digits(line.bnk, 4) + blanks(15) + Digits(line.stn, 3) + blanks(15) + QStringLiteral("0000")
                      + Digits(line.kind, 1) + account + kana + amount + u'0' + number + u'0'
                      + blanks(8));
    // Characters 2 to 4 of the branch with at least four digits; the eighth
    // digit of the account is not sent.
    return encode(u'2' + Digits(line.bnk, 4) + LeftText(postName, 15) + Digits(line.stn, 4).mid(1, 3) + blanks(20)
                  + account + kana + amount + u'1' + number + u' ' + blanks(8));
}

QByteArray TrailerRecord(DebitKind kind, std::int64_t count, std::int64_t sumYen)
{
    const QString head = u'8' + Digits(count, 6) + Digits(sumYen, 12);
    if (kind == DebitKind::Bank)
        return encode(head + QStringLiteral("000000000000000000") + QStringLiteral("000000000000000000") + blanks(65));
    return encode(head + blanks(101));
}

QByteArray EndRecord()
{
    return encode(u'9' + blanks(119));
}

std::vector<FileRecord> SplitFileRecords(const QByteArray& bytes)
{
    // The file ends at an end-of-file mark, as DOS tools put one.
    const qsizetype eof = bytes.indexOf('\x1A');
    QByteArray text = eof < 0 ? bytes : bytes.left(eof);
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    std::vector<FileRecord> records;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty()) records.push_back({int(i + 1), lines[i]});
    return records;
}

QByteArray RecordsFingerprint(const std::vector<QByteArray>& records)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QByteArray& r : records) {
        hash.addData(r);
        hash.addData(QByteArrayView("\r\n"));
    }
    return hash.result().toHex();
}

QByteArray DebitFileFingerprint(const QByteArray& bytes)
{
    std::vector<QByteArray> records;
    for (FileRecord& r : SplitFileRecords(bytes)) records.push_back(std::move(r.bytes));
    return RecordsFingerprint(records);
}

std::optional<ResultFile> ParseResultFile(const QByteArray& bytes, DebitKind kind, ResultRefusal* refusal)
{
    const auto refuse = [&](ResultRefusal::Kind k, int line) -> std::optional<ResultFile> {
        if (refusal) *refusal = {k, line};
        return std::nullopt;
    };
    ResultFile file;
    bool header = false;
    const std::vector<FileRecord> records = SplitFileRecords(bytes);
    for (const FileRecord& fr : records) {
        const QByteArray& rec = fr.bytes;
        const int lineNo = fr.line;
        if (!header) {
            if (rec.size() < DebitRecordLength) return refuse(ResultRefusal::ShortRecord, lineNo);
            if (rec[0] != '1' || rec.mid(1, 2) != DebitTypeCode(kind)) return refuse(ResultRefusal::WrongType, lineNo);
            file.month = int(wholeField(rec, 55, 2));
            file.day = int(wholeField(rec, 57, 2));
            header = true;
            continue;
        }
        if (rec[0] == '8' || rec[0] == '9') {
            file.trailer = rec[0] == '8';
            if (file.trailer && kind == DebitKind::Bank && !file.records.empty())
                file.trailerCountsNothing = fieldNumber(rec, 20, 6) == 0 && fieldNumber(rec, 38, 6) == 0;
            return file;
        }
        // A cut record would read as a 0-yen debit of customer 0.
        if (rec.size() < DebitRecordLength) return refuse(ResultRefusal::ShortRecord, lineNo);
        const char code = rec[111];
        file.records.push_back({lineNo, wholeField(rec, 81, 10), wholeField(rec, 92, 20), code == '0' || code == ' '});
    }
    return refuse(header ? ResultRefusal::NoEnd : ResultRefusal::NoHeader, records.empty() ? 0 : records.back().line);
}

}  // namespace kavro
