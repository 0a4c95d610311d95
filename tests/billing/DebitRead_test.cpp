// Result files booked as receipts: once, fully or not at all.
#include "DebitFixture.h"

#include "billing/Tto.h"
#include "platform/Clock.h"

#include <functional>

using namespace kavro;
using namespace kavro::test;

namespace {

struct Read : DebitFixture {
    QString request = floppy("FURIKAE.TXT");
    QString result = floppy("KEKKA.TXT");

    // Ten customers of bank 1 owing 1,000 to 10,000 in April 2004, and the
    // request file of 2004/04/27 written for them.
    void tenAccounts()
    {
        standardBank();
        for (int c = 1; c <= 10; ++c) {
            deal(c, 1, c * 10, QStringLiteral("ｶﾅ%1").arg(c), 1, 1, 1, QString::number(c));
            owes(c, 2004, 4, 1000 * c);
        }
        makeBank(boxes(2004, 4, QStringLiteral("2004/04/27")));
        ASSERT_EQ(dialogs.alerts().value(1), QStringLiteral("銀行ディスク作成、完了しました。"));
        dialogs.clear();
    }
    // Reads `result` as the bank's result file, answering the two questions.
    void readResult(const QByteArray& bytes, bool yearRight = true)
    {
        write(result, bytes);
        dialogs.answer(true);
        dialogs.answer(yearRight);
        disk->ReadBankDisk(QStringLiteral("A:\\KEKKA.TXT"), 1);
    }
    // Two customers of the post office, `first` and the next code, owing
    // 1,000 and 2,000 in April 2004; the consignor's file is `fName`.
    void twoPostAccounts(const QString& fName, int first)
    {
        bank(9900, 1, QStringLiteral("ﾕｳﾁﾖ"), QString(), QStringLiteral("1"), QStringLiteral("ｶﾞｽ"), fName, QString(),
             QStringLiteral("1"));
        for (const int c : {first, first + 1}) {
            deal(c, 1, c * 10, c == first ? QStringLiteral("ｱ") : QStringLiteral("ｲ"), 9900, 1, 1, QString::number(c * 10));
            owes(c, 2004, 4, 1000 * (c - first + 1));
        }
    }
    QString receipts()
    {
        return db.scalar(QStringLiteral("SELECT group_concat(r, ' ') FROM (SELECT Deal || ':' || (Gaku / 10000) || ':' || Nendo "
                                        "|| '/' || Getudo || ':' || Kubun AS r FROM Dny ORDER BY Dno)")).toString();
    }
    Currency ngaku(int deal, int y, int m) { return ReadTtoD(db, deal, y, m).NGaku; }
};

}  // namespace

TEST_F(Read, PaidRecordsBecomeReceipts)
{
    FixedToday today(QDate(2004, 5, 10));
    tenAccounts();
    const QByteArray requestBytes = read(request);
    struct Case { const char* codes; const char* message; int booked; std::int64_t sum; };
    const Case cases[] = {
        {"0000000011", "8 / 10 件　完了しました。", 8, 36000},
        {"0000000000", "10 / 10 全件　完了しました。", 10, 55000},
        {"1111111111", "0 / 10 入金が確認出来ませんでした。", 0, 0},
        // Only "0" or a blank books; "E" or any digit is no debit.
        {" 0E912345 ", "3 / 10 件　完了しました。", 3, 1000 + 2000 + 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes);
        Transaction undo(db);
        db.exec(QStringLiteral("INSERT INTO Dny (Dno, Eda, Hizuke, Deal, Nendo, Getudo, Gaku, Kubun) "
                               "VALUES (7, 1, '2004-04-10', 1, 2004, 4, ?, 1)"), {Yen(300)});  // a cash receipt before
        dialogs.clear();
        readResult(AsResult(requestBytes, c.codes));
        EXPECT_EQ(dialogs.questions(), (QStringList{QStringLiteral("ディスクを読みこみますか？"),
                                                    QStringLiteral("処理年=2004 月=4 は正しいですか？")}));
        EXPECT_EQ(dialogs.alerts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(count("SELECT COUNT(*) FROM Dny WHERE Kubun=2"), c.booked);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COALESCE(SUM(Gaku), 0) FROM Dny WHERE Kubun=2")).toCurrency(), Yen(c.sum));
        // Numbered on from the receipts there, dated with the debit date, no line number or text.
        EXPECT_EQ(count("SELECT COUNT(*) FROM Dny WHERE Kubun=2 AND (Dno<=7 OR Hizuke<>'2004-04-27' OR Eda IS NOT NULL "
                        "OR Naiyo IS NOT NULL)"), 0);
        if (c.booked > 0) EXPECT_EQ(count("SELECT MIN(Dno) FROM Dny WHERE Kubun=2"), 8);
        // The receipts total of each paid customer's month follows.
        for (int d = 1; d <= 10; ++d) {
            const bool paid = c.codes[d - 1] == '0' || c.codes[d - 1] == ' ';
            EXPECT_EQ(ngaku(d, 2004, 4), Yen(paid ? 1000 * d + (d == 1 ? 300 : 0) : 0)) << d;
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM FDLog WHERE Bnk=1 AND Nendo=2004 AND Getudo=4"), 1);
        EXPECT_EQ(progress.last(), QString());
        undo.rollback();
    }
}

TEST_F(Read, HeaderAndTrailerOnlyAndTheSecondRead)
{
    FixedToday today(QDate(2004, 5, 10));
    tenAccounts();
    const QList<QByteArray> recs = read(request).split('\n');
    // Header, trailer and end, with a few empty lines between them.
    const QByteArray noRecords = "8" + QByteArray(54, '0') + QByteArray(65, ' ') + "\r";
    readResult(recs[0] + "\n\r\n\n" + noRecords + "\n" + recs[12] + "\n");
    EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("0 / 0 全件　完了しました。")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM FDLog"), 1);

    // The month of the bank is read: a second result of April is refused.
    dialogs.clear();
    readResult(AsResult(read(request), "0000000000"));
    EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("このフロッピーは既に読み込み完了しています。")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Dny"), 0);
    EXPECT_EQ(progress.last(), QString());
}

TEST_F(Read, ASecondReadOfTheSameFileBooksNothing)
{
    FixedToday today(QDate(2004, 5, 10));
    tenAccounts();
    const QByteArray bytes = AsResult(read(request), "0000000000");
    readResult(bytes);
    ASSERT_EQ(count("SELECT COUNT(*) FROM Dny"), 10);
    dialogs.clear();
    readResult(bytes);
    EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("このフロッピーは既に読み込み完了しています。")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Dny"), 10);
}

TEST_F(Read, TheYearOfTheDebitAcrossJanuary)
{
    standardBank();
    deal(1, 1, 10, QStringLiteral("ｱ"), 1, 1, 1, QStringLiteral("1"));
    owes(1, 2004, 12, 1000);
    owes(1, 2005, 1, 2000);
    makeBank(boxes(2004, 12, QStringLiteral("2004/12/27")));
    const QByteArray december = AsResult(read(request), "0");
    makeBank(boxes(2005, 1, QStringLiteral("2005/01/05")));
    const QByteArray january = AsResult(read(request), "0");
    FixedToday today(QDate(2005, 1, 15));

    // いいえ to the year: nothing is booked and the file can be read again.
    dialogs.clear();
    readResult(december, false);
    EXPECT_EQ(dialogs.questions().last(), QStringLiteral("処理年=2004 月=12 は正しいですか？"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Dny") + count("SELECT COUNT(*) FROM FDLog"), 0);
    readResult(december);
    EXPECT_EQ(receipts(), QStringLiteral("1:1000:2004/12:2"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM FDLog WHERE Bnk=1 AND Nendo=2004 AND Getudo=12"), 1);
    dialogs.clear();
    readResult(january);
    EXPECT_EQ(dialogs.questions().last(), QStringLiteral("処理年=2005 月=1 は正しいですか？"));
    EXPECT_EQ(receipts(), QStringLiteral("1:1000:2004/12:2 1:2000:2005/1:2"));
}

TEST_F(Read, TheBillingMonthFollowsTheClosingDay)
{
    FixedToday today(QDate(2004, 5, 10));
    standardBank();
    deal(1, 1, 10, QStringLiteral("ｱ"), 1, 1, 1, QStringLiteral("1"), 0, 20);
    deal(2, 1, 20, QStringLiteral("ｲ"), 1, 1, 1, QStringLiteral("2"), 0, 31);
    owes(1, 2004, 4, 3000);
    owes(2, 2004, 4, 4000);
    // Customer 2 paid 1,000 in cash in April already.
    db.exec(QStringLiteral("INSERT INTO Dny (Dno, Hizuke, Deal, Nendo, Getudo, Gaku, Kubun) VALUES (1, '2004-04-05', 2, 2004, 4, ?, 1)"),
            {Yen(1000)});
    SetNGakuOfMonth(db, 2, 2004, 4, false);
    makeBank(boxes(2004, 4, QStringLiteral("2004/04/27")));
    readResult(AsResult(read(request), "00"));
    // Closing on the 20th, the 27th belongs to May, which has no totals row yet: none is made.
    EXPECT_EQ(receipts(), QStringLiteral("2:1000:2004/4:1 1:3000:2004/5:2 2:3000:2004/4:2"));
    EXPECT_FALSE(ReadTtoD(db, 1, 2004, 5).exists);
    EXPECT_EQ(ngaku(1, 2004, 4), Yen(0));
    EXPECT_EQ(ngaku(2, 2004, 4), Yen(4000));  // 1,000 cash + 3,000 debited
}

TEST_F(Read, ABreakPartWayBooksNothing)
{
    FixedToday today(QDate(2004, 5, 10));
    tenAccounts();
    const QByteArray bytes = AsResult(read(request), "0000000000");
    // The fifth receipt fails in the database.
    db.exec(QStringLiteral("CREATE TRIGGER fail5 BEFORE INSERT ON Dny WHEN NEW.Deal = 5 BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    write(result, bytes);
    dialogs.answer(true);
    dialogs.answer(true);
    EXPECT_THROW(disk->ReadBankDisk(QStringLiteral("A:\\KEKKA.TXT"), 1), DbError);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Dny"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FDLog"), 0);
    EXPECT_EQ(ngaku(1, 2004, 4), Yen(0));
    EXPECT_FALSE(db.inTransaction());
    // Mended, the same file reads in full.
    db.exec(QStringLiteral("DROP TRIGGER fail5"));
    dialogs.clear();
    readResult(bytes);
    EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("10 / 10 全件　完了しました。")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Dny"), 10);
}

// Files that are refused before anything is asked or booked.
TEST_F(Read, BadFilesAreRefusedWhole)
{
    FixedToday today(QDate(2004, 5, 10));
    tenAccounts();
    const QByteArray good = AsResult(read(request), "0000000000");
    QList<QByteArray> recs = good.split('\n');
    const auto join = [](QList<QByteArray> r) { return r.join('\n'); };
    const auto withRecord = [&](int i, const QByteArray& rec) {
        QList<QByteArray> r = recs;
        r[i] = rec;
        return join(r);
    };
    struct Case { const char* name; QByteArray bytes; QString message; int questions; };
    const Case cases[] = {
        {"a cut data record", withRecord(5, recs[5].left(100) + "\r"),
         QStringLiteral("6行目のレコードが120桁に足りません。\n何も読み込みませんでした。"), 1},
        {"a post-office result", withRecord(0, QByteArray(recs[0]).replace(1, 2, "21")),
         QStringLiteral("銀行の振替結果（種別91）のファイルでは有りません。\n何も読み込みませんでした。"), 1},
        {"a first record that is no header", withRecord(0, QByteArray(recs[0]).replace(0, 1, "2")),
         QStringLiteral("銀行の振替結果（種別91）のファイルでは有りません。\n何も読み込みませんでした。"), 1},
        {"a debit date that is no date", withRecord(0, QByteArray(recs[0]).replace(54, 4, "0230")),
         QStringLiteral("ヘッダーの振替日（2月30日）が正しく有りません。\n何も読み込みませんでした。"), 1},
        {"month 13", withRecord(0, QByteArray(recs[0]).replace(54, 4, "1301")),
         QStringLiteral("ヘッダーの振替日（13月1日）が正しく有りません。\n何も読み込みませんでした。"), 1},
        {"no trailer nor end", join(recs.mid(0, 6)),
         QStringLiteral("エラー62\nファイルにこれ以上データがありません。"), 1},
        {"an empty file", QByteArray(), QStringLiteral("エラー62\nファイルにこれ以上データがありません。"), 1},
        {"the request read back", read(request),
         QStringLiteral("このファイルはこのシステムが作成した振替依頼データです。\n振替結果のファイルを読み込んで下さい。"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        write(result, c.bytes);
        dialogs.answer(true);
        disk->ReadBankDisk(QStringLiteral("A:\\KEKKA.TXT"), 1);
        EXPECT_EQ(dialogs.alerts(), QStringList{c.message});
        EXPECT_EQ(dialogs.questions().size(), c.questions);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Dny") + count("SELECT COUNT(*) FROM FDLog"), 0);
    }
    // The request read back right after 作成 through the button itself.
    dialogs.clear();
    dialogs.answer(true);
    disk->ReadBankButton(boxes(2004, 4, QStringLiteral("2004/04/27")));
    EXPECT_EQ(dialogs.alerts().value(0), QStringLiteral("このファイルはこのシステムが作成した振替依頼データです。\n振替結果のファイルを読み込んで下さい。"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Dny") + count("SELECT COUNT(*) FROM FDLog"), 0);
    // The good file still reads afterwards.
    dialogs.clear();
    readResult(good);
    EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("10 / 10 全件　完了しました。")});
}

// A request file copied by another tool keeps its records but may change its
// line ends or gain an end-of-file mark and blank lines: it is still known
// as the request, for both kinds, and nothing is booked. A result changed
// the same way still reads.
TEST_F(Read, ARequestWithOtherLineEndsIsStillKnown)
{
    FixedToday today(QDate(2004, 5, 10));
    tenAccounts();
    twoPostAccounts(QStringLiteral("YUBIN.TXT"), 11);
    dialogs.answer(true);
    disk->saiMonth = disk->saiDay = QStringLiteral("  ");
    disk->MakeYubinDisk(boxes(2004, 4, QStringLiteral("2004/04/27")));
    const QByteArray bankRequest = read(request), postRequest = read(floppy("YUBIN.TXT"));
    ASSERT_EQ(postRequest.size(), 5 * 122);

    const auto lf = [](QByteArray b) { return b.replace("\r\n", "\n"); };
    const auto cr = [](QByteArray b) { return b.replace("\r\n", "\r"); };
    struct Variant { const char* name; std::function<QByteArray(const QByteArray&)> make; };
    const Variant variants[] = {
        {"LF", lf},
        {"CR", cr},
        {"an end-of-file mark", [](const QByteArray& b) { return b + "\x1A"; }},
        {"LF, blank lines and an end-of-file mark", [&](const QByteArray& b) { return lf(b) + "\n\n  \n\x1A"; }},
        {"trailing blank lines", [](const QByteArray& b) { return b + "\r\n\r\n"; }},
        {"the mark right after the last record", [](const QByteArray& b) { return b.chopped(2) + "\x1A"; }},
    };
    const QString refusal = QStringLiteral("このファイルはこのシステムが作成した振替依頼データです。\n振替結果のファイルを読み込んで下さい。");
    for (const bool post : {true, false}) {
        for (const Variant& v : variants) {
            SCOPED_TRACE(std::string(post ? "post office, " : "bank, ") + v.name);
            write(result, v.make(post ? postRequest : bankRequest));
            dialogs.clear();
            dialogs.answer(true);
            if (post) disk->ReadYubinDisk(QStringLiteral("A:\\KEKKA.TXT"));
            else disk->ReadBankDisk(QStringLiteral("A:\\KEKKA.TXT"), 1);
            EXPECT_EQ(dialogs.alerts(), QStringList{refusal});
            EXPECT_EQ(dialogs.questions().size(), 1);
            EXPECT_EQ(count("SELECT COUNT(*) FROM Dny") + count("SELECT COUNT(*) FROM FDLog"), 0);
        }
    }
    // The post office's result, with LF and a mark, books what was paid.
    write(result, lf(AsResult(postRequest, "01", false)) + "\x1A");
    dialogs.clear();
    dialogs.answer(true);
    dialogs.answer(true);
    disk->ReadYubinDisk(QStringLiteral("A:\\KEKKA.TXT"));
    EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("1 / 2 件　完了しました。")});
    EXPECT_EQ(receipts(), QStringLiteral("11:1000:2004/4:2"));
}

TEST_F(Read, ATrailerWithoutResultCountsIsAskedAbout)
{
    FixedToday today(QDate(2004, 5, 10));
    tenAccounts();
    // Not the request itself (one record's result code differs), yet no counts in the trailer.
    QByteArray bytes = read(request);
    bytes[122 + 111] = ' ';
    write(result, bytes);
    for (const bool no : {true, false}) {
        dialogs.clear();
        dialogs.answer(true);
        dialogs.answer(true);
        dialogs.answer(no);
        disk->ReadBankDisk(QStringLiteral("A:\\KEKKA.TXT"), 1);
        ASSERT_EQ(dialogs.calls.size(), no ? 3u : 4u);
        const DialogCall& q = dialogs.calls[2];
        EXPECT_EQ(q.kind, DialogCall::GyakuConfirm);
        EXPECT_EQ(q.opt1, QStringLiteral("いいえ"));  // selected, and what Enter or closing answers
        EXPECT_EQ(q.opt2, QStringLiteral("はい"));
        EXPECT_EQ(count("SELECT COUNT(*) FROM Dny"), no ? 0 : 10);
        EXPECT_EQ(count("SELECT COUNT(*) FROM FDLog"), no ? 0 : 1);
    }
}

TEST_F(Read, UnknownCustomersAreNamedNotBooked)
{
    FixedToday today(QDate(2004, 5, 10));
    tenAccounts();
    QList<QByteArray> recs = AsResult(read(request), "0000000000").split('\n');
    // Records the bank sent back for customers that are no more, or never were.
    recs[3].replace(91, 20, "00000000000000099999");
    db.exec(QStringLiteral("DELETE FROM Deal WHERE Code=7"));
    readResult(recs.join('\n'));
    EXPECT_EQ(dialogs.alerts(), (QStringList{QStringLiteral("8 / 10 件　完了しました。"),
                                             QStringLiteral("得意先が無いため入金しなかった番号が有ります。\n99999、7")}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Dny"), 8);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Dny WHERE Deal IN (3, 7, 99999)"), 0);
}

TEST_F(Read, MissingFileAndMedium)
{
    standardBank();
    dialogs.answer(true);
    disk->ReadBankDisk(QStringLiteral("A:\\NONE.TXT"), 1);
    EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("エラー53\nファイルが見つかりません。")});
    ASSERT_TRUE(QDir(drive("A")).removeRecursively());
    dialogs.clear();
    dialogs.answer(true);
    disk->ReadBankButton(boxes(2004, 4, QStringLiteral("2004/04/27")));
    EXPECT_EQ(dialogs.alerts(), QStringList{noDisk("A")});
    EXPECT_FALSE(QFileInfo::exists(drive("A")));
    dialogs.clear();
    disk->ReadBankButton(boxes(2004, 4, QStringLiteral("2004/04/27"), QStringLiteral("3")));
    EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("銀行の委託者が登録されていません。")});
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(Read, PostOfficeResult)
{
    FixedToday today(QDate(2004, 5, 10));
    twoPostAccounts(QStringLiteral("C:\\FD\\Y.TXT"), 1);
    dialogs.answer(true);
    disk->YubinDiskButton(boxes(2004, 4, QStringLiteral("2004/04/27"), QStringLiteral("1")));
    const QString path = QDir(drive("C")).filePath(QStringLiteral("FD/Y.TXT"));
    // The post office's trailer has no counts: only a request identical to ours is refused.
    write(path, AsResult(read(path), " 1", false));
    dialogs.clear();
    dialogs.answer(true);
    dialogs.answer(true);
    disk->ReadYubinButton();
    EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("1 / 2 件　完了しました。")});
    EXPECT_EQ(receipts(), QStringLiteral("1:1000:2004/4:2"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM FDLog WHERE Bnk=9900 AND Nendo=2004 AND Getudo=4"), 1);
    // A bank's file is not a post-office result.
    write(path, QByteArray("191") + QByteArray(117, ' ') + "\r\n8\r\n9\r\n");
    dialogs.clear();
    dialogs.answer(true);
    disk->ReadYubinDisk(QStringLiteral("C:\\FD\\Y.TXT"));
    EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("郵便局の振替結果（種別21）のファイルでは有りません。\n何も読み込みませんでした。")});
}

TEST_F(Read, WriteNyukinBooksOneReceipt)
{
    deal(1, 1, 10, QStringLiteral("ｱ"), 1, 1, 1, QStringLiteral("1"), 0, 20);
    owes(1, 2004, 5, 9000);
    db.exec(QStringLiteral("INSERT INTO Dny (Dno, Hizuke, Deal, Nendo, Getudo, Gaku, Kubun) VALUES (3, '2004-05-01', 1, 2004, 5, ?, 1)"),
            {Yen(1000)});
    WriteNyukin(db, 1, QDate(2004, 4, 27), Yen(4000));
    EXPECT_EQ(receipts(), QStringLiteral("1:1000:2004/5:1 1:4000:2004/5:2"));
    EXPECT_EQ(count("SELECT Dno FROM Dny WHERE Kubun=2"), 4);
    EXPECT_EQ(ngaku(1, 2004, 5), Yen(5000));
    // A customer that does not exist counts as closing on the 31st.
    WriteNyukin(db, 77, QDate(2004, 4, 27), Yen(10));
    EXPECT_EQ(count("SELECT Getudo FROM Dny WHERE Deal=77"), 4);
    EXPECT_FALSE(ReadTtoD(db, 77, 2004, 4).exists);
}

// Two customers on one account, 3,000 and 2,000 a month: each month the
// account is debited what they owe and each customer's own part is booked
// to him, so nothing is carried into the next month.
TEST_F(Read, SharedAccountsBookEachCustomersPart)
{
    standardBank();
    deal(10, 1, 10, QStringLiteral("ｱ"), 1, 1, 1, QStringLiteral("5555555"));
    deal(20, 1, 20, QStringLiteral("ｲ"), 1, 1, 1, QStringLiteral("5555555"));
    const auto charge = [&](int m) {
        UpdateZenkaiAll(db, 2004, m);
        for (const auto& [d, g] : {std::pair{10, 3000}, std::pair{20, 2000}})
            db.exec(QStringLiteral("UPDATE TtoD SET GGaku=?, Gaku=? WHERE Deal=? AND Nendo=2004 AND Getudo=?"), {Yen(g), Yen(g), d, m});
    };
    for (int m = 4; m <= 6; ++m) {
        SCOPED_TRACE(m);
        charge(m);
        const Currency owed = ReadTtoD(db, 10, 2004, m).balanceDue() + ReadTtoD(db, 20, 2004, m).balanceDue();
        EXPECT_EQ(owed, Yen(5000));
        makeBank(boxes(2004, m, QStringLiteral("2004/%1/27").arg(m)));
        const QList<QByteArray> recs = read(request).split('\n');
        ASSERT_EQ(recs.size(), 5);  // one record for the account, under its first customer
        EXPECT_EQ(recs[1].mid(80, 10), QByteArray("0000005000"));
        EXPECT_EQ(recs[1].mid(91, 20), QByteArray("00000000000000000010"));
        FixedToday today(QDate(2004, m + 1, 5));
        dialogs.clear();
        readResult(AsResult(read(request), "0"));
        EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("1 / 1 全件　完了しました。")});
        EXPECT_EQ(ngaku(10, 2004, m), Yen(3000));
        EXPECT_EQ(ngaku(20, 2004, m), Yen(2000));
        EXPECT_EQ(ReadTtoD(db, 10, 2004, m).balanceDue(), Yen(0));
        EXPECT_EQ(ReadTtoD(db, 20, 2004, m).balanceDue(), Yen(0));
    }
    // A file this system did not write has no kept parts: the record's customer gets it all.
    charge(7);
    makeBank(boxes(2004, 7, QStringLiteral("2004/07/27")));
    const auto kept = [&] {
        return db.scalar(QStringLiteral("SELECT group_concat(RecDeal || '>' || Deal || ':' || (Gaku / 10000), ' ') "
                                        "FROM DebitShare WHERE Bnk=1 AND Hizuke='2004-07-27'")).toString();
    };
    EXPECT_EQ(kept(), QStringLiteral("10>10:3000 10>20:2000"));
    // Written again for the same bank and date, the file's new make-up replaces the old.
    db.exec(QStringLiteral("UPDATE TtoD SET NGaku=? WHERE Deal=20 AND Nendo=2004 AND Getudo=7"), {Yen(2000)});
    makeBank(boxes(2004, 7, QStringLiteral("2004/07/27")));
    EXPECT_EQ(kept(), QStringLiteral("10>10:3000"));
    db.exec(QStringLiteral("UPDATE TtoD SET NGaku=0 WHERE Deal=20 AND Nendo=2004 AND Getudo=7"));
    makeBank(boxes(2004, 7, QStringLiteral("2004/07/27")));
    db.exec(QStringLiteral("DELETE FROM DebitShare WHERE Hizuke='2004-07-27'"));
    FixedToday today(QDate(2004, 8, 5));
    readResult(AsResult(read(request), "0"));
    EXPECT_EQ(ngaku(10, 2004, 7), Yen(5000));
    EXPECT_EQ(ngaku(20, 2004, 7), Yen(0));
}

// The bank debits what the file it was sent says. When the file was written
// again for the same date after it went out, the parts kept are those of the
// newer file and no longer make the amount debited: the record's customer is
// booked the whole amount, so no yen of the debit is lost.
TEST_F(Read, PartsThatNoLongerMakeTheAmountBookItWhole)
{
    FixedToday today(QDate(2004, 5, 10));
    standardBank();
    deal(10, 1, 10, QStringLiteral("ｱ"), 1, 1, 1, QStringLiteral("5555555"));
    deal(20, 1, 20, QStringLiteral("ｲ"), 1, 1, 1, QStringLiteral("5555555"));
    owes(10, 2004, 4, 3000);
    owes(20, 2004, 4, 2000);
    makeBank(boxes(2004, 4, QStringLiteral("2004/04/27")));
    const QByteArray sent = AsResult(read(request), "0");
    ASSERT_EQ(sent.mid(122 + 80, 10), QByteArray("0000005000"));
    // Customer 20 pays in cash; the file is written again for the same date.
    db.exec(QStringLiteral("UPDATE TtoD SET NGaku=? WHERE Deal=20 AND Nendo=2004 AND Getudo=4"), {Yen(2000)});
    makeBank(boxes(2004, 4, QStringLiteral("2004/04/27")));
    dialogs.clear();
    readResult(sent);
    EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("1 / 1 全件　完了しました。")});
    EXPECT_EQ(receipts(), QStringLiteral("10:5000:2004/4:2"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SUM(Gaku) FROM Dny")).toCurrency(), Yen(5000));
}
