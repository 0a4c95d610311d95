#include "billing/DebitDisk.h"

#include "billing/DebitAccounts.h"
#include "billing/SeikyuRules.h"
#include "billing/TransferFile.h"
#include "billing/TransferPath.h"
#include "billing/Tto.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "shell/Dates.h"
#include "shell/Dialogs.h"
#include "shell/Lookups.h"
#include "shell/Utility.h"

#include <QDateTime>
#include <QFileInfo>
#include <map>
#include <set>
#include <tuple>

namespace kavro {

namespace {

// At most this many customer codes are named in one message: the message
// form has room for two lines.
constexpr int kCodesShown = 8;

const char16_t* const kYes = u"はい";
const char16_t* const kNo = u"いいえ";

bool ask(const QString& question)
{
    return Confirm(question, QString::fromUtf16(kYes), QString::fromUtf16(kNo));
}

QString codeList(const QList<std::int64_t>& codes)
{
    QStringList shown;
    for (int i = 0; i < codes.size() && i < kCodesShown; ++i) shown << QString::number(codes[i]);
    QString s = shown.join(u'、');
    if (codes.size() > kCodesShown) s += QStringLiteral(" ほか%1件").arg(codes.size() - kCodesShown);
    return s;
}

// A file-name setting taken as a place: no place when no file is named;
// a refusal (a message) when the setting may not be used.
struct Placed {
    std::optional<DiskPlace> place;
    QString refusal;
};

// The single point where a file-name setting enters the transfer files, for
// writing and for reading alike: the check of typed paths (".." parts, NUL,
// places onto the database, Kavro.conf or Prt/), judged on the drive table
// the files are written through.
Placed placeOf(const Database& db, const InstallSettings& settings, const QString& setting)
{
    InstallPlaces places = InstallPlacesOf(db);
    places.settings = settings;
    const TransferPlace t = TransferFilePlace(places, setting);
    if (!t.ok()) return {std::nullopt, t.refusal};
    if (t.fileName.isEmpty()) return {};
    return {DiskPlace{t.folder, t.fileName}, QString()};
}

// Paid debits booked as receipts inside the caller's transaction: the
// insert is prepared once, the receipt numbers run on from the greatest
// one, and each customer-month's receipts total is brought up to date once,
// by finish(), however many receipts it was given.
class NyukinBook {
public:
    explicit NyukinBook(Database& db)
        : db_(db),
          insert_(db.prepare(QStringLiteral(
              "INSERT INTO Dny (Dno, Hizuke, Deal, Nendo, Getudo, Gaku, Kubun) VALUES (?, ?, ?, ?, ?, ?, ?)"))),
          dno_(NewDno(db))
    {
    }

    void book(std::int32_t deal, const QDate& date, Currency amount)
    {
        std::int16_t year = 0, month = 0;
        GetSimeMonth(db_, deal, date, year, month);
        insert_.bindAll({dno_++, date, deal, year, month, amount, DirectDebitKind});
        insert_.exec();
        insert_.reset();
        months_.insert({deal, year, month});
    }

    void finish()
    {
        for (const auto& [deal, year, month] : months_) SetNGakuOfMonth(db_, deal, year, month, false);
        months_.clear();
    }

private:
    Database& db_;
    Statement insert_;
    std::int32_t dno_;
    std::set<std::tuple<std::int32_t, std::int16_t, std::int16_t>> months_;  // customer, year, month
};

}  // namespace

void WriteNyukin(Database& db, std::int32_t deal, const QDate& date, Currency amount)
{
    Transaction t(db);
    NyukinBook book(db);
    book.book(deal, date, amount);
    book.finish();
    t.commit();
}

DebitDisk::DebitDisk(Database& db, InstallSettings settings)
    : sheets(db), db_(db), settings_([fixed = std::move(settings)] { return fixed; })
{
}

DebitDisk::DebitDisk(Database& db) : sheets(db), db_(db)
{
    // The drive table of the installation the database belongs to.
    settings_ = [dir = QFileInfo(db.path()).absolutePath()] {
        InstallSettings s;
        s.load(dir);
        return s;
    };
}

void DebitDisk::show(const QString& text)
{
    if (progress) progress(text);
}

void DebitDisk::MakeBankDisk(const SeikyuBoxes& boxes) { makeDisk(DebitKind::Bank, boxes); }

void DebitDisk::MakeYubinDisk(const SeikyuBoxes& boxes) { makeDisk(DebitKind::Post, boxes); }

void DebitDisk::makeDisk(DebitKind kind, const SeikyuBoxes& boxes)
{
    const bool bank = kind == DebitKind::Bank;
    if (!ask(bank ? QStringLiteral("銀行ディスクを作成しますか？") : QStringLiteral("郵便局ディスクを作成しますか？"))) return;
    // The header carries the debit date: an empty or broken one is no date to send.
    const QDate debitDate = TextToDate(boxes.sakuseibi);
    if (IsNoDate(debitDate)) {
        Alert(SeikyuRules::BadDateMessage());
        return;
    }
    show(QStringLiteral("ディスク作成中！"));

    // One drive table for the whole run: the place checked is the place written.
    const InstallSettings settings = settings_();
    const std::optional<std::int64_t> code = bank ? CheckedInteger(boxes.bankCode) : std::optional<std::int64_t>(PostOfficeCode);
    consignor = !code ? ConsignorRecord{} : bank ? GetBnk(db_, static_cast<std::int16_t>(*code)) : GetYubin(db_);
    const Placed placed = placeOf(db_, settings, consignor.fName);
    if (!placed.refusal.isEmpty()) {
        Alert(placed.refusal);
        return;
    }
    const std::optional<DiskPlace>& place = placed.place;
    if (consignor.itakuCode.isEmpty() || consignor.itakusya.isEmpty() || !place || consignor.bankCode.isEmpty()
        || consignor.stnCode.isEmpty()) {
        Alert(bank ? QStringLiteral("銀行の委託者が登録されていません。") : QStringLiteral("郵便局の委託者が登録されていません。"));
        return;
    }
    QStringList bad;
    const ConsignorForms forms = ConsignorFileForms(consignor, kind, &bad);
    if (!bad.isEmpty()) {
        Alert(QStringLiteral("委託者の%1に振替データで使えない文字が有ります。\nディスクは作成しませんでした。").arg(bad.join(u'・')));
        return;
    }
    consignor.itakuCode = forms.itakuCode;
    consignor.itakusya = forms.itakusya;
    consignor.fName = place->file;
    consignor.bankCode = forms.bankCode;
    consignor.bkName = forms.bkName;
    consignor.stnCode = forms.stnCode;
    consignor.stnName = forms.stnName;
    consignor.syurui = forms.syurui;
    consignor.kozaNo = forms.kozaNo;

    if (!bank && !TrimBlanks(boxes.saihi).isEmpty()) {
        if (!ask(QStringLiteral("再振替日の月日はいいですか？"))) return;
        const QDate saihi = TextToDate(boxes.saihi);
        if (IsNoDate(saihi)) {
            Alert(QStringLiteral("再振替日を正しく入れて下さい。"));
            return;
        }
        saiMonth = Digits(saihi.month(), 2);
        saiDay = Digits(saihi.day(), 2);
    }

    // Every record is made and checked before anything is written.
    const std::vector<DebitRecordAccount> made = SelectDebitRecords(
        db_, kind, *code, SeikyuRules::BoxNumber(boxes.year), SeikyuRules::BoxNumber(boxes.month));
    if (made.empty()) {
        Alert(QStringLiteral("該当が有りません。"));
        return;
    }
    std::map<LineFault, QList<std::int64_t>> faults;
    for (const DebitRecordAccount& m : made)
        for (LineFault f : CheckDebitLine(LineOf(m.account, m.yen), kind)) faults[f] << m.account.deal;
    if (!faults.empty()) {
        static const std::map<LineFault, QString> what{
            {LineFault::Account, QStringLiteral("口座番号が正しく有りません")},
            {LineFault::Kana, QStringLiteral("カナ名に振替データで使えない文字が有ります")},
            {LineFault::Codes, QStringLiteral("銀行・支店・種別の番号が桁を超えています")},
            {LineFault::Amount, QStringLiteral("金額が桁を超えています")},
        };
        for (const auto& [fault, codes] : faults)
            Alert(what.at(fault) + QStringLiteral("。ディスクは作成しませんでした。\n得意先 ") + codeList(codes));
        return;
    }
    std::int64_t total = 0;
    for (const DebitRecordAccount& m : made) total += m.yen;
    const auto count = static_cast<std::int64_t>(made.size());
    if (count > 999999 || total > 999'999'999'999LL) {
        Alert(QStringLiteral("件数か合計金額が桁を超えています。ディスクは作成しませんでした。"));
        return;
    }

    std::vector<QByteArray> records;
    records.reserve(size_t(count + 3));
    records.push_back(HeaderRecord(kind, forms, debitDate, saiMonth, saiDay));
    for (const DebitRecordAccount& m : made) records.push_back(DataRecord(kind, LineOf(m.account, m.yen), forms.bkName));
    records.push_back(TrailerRecord(kind, count, total));
    records.push_back(EndRecord());

    try {
        // The records' composition and the fingerprint are kept only with
        // the file, and the file takes its place only once they are
        // committed: a failed commit leaves the earlier file, and no new
        // file goes out without the fingerprint that keeps it from being
        // read back as a result.
        Transaction t(db_);
        const long long consignorBank = *code;
        db_.exec(QStringLiteral("DELETE FROM DebitShare WHERE Bnk=? AND Hizuke=?"), {consignorBank, debitDate});
        Statement share = db_.prepare(
            QStringLiteral("INSERT INTO DebitShare (Bnk, Hizuke, RecDeal, Seq, Deal, Gaku) VALUES (?, ?, ?, ?, ?, ?)"));
        for (const DebitRecordAccount& m : made) {
            int seq = 0;
            for (const DebitMember& s : DebitShares(m.account, m.yen)) {
                share.bindAll({consignorBank, debitDate, m.account.deal, ++seq, s.deal, s.balance});
                share.exec();
                share.reset();
            }
        }
        db_.exec(QStringLiteral("INSERT OR REPLACE INTO DebitFile (Fingerprint, Bnk, Hizuke, Kensu, Gaku, Written) "
                                "VALUES (?, ?, ?, ?, ?, ?)"),
                 {QString::fromLatin1(RecordsFingerprint(records)), consignorBank, debitDate, static_cast<long long>(count),
                  Currency::fromYen(total), Clock::now().toString(Qt::ISODate)});
        // The label counts the data records the file has taken, so a write
        // that fails shows how far it came.
        const QByteArray crlf("\r\n");
        PendingTransferFile file(settings, *place);
        for (size_t i = 0; i < records.size(); ++i) {
            file.write(records[i] + crlf);
            if (i >= 1 && i <= size_t(count)) show(QString::number(i) + QStringLiteral(" / ") + QString::number(count));
        }
        file.finish();
        t.commit();
        file.put();
    } catch (const DiskError& e) {
        Alert(DiskErrorText(e));
        return;
    }

    const Currency sum = Currency::fromYen(total);
    if (bank) sheets.PrintBankFDGokei(forms.itakuCode, forms.itakusya, int(count), sum);
    else sheets.PrintYubinFDGokei(forms.itakuCode, forms.itakusya, int(count), sum, boxes.saihi);
    Alert(QStringLiteral("件数：") + QString::number(count) + QStringLiteral("\n金額：") + QString::number(total));
    Alert(bank ? QStringLiteral("銀行ディスク作成、完了しました。") : QStringLiteral("郵便ディスク作成、完了しました。"));
    show(QString());
}

void DebitDisk::ReadBankDisk(const QString& path, std::int16_t bank) { readDisk(DebitKind::Bank, path, bank, settings_()); }

void DebitDisk::ReadYubinDisk(const QString& path) { readDisk(DebitKind::Post, path, PostOfficeCode, settings_()); }

void DebitDisk::readDisk(DebitKind kind, const QString& path, std::int64_t bank, const InstallSettings& settings)
{
    if (!ask(QStringLiteral("ディスクを読みこみますか？"))) return;
    show(QStringLiteral("ディスク読込中!"));
    const auto refuse = [this](const QString& message) {
        Alert(message);
        show(QString());
    };

    QByteArray bytes;
    try {
        const Placed placed = placeOf(db_, settings, path);
        if (!placed.refusal.isEmpty()) {
            refuse(placed.refusal);
            return;
        }
        if (!placed.place) throw DiskError(53, QStringLiteral("ファイルが見つかりません。"));
        bytes = ReadTransferFile(settings, *placed.place);
    } catch (const DiskError& e) {
        Alert(DiskErrorText(e));
        return;
    }
    // A request file read back would book every debit as paid.
    if (db_.scalar(QStringLiteral("SELECT COUNT(*) FROM DebitFile WHERE Fingerprint=?"),
                   {QString::fromLatin1(DebitFileFingerprint(bytes))}).toInt64() > 0) {
        refuse(QStringLiteral("このファイルはこのシステムが作成した振替依頼データです。\n振替結果のファイルを読み込んで下さい。"));
        return;
    }
    ResultRefusal why{};
    const std::optional<ResultFile> file = ParseResultFile(bytes, kind, &why);
    if (!file) {
        switch (why.kind) {
        case ResultRefusal::NoHeader:
        case ResultRefusal::NoEnd:
            Alert(DiskErrorText(DiskError(62, QStringLiteral("ファイルにこれ以上データがありません。"))));
            return;
        case ResultRefusal::ShortRecord:
            refuse(QStringLiteral("%1行目のレコードが120桁に足りません。\n何も読み込みませんでした。").arg(why.line));
            return;
        case ResultRefusal::WrongType:
            refuse(kind == DebitKind::Bank ? QStringLiteral("銀行の振替結果（種別91）のファイルでは有りません。\n何も読み込みませんでした。")
                                           : QStringLiteral("郵便局の振替結果（種別21）のファイルでは有りません。\n何も読み込みませんでした。"));
            return;
        }
    }

    const QDate today = Clock::today();
    const int y = file->month > today.month() ? today.year() - 1 : today.year();
    const int m = file->month;
    const QDate debitDate(y, m, std::max(file->day, 0));
    if (!debitDate.isValid() || m < 1 || file->day < 1) {
        refuse(QStringLiteral("ヘッダーの振替日（%1月%2日）が正しく有りません。\n何も読み込みませんでした。").arg(m).arg(file->day));
        return;
    }
    if (!ask(QStringLiteral("処理年=") + QString::number(y) + QStringLiteral(" 月=") + QString::number(m)
             + QStringLiteral(" は正しいですか？")))
        return;
    const long long consignorBank = bank;
    if (db_.scalar(QStringLiteral("SELECT COUNT(*) FROM FDLog WHERE Bnk=? AND Nendo=? AND Getudo=?"), {consignorBank, y, m})
            .toInt64() > 0) {
        refuse(QStringLiteral("このフロッピーは既に読み込み完了しています。"));
        return;
    }
    // A result carries the counts of debits done and refused in its trailer.
    // いいえ comes first: it is selected, Enter and closing the window answer it.
    if (file->trailerCountsNothing
        && GyakuConfirm(QStringLiteral("トレーラの振替済件数も振替不能件数も0です。\n振替結果のファイルとして読み込みますか？"),
                        QString::fromUtf16(kNo), QString::fromUtf16(kYes)))
        return;

    int all = 0, paid = 0;
    QList<std::int64_t> unknown;
    {
        Transaction t(db_);
        NyukinBook book(db_);
        Statement shares =
            db_.prepare(QStringLiteral("SELECT Deal, Gaku FROM DebitShare WHERE Bnk=? AND Hizuke=? AND RecDeal=? ORDER BY Seq"));
        Statement known = db_.prepare(QStringLiteral("SELECT COUNT(*) FROM Deal WHERE Code=?"));
        const auto exists = [&](std::int64_t deal) {
            if (deal <= 0 || deal > INT32_MAX) return false;
            known.bindAll({static_cast<long long>(deal)});
            known.step();
            const bool found = known.value(0).toInt64() > 0;
            known.reset();
            return found;
        };
        for (const ResultRecord& r : file->records) {
            ++all;
            if (!r.paid) continue;
            // The parts kept when the file was written, if they add up to what was debited.
            std::vector<std::pair<std::int64_t, Currency>> parts;
            if (r.deal > 0 && r.deal <= INT32_MAX) {
                shares.bindAll({consignorBank, debitDate, static_cast<long long>(r.deal)});
                Currency sum;
                while (shares.step()) {
                    parts.emplace_back(shares.value(0).toInt64(), shares.value(1).toCurrency());
                    sum += parts.back().second;
                }
                shares.reset();
                if (sum != Currency::fromYen(r.amount)) parts.clear();
            }
            if (parts.empty()) parts.emplace_back(r.deal, Currency::fromYen(r.amount));
            bool booked = false;
            for (const auto& [deal, amount] : parts) {
                if (!exists(deal)) {
                    unknown << deal;
                    continue;
                }
                book.book(static_cast<std::int32_t>(deal), debitDate, amount);
                booked = true;
            }
            if (booked) ++paid;
        }
        book.finish();
        db_.exec(QStringLiteral("INSERT INTO FDLog (Bnk, Nendo, Getudo) VALUES (?, ?, ?)"), {consignorBank, y, m});
        t.commit();
    }

    QString done = QString::number(paid) + QStringLiteral(" / ") + QString::number(all);
    if (paid == all) done += QStringLiteral(" 全件　完了しました。");
    else if (paid < 1) done += QStringLiteral(" 入金が確認出来ませんでした。");
    else done += QStringLiteral(" 件　完了しました。");
    Alert(done);
    if (!unknown.isEmpty())
        Alert(QStringLiteral("得意先が無いため入金しなかった番号が有ります。\n") + codeList(unknown));
    show(QString());
}

DebitDisk::SaihiProposal DebitDisk::YubinDiskButton(const SeikyuBoxes& boxes)
{
    consignor = GetYubin(db_);
    if (TrimBlanks(consignor.saifurikae).isEmpty()) {
        if (saiMonth.isEmpty()) saiMonth = QStringLiteral("  ");
        if (saiDay.isEmpty()) saiDay = QStringLiteral("  ");
        MakeYubinDisk(boxes);
        return {};
    }
    const QDate sakuseibi = TextToDate(boxes.sakuseibi);
    if (IsNoDate(sakuseibi)) {
        Alert(SeikyuRules::BadDateMessage());
        return {};
    }
    int year = sakuseibi.year(), month = sakuseibi.month() + 1;
    if (month == 13) {
        month = 1;
        ++year;
    }
    const int day = static_cast<int>(ToLng(consignor.saifurikae));
    saiMonth = Digits(month, 2);
    saiDay = Digits(day, 2);
    SaihiProposal p;
    p.shown = true;
    p.text = QString::number(year) + u'/' + saiMonth + u'/' + saiDay;
    // A re-transfer day past the month's end shows as typed, without a weekday.
    const QDate d(year, month, day);
    if (d.isValid()) p.weekday = GetYoubi(d);
    return p;
}

void DebitDisk::ReadBankButton(const SeikyuBoxes& boxes)
{
    const std::optional<std::int64_t> code = CheckedInteger(boxes.bankCode);
    consignor = code ? GetBnk(db_, static_cast<std::int16_t>(*code)) : ConsignorRecord{};
    readButton(DebitKind::Bank, code.value_or(0));
}

void DebitDisk::ReadYubinButton()
{
    consignor = GetYubin(db_);
    readButton(DebitKind::Post, PostOfficeCode);
}

void DebitDisk::readButton(DebitKind kind, std::int64_t bank)
{
    // The result file lies where the consignor's request file was written.
    const InstallSettings settings = settings_();
    const Placed placed = placeOf(db_, settings, consignor.fName);
    if (!placed.refusal.isEmpty()) {
        Alert(placed.refusal);
        return;
    }
    if (!placed.place) {
        Alert(kind == DebitKind::Bank ? QStringLiteral("銀行の委託者が登録されていません。")
                                      : QStringLiteral("郵便局の委託者が登録されていません。"));
        return;
    }
    readDisk(kind, placed.place->typed(), bank, settings);
}

}  // namespace kavro
