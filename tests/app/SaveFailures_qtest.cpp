// A save on every kind of screen while the database cannot be written: a
// read-only file, and a full folder. The master data and settings, the
// readings, slips and receipts, the billing run and the direct-debit files,
// the deletion of a month from the consumer ledger:
// each time the message is shown, the program goes on, the file is
// unchanged, and the same save works once the database can be written again.
#include "support/QtTestMain.h"
#include "app/main_menu.h"
#include "billing/BKItaku_frm.h"
#include "billing/DebitRecords.h"
#include "billing/DebitWorld.h"
#include "billing/MstBnk_frm.h"
#include "billing/MstYubin_frm.h"
#include "billing/Seikyu_frm.h"
#include "entry/SlipG_frm.h"
#include "entry/SlipN2_frm.h"
#include "entry/Slip_frm.h"
#include "master/GTanka_frm.h"
#include "master/Keihoki_frm.h"
#include "master/MstDeal_frm.h"
#include "master/MstHin_frm.h"
#include "master/MstRte_frm.h"
#include "master/MstTanka_frm.h"
#include "master/TorZan_frm.h"
#include "master/ms_frm.h"
#include "platform/Clock.h"
#include "platform/InstallSettings.h"
#include "reports/RepoDaichou_frm.h"
#include "shell/Consignor.h"
#include "shell/LoginPassword.h"
#include "shell/SettingsRows.h"
#include "shell/SysFunc_frm.h"
#include "shell/TextBox.h"
#include "shell/dbAccess.h"
#include "shell/etc_frm.h"
#include "support/FakeDialogs.h"
#include "support/FormTest.h"
#include "support/FullFolder.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <functional>

using namespace kavro;

namespace {

QByteArray hashOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

bool exists(const QString& sql, std::initializer_list<Value> params = {})
{
    return MainDb().scalar(sql, params).toInt64() > 0;
}

void click(QAbstractButton* b)
{
    QVERIFY(b && b->isVisible() && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
}

void enter(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

struct ScreenCase {
    const char* name;
    // Builds the screen on MainDb() and types what the save will write.
    std::function<QWidget*()> open;
    // Dialog answers the save asks for (the password prompt).
    std::function<void(test::FakeDialogs&)> answers;
    std::function<void(QWidget*)> save;
    // Reads back what the save wrote: what was typed, so that a save that
    // goes through on the second try also shows that the failure kept it.
    std::function<bool()> saved;
    // The messages of a save that went through.
    QStringList done = {};
    // After the failure: what the save writes beside the database is as before.
    std::function<bool()> leftAlone = {};
};

template <class Form>
Form* shown(Form* f)
{
    test::ShowActive(*f);
    return f;
}

Currency money(const QString& sql, std::initializer_list<Value> params = {})
{
    return MainDb().scalar(sql, params).toCurrency();
}

// Drive A, empty, in the Kavro.conf beside the database: the billing screen
// built after this writes and reads the bank file of consignor 1 there.
void mapDriveA()
{
    const QString dir = QFileInfo(MainDb().path()).absolutePath();
    QDir a(QDir(dir).filePath(QStringLiteral("A")));
    a.removeRecursively();
    QVERIFY(QDir().mkpath(a.path()));
    InstallSettings conf;
    conf.setValue(QStringLiteral("Drive.A"), a.path());
    QVERIFY(conf.save(dir));
}

QString bankFile() { return QDir(QFileInfo(MainDb().path()).absolutePath()).filePath(QStringLiteral("A/FURIKAE.TXT")); }

// The bank's result file for the request of customer 1's 3,000 yen debited
// on 2011/03/27, paid, on drive A.
void putBankResult()
{
    mapDriveA();
    QStringList bad;
    const ConsignorForms forms = ConsignorFileForms(GetBnk(MainDb(), 1), DebitKind::Bank, &bad);
    QVERIFY(bad.isEmpty());
    DebitLine line;
    line.deal = 1;
    line.bnk = line.stn = line.kind = 1;
    line.koza = QStringLiteral("1111111");
    line.kana = QStringLiteral("ﾔﾏﾀﾞ");
    line.yen = 3000;
    const QByteArray crlf("\r\n");
    const QByteArray request = HeaderRecord(DebitKind::Bank, forms, QDate(2011, 3, 27)) + crlf
                               + DataRecord(DebitKind::Bank, line) + crlf + TrailerRecord(DebitKind::Bank, 1, 3000) + crlf
                               + EndRecord() + crlf;
    QFile f(bankFile());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(test::AsResult(request, "0"));
}

// The readings of February 2011 of area 1 shown, with customer 1's current
// reading typed over its cell.
SlipG_frm* readingsOfFebruary(bool typed)
{
    auto* f = shown(new SlipG_frm);
    f->init();
    f->ebox(0)->setText(QStringLiteral("2011"));
    f->ebox(1)->setText(QStringLiteral("2"));
    f->ebox(2)->setText(QStringLiteral("20"));
    f->ebox(3)->setText(QStringLiteral("1"));
    click(f->Command1());
    if (typed) {
        QLineEdit* cell = f->tBox();
        cell->selectAll();
        QTest::keyClicks(cell, QStringLiteral("1005"));
        QTest::keyClick(cell, Qt::Key_Return);
    }
    return f;
}

std::vector<ScreenCase> screenCases()
{
    const auto none = [](test::FakeDialogs&) {};
    return {
        {"地区", [] {
             auto* f = shown(new MstRte_frm);
             f->init();
             f->ebox(0)->setText(QStringLiteral("7"));
             f->ebox(2)->setText(QStringLiteral("新町"));
             return f;
         }, none, [](QWidget* w) { click(static_cast<MstRte_frm*>(w)->Btn(2)); },
         [] { return exists(QStringLiteral("SELECT count(*) FROM Rte WHERE Code=7")); }},
        {"商品", [] {
             auto* f = shown(new MstHin_frm);
             f->init();
             f->ebox(0)->setText(QStringLiteral("7"));
             f->ebox(2)->setText(QStringLiteral("ボンベ"));
             return f;
         }, none, [](QWidget* w) { click(static_cast<MstHin_frm*>(w)->Btn(2)); },
         [] { return exists(QStringLiteral("SELECT count(*) FROM Hin WHERE Code=7")); }},
        {"コード表", [] {
             auto* f = shown(new ms_frm);
             f->init(QStringLiteral("Dbn"));
             f->ebox(0)->setText(QStringLiteral("7"));
             f->ebox(2)->setText(QStringLiteral("分類"));
             return f;
         }, none, [](QWidget* w) { click(static_cast<ms_frm*>(w)->Btn(2)); },
         [] { return exists(QStringLiteral("SELECT count(*) FROM Dbn WHERE Code=7")); }},
        {"得意先", [] {
             auto* f = shown(new MstDeal_frm);
             f->init();
             f->ebox(DealRules::Code)->setText(QStringLiteral("7"));
             f->ebox(DealRules::Namae)->setText(QStringLiteral("新しいお客様"));
             f->ebox(DealRules::Rte)->setText(QStringLiteral("1"));
             return f;
         }, none, [](QWidget* w) { click(static_cast<MstDeal_frm*>(w)->Btn(2)); },
         [] { return exists(QStringLiteral("SELECT count(*) FROM Deal WHERE Code=7")); }},
        {"得意先初期残", [] {
             FixedToday today(QDate(2024, 4, 10));
             auto* f = shown(new TorZan_frm);
             f->init();
             click(f->Btn(2));  // 表示: the list of the month
             f->tBox()->setText(QStringLiteral("1,500"));
             QTest::keyClick(f->tBox(), Qt::Key_Return);
             return f;
         }, none, [](QWidget* w) { click(static_cast<TorZan_frm*>(w)->Btn(0)); },
         [] { return exists(QStringLiteral("SELECT count(*) FROM TtoD WHERE Deal=1 AND ZenkaiGaku=?"), {Currency::fromYen(1500)}); }},
        {"料金表", [] {
             auto* f = shown(new GTanka_frm);
             f->init();
             enter(f->ebox(0), QStringLiteral("2"));
             f->ebox(1)->setText(QStringLiteral("0"));
             f->ebox(2)->setText(QStringLiteral("10"));
             f->ebox(3)->setText(QStringLiteral("1500"));
             f->ebox(4)->setText(QStringLiteral("500"));
             click(f->Command(0));  // 追加: into the grid only
             return f;
         }, none, [](QWidget* w) { click(static_cast<GTanka_frm*>(w)->Command(2)); },
         [] { return exists(QStringLiteral("SELECT count(*) FROM GasKeisan WHERE Ptn=2")); }},
        {"価格表", [] {
             auto* f = shown(new MstTanka_frm);
             f->init();
             enter(f->ebox(0), QStringLiteral("3"));
             enter(f->ebox(1), QStringLiteral("125"));
             enter(f->ebox(2), QStringLiteral("12345"));
             return f;
         }, none, [](QWidget* w) { click(static_cast<MstTanka_frm*>(w)->Btn(2)); },
         [] { return exists(QStringLiteral("SELECT count(*) FROM Tnk WHERE Ptn=3")); }},
        {"リース料金", [] {
             auto* f = shown(new Keihoki_frm);
             f->init();
             f->ebox(0)->setText(QStringLiteral("1500"));
             f->ebox(1)->setText(QStringLiteral("800"));
             return f;
         }, none, [](QWidget* w) { click(static_cast<Keihoki_frm*>(w)->Btn()); },
         [] { return exists(QStringLiteral("SELECT count(*) FROM UserOP WHERE Code IN (2, 3)")); }},
        {"その他情報", [] {
             auto* f = shown(new etc_frm);
             f->init();
             f->ebox(0)->setText(QStringLiteral("25"));
             f->ebox(1)->setText(QStringLiteral("5"));
             f->ebox(2)->setText(QStringLiteral("0"));
             return f;
         }, none, [](QWidget* w) { click(static_cast<etc_frm*>(w)->Btn(1)); },
         [] { return exists(QStringLiteral("SELECT count(*) FROM zSysFunc WHERE Code=1 AND trim(contents)='25'")); }},
        {"設定行", [] {
             auto* f = shown(new SysFunc_frm);
             f->init();
             enter(f->ebox(0), QStringLiteral("50"));
             f->ebox(1)->setText(QStringLiteral("abc"));
             return f;
         }, none, [](QWidget* w) { click(static_cast<SysFunc_frm*>(w)->Btn(0)); },
         [] { return exists(QStringLiteral("SELECT count(*) FROM zSysFunc WHERE Code=50 AND trim(contents)='abc'")); }},
        {"検針入力 表示", [] {
             auto* f = shown(new SlipG_frm);
             f->init();
             f->ebox(0)->setText(QStringLiteral("2011"));
             f->ebox(1)->setText(QStringLiteral("3"));
             f->ebox(3)->setText(QStringLiteral("1"));
             return f;
         }, none, [](QWidget* w) { click(static_cast<SlipG_frm*>(w)->Command1()); },  // the month's rows made
         [] { return exists(QStringLiteral("SELECT count(*) FROM Dgd WHERE Nendo=2011 AND Getudo=3 AND Deal=1 AND ZenkaiMeter=?"),
                            {Currency::fromYen(1003)}); }},
        {"検針入力 保存", [] { return readingsOfFebruary(true); }, none,
         [](QWidget* w) { click(static_cast<SlipG_frm*>(w)->Btn(2)); },
         [] {
             return exists(QStringLiteral("SELECT count(*) FROM Dgd WHERE Nendo=2011 AND Getudo=2 AND Deal=1 AND KonkaiMeter=? "
                                          "AND Suu=? AND Gaku=?"),
                           {Currency::fromYen(1005), Currency::fromYen(5), Currency::fromYen(4000)});
         }},
        {"検針入力 削除", [] { return readingsOfFebruary(false); }, [](test::FakeDialogs& d) { d.answer(false); },
         [](QWidget* w) { click(static_cast<SlipG_frm*>(w)->Btn(1)); },
         [] { return !exists(QStringLiteral("SELECT count(*) FROM Dgd WHERE Nendo=2011 AND Getudo=2")); }},
        {"売上伝票 保存", [] {
             auto* f = shown(new Slip_frm);
             f->init();
             f->ebox(SlipRules::Date)->setText(QStringLiteral("2011/03/20"));
             f->ebox(SlipRules::Deal)->setText(QStringLiteral("1"));
             f->ebox(SlipRules::NameBox(1))->setText(QStringLiteral("ホース"));
             f->ebox(SlipRules::GakuBox(1))->setText(QStringLiteral("1,200"));
             return f;
         }, none, [](QWidget* w) { click(static_cast<Slip_frm*>(w)->Btn(2)); },
         [] {
             return exists(QStringLiteral("SELECT count(*) FROM Dud WHERE Dno=6 AND Deal=1 AND HinNamae='ホース' AND Gaku=? "
                                          "AND Getudo=3"),
                           {Currency::fromYen(1200)});
         }},
        {"売上伝票 削除", [] {
             auto* f = shown(new Slip_frm);
             f->init();
             enter(f->ebox(SlipRules::Dno), QStringLiteral("5"));
             return f;
         }, [](test::FakeDialogs& d) { d.answer(true); }, [](QWidget* w) { click(static_cast<Slip_frm*>(w)->Btn(1)); },
         [] { return !exists(QStringLiteral("SELECT count(*) FROM Dud WHERE Dno=5")); }},
        {"入金入力 保存", [] {
             auto* f = shown(new SlipN2_frm);
             f->init();
             f->ebox(SlipN2Rules::Customer)->setText(QStringLiteral("1"));
             f->ebox(SlipN2Rules::Date)->setText(QStringLiteral("2011/03/10"));
             f->eGaku(0)->setText(QStringLiteral("5,000"));
             return f;
         }, none, [](QWidget* w) { click(static_cast<SlipN2_frm*>(w)->Btn(2)); },
         [] {
             return exists(QStringLiteral("SELECT count(*) FROM Dny WHERE Dno=8 AND Deal=1 AND Gaku=? AND Getudo=3"),
                           {Currency::fromYen(5000)})
                    && money(QStringLiteral("SELECT NGaku FROM TtoD WHERE Deal=1 AND Nendo=2011 AND Getudo=3"))
                           == Currency::fromYen(7000);
         }},
        {"入金入力 削除", [] {
             auto* f = shown(new SlipN2_frm);
             f->init();
             enter(f->ebox(SlipN2Rules::Number), QStringLiteral("7"));
             return f;
         }, [](test::FakeDialogs& d) { d.answer(false); }, [](QWidget* w) { click(static_cast<SlipN2_frm*>(w)->Btn(1)); },
         [] {
             return !exists(QStringLiteral("SELECT count(*) FROM Dny WHERE Dno=7"))
                    && money(QStringLiteral("SELECT NGaku FROM TtoD WHERE Deal=1 AND Nendo=2011 AND Getudo=3")).isZero();
         }},
        {"請求データの作成", [] {
             FixedToday today(QDate(2011, 3, 31));
             auto* f = shown(new Seikyu_frm);
             f->init();
             return f;
         }, none, [](QWidget* w) { click(static_cast<Seikyu_frm*>(w)->Command(0)); },
         [] {
             return exists(QStringLiteral("SELECT count(*) FROM Syukei WHERE Nen=2011 AND Tuki=3"))
                    && money(QStringLiteral("SELECT UGaku FROM TtoD WHERE Deal=1 AND Nendo=2011 AND Getudo=3"))
                           == Currency::fromYen(8000);
         }, {QStringLiteral("集計しました。")}},
        {"銀行ディスクの作成", [] {
             mapDriveA();
             FixedToday today(QDate(2011, 3, 31));
             auto* f = shown(new Seikyu_frm);
             f->init();
             f->debit().sheets.choosePrinter = [] { return false; };  // the totals sheet not printed
             enter(f->ebox(5), QStringLiteral("1"));
             return f;
         }, [](test::FakeDialogs& d) { d.answer(true); },
         [](QWidget* w) { click(static_cast<Seikyu_frm*>(w)->Command(1)); },
         [] {
             return QFileInfo(bankFile()).size() == 4 * 122
                    && exists(QStringLiteral("SELECT count(*) FROM DebitFile WHERE Bnk=1 AND Kensu=1"))
                    && exists(QStringLiteral("SELECT count(*) FROM DebitShare WHERE Bnk=1 AND Deal=1"));
         }, {QStringLiteral("件数：1\n金額：6000"), QStringLiteral("銀行ディスク作成、完了しました。")},
         [] { return !QFileInfo::exists(bankFile()); }},
        {"振替結果の読込", [] {
             putBankResult();
             auto* f = shown(new Seikyu_frm);
             f->init();
             enter(f->ebox(5), QStringLiteral("1"));
             return f;
         }, [](test::FakeDialogs& d) { d.answer(true); d.answer(true); },
         [](QWidget* w) {
             FixedToday today(QDate(2011, 3, 31));  // the file's March is this year's
             click(static_cast<Seikyu_frm*>(w)->Command(3));
         },
         [] {
             return exists(QStringLiteral("SELECT count(*) FROM Dny WHERE Deal=1 AND Kubun=2 AND Gaku=? AND Hizuke='2011-03-27'"),
                           {Currency::fromYen(3000)})
                    && exists(QStringLiteral("SELECT count(*) FROM FDLog WHERE Bnk=1 AND Nendo=2011 AND Getudo=3"))
                    && money(QStringLiteral("SELECT NGaku FROM TtoD WHERE Deal=1 AND Nendo=2011 AND Getudo=3"))
                           == Currency::fromYen(5000);
         }, {QStringLiteral("1 / 1 全件　完了しました。")}},
        {"委託銀行マスター 保存", [] {
             auto* f = shown(new MstBnk_frm);
             f->init();
             const char* typed[] = {"5", "12", "ﾃｽﾄ", "ﾎﾝﾃﾝ", "1234567", "ｶﾌﾞﾛ", "FD.TXT", "1", "7654321"};
             for (int i = 0; i < 9; ++i) f->ebox(i)->setText(QString::fromUtf8(typed[i]));
             return f;
         }, none, [](QWidget* w) { click(static_cast<MstBnk_frm*>(w)->Btn(2)); },
         [] { return exists(QStringLiteral("SELECT count(*) FROM Bnk WHERE Code=5 AND Stn=12 AND fName='FD.TXT' AND KozaNo='7654321'")); }},
        {"委託銀行マスター 削除", [] {
             auto* f = shown(new MstBnk_frm);
             f->init();
             enter(f->ebox(0), QStringLiteral("1"));
             return f;
         }, [](test::FakeDialogs& d) { d.answer(true); }, [](QWidget* w) { click(static_cast<MstBnk_frm*>(w)->Btn(1)); },
         [] { return !exists(QStringLiteral("SELECT count(*) FROM Bnk WHERE Code=1")); }},
        {"委託郵便局マスター 保存", [] {
             auto* f = shown(new MstYubin_frm);
             f->init();
             f->ebox(5)->setText(QStringLiteral("ｼﾝｶﾞｽ"));
             return f;
         }, none, [](QWidget* w) { click(static_cast<MstYubin_frm*>(w)->Btn(2)); },
         [] { return exists(QStringLiteral("SELECT count(*) FROM Bnk WHERE Code=9900 AND Itakusya='ｼﾝｶﾞｽ'")); }},
        {"委託郵便局マスター 削除", [] {
             auto* f = shown(new MstYubin_frm);
             f->init();
             return f;
         }, [](test::FakeDialogs& d) { d.answer(true); }, [](QWidget* w) { click(static_cast<MstYubin_frm*>(w)->Btn(1)); },
         [] { return !exists(QStringLiteral("SELECT count(*) FROM Bnk WHERE Code=9900")); }},
        {"委託銀行", [] {
             auto* f = shown(new BKItaku_frm);
             f->init();
             f->ebox(0)->setText(QStringLiteral("1234567890"));
             f->ebox(2)->setText(QStringLiteral("FD.TXT"));
             return f;
         }, none, [](QWidget* w) { click(static_cast<BKItaku_frm*>(w)->Btn()); },
         [] {
             return exists(QStringLiteral("SELECT count(*) FROM UserOP WHERE Code=4 AND trim(contents)='1234567890'"))
                    && exists(QStringLiteral("SELECT count(*) FROM UserOP WHERE Code=6 AND trim(contents)='FD.TXT'"));
         }},
        {"消費先台帳 全削除", [] {
             auto* f = shown(new RepoDaichou_frm);
             f->init();
             f->ebox(3)->setText(QStringLiteral("2011"));
             f->ebox(4)->setText(QStringLiteral("3"));
             return f;
         }, [](test::FakeDialogs& d) { d.answer(false); },  // 削除
         [](QWidget* w) { click(static_cast<RepoDaichou_frm*>(w)->Command()); },
         [] {
             return !exists(QStringLiteral("SELECT count(*) FROM TtoD WHERE Nendo=2011 AND Getudo=3"))
                    && !exists(QStringLiteral("SELECT count(*) FROM Dud WHERE Nendo=2011 AND Getudo=3"))
                    && !exists(QStringLiteral("SELECT count(*) FROM Dny WHERE Nendo=2011 AND Getudo=3"));
         }},
        {"消費先台帳 指定得意先削除", [] {
             auto* f = shown(new RepoDaichou_frm);
             f->init();
             f->ebox(2)->setText(QStringLiteral("1"));
             f->ebox(3)->setText(QStringLiteral("2011"));
             f->ebox(4)->setText(QStringLiteral("2"));
             return f;
         }, [](test::FakeDialogs& d) { d.answer(false); },
         [](QWidget* w) { click(static_cast<RepoDaichou_frm*>(w)->siteiCmd()); },
         [] { return !exists(QStringLiteral("SELECT count(*) FROM Dgd WHERE Deal=1 AND Nendo=2011 AND Getudo=2")); }},
        {"パスワード", [] {
             auto* m = new main_menu;
             m->setAction(6, [] { ChangePassword(MainDb()); });
             return shown(m);
         }, [](test::FakeDialogs& d) { d.answer("new password"); d.answer(true); },
         [](QWidget* w) { click(static_cast<main_menu*>(w)->Command(6)); },
         [] {
             const auto row = ReadSettingRow(MainDb(), SettingsTable::zSysFunc, LoginPasswordRow);
             return row && CheckLoginPassword(*row, QStringLiteral("new password"));
         }},
    };
}

}  // namespace

class SaveFailures : public QObject {
    Q_OBJECT

    // The fixture every screen starts from: one area, one customer of rate
    // pattern 1 who pays from a bank account, the settings rows of a new
    // installation, and of March 2011 a slip, a receipt and the balance due,
    // with February's readings; the consignor bank 1 and the post office.
    static void seed(Database& db)
    {
        db.execScript(QStringLiteral(
            "INSERT INTO Rte (Code, Kana, Namae, Kensin) VALUES (1, 'ｷﾀﾏﾁ', '北町', 20);"
            "INSERT INTO Deal (Code, Rte, Haisou, Kana, Namae, TankaPtn, Sime, Bnk, Stn, Kind, Koza) "
            "VALUES (1, 1, 10, 'ﾔﾏﾀﾞ', '山田商店', 1, 31, 1, 1, 1, '1111111');"
            "INSERT INTO GasKeisan (Ptn, St, Ed, Kihon, Tanka) VALUES (1, 0, 10, 15000000, 5000000);"
            "INSERT INTO zSysFunc (Code, contents) VALUES (1, '31'), (2, '0'), (3, '0'), (100, '0'), (123, ' ');"
            "INSERT INTO UserOP (Code, contents) VALUES (1, '2');"
            "INSERT INTO Dgd (Nendo, Getudo, Deal, ZenkaiMeter, KoukanMeter, KoukanGoMeter, KonkaiMeter, Suu, Gaku, Hi) "
            "VALUES (2011, 2, 1, 10000000, 0, 0, 10030000, 30000, 30000000, 20);"
            "INSERT INTO Dud (Dno, Eda, Hizuke, Deal, HinCode, HinNamae, Suu, Tanka, Gaku, Nendo, Getudo, CreateAuto) "
            "VALUES (5, 1, '2011-03-05', 1, 0, '灯油', 0, 0, 80000000, 2011, 3, 0);"
            "INSERT INTO Dny (Dno, Eda, Hizuke, Deal, Nendo, Getudo, Gaku, Naiyo, Kubun) "
            "VALUES (7, 1, '2011-03-05', 1, 2011, 3, 20000000, '窓口', 1);"
            "INSERT INTO TtoD (Deal, Nendo, Getudo, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg) "
            "VALUES (1, 2011, 3, 0, 0, 80000000, 80000000, 20000000, 0);"));
        test::PutConsignor(db, 1, 1, QStringLiteral("ｱｵｲ"), QStringLiteral("ﾎﾝﾃﾝ"), QStringLiteral("1234567"),
                           QStringLiteral("ｶﾌﾞｼｷｶﾞｲｼｬ"), QStringLiteral("FURIKAE.TXT"), QStringLiteral("1"),
                           QStringLiteral("7654321"));
        test::PutConsignor(db, PostOfficeCode, 1, QStringLiteral("ﾕｳﾁﾖ"), QString(), QStringLiteral("123"),
                           QStringLiteral("ｶﾞｽ"), QStringLiteral("C:\\FD\\YUBIN.TXT"), QString(), QStringLiteral("7654321"),
                           QStringLiteral("27"));
    }

    void run(bool fullFolder)
    {
        test::FullFolder full;
        test::FileSizeLimit limit;
        const bool mounted = fullFolder && full.mounted();
        if (fullFolder)
            qInfo("full folder: %s", mounted ? "a 2 MB tmpfs filled to its last byte"
                                             : "no mount allowed here: a file size limit instead");
        for (const ScreenCase& c : screenCases()) {
            test::TempDatabase tmp;
            seed(tmp.db());
            tmp.db().close();
            QString path = tmp.path();
            if (mounted) {
                path = QDir(full.path()).filePath(DatabaseFileName());
                QFile::remove(path);
                QVERIFY(QFile::copy(tmp.path(), path));
            }
            MainDb().open(path, test::TestKey());
            test::FakeDialogs dialogs;
            test::ScopedDialogProvider use(dialogs);
            std::unique_ptr<QWidget> screen(c.open());
            QVERIFY2(dialogs.calls.empty(), c.name);

            // The database can no longer be written.
            if (!fullFolder) {
                CloseDb();
                QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
                MainDb().open(path, test::TestKey());
                QVERIFY(MainDb().readOnly());
            }
            const QByteArray before = hashOf(path);
            if (mounted) full.fill();
            c.answers(dialogs);
            if (fullFolder && !mounted) limit.apply();
            c.save(screen.get());
            if (fullFolder && !mounted) limit.lift();

            const QStringList alerts = dialogs.alerts();
            QVERIFY2(alerts.size() == 1, qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(c.name), alerts.join(u'|'))));
            const QString code = mounted ? QStringLiteral("エラー番号 13")
                                 : fullFolder ? QStringLiteral("エラー番号 10") : QStringLiteral("エラー番号 8");
            const QString cause = mounted ? QStringLiteral("ディスクがいっぱいです")
                                  : fullFolder ? QStringLiteral("読み書きに失敗しました") : QStringLiteral("読み取り専用");
            QVERIFY2(alerts[0].contains(QStringLiteral("書き込まれたものはありません")) && alerts[0].contains(code)
                         && alerts[0].contains(cause),
                     qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(c.name), alerts[0])));
            QVERIFY2(screen->isVisible(), c.name);  // the program goes on
            QVERIFY(MainDb().isOpen());
            QVERIFY2(!MainDb().inTransaction(), c.name);
            if (mounted) full.release();
            QVERIFY2(hashOf(path) == before, c.name);  // nothing written
            QVERIFY2(!c.saved(), c.name);
            if (c.leftAlone) QVERIFY2(c.leftAlone(), c.name);

            // Writable again: the same save goes through.
            if (!fullFolder) {
                CloseDb();
                QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
                MainDb().open(path, test::TestKey());
            }
            dialogs.clear();
            c.answers(dialogs);
            c.save(screen.get());
            QVERIFY2(dialogs.alerts() == c.done,
                     qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(c.name), dialogs.alerts().join(u'|'))));
            QVERIFY2(c.saved(), c.name);
            screen.reset();
            CloseDb();
            if (mounted) QFile::remove(path);
        }
    }

private Q_SLOTS:
    void readOnlyDatabase() { run(false); }
    void fullFolder() { run(true); }
};

KAVRO_QTEST_MAIN(SaveFailures)
#include "SaveFailures_qtest.moc"
