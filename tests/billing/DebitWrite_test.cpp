// The request files as the banks read them: bytes, grouping, amounts, the
// refusals that keep a bad file from leaving, and the disk underneath.
#include "DebitFixture.h"

#include "billing/DebitAccounts.h"
#include "billing/TransferFile.h"

#include <QDirIterator>
#include <iostream>
#include <sys/mount.h>

using namespace kavro;
using namespace kavro::test;

namespace {

const QByteArray CRLF("\r\n");

// ｶﾌﾞｼｷｶﾞｲｼﾔ: the consignor name ｶﾌﾞｼｷｶﾞｲｼｬ with its small ｬ made large.
const QByteArray kItakusya("\xB6\xCC\xDE\xBC\xB7\xB6\xDE\xB2\xBC\xD4");
const QByteArray kAoi("\xB1\xB5\xB2");              // ｱｵｲ
const QByteArray kHonten("\xCE\xDD\xC3\xDD");       // ﾎﾝﾃﾝ
const QByteArray kYamadaTaro("\xD4\xCF\xC0\xDE \xC0\xDB\xB3");  // ﾔﾏﾀﾞ ﾀﾛｳ

using Debit = DebitFixture;

QStringList filesIn(const QString& dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}

}  // namespace

TEST_F(Debit, BankFileByteForByte)
{
    standardBank();
    deal(1234, 1, 10, QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"), 1, 12, 1, QStringLiteral("1234567"));
    owes(1234, 2003, 4, 5400);
    makeBank(boxes(2003, 4, QStringLiteral("2003/04/27")));

    const QByteArray header = "1" "91" "0" "0001234567" + kItakusya + Sp(30) + "0427" + "0001" + Sp(12) + kAoi + "001"
                              + Sp(11) + kHonten + " " /* no deposit kind */ + "7654321" + Sp(17);
    const QByteArray data = "2" "0001" + Sp(15) + "012" + Sp(15) + "0000" "1" "1234567" + kYamadaTaro + Sp(22)
                            + "0000005400" "0" "00000000000000001234" "0" + Sp(8);
    const QByteArray trailer = "8" "000001" "000000005400" "000000" "000000000000" "000000" "000000000000" + Sp(65);
    const QByteArray end = "9" + Sp(119);
    for (const QByteArray* r : {&header, &data, &trailer, &end}) ASSERT_EQ(r->size(), 120);
    const QByteArray file = read(floppy("FURIKAE.TXT"));
    EXPECT_EQ(file, header + CRLF + data + CRLF + trailer + CRLF + end + CRLF);  // no EOF mark after the last CR LF

    EXPECT_EQ(dialogs.questions(), QStringList{QStringLiteral("銀行ディスクを作成しますか？")});
    EXPECT_EQ(dialogs.alerts(), (QStringList{QStringLiteral("件数：1\n金額：5400"), QStringLiteral("銀行ディスク作成、完了しました。")}));
    EXPECT_EQ(progress, (QStringList{QStringLiteral("ディスク作成中！"), QStringLiteral("1 / 1"), QString()}));
    EXPECT_EQ(printerAsked, 1);  // the totals sheet was offered
    // Readable by its owner only, and nothing else left in the folder.
    EXPECT_EQ(QFile::permissions(floppy("FURIKAE.TXT")) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
              QFile::Permissions());
    EXPECT_EQ(filesIn(drive("A")), QStringList{QStringLiteral("FURIKAE.TXT")});
    // The consignor values keep their file forms for the totals sheet.
    EXPECT_EQ(disk->consignor.itakuCode, QStringLiteral("0001234567"));
    EXPECT_EQ(disk->consignor.fName, QStringLiteral("FURIKAE.TXT"));
}

TEST_F(Debit, PostOfficeFileByteForByte)
{
    bank(9900, 1, QStringLiteral("ｱｵｲ"), QString(), QStringLiteral("1234567"), QStringLiteral("ｶﾌﾞｼｷｶﾞｲｼｬ"),
         QStringLiteral("C:\\FD\\YUBIN.TXT"), QString(), QStringLiteral("7654321"));
    deal(1234, 1, 10, QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"), 9900, 12, 1, QStringLiteral("1234567"));
    deal(5678, 1, 20, QStringLiteral("ｽｽﾞｷ"), 9900, 1234, 1, QStringLiteral("12345678"));
    deal(777, 2, 10, QStringLiteral("ｱ"), 9900, 12345, 0, QStringLiteral("1"));
    owes(1234, 2003, 4, 5400);
    owes(5678, 2003, 4, 3000);
    owes(777, 2003, 4, 1);
    dialogs.answer(true);
    disk->saiMonth = disk->saiDay = QStringLiteral("  ");  // as the button leaves them without a re-transfer day
    disk->MakeYubinDisk(boxes(2003, 4, QStringLiteral("2003/04/27"), QStringLiteral("55")));  // the bank box is not read

    const QByteArray header = "1" "21" + Sp(3) + "01234567" + kItakusya + Sp(30) + "0427" + "9900" + kAoi + Sp(12) + "001"
                              + Sp(17) + "654321" + "    " + Sp(13);
    const auto data = [](const char* branch, const char* koza, const QByteArray& kana, const char* amount, const char* number) {
        return "2" "9900" + kAoi + Sp(12) + branch + Sp(20) + koza + kana + Sp(30 - kana.size()) + amount + "1" + number
               + " " + Sp(8);
    };
    const QByteArray d1 = data("012", "0123456", kYamadaTaro, "0000005400", "00000000000000001234");
    const QByteArray d2 = data("234", "1234567", "\xBD\xBD\xDE\xB7", "0000003000", "00000000000000005678");  // ｽｽﾞｷ
    const QByteArray d3 = data("234", "0000000", "\xB1", "0000000001", "00000000000000000777");
    const QByteArray trailer = "8" "000003" "000000008401" + Sp(101);
    for (const QByteArray* r : {&header, &d1, &d2, &d3, &trailer}) ASSERT_EQ(r->size(), 120);
    const QString path = QDir(drive("C")).filePath(QStringLiteral("FD/YUBIN.TXT"));  // C:\FD\ made, one level
    EXPECT_EQ(read(path), header + CRLF + d1 + CRLF + d2 + CRLF + d3 + CRLF + trailer + CRLF + "9" + Sp(119) + CRLF);
    EXPECT_EQ(dialogs.alerts().value(1), QStringLiteral("郵便ディスク作成、完了しました。"));
}

TEST_F(Debit, PostOfficeReTransferDateAskedAndUsed)
{
    bank(9900, 1, QStringLiteral("ｱｵｲ"), QString(), QStringLiteral("1"), QStringLiteral("ｶﾞｽ"), QStringLiteral("YUBIN.TXT"),
         QString(), QStringLiteral("1"), QStringLiteral("27"));
    deal(1, 1, 10, QStringLiteral("ｱ"), 9900, 1, 1, QStringLiteral("1"));
    owes(1, 2003, 12, 100);
    // The button proposes the 27th of the month after 作成日, across the year.
    const auto proposal = disk->YubinDiskButton(boxes(2003, 12, QStringLiteral("2003/12/20")));
    EXPECT_TRUE(proposal.shown);
    EXPECT_EQ(proposal.text, QStringLiteral("2004/01/27"));
    EXPECT_EQ(proposal.weekday, QStringLiteral("火曜"));
    EXPECT_FALSE(QFile::exists(floppy("YUBIN.TXT")));

    // いいえ to the re-transfer question writes nothing.
    dialogs.answer(true);
    dialogs.answer(false);
    disk->MakeYubinDisk(boxes(2003, 12, QStringLiteral("2003/12/20"), QString(), proposal.text));
    EXPECT_FALSE(QFile::exists(floppy("YUBIN.TXT")));
    EXPECT_EQ(printerAsked, 0);

    dialogs.answer(true);
    dialogs.answer(true);
    disk->MakeYubinDisk(boxes(2003, 12, QStringLiteral("2003/12/20"), QString(), QStringLiteral("2004/01/28")));
    EXPECT_EQ(dialogs.questions().last(), QStringLiteral("再振替日の月日はいいですか？"));
    EXPECT_EQ(read(floppy("YUBIN.TXT")).mid(103, 4), QByteArray("0128"));  // positions 104-107
}

// How accounts are grouped and what each record debits.
TEST_F(Debit, GroupingFixedDebitsAndRounding)
{
    struct Member { int code, haisou; std::int64_t disc; Currency balance; const char* koza; };
    struct Case {
        const char* name;
        std::vector<Member> members;
        // Records as "customer:yen", in file order.
        QStringList records;
    };
    const auto y = [](std::int64_t v) { return Yen(v); };
    const Case cases[] = {
        {"two customers of one account add up under the first (by delivery order)",
         {{20, 10, 0, y(3000), "1111111"}, {10, 20, 0, y(2000), "1111111"}}, {"20:5000"}},
        {"a balance of 0 or below sharing the account is not debited, nor lowers the other",
         {{10, 10, 0, y(-1000), "1111111"}, {20, 20, 0, y(2000), "1111111"}, {30, 30, 0, y(0), "1111111"}}, {"20:2000"}},
        {"a fixed debit below the balance", {{10, 10, 3000, y(5000), "1"}}, {"10:3000"}},
        {"a fixed debit above the balance", {{10, 10, 8000, y(5000), "1"}}, {"10:5000"}},
        {"no fixed debit, or one below 0, debits the balance",
         {{10, 10, 0, y(5000), "1"}, {20, 20, -500, y(700), "2"}}, {"10:5000", "20:700"}},
        {"the first customer's fixed debit decides for the account",
         {{10, 10, 4000, y(3000), "1"}, {20, 20, 100, y(2000), "1"}}, {"10:4000"}},
        {"whole yen rounded once, half away from zero; 0 yen leaves the account out",
         {{10, 10, 0, *Currency::parse(QStringLiteral("100.5")), "1"}, {20, 20, 0, *Currency::parse(QStringLiteral("200.4")), "2"},
          {30, 30, 0, *Currency::parse(QStringLiteral("0.4")), "3"}},
         {"10:101", "20:200"}},
        {"two customers with fractions still make one rounded amount",
         {{10, 10, 0, *Currency::parse(QStringLiteral("0.3")), "9"}, {20, 20, 0, *Currency::parse(QStringLiteral("0.3")), "9"}},
         {"10:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM Deal"));
        db.exec(QStringLiteral("DELETE FROM TtoD"));
        for (const Member& m : c.members) {
            deal(m.code, 1, m.haisou, QStringLiteral("ｶﾅ"), 1, 1, 1, QString::fromLatin1(m.koza), m.disc);
            owes(m.code, 2011, 3, m.balance);
        }
        QStringList got;
        std::int64_t sum = 0;
        for (const DebitAccount& a : SelectDebitAccounts(db, DebitKind::Bank, 1, 2011, 3)) {
            const std::int64_t yen = DebitYen(a);
            if (yen > 0) got << QStringLiteral("%1:%2").arg(a.deal).arg(yen);
            sum += yen;
            // The customers' parts always make the record's amount.
            std::int64_t parts = 0;
            for (const DebitMember& s : DebitShares(a, yen)) parts += s.balance.toYen(Rounding::Truncate);
            EXPECT_EQ(parts, yen);
        }
        EXPECT_EQ(got, c.records);
    }
    // The same through the file: the trailer sums the rounded amounts of 81-90.
    standardBank();
    db.exec(QStringLiteral("DELETE FROM Deal"));
    db.exec(QStringLiteral("DELETE FROM TtoD"));
    deal(1, 1, 10, QStringLiteral("ｱ"), 1, 1, 1, QStringLiteral("1"));
    deal(2, 1, 20, QStringLiteral("ｲ"), 1, 1, 1, QStringLiteral("2"));
    owes(1, 2011, 3, *Currency::parse(QStringLiteral("100.5")));
    owes(2, 2011, 3, *Currency::parse(QStringLiteral("200.5")));
    makeBank(boxes(2011, 3, QStringLiteral("2011/03/27")));
    const QList<QByteArray> recs = read(floppy("FURIKAE.TXT")).split('\n');
    ASSERT_EQ(recs.size(), 6);
    EXPECT_EQ(recs[1].mid(80, 10), QByteArray("0000000101"));
    EXPECT_EQ(recs[2].mid(80, 10), QByteArray("0000000201"));
    EXPECT_EQ(recs[3].mid(1, 18), QByteArray("000002000000000302"));
}

// What each customer of an account gave to its record: the customers in
// order, each up to his own balance in whole yen, so a fixed debit is taken
// from the first customers first and the parts always make the amount.
TEST(DebitShares, FirstCustomersFirst)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, const char*>> members;  // customer, balance
        std::int64_t yen;
        QString parts;  // "customer:yen", in order
    };
    const Case cases[] = {
        {"the whole balance", {{10, "3000"}, {20, "2000"}}, 5000, QStringLiteral("10:3000 20:2000")},
        {"a fixed debit below the first's balance", {{10, "3000"}, {20, "2000"}}, 2500, QStringLiteral("10:2500")},
        {"a fixed debit beyond the first's balance", {{10, "3000"}, {20, "2000"}}, 4000, QStringLiteral("10:3000 20:1000")},
        {"three customers, the middle one used up", {{10, "1000"}, {20, "500"}, {30, "900"}}, 1800,
         QStringLiteral("10:1000 20:500 30:300")},
        {"fractions: each balance rounded, the last takes the rest", {{10, "100.5"}, {20, "200.4"}}, 301,
         QStringLiteral("10:101 20:200")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DebitAccount a;
        for (const auto& [deal, balance] : c.members) {
            const Currency b = *Currency::parse(QString::fromLatin1(balance));
            a.members.push_back({deal, b});
            a.tGaku += b;
        }
        a.deal = a.members.front().deal;
        QStringList got;
        for (const DebitMember& s : DebitShares(a, c.yen))
            got << QStringLiteral("%1:%2").arg(s.deal).arg(s.balance.toString());
        EXPECT_EQ(got.join(u' '), c.parts);
    }
}

TEST_F(Debit, BankersCharactersInNames)
{
    standardBank();
    // Full-width kana and letters, hiragana, small kana and lower case come out in the bankers' set.
    deal(1, 1, 10, QStringLiteral("やまだ　ｼｮｳｼﾞ（ｶ）ａｂ-Ｃ.ｰ/"), 1, 1, 1, QStringLiteral("1"));
    owes(1, 2011, 3, 100);
    makeBank(boxes(2011, 3, QStringLiteral("2011/03/27")));
    const QByteArray data = read(floppy("FURIKAE.TXT")).split('\n').value(1);
    // ﾔﾏﾀﾞ ｼﾖｳｼﾞ(ｶ)AB-C.-/
    EXPECT_EQ(data.mid(50, 30), QByteArray("\xD4\xCF\xC0\xDE \xBC\xD6\xB3\xBC\xDE(\xB6)AB-C.-/") + Sp(10));
}

// Every refusal leaves the earlier file exactly as it was and keeps nothing.
TEST_F(Debit, RefusalsLeaveTheEarlierFile)
{
    struct Case {
        const char* name;
        std::function<void(Debit&)> spoil;
        SeikyuBoxes boxes;
        QStringList alerts;
        bool firstQuestionNo = false;
    };
    const SeikyuBoxes ok = boxes(2011, 3, QStringLiteral("2011/03/27"));
    const auto spoilDeal = [](int code, const char* column, Value v) {
        return [=](Debit& t) {
            t.db.exec(QStringLiteral("UPDATE Deal SET %1=? WHERE Code=?").arg(QString::fromLatin1(column)), {v, code});
        };
    };
    const QString refused = QStringLiteral("。ディスクは作成しませんでした。\n得意先 ");
    const Case cases[] = {
        {"an account number that is not a number", spoilDeal(2, "Koza", "12-3456"), ok,
         {QStringLiteral("口座番号が正しく有りません") + refused + QStringLiteral("2")}},
        {"a bank account of eight digits would debit 1234567", spoilDeal(2, "Koza", "12345678"), ok,
         {QStringLiteral("口座番号が正しく有りません") + refused + QStringLiteral("2")}},
        {"an empty account number", spoilDeal(3, "Koza", " "), ok,
         {QStringLiteral("口座番号が正しく有りません") + refused + QStringLiteral("3")}},
        {"a kana name in kanji, for two customers", [](Debit& t) {
             t.db.exec(QStringLiteral("UPDATE Deal SET Kana='山田' WHERE Code IN (2, 3)"));
         }, ok, {QStringLiteral("カナ名に振替データで使えない文字が有ります") + refused + QStringLiteral("2、3")}},
        {"a branch of four digits", spoilDeal(3, "Stn", 1000), ok,
         {QStringLiteral("銀行・支店・種別の番号が桁を超えています") + refused + QStringLiteral("3")}},
        {"a deposit kind of two digits", spoilDeal(2, "Kind", 10), ok,
         {QStringLiteral("銀行・支店・種別の番号が桁を超えています") + refused + QStringLiteral("2")}},
        {"an amount of eleven digits", [](Debit& t) {
             t.owes(2, 2011, 3, 10'000'000'000LL);
         }, ok, {QStringLiteral("金額が桁を超えています") + refused + QStringLiteral("2")}},
        {"two faults: one message each", [](Debit& t) {
             t.db.exec(QStringLiteral("UPDATE Deal SET Koza='x', Kana='様' WHERE Code=3"));
         }, ok, {QStringLiteral("口座番号が正しく有りません") + refused + QStringLiteral("3"),
                 QStringLiteral("カナ名に振替データで使えない文字が有ります") + refused + QStringLiteral("3")}},
        {"a consignor name in kanji", [](Debit& t) {
             t.db.exec(QStringLiteral("UPDATE Bnk SET Itakusya='株式会社' WHERE Code=1"));
         }, ok, {QStringLiteral("委託者の委託者名に振替データで使えない文字が有ります。\nディスクは作成しませんでした。")}},
        {"an invalid 作成日", nullptr, boxes(2011, 3, QStringLiteral("2011/02/30")), {QStringLiteral("作成日を正しく入れて下さい。")}},
        {"an empty 作成日", nullptr, boxes(2011, 3, QString()), {QStringLiteral("作成日を正しく入れて下さい。")}},
        {"a bank without a consignor row", nullptr, boxes(2011, 3, QStringLiteral("2011/03/27"), QStringLiteral("2")),
         {QStringLiteral("銀行の委託者が登録されていません。")}},
        {"a bank code that is no number", nullptr, boxes(2011, 3, QStringLiteral("2011/03/27"), QStringLiteral("1x2")),
         {QStringLiteral("銀行の委託者が登録されていません。")}},
        {"a file-name setting that ends with a folder", [](Debit& t) {
             t.db.exec(QStringLiteral("UPDATE Bnk SET fName='C:\\FD\\' WHERE Code=1"));
         }, ok, {QStringLiteral("銀行の委託者が登録されていません。")}},
        {"a file-name setting that climbs out of its drive", [](Debit& t) {
             t.db.exec(QStringLiteral("UPDATE Bnk SET fName='A:\\..\\FURIKAE.TXT' WHERE Code=1"));
         }, ok, {QStringLiteral("ファイル名に「..」は使えません。")}},
        {"a file-name setting onto the database, through the drive table of the writes", [](Debit& t) {
             t.settings.setValue(QStringLiteral("Drive.D"), t.tmp.dir());
             t.remake();
             t.db.exec(QStringLiteral("UPDATE Bnk SET fName='D:\\Kavro.MDB' WHERE Code=1"));
         }, ok, {QStringLiteral("データベース、設定ファイル、Prtフォルダーはファイル名に指定できません。")}},
        {"no balance due in the month", nullptr, boxes(2011, 4, QStringLiteral("2011/04/27")), {QStringLiteral("該当が有りません。")}},
        {"いいえ to the question", nullptr, ok, {}, true},
    };
    standardBank();
    for (int c = 1; c <= 3; ++c) {
        deal(c, 1, c * 10, QStringLiteral("ｶﾅ%1").arg(c), 1, 1, 1, QString::number(c));
        owes(c, 2011, 3, 1000 * c);
    }
    makeBank(ok);
    const QByteArray earlier = read(floppy("FURIKAE.TXT"));
    ASSERT_EQ(earlier.size(), 6 * 122);
    const long long shares = count("SELECT COUNT(*) FROM DebitShare"), prints = count("SELECT COUNT(*) FROM DebitFile");
    const QString dump = db.scalar(QStringLiteral("SELECT group_concat(Deal || ':' || Gaku) FROM DebitShare")).toString();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transaction undo(db);  // each case spoils the fixture only for itself
        if (c.spoil) c.spoil(*this);
        dialogs.clear();
        dialogs.answer(!c.firstQuestionNo);
        const int printed = printerAsked;
        disk->MakeBankDisk(c.boxes);
        EXPECT_EQ(dialogs.alerts(), c.alerts);
        EXPECT_EQ(read(floppy("FURIKAE.TXT")), earlier);
        EXPECT_EQ(filesIn(drive("A")), QStringList{QStringLiteral("FURIKAE.TXT")});
        EXPECT_EQ(printerAsked, printed);
        EXPECT_EQ(count("SELECT COUNT(*) FROM DebitShare"), shares);
        EXPECT_EQ(count("SELECT COUNT(*) FROM DebitFile"), prints);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(Deal || ':' || Gaku) FROM DebitShare")).toString(), dump);
        undo.rollback();
    }
}

// The place of the file, as the writer uses it (the rule itself is tested
// with TransferFilePlace): one level of folder is made below a drive, a
// drive's own folder never.
TEST_F(Debit, ThePlaceOfTheFile)
{
    deal(1, 1, 10, QStringLiteral("ｱ"), 1, 1, 1, QStringLiteral("1"));
    owes(1, 2011, 3, 100);
    const SeikyuBoxes march = boxes(2011, 3, QStringLiteral("2011/03/27"));
    const QString done = QStringLiteral("銀行ディスク作成、完了しました。");

    // C:\A\ is made, one level, but C:\A\B must exist.
    standardBank(QStringLiteral("C:\\A\\B\\F.TXT"));
    makeBank(march);
    EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("エラー76\nパスが見つかりません。")});
    EXPECT_TRUE(QFileInfo(QDir(drive("C")).filePath(QStringLiteral("A"))).isDir());
    QDir(drive("C")).mkpath(QStringLiteral("A/B"));
    dialogs.clear();
    makeBank(march);
    EXPECT_EQ(dialogs.alerts().value(1), done);
    EXPECT_TRUE(QFile::exists(QDir(drive("C")).filePath(QStringLiteral("A/B/F.TXT"))));

    // A file in the root of a drive, and blanks around a bare name.
    const struct { const char* setting; QString file; } placed[] = {
        {"C:\\F.TXT", QDir(drive("C")).filePath(QStringLiteral("F.TXT"))},
        {"  FD.TXT  ", floppy("FD.TXT")},
    };
    for (const auto& k : placed) {
        standardBank(QString::fromLatin1(k.setting));
        dialogs.clear();
        makeBank(march);
        EXPECT_EQ(dialogs.alerts().value(1), done) << k.setting;
        EXPECT_EQ(read(k.file).size(), 4 * 122) << k.setting;
    }

    // The drive's folder missing is a missing medium; the root's folder is not made.
    ASSERT_TRUE(QDir(drive("C")).removeRecursively());
    standardBank(QStringLiteral("C:\\F.TXT"));
    dialogs.clear();
    makeBank(march);
    EXPECT_EQ(dialogs.alerts(), QStringList{noDisk("C")});
    EXPECT_FALSE(QFileInfo::exists(drive("C")));
}

TEST_F(Debit, MissingMediumIsNeverMade)
{
    standardBank();
    deal(1, 1, 10, QStringLiteral("ｱ"), 1, 1, 1, QStringLiteral("1"));
    owes(1, 2011, 3, 100);
    ASSERT_TRUE(QDir(drive("A")).removeRecursively());
    makeBank(boxes(2011, 3, QStringLiteral("2011/03/27")));
    EXPECT_EQ(dialogs.alerts(), QStringList{noDisk("A")});
    EXPECT_FALSE(QFileInfo::exists(drive("A")));  // the backup makes its drive; the floppy is not made
    EXPECT_EQ(count("SELECT COUNT(*) FROM DebitFile"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DebitShare"), 0);
    // The disk put in: a second try on the same screen works.
    QDir().mkpath(drive("A"));
    dialogs.clear();
    makeBank(boxes(2011, 3, QStringLiteral("2011/03/27")));
    EXPECT_EQ(dialogs.alerts().value(1), QStringLiteral("銀行ディスク作成、完了しました。"));
}

// A small file system that fills up while the file is written: a tmpfs of
// 16 KB mounted for the test when it runs as root, else the writer's own
// space limit for tests.
TEST_F(Debit, DiskFullKeepsTheEarlierFile)
{
    QTemporaryDir small;
    const bool mounted = ::mount("tmpfs", QFile::encodeName(small.path()).constData(), "tmpfs", 0, "size=16k") == 0;
    struct Unmount {
        bool on;
        QString path;
        ~Unmount() { if (on) ::umount(QFile::encodeName(path).constData()); }
    } unmount{mounted, small.path()};
    if (mounted) {
        settings.setValue(QStringLiteral("Drive.A"), small.path());
        remake();
    }
    RecordProperty("full_disk", mounted ? "tmpfs of 16 KB" : "the writer's space limit for tests");
    std::cout << "full disk: " << (mounted ? "a tmpfs of 16 KB" : "the writer's space limit for tests") << "\n";
    const QString file = QDir(mounted ? small.path() : drive("A")).filePath(QStringLiteral("FURIKAE.TXT"));

    standardBank();
    deal(1, 1, 10, QStringLiteral("ｱ"), 1, 1, 1, QStringLiteral("1"));
    owes(1, 2011, 3, 100);
    makeBank(boxes(2011, 3, QStringLiteral("2011/03/27")));
    const QByteArray earlier = read(file);
    ASSERT_EQ(earlier.size(), 4 * 122);
    const long long prints = count("SELECT COUNT(*) FROM DebitFile");

    // 300 accounts make 36 KB, more than the disk holds.
    for (int c = 2; c <= 300; ++c) {
        deal(c, 1, c * 10, QStringLiteral("ｶﾅ"), 1, 1, 1, QString::number(c));
        owes(c, 2011, 4, 100);
    }
    owes(1, 2011, 4, 100);
    if (!mounted) SetTransferSpaceForTest(16 * 1024 - 4 * 122);
    dialogs.clear();
    makeBank(boxes(2011, 4, QStringLiteral("2011/04/27")));
    SetTransferSpaceForTest(-1);
    EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("フロッピーがいっぱいです。")});
    EXPECT_EQ(read(file), earlier);
    EXPECT_EQ(filesIn(QFileInfo(file).absolutePath()), QStringList{QStringLiteral("FURIKAE.TXT")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM DebitFile"), prints);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DebitShare WHERE Hizuke='2011-04-27'"), 0);
    EXPECT_FALSE(db.inTransaction());
}

// The progress text counts the data records the file has taken: a disk that
// fills up after two of three shows "2 / 3", not every record as written.
TEST_F(Debit, TheProgressCountsRecordsAsWritten)
{
    standardBank();
    for (int c = 1; c <= 3; ++c) {
        deal(c, 1, c * 10, QStringLiteral("ｶﾅ"), 1, 1, 1, QString::number(c));
        owes(c, 2011, 3, 100);
    }
    struct Case { long long space; QStringList progress; QStringList alerts; };
    const QString start = QStringLiteral("ディスク作成中！");
    const QString full = QStringLiteral("フロッピーがいっぱいです。");
    const Case cases[] = {
        {100, {start}, {full}},  // not even the header
        {3 * 122 + 60, {start, QStringLiteral("1 / 3"), QStringLiteral("2 / 3")}, {full}},
        {-1, {start, QStringLiteral("1 / 3"), QStringLiteral("2 / 3"), QStringLiteral("3 / 3"), QString()},
         {QStringLiteral("件数：3\n金額：300"), QStringLiteral("銀行ディスク作成、完了しました。")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.space);
        progress.clear();
        dialogs.clear();
        SetTransferSpaceForTest(c.space);
        makeBank(boxes(2011, 3, QStringLiteral("2011/03/27")));
        SetTransferSpaceForTest(-1);
        EXPECT_EQ(progress, c.progress);
        EXPECT_EQ(dialogs.alerts(), c.alerts);
        EXPECT_EQ(filesIn(drive("A")), c.space < 0 ? QStringList{QStringLiteral("FURIKAE.TXT")} : QStringList());
    }
}

// The database giving up at the commit, after the file has been written (a
// deferred check that fails only there stands in for a disk failing then):
// the new file does not take the place of the earlier one, nothing of its
// records is kept, and the error goes on to the screen's handler.
TEST_F(Debit, FailedCommitKeepsTheEarlierFile)
{
    standardBank();
    deal(1, 1, 10, QStringLiteral("ｱ"), 1, 1, 1, QStringLiteral("1"));
    owes(1, 2011, 3, 100);
    makeBank(boxes(2011, 3, QStringLiteral("2011/03/27")));
    const QByteArray earlier = read(floppy("FURIKAE.TXT"));
    ASSERT_EQ(earlier.size(), 4 * 122);

    owes(1, 2011, 3, 250);
    db.execScript(QStringLiteral(
        "CREATE TABLE Probe (Id INTEGER PRIMARY KEY);"
        "CREATE TABLE ProbeRef (Ref INTEGER REFERENCES Probe(Id) DEFERRABLE INITIALLY DEFERRED);"
        "CREATE TRIGGER probe AFTER INSERT ON DebitFile BEGIN INSERT INTO ProbeRef VALUES (1); END;"
        "PRAGMA foreign_keys = ON;"));
    dialogs.clear();
    dialogs.answer(true);
    EXPECT_THROW(disk->MakeBankDisk(boxes(2011, 3, QStringLiteral("2011/03/27"))), DbError);
    db.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    EXPECT_EQ(read(floppy("FURIKAE.TXT")), earlier);
    EXPECT_EQ(filesIn(drive("A")), QStringList{QStringLiteral("FURIKAE.TXT")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM DebitFile"), 1);
    EXPECT_EQ(count("SELECT SUM(Gaku) / 10000 FROM DebitShare"), 100);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_TRUE(dialogs.alerts().isEmpty());  // neither the counts nor "完了"

    // The check lifted, the same button writes the new file.
    db.exec(QStringLiteral("DROP TRIGGER probe"));
    dialogs.clear();
    makeBank(boxes(2011, 3, QStringLiteral("2011/03/27")));
    EXPECT_EQ(dialogs.alerts().value(1), QStringLiteral("銀行ディスク作成、完了しました。"));
    EXPECT_EQ(read(floppy("FURIKAE.TXT")).mid(122 + 80, 10), QByteArray("0000000250"));
}
