// The direct-debit buttons of the billing screen through the real form: the
// request files written where the consignors' settings say (drives mapped
// through the Kavro.conf beside the database), the result files booked,
// the statements printed, and a setting that climbs out of its drive refused.
#include "support/QtTestMain.h"
#include "DebitWorld.h"

#include "billing/Seikyu_frm.h"
#include "billing/TransferFile.h"
#include "billing/Tto.h"
#include "output/SheetFixture.h"
#include "platform/Clock.h"
#include "platform/InstallSettings.h"
#include "shell/TextBox.h"
#include "support/FormTest.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <utility>

using namespace kavro;
using namespace kavro::test;

namespace {

const QString kBankFile = QStringLiteral("FURIKAE.TXT");  // on A:\ (the floppy)
// Unlike the bank's bare file name, this setting carries a drive and a folder. The FD folder does
// not exist beforehand, so the write has to create it, and postFile() spells out the same place
// under the mapped drive C.
const QString kPostFile = QStringLiteral("C:\\FD\\YUBIN.TXT");

// A file that cannot be opened reads as empty, so a missing file shows up in the callers as a
// wrong size or record count, not as an error here.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY leaves this helper but not the test that called it. The file closes on return,
// so the bytes are on disk before the next click reads them.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The records of a transfer file: every one 120 bytes and ended by CR LF,
// nothing after the last.
QList<QByteArray> recordsOf(const QByteArray& file)
{
    // The step of 122 is 120 data bytes plus CR LF. One bad piece empties the whole list: 610
    // bytes give five records, but 611 leave a last piece of one byte and the result is {}.
    QList<QByteArray> recs;
    for (qsizetype at = 0; at < file.size(); at += 122) {
        const QByteArray r = file.mid(at, 122);
        if (r.size() != 122 || !r.endsWith("\r\n")) return {};
        recs << r.left(120);
    }
    return recs;
}

// Strings together the first byte of the records, which is their type. "12289" reads as header,
// two data records, trailer and end, and a malformed file gives an empty string. Comparing this
// first also guards the recs[i] lookups that follow it in the tests.
QString kinds(const QList<QByteArray>& recs)
{
    QString s;
    for (const QByteArray& r : recs) s += QLatin1Char(r[0]);
    return s;
}

}  // namespace

class DebitButtons : public FormTest {
    Q_OBJECT

    std::unique_ptr<TemplateFolder> folder;
    // Holds the printed jobs in the order they were made, so jobs[0] is the first sheet or
    // statement of the test.
    std::unique_ptr<KeepingOutput> out;
    std::unique_ptr<QTemporaryDir> drives;
    std::unique_ptr<Seikyu_frm> form;
    int printerAsked = 0;
    QStringList progress;  // the label's text each time the operations set it
    // Empty means no picture is wanted. The progress callback takes the name out as it uses it, so
    // one name gives at most one picture.
    QString shot;          // the picture taken when the first record is written

    QString drive(const char* letter) const { return drives->filePath(QString::fromLatin1(letter)); }
    QString bankFile() const { return QDir(drive("A")).filePath(kBankFile); }
    QString postFile() const { return QDir(drive("C")).filePath(QStringLiteral("FD/YUBIN.TXT")); }
    Database& db() { return tmp->db(); }
    long long count(const char* sql) { return db().scalar(QString::fromUtf8(sql)).toInt64(); }

    // March 2011: two customers of bank 1, two of the post office, one of
    // another bank; the screen opened on 2011/03/31 with 作成日 2011/03/27.
    void open()
    {
        folder = std::make_unique<TemplateFolder>();
        QVERIFY(MakeTemplates(*folder));
        out = std::make_unique<KeepingOutput>();
        drives = std::make_unique<QTemporaryDir>();
        InstallSettings conf;
        // The drive mapping is saved to the settings file before the form is built, because the
        // form is handed the database and no settings object.
        QVERIFY(conf.load(tmp->dir()));
        for (const char* d : {"A", "C"}) {
            QVERIFY(QDir().mkpath(drive(d)));
            conf.setValue(QStringLiteral("Drive.") + QString::fromLatin1(d), drive(d));
        }
        QVERIFY(conf.save(tmp->dir()));

        PutConsignor(db(), 1, 1, QStringLiteral("ｱｵｲ"), QStringLiteral("ﾎﾝﾃﾝ"), QStringLiteral("1234567"),
                     QStringLiteral("ｶﾌﾞｼｷｶﾞｲｼｬ"), kBankFile, QStringLiteral("1"), QStringLiteral("7654321"));
        PutConsignor(db(), PostOfficeCode, 1, QStringLiteral("ﾕｳﾁﾖ"), QString(), QStringLiteral("123"), QStringLiteral("ｶﾞｽ"),
                     kPostFile, QString(), QStringLiteral("7654321"), QStringLiteral("27"));
        PutDeal(db(), 1, 1, 10, QStringLiteral("ｱｵｷ"), 1, 1, 1, QStringLiteral("1111111"));
        PutDeal(db(), 2, 1, 20, QStringLiteral("ｲﾄｳ"), 1, 1, 1, QStringLiteral("2222222"));
        PutDeal(db(), 3, 2, 10, QStringLiteral("ｳｴﾀﾞ"), PostOfficeCode, 12, 1, QStringLiteral("33333331"));
        // The trailing 1000 is the fixed debit. This customer owes 1,500 but is debited 1,000, so
        // the post-office total is 4,000 + 1,000 = 5,000.
        PutDeal(db(), 4, 2, 20, QStringLiteral("ｴﾓﾄ"), PostOfficeCode, 12, 1, QStringLiteral("44444441"), 1000);
        // The outsider, who belongs to bank 2. If the choice by bank failed, bank 1's file would
        // hold a third record and total 14,000 instead of 5,000.
        PutDeal(db(), 5, 3, 10, QStringLiteral("ｵｵﾉ"), 2, 1, 1, QStringLiteral("5555555"));
        PutOwed(db(), 1, 2011, 3, Yen(3000));
        PutOwed(db(), 2, 2011, 3, Yen(2000));
        PutOwed(db(), 3, 2011, 3, Yen(4000));
        PutOwed(db(), 4, 2011, 3, Yen(1500));  // a fixed debit of 1,000
        PutOwed(db(), 5, 2011, 3, Yen(9000));

        form = std::make_unique<Seikyu_frm>(db());
        // No printer dialog in a test: the pages go to `out`.
        form->debit().sheets.choosePrinter = [this] {
            ++printerAsked;
            return true;
        };
        // The form's own callback is kept and run first, since it sets the label. The list then
        // records what the label shows, not just the text that was passed in.
        const auto paint = form->debit().progress;
        form->debit().progress = [this, paint](const QString& text) {
            paint(text);
            progress << form->Progress()->text();
            if (text == QStringLiteral("1 / 2") && !shot.isEmpty()) MaybeScreenshot(form.get(), std::exchange(shot, QString()));
        };
        // The form has to be on screen before the tests run: isVisible() is false for the children
        // of a hidden window, and the focus checks need an active one.
        ShowActive(*form);
        form->init();
        // 作成日 and the bank code typed as a user would.
        for (const auto& [box, text] : {std::pair{form->ebox(2), "2011/03/27"}, std::pair{form->ebox(5), "1"}}) {
            box->setFocus();
            // Selecting all makes the typed text replace whatever the box already holds; without
            // it the keys would be added to the old value.
            box->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(text));
            QTest::keyClick(box, Qt::Key_Return);
        }
        // 2011/03/27 is a Sunday, so this shows that the typed date was taken in and not merely
        // displayed.
        QCOMPARE(form->lYobi1()->text(), QStringLiteral("日曜"));
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and cleanup() after it. One object serves all
    // the tests, so the recorded values must be reset here. The form is not opened here because
    // the tests pin the date first.
    void init()
    {
        begin();
        progress.clear();
        printerAsked = 0;
    }
    void cleanup()
    {
        // The form goes first: it works on the database, and its callbacks write to members of
        // this class.
        form.reset();
        out.reset();
        folder.reset();
        drives.reset();
        end();
    }

    // Button 1 writes the bank file; button 3 refuses it read back, then
    // books the bank's result.
    void bankFileAndResult()
    {
        FixedToday today(QDate(2011, 3, 31));
        open();
        // A failed check inside open() returns from open() alone. Without this line the test would
        // go on with a form that may be null.
        if (QTest::currentTestFailed()) return;
        shot = QStringLiteral("Seikyu_frm_bank_progress");
        dialogs.answer(true);
        QTest::mouseClick(form->Command(1), Qt::LeftButton);
        QCOMPARE(dialogs.questions(), QStringList{QStringLiteral("銀行ディスクを作成しますか？")});
        QCOMPARE(dialogs.alerts(), (QStringList{QStringLiteral("件数：2\n金額：5000"),
                                                QStringLiteral("銀行ディスク作成、完了しました。")}));
        // The label as the run went, emptied at its end.
        QCOMPARE(progress, (QStringList{QStringLiteral("ディスク作成中！"), QStringLiteral("1 / 2"), QStringLiteral("2 / 2"),
                                        QString()}));
        QCOMPARE(form->Progress()->text(), QString());

        const QByteArray request = readAll(bankFile());
        const QList<QByteArray> recs = recordsOf(request);
        QCOMPARE(request.size(), 5 * 122);
        QCOMPARE(kinds(recs), QStringLiteral("12289"));
        // Type "1", then "91" for a bank transfer, a "0", and the consignor number 1234567 filled
        // up to ten digits.
        QCOMPARE(recs[0].left(14), QByteArray("19100001234567"));
        // The debit date is month and day without a year, which is why reading the result has to
        // ask whether 2011 is right.
        QCOMPARE(recs[0].mid(54, 4), QByteArray("0327"));
        QCOMPARE(recs[1].mid(80, 10), QByteArray("0000003000"));
        // The customer's code in twenty digits. The result file brings it back, and it decides who
        // the receipt is booked to.
        QCOMPARE(recs[1].mid(91, 20), QByteArray("00000000000000000001"));
        QCOMPARE(recs[2].mid(91, 20), QByteArray("00000000000000000002"));
        // The trailer after its type byte: six digits of count, 000002, and twelve of amount,
        // 000000005000.
        QCOMPARE(recs[3].mid(1, 18), QByteArray("000002000000005000"));
        // The totals sheet went with it.
        QCOMPARE(out->jobs.size(), size_t(1));
        QCOMPARE(out->jobs[0].pages[0]->cellText(QStringLiteral("A2")), QStringLiteral("自払ＦＤ合計表"));
        QCOMPARE(out->jobs[0].pages[0]->cellText(QStringLiteral("I7")), QStringLiteral("2件"));
        QCOMPARE(printerAsked, 1);

        // 読込 right after 作成: the request itself is no result.
        dialogs.clear();
        // One answer is enough, because the refusal comes before the question about the year. The
        // log of files read must stay empty too, or the real result below would be turned away as
        // already read.
        dialogs.answer(true);
        QTest::mouseClick(form->Command(3), Qt::LeftButton);
        QCOMPARE(dialogs.alerts(), QStringList{QStringLiteral("このファイルはこのシステムが作成した振替依頼データです。\n"
                                                              "振替結果のファイルを読み込んで下さい。")});
        QCOMPARE(count("SELECT COUNT(*) FROM Dny"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM FDLog"), 0);
        QCOMPARE(form->Progress()->text(), QString());

        // The bank's result on the same disk: customer 1 debited, customer 2 not.
        writeAll(bankFile(), AsResult(request, "01"));
        dialogs.clear();
        dialogs.answer(true);
        dialogs.answer(true);
        progress.clear();
        QTest::mouseClick(form->Command(3), Qt::LeftButton);
        QCOMPARE(dialogs.questions(), (QStringList{QStringLiteral("ディスクを読みこみますか？"),
                                                   QStringLiteral("処理年=2011 月=3 は正しいですか？")}));
        QCOMPARE(dialogs.alerts(), QStringList{QStringLiteral("1 / 2 件　完了しました。")});
        QCOMPARE(progress, (QStringList{QStringLiteral("ディスク読込中!"), QString()}));
        // Amounts are stored as yen times 10,000, hence the division. Kubun 2 marks a receipt from
        // a debit, and its date is the debit date from the file, not the day of reading.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Deal || ':' || (Gaku / 10000) || ':' || Kubun || ':' || Hizuke FROM Dny"))
                     .toString(),
                 QStringLiteral("1:3000:2:2011-03-27"));
        QCOMPARE(ReadTtoD(db(), 1, 2011, 3).NGaku, Yen(3000));
        QCOMPARE(ReadTtoD(db(), 2, 2011, 3).NGaku, Yen(0));
        QCOMPARE(count("SELECT COUNT(*) FROM FDLog WHERE Bnk=1 AND Nendo=2011 AND Getudo=3"), 1);
        // No queued answer is left over, so the questions the test prepared for were really asked.
        QVERIFY(dialogs.allAnswered());
    }

    // Button 2 proposes the re-transfer date; Enter there writes the
    // post-office file; button 4 refuses it read back, then books the result.
    void postOfficeFileAndResult()
    {
        FixedToday today(QDate(2011, 3, 31));
        open();
        if (QTest::currentTestFailed()) return;
        QVERIFY(!form->eSaihi()->isVisible());
        QTest::mouseClick(form->Command(2), Qt::LeftButton);
        // The first click asks and writes nothing. It shows the date box, with the focus in it and
        // the date selected, so that typing replaces the proposal and Enter accepts it.
        QVERIFY(dialogs.calls.empty());
        QVERIFY(form->eSaihi()->isVisible() && form->saihiLabel()->isVisible() && form->Label1()->isVisible()
                && form->lyobi2()->isVisible());
        QCOMPARE(form->eSaihi()->text(), QStringLiteral("2011/04/27"));
        QCOMPARE(form->lyobi2()->text(), QStringLiteral("水曜"));
        QCOMPARE(QApplication::focusWidget(), form->eSaihi());
        QCOMPARE(form->eSaihi()->selectedText(), QStringLiteral("2011/04/27"));
        QVERIFY(!QFileInfo::exists(postFile()));
        MaybeScreenshot(form.get(), QStringLiteral("Seikyu_frm_saihi"));

        // Another date typed, then Enter.
        shot = QStringLiteral("Seikyu_frm_post_progress");
        // A date other than the proposed one, so that 0428 in the header proves the box is read
        // when Enter is pressed.
        form->eSaihi()->setText(QStringLiteral("2011/04/28"));
        dialogs.answer(true);
        dialogs.answer(true);
        QTest::keyClick(form->eSaihi(), Qt::Key_Return);
        QCOMPARE(dialogs.questions(), (QStringList{QStringLiteral("郵便局ディスクを作成しますか？"),
                                                   QStringLiteral("再振替日の月日はいいですか？")}));
        QCOMPARE(dialogs.alerts(), (QStringList{QStringLiteral("件数：2\n金額：5000"),
                                                QStringLiteral("郵便ディスク作成、完了しました。")}));
        QCOMPARE(form->lyobi2()->text(), QStringLiteral("木曜"));
        QCOMPARE(progress, (QStringList{QStringLiteral("ディスク作成中！"), QStringLiteral("1 / 2"), QStringLiteral("2 / 2"),
                                        QString()}));
        // C:\FD\ was made, one level, in drive C's folder.
        const QByteArray request = readAll(postFile());
        const QList<QByteArray> recs = recordsOf(request);
        QCOMPARE(kinds(recs), QStringLiteral("12289"));
        // Type "1" followed by "21", the post office's kind of transfer where the bank's file has
        // "91".
        QCOMPARE(recs[0].left(3), QByteArray("121"));
        QCOMPARE(recs[0].mid(103, 4), QByteArray("0428"));
        QCOMPARE(recs[1].mid(80, 10), QByteArray("0000004000"));
        QCOMPARE(recs[2].mid(80, 10), QByteArray("0000001000"));
        QCOMPARE(out->jobs.size(), size_t(1));
        QCOMPARE(out->jobs[0].pages[0]->cellText(QStringLiteral("A2")), QStringLiteral("ゆうちょ銀行ＦＤ合計表"));
        QCOMPARE(out->jobs[0].pages[0]->cellText(QStringLiteral("I9")), QStringLiteral("2011/04/28"));

        dialogs.clear();
        dialogs.answer(true);
        QTest::mouseClick(form->Command(4), Qt::LeftButton);
        QCOMPARE(dialogs.alerts(), QStringList{QStringLiteral("このファイルはこのシステムが作成した振替依頼データです。\n"
                                                              "振替結果のファイルを読み込んで下さい。")});
        QCOMPARE(count("SELECT COUNT(*) FROM Dny"), 0);

        // A blank counts as debited just like "0", so customer 3 is booked and customer 4 is not.
        // The false leaves the trailer without result counts, as the post office sends it.
        writeAll(postFile(), AsResult(request, " 1", false));
        dialogs.clear();
        dialogs.answer(true);
        dialogs.answer(true);
        QTest::mouseClick(form->Command(4), Qt::LeftButton);
        QCOMPARE(dialogs.alerts(), QStringList{QStringLiteral("1 / 2 件　完了しました。")});
        QCOMPARE(ReadTtoD(db(), 3, 2011, 3).NGaku, Yen(4000));
        QCOMPARE(ReadTtoD(db(), 4, 2011, 3).NGaku, Yen(0));
        QCOMPARE(count("SELECT COUNT(*) FROM FDLog WHERE Bnk=9900 AND Nendo=2011 AND Getudo=3"), 1);
        // The same file again is refused by the log of files read.
        dialogs.clear();
        dialogs.answer(true);
        dialogs.answer(true);
        QTest::mouseClick(form->Command(4), Qt::LeftButton);
        QCOMPARE(dialogs.alerts(), QStringList{QStringLiteral("このフロッピーは既に読み込み完了しています。")});
        QCOMPARE(count("SELECT COUNT(*) FROM Dny"), 1);
    }

    // Buttons 5 and 6: the statements of the month in the boxes.
    void statements()
    {
        FixedToday today(QDate(2011, 3, 31));
        open();
        if (QTest::currentTestFailed()) return;
        QTest::mouseClick(form->Command(5), Qt::LeftButton);
        QTest::mouseClick(form->Command(6), Qt::LeftButton);
        QCOMPARE(dialogs.alerts(), QStringList());
        // Each statement asks for a printer once and raises no other dialog.
        QCOMPARE(printerAsked, 2);
        QCOMPARE(out->jobs.size(), size_t(2));
        Workbook& bank = *out->jobs[0].pages.at(0);
        QCOMPARE(bank.cellText(QStringLiteral("A1")), QStringLiteral("ｱｵｲ"));
        // Heisei years are the western year less 1988, so 2011 is 23.
        QCOMPARE(bank.cellText(QStringLiteral("AC2")), QStringLiteral("平成23年3月分"));
        QCOMPARE(bank.cellText(QStringLiteral("A5")), QStringLiteral("1"));
        QCOMPARE(bank.cellText(QStringLiteral("T6")), QStringLiteral("得意先2"));
        QCOMPARE(bank.cellText(QStringLiteral("A7")), QString());  // not the customer of bank 2
        QCOMPARE(bank.cellText(QStringLiteral("T47")), QStringLiteral("2件"));
        QCOMPARE(bank.cellText(QStringLiteral("AA47")), QStringLiteral("5000"));
        Workbook& post = *out->jobs[1].pages.at(0);
        QCOMPARE(post.cellText(QStringLiteral("AC2")), QStringLiteral("2011年3月31日"));  // the day init ran
        QCOMPARE(post.cellText(QStringLiteral("L11")), QStringLiteral("2011/03/27"));
        QCOMPARE(post.cellText(QStringLiteral("E17")), QStringLiteral("3"));
        QCOMPARE(post.cellText(QStringLiteral("Y18")), QStringLiteral("1000"));  // the fixed debit, "1,000" by the cell format
        QCOMPARE(post.cellText(QStringLiteral("J20")), QStringLiteral("2件"));
        QCOMPARE(post.cellText(QStringLiteral("J21")), QStringLiteral("5000円"));

        // Another month in the boxes: nothing at the bank, the post office says so.
        form->ebox(1)->setText(QStringLiteral("4"));
        QTest::mouseClick(form->Command(5), Qt::LeftButton);
        QTest::mouseClick(form->Command(6), Qt::LeftButton);
        QCOMPARE(out->jobs.size(), size_t(2));
        QCOMPARE(dialogs.alerts(), QStringList{QStringLiteral("該当データが有りません。")});
    }

    // The drive table of Kavro.conf is read by every button: a mapping
    // changed while the screen is open is used at once, and a drive whose
    // folder is missing is named in the message.
    void drivesMappedWhileOpen()
    {
        FixedToday today(QDate(2011, 3, 31));
        open();
        if (QTest::currentTestFailed()) return;
        const QString moved = drives->filePath(QStringLiteral("floppy2"));
        QVERIFY(QDir().mkpath(moved));
        const auto mapA = [&](const QString& folder) {
            InstallSettings conf;
            QVERIFY(conf.load(tmp->dir()));
            conf.setValue(QStringLiteral("Drive.A"), folder);
            QVERIFY(conf.save(tmp->dir()));
        };
        mapA(moved);
        dialogs.answer(true);
        QTest::mouseClick(form->Command(1), Qt::LeftButton);
        QCOMPARE(dialogs.alerts().value(1), QStringLiteral("銀行ディスク作成、完了しました。"));
        QCOMPARE(readAll(QDir(moved).filePath(kBankFile)).size(), 5 * 122);
        QVERIFY(!QFileInfo::exists(bankFile()));

        // Drive A mapped onto a folder that is not there: writing and reading say which.
        const QString missing = drives->filePath(QStringLiteral("no-floppy"));
        mapA(missing);
        const QString noDisk = QStringLiteral("フロッピーが入っていません。\nA:\\ のフォルダー「%1」が有りません。").arg(missing);
        for (const int button : {1, 3}) {
            dialogs.clear();
            dialogs.answer(true);
            QTest::mouseClick(form->Command(button), Qt::LeftButton);
            QCOMPARE(dialogs.alerts(), QStringList{noDisk});
        }
        QVERIFY(!QFileInfo::exists(missing));
        MaybeScreenshot(form.get(), QStringLiteral("Seikyu_frm_no_floppy"));
    }

    // A disk that fills up after the first record: the label shows the one
    // record written, not both.
    void progressCountsRecordsWritten()
    {
        FixedToday today(QDate(2011, 3, 31));
        open();
        if (QTest::currentTestFailed()) return;
        struct Lift {
            ~Lift() { SetTransferSpaceForTest(-1); }
        } lift;
        SetTransferSpaceForTest(2 * 122 + 10);
        dialogs.answer(true);
        QTest::mouseClick(form->Command(1), Qt::LeftButton);
        QCOMPARE(dialogs.alerts(), QStringList{QStringLiteral("フロッピーがいっぱいです。")});
        QCOMPARE(progress, (QStringList{QStringLiteral("ディスク作成中！"), QStringLiteral("1 / 2")}));
        QCOMPARE(form->Progress()->text(), QStringLiteral("1 / 2"));
        QVERIFY(!QFileInfo::exists(bankFile()));
        MaybeScreenshot(form.get(), QStringLiteral("Seikyu_frm_disk_full"));
    }

    // A file-name setting with ".." is refused on every button that uses
    // it, and nothing is written anywhere.
    void climbingSettingRefused()
    {
        FixedToday today(QDate(2011, 3, 31));
        open();
        if (QTest::currentTestFailed()) return;
        const QString refusal = QStringLiteral("ファイル名に「..」は使えません。");
        struct Case {
            int button;
            const char* setting;
            // The questions asked before the refusal. The writing buttons ask theirs first and the
            // reading buttons refuse at once. Button 2 stops after the first of its two questions.
            QStringList questions;
        };
        const Case cases[] = {
            {1, "A:\\..\\..\\Kavro.MDB", {QStringLiteral("銀行ディスクを作成しますか？")}},
            {3, "A:\\..\\..\\Kavro.MDB", {}},
            {2, "C:\\FD\\..\\..\\..\\Kavro.MDB",
             {QStringLiteral("郵便局ディスクを作成しますか？")}},
            {4, "..\\FURIKAE.TXT", {}},
        };
        for (const Case& c : cases) {
            // Odd buttons belong to the bank and even ones to the post office, so this picks the
            // consignor row whose file name the button uses.
            const int code = c.button % 2 == 1 ? 1 : PostOfficeCode;
            // The form stays open while the setting changes underneath it, so this relies on the
            // buttons reading the file name afresh at the click.
            db().exec(QStringLiteral("UPDATE Bnk SET fName=? WHERE Code=?"), {QString::fromLatin1(c.setting), code});
            dialogs.clear();
            for (int i = 0; i < c.questions.size(); ++i) dialogs.answer(true);
            QTest::mouseClick(form->Command(c.button), Qt::LeftButton);
            // Button 2 proposes the date first; Enter starts the writer.
            if (c.button == 2) QTest::keyClick(form->eSaihi(), Qt::Key_Return);
            QCOMPARE(dialogs.questions(), c.questions);
            QCOMPARE(dialogs.alerts(), QStringList{refusal});
        }
        // Hidden entries and folders count as well, so a leftover temporary file or a freshly made
        // FD folder would fail here.
        QCOMPARE(QDir(drive("A")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
        QCOMPARE(QDir(drive("C")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
        QCOMPARE(count("SELECT COUNT(*) FROM Deal"), 5);  // the database is still itself
        QCOMPARE(count("SELECT COUNT(*) FROM DebitFile"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Dny"), 0);
        QCOMPARE(out->jobs.size(), size_t(0));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its generated .moc has to be included after
// it, as the next line does.
KAVRO_QTEST_MAIN(DebitButtons)
#include "DebitButtons_qtest.moc"
