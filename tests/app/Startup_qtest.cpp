// Drives the real start-up: splash, login prompt, main menu.
#include "support/QtTestMain.h"
#include "app/Application.h"
#include "app/Startup.h"
#include "app/main_menu.h"
#include "entry/GasMeter.h"
#include "entry/SlipG_frm.h"
#include "entry/SlipN2_frm.h"
#include "entry/Slip_frm.h"
#include "platform/Twips.h"
#include "reports/RepoDaichou_frm.h"
#include "platform/Clock.h"
#include "platform/InstallSettings.h"
#include "shell/Alert_frm.h"
#include "shell/Backup.h"
#include "shell/Consignor.h"
#include "shell/LoginPassword.h"
#include "shell/NewDatabase.h"
#include "shell/Progress_frm.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "shell/dbAccess.h"
#include "support/DamagedFile.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

using namespace kavro;

namespace {

// Waits for a modal dialog whose class name contains `cls`, then acts on it.
void whenModal(const char* cls, std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, cls, act] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && QByteArray(w->metaObject()->className()).contains(cls) && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}

// Reads and closes the next message.
void answerAlert(QString* seen)
{
    whenModal("Alert_frm", [seen](QWidget* a) {
        for (auto* l : a->findChildren<QLabel*>())
            if (!l->text().isEmpty()) *seen += l->text();
        auto* ok = a->findChild<QPushButton*>();
        QVERIFY(ok);
        ok->click();
    });
}

void answerPassword(const QString& text, QString* alertSeen = nullptr)
{
    whenModal("Request_frm", [text, alertSeen](QWidget* w) {
        auto* box = w->findChild<QLineEdit*>();
        QVERIFY(box);
        QCOMPARE(box->echoMode(), QLineEdit::Password);
        box->setFocus();
        box->selectAll();
        if (!text.isEmpty()) QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        if (alertSeen) answerAlert(alertSeen);
    });
}

// A home folder of this user for one test: the default backup folder
// "c:\Backup" is $HOME/Kavro/C/Backup there.
class UserHome {
public:
    UserHome() : old_(qgetenv("HOME")) { qputenv("HOME", QFile::encodeName(dir.path())); }
    ~UserHome() { qputenv("HOME", old_); }
    QString backup() const { return dir.filePath(QStringLiteral("Kavro/C/Backup")); }

private:
    QByteArray old_;

public:
    QTemporaryDir dir;
};

// A working folder as kavro-setup makes it, with its own key.
QString NewWorkingFolder(const QTemporaryDir& root, const QString& name, const QString& password)
{
    const QString work = root.filePath(name);
    QDir().mkpath(work);
    const NewDatabaseResult r = CreateNewDatabase(work, password);
    return r.ok ? work : QString();
}

// The same with customers 1 to `customers`, for a file of many pages.
QString NewWorkingFolderWithCustomers(const QTemporaryDir& root, const QString& password, int customers)
{
    const QString work = NewWorkingFolder(root, QStringLiteral("work"), password);
    InstallSettings settings;
    if (work.isEmpty() || !settings.load(work)) return {};
    Database d;
    d.open(QDir(work).filePath(DatabaseFileName()), settings.databasePassword());
    test::AddCustomers(d, 1, customers);
    return work;
}

// The folder's files and their bytes.
std::map<QString, QByteArray> FilesIn(const QString& folder)
{
    std::map<QString, QByteArray> out;
    const QDir d(folder);
    for (const QString& f : d.entryList(QDir::Files | QDir::Hidden)) {
        QFile file(d.filePath(f));
        out[f] = file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                                : QByteArray("<unreadable>");
    }
    return out;
}

// Closes the main menu as the user does, in the working folder the program
// runs in: the exit sequence and its backup run.
void CloseMenuIn(const QString& work, main_menu& menu)
{
    const QString before = QDir::currentPath();
    QDir::setCurrent(work);
    menu.close();
    QDir::setCurrent(before);
    // The exit ends the program, whose quit would end every event loop
    // after it at once (the next dialog's too): it is let run its course.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

// For a person to look at under Xvfb: the message in the system's own dialog.
void ShotOfMessage(const QString& msg, const QString& name)
{
    Alert_frm form;
    form.Message->setText(msg);
    form.fitMessage();
    test::MaybeScreenshot(&form, name);
}

// For a person to look at under Xvfb: the progress window at a share of its work.
void ShotOfProgress(const QString& msg, int permille, const QString& name)
{
    if (qEnvironmentVariableIsEmpty("KAVRO_SHOT_DIR")) return;
    Progress_frm form;
    form.Show(msg, permille);
    test::MaybeScreenshot(&form, name);
}

// The progress window that is up, if any.
Progress_frm* ProgressWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<Progress_frm*>(w)) return p;
    return nullptr;
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDatabase> fixture(const QString& password, bool withRows = true)
    {
        auto t = std::make_unique<test::TempDatabase>();
        if (withRows) {
            t->db().exec(QStringLiteral("INSERT INTO zSysFunc (Code, contents) VALUES (123, ?)"),
                         {EmptyToSpace(HashLoginPassword(password))});
            t->db().exec(QStringLiteral("INSERT INTO zSysFunc (Code, contents) VALUES (2, '1')"));
        }
        t->db().close();
        return t;
    }

    // A file as an older program left it: `script` run on a new one, and the
    // login password "pw".
    std::unique_ptr<test::TempDatabase> olderFile(const QString& script)
    {
        auto t = std::make_unique<test::TempDatabase>();
        t->db().execScript(script);
        t->db().exec(QStringLiteral("INSERT INTO zSysFunc (Code, contents) VALUES (123, ?)"),
                     {EmptyToSpace(HashLoginPassword(QStringLiteral("pw")))});
        return t;
    }

private Q_SLOTS:
    void initTestCase() { SetUpApplication(*qApp); }
    void cleanup() { CloseDb(); }

    void rightPasswordOpensTheMenu()
    {
        auto t = fixture(QStringLiteral("Kavro2026"));
        answerPassword(QStringLiteral("Kavro2026"));
        StartOutcome outcome{};
        auto menu = StartKavro(t->dir(), &outcome, true);
        QCOMPARE(outcome, StartOutcome::MenuReady);
        QVERIFY(menu);
        QVERIFY(PreviewMode);
        menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        QCOMPARE(menu->windowTitle(), QStringLiteral("Kavro"));
        QCOMPARE(menu->findChildren<QPushButton*>().size(), 19);

        struct Btn { int index; const char* caption; int left; int top; const char* colour; };
        const Btn layout[] = {
            {0, "売上入力", 330, 675, "#c0c0ff"},      {1, "検針入力", 330, 1380, "#c0c0ff"},
            {2, "入金入力", 330, 2115, "#c0c0ff"},     {16, "請求処理", 2625, 675, "#ffc0ff"},
            {5, "請求書印刷", 2625, 1380, "#ffc0ff"},  {7, "請求一覧表", 2625, 2115, "#ffc0ff"},
            {8, "消費先台帳", 2625, 2850, "#ffc0ff"},  {13, "得意先", 4920, 675, "#ffc0ff"},
            {17, "得意先初期残", 4920, 1380, "#ffc0ff"}, {3, "料金表", 4920, 2115, "#ffc0ff"},
            {4, "商品", 4920, 2850, "#ffc0ff"},        {9, "リース料金", 4920, 3585, "#ffc0ff"},
            {12, "地区", 4920, 4305, "#ffc0ff"},       {6, "パスワード", 7200, 675, "#ffffc0"},
            {14, "銀行委託者設定", 7200, 1380, "#ffffc0"}, {15, "郵便委託者設定", 7200, 2115, "#ffffc0"},
            {11, "バックアップ場所", 7200, 2850, "#ffffc0"}, {18, "その他情報", 7200, 3585, "#ffffc0"},
        };
        QWidget* prev = nullptr;
        for (const Btn& b : layout) {
            QPushButton* w = menu->Command(b.index);
            QCOMPARE(w->text(), QString::fromUtf8(b.caption));
            QVERIFY2(w->isVisible(), b.caption);
            QCOMPARE(w->geometry(), TwipsRect(b.left, b.top, 1950, 540));
            QVERIFY2(w->styleSheet().contains(QLatin1String(b.colour)), b.caption);
            QCOMPARE(w->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
            if (prev) QCOMPARE(prev->nextInFocusChain(), static_cast<QWidget*>(w));
            prev = w;
        }
        QCOMPARE(menu->Command(17)->font().pointSizeF(), 12.0);
        QCOMPARE(menu->Command(18)->font().pointSizeF(), 9.75);
        QCOMPARE(menu->Command(0)->font().pointSizeF(), 14.25);
        QVERIFY(!menu->Command(10)->isVisible());
        const char* headings[] = {"日次業務", "月次業務", "マスター", "その他"};
        const int lefts[] = {330, 2625, 4920, 7200};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(menu->Label(i)->text(), QString::fromUtf8(headings[i]));
            QCOMPARE(menu->Label(i)->x(), Px(lefts[i]));
            QCOMPARE(menu->Label(i)->y(), Px(270));
        }
        auto* info = menu->findChild<QLabel*>(QStringLiteral("Info"));
        QVERIFY(info);
        QCOMPARE(info->text(), QStringLiteral("20110325"));
        test::MaybeScreenshot(menu.get(), QStringLiteral("main_menu"));
    }

    void salesAndReceiptButtonsOpenTheirScreens()
    {
        auto t = fixture(QStringLiteral("Kavro2026"));
        answerPassword(QStringLiteral("Kavro2026"));
        StartOutcome outcome{};
        auto menu = StartKavro(t->dir(), &outcome, false);
        QVERIFY(menu);
        const struct { int index; const char* screen; const char* title; } buttons[] = {
            {0, "Slip_frm", "売上伝票"}, {2, "SlipN2_frm", "入金入力"}};
        for (const auto& b : buttons) {
            menu->Command_Click(b.index);
            QWidget* opened = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String(b.screen) && w->isVisible()) opened = w;
            QVERIFY2(opened, b.screen);
            QCOMPARE(opened->windowTitle(), QString::fromUtf8(b.title));
        }
    }

    void olderFileIsBroughtUpAndTheReadingsOpenFromTheMenu()
    {
        // A file from before the consignor's contract and office columns,
        // with account numbers of at most 8 characters.
        auto t = olderFile(QStringLiteral(
            "DROP TABLE Bnk; DROP TABLE Deal;"
            "CREATE TABLE Bnk (Code INTEGER NOT NULL PRIMARY KEY, Stn INTEGER, BkName VARCHAR(15), StnName VARCHAR(15),"
            "  ItakuCode VARCHAR(10), Itakusya VARCHAR(40), fName VARCHAR(40), Syurui VARCHAR(1), KozaNo VARCHAR(12),"
            "  Saifurikae VARCHAR(2));"
            "CREATE TABLE Deal (Code INTEGER NOT NULL PRIMARY KEY, Rte SMALLINT, Haisou INTEGER, Kana VARCHAR(30),"
            "  Namae VARCHAR(50), Ryaku VARCHAR(30), Yubin VARCHAR(8), Addr1 VARCHAR(50), Addr2 VARCHAR(50), TEL VARCHAR(15),"
            "  Fax VARCHAR(15), Sime SMALLINT, SH SMALLINT, Map INTEGER, Sisetu SMALLINT, Simekiri SMALLINT, TankaPtn SMALLINT,"
            "  Bnk SMALLINT, Stn SMALLINT, Kind SMALLINT, Koza VARCHAR(8), DiscGaku CURRENCY, ACU SMALLINT, Keihou SMALLINT,"
            "  NoSeikyu SMALLINT);"
            "CREATE INDEX Deal_Order ON Deal (Rte, Haisou, Code);"
            "INSERT INTO Bnk (Code, Stn, BkName, ItakuCode, Itakusya, Saifurikae) VALUES (9900, 0, 'ﾕｳﾋﾞﾝｷﾖｸ', '00123', 'ｶﾌﾞﾛ', '10');"
            "INSERT INTO Deal (Code, Rte, Haisou, Namae, Sime, TankaPtn, Bnk, Stn, Kind, Koza, DiscGaku, ACU, NoSeikyu)"
            "  VALUES (7, 1, 10, '山田', 31, 1, 9900, 0, 1, '01234567', 30000000, 1, 0);"
            "INSERT INTO Rte (Code, Namae, Kensin) VALUES (1, '東町', 25);"
            "INSERT INTO Dgd (Nendo, Getudo, Deal, KonkaiMeter) VALUES (2011, 2, 7, 12345000);"));
        t->db().close();

        answerPassword(QStringLiteral("pw"));
        StartOutcome outcome{};
        auto menu = StartKavro(t->dir(), &outcome, false);
        QCOMPARE(outcome, StartOutcome::MenuReady);
        Database& db = MainDb();
        const auto declared = [&](const char* table, const char* column) {
            for (const auto& c : db.columns(QString::fromUtf8(table)))
                if (c.name == QLatin1String(column)) return c.type;
            return QStringLiteral("<missing>");
        };
        QCOMPARE(declared("Bnk", "Keiyaku"), QStringLiteral("VARCHAR(30)"));
        QCOMPARE(declared("Bnk", "Jimusyo"), QStringLiteral("VARCHAR(30)"));
        QCOMPARE(declared("Deal", "Koza"), QStringLiteral("VARCHAR(10)"));
        // The rows, the other columns and the index came through the rebuild.
        ConsignorRecord yubin = GetYubin(db);
        QCOMPARE(yubin.itakuCode, QStringLiteral("00123"));
        QCOMPARE(yubin.saifurikae, QStringLiteral("10"));
        QCOMPARE(yubin.keiyaku, QString());
        db.exec(QStringLiteral("UPDATE Bnk SET Keiyaku=?, Jimusyo=? WHERE Code=9900"),
                {QStringLiteral("ｹｲﾔｸ"), QStringLiteral("ﾁﾖｷﾝｼﾞﾑｾﾝﾀｰ")});
        yubin = GetYubin(db);
        QCOMPARE(yubin.keiyaku, QStringLiteral("ｹｲﾔｸ"));
        QCOMPARE(yubin.jimusyo, QStringLiteral("ﾁﾖｷﾝｼﾞﾑｾﾝﾀｰ"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT Koza || '/' || DiscGaku || '/' || ACU || '/' || Bnk FROM Deal WHERE Code=7")).toString(),
                 QStringLiteral("01234567/30000000/1/9900"));
        db.exec(QStringLiteral("UPDATE Deal SET Koza='0123456789' WHERE Code=7"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT Koza FROM Deal WHERE Code=7")).toString(), QStringLiteral("0123456789"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='Deal_Order'")).toInt64(), 1);

        // 検針入力 on the upgraded file.
        QVERIFY(menu->Command(1)->isEnabled());
        menu->Command_Click(1);
        SlipG_frm* screen = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<SlipG_frm*>(w); s && s->isVisible()) screen = s;
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), QStringLiteral("検針入力"));
        screen->ebox(0)->setText(QStringLiteral("2011"));
        screen->ebox(1)->setText(QStringLiteral("3"));
        screen->ebox(3)->setText(QStringLiteral("1"));
        screen->DispList();
        QCOMPARE(screen->List()->rowCount(), 1);
        QCOMPARE(screen->List()->item(0, 2)->text(), QStringLiteral("1,234.5"));
    }

    void aFileWithoutTheMonthIndexesGainsThemAtStart()
    {
        // The readings and slips indexed by customer alone, as files were
        // made before the customer-and-month indexes.
        auto t = olderFile(QStringLiteral(
            "DROP INDEX Dgd_DealMonth; DROP INDEX Dud_DealMonth;"
            "CREATE INDEX Dgd_Deal ON Dgd (Deal); CREATE INDEX Dud_Deal ON Dud (Deal);"
            "INSERT INTO Deal (Code, Rte, Haisou, Namae, TankaPtn) VALUES (7, 1, 10, '山田', 1), (8, 1, 20, '佐藤', 1);"
            "INSERT INTO Dgd (Nendo, Getudo, Deal, ZenkaiMeter, KonkaiMeter, Gaku, Hi) VALUES"
            "  (2010, 11, 7, 10000000, 12345000, 30000000, 20), (2011, 1, 7, 12345000, 12500000, 5000000, 21),"
            "  (2011, 2, 8, 4000000, 5000000, 7000000, 22);"
            "INSERT INTO Dud (Dno, Eda, Hizuke, Deal, HinCode, HinNamae, Gaku, Nendo, Getudo, CreateAuto) VALUES"
            "  (1, 1, '2011-01-05', 7, 1, 'ホース', 8000000, 2011, 1, 0), (2, 1, '2011-02-05', 7, 0, 'ACUリース代', 3000000, 2011, 2, 1);"));
        Database& old = t->db();
        const auto rows = [](Database& db) {
            QStringList out;
            for (const char* sql : {"SELECT * FROM Dgd ORDER BY Nendo, Getudo, Deal", "SELECT * FROM Dud ORDER BY Dno, Eda",
                                    "SELECT * FROM Deal ORDER BY Code"}) {
                Statement st = db.prepare(QString::fromUtf8(sql));
                while (st.step()) {
                    QStringList cols;
                    for (int i = 0; i < st.columnCount(); ++i) cols << st.value(i).toString();
                    out << cols.join(u'|');
                }
            }
            return out;
        };
        const QStringList before = rows(old);
        old.close();

        for (int start = 0; start < 2; ++start) {
            answerPassword(QStringLiteral("pw"));
            StartOutcome outcome{};
            auto menu = StartKavro(t->dir(), &outcome, false);
            QCOMPARE(outcome, StartOutcome::MenuReady);
            Database& db = MainDb();
            const auto columnsOf = [&](const char* index) {
                QStringList out;
                Statement st = db.prepare(QStringLiteral("PRAGMA index_info(%1)").arg(QLatin1String(index)));
                while (st.step()) out << st.value(2).toString();
                return out.join(u',');
            };
            QCOMPARE(columnsOf("Dgd_DealMonth"), QStringLiteral("Deal,Nendo,Getudo"));
            QCOMPARE(columnsOf("Dud_DealMonth"), QStringLiteral("Deal,Nendo,Getudo"));
            // The indexes they replace are gone, the data is as it was.
            QCOMPARE(columnsOf("Dgd_Deal"), QString());
            QCOMPARE(columnsOf("Dud_Deal"), QString());
            QCOMPARE(rows(db), before);
            QCOMPARE(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            // The latest earlier reading is found through the new index.
            QString plan;
            Statement st = db.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + PrevMeterQuery(QStringLiteral("?")));
            while (st.step()) plan += st.value(3).toString();
            QVERIFY2(plan.contains(QLatin1String("Dgd_DealMonth")), qPrintable(plan));
            QCOMPARE(GetPrevMeter(db, 2011, 3, 7), *Currency::parse(QStringLiteral("1250")));
            QCOMPARE(GetPrevMeter(db, 2011, 1, 7), *Currency::parse(QStringLiteral("1234.5")));
            menu.reset();
            CloseDb();
        }
    }

    void theLedgerOpensTheMenusOwnScreens()
    {
        auto t = std::make_unique<test::TempDatabase>();
        Database& db = t->db();
        db.execScript(QStringLiteral(
            "INSERT INTO Deal (Code, Namae, Sime) VALUES (7, '山田', 31);"
            "INSERT INTO Dgd (Nendo, Getudo, Deal, KonkaiMeter, Gaku) VALUES (2011, 3, 7, 12345000, 30000000);"
            "INSERT INTO Dud (Dno, Eda, Hizuke, Deal, HinCode, HinNamae, Suu, Tanka, Gaku, Nendo, Getudo, CreateAuto)"
            "  VALUES (4, 1, '2011-03-05', 7, 0, 'ホース', 1, 10000000, 10000000, 2011, 3, 0);"
            "INSERT INTO Dny (Dno, Eda, Hizuke, Deal, Nendo, Getudo, Gaku, Naiyo, Kubun)"
            "  VALUES (9, 1, '2011-03-20', 7, 2011, 3, 20000000, ' ', 1);"));
        db.exec(QStringLiteral("INSERT INTO zSysFunc (Code, contents) VALUES (123, ?)"),
                {EmptyToSpace(HashLoginPassword(QStringLiteral("pw")))});
        db.close();
        answerPassword(QStringLiteral("pw"));
        StartOutcome outcome{};
        auto menu = StartKavro(t->dir(), &outcome, false);
        QVERIFY(menu);
        QVERIFY(menu->Command(8)->isEnabled());

        menu->Command_Click(8);  // 消費先台帳
        RepoDaichou_frm* ledger = menu->screen<RepoDaichou_frm>(8);
        QVERIFY(ledger && ledger->isVisible());
        QCOMPARE(ledger->windowTitle(), QStringLiteral("消費先台帳"));
        ledger->ebox(0)->setText(QStringLiteral("2011"));
        ledger->ebox(1)->setText(QStringLiteral("3"));
        ledger->ebox(2)->setFocus();
        ledger->ebox(2)->setText(QStringLiteral("7"));
        QTest::keyClick(ledger->ebox(2), Qt::Key_Return);
        QCOMPARE(ledger->List()->rowCount(), 4);  // the opening, gas, the sale, the receipt

        const auto instances = [](auto* sample) {
            QList<QWidget*> out;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<decltype(sample)>(w)) out << w;
            return out;
        };
        // A line opens its screen before the menu ever did; the menu's button
        // then shows that same window, and the next line reuses it again.
        struct Line { int row; int button; const char* box; const char* text; };
        const Line lines[] = {{1, 1, "ebox_4", "7"}, {2, 0, "ebox_0", "4"}, {3, 2, "ebox_0", "9"}};
        for (const Line& l : lines) {
            QTableWidget* g = ledger->List();
            g->setCurrentCell(l.row, 0);
            ledger->List_Click(l.row, 0);
            QWidget* opened = menu->screen(l.button);
            QVERIFY(opened && opened->isVisible());
            QCOMPARE(opened->findChild<QLineEdit*>(QString::fromLatin1(l.box))->text(), QString::fromLatin1(l.text));
            menu->Command_Click(l.button);
            QCOMPARE(menu->screen(l.button), opened);
            ledger->List_Click(l.row, 0);
            QCOMPARE(opened->findChild<QLineEdit*>(QString::fromLatin1(l.box))->text(), QString::fromLatin1(l.text));
        }
        QCOMPARE(instances(static_cast<SlipG_frm*>(nullptr)).size(), 1);
        QCOMPARE(instances(static_cast<Slip_frm*>(nullptr)).size(), 1);
        QCOMPARE(instances(static_cast<SlipN2_frm*>(nullptr)).size(), 1);
    }

    void wrongPasswordEnds()
    {
        auto t = fixture(QStringLiteral("Kavro2026"));
        QString alert;
        answerPassword(QStringLiteral("kavro2026"), &alert);
        StartOutcome outcome{};
        auto menu = StartKavro(t->dir(), &outcome, false);
        QVERIFY(!menu);
        QCOMPARE(outcome, StartOutcome::WrongPassword);
        QCOMPARE(alert, QStringLiteral("パスワードが異なります。"));
        QVERIFY(!MainDb().isOpen());
    }

    void settingsWithoutTheLoginRowOpenForNobody()
    {
        // An empty settings table, and one with rows but not the login's.
        for (const bool otherRows : {false, true}) {
            auto t = fixture(QString(), false);
            if (otherRows) {
                Database db;
                db.open(t->path(), test::TestKey());
                db.exec(QStringLiteral("INSERT INTO zSysFunc (Code, contents) VALUES (2, '1'), (100, '0')"));
            }
            QString alert;
            answerAlert(&alert);
            StartOutcome outcome{};
            auto menu = StartKavro(t->dir(), &outcome, false);
            QVERIFY(!menu);
            QCOMPARE(outcome, StartOutcome::NoLoginRow);
            QCOMPARE(alert, NoLoginRowMessage());
            QVERIFY(alert.contains(QStringLiteral("kavro-setup")));
            QVERIFY(!MainDb().isOpen());
        }
    }

    void aLossyRepairChosenKeepsTheOfferedCopyThroughTheExit()
    {
        const QString password = QStringLiteral("Kavro2026");
        UserHome home;
        QTemporaryDir root;
        const QString work = NewWorkingFolderWithCustomers(root, password, 200);
        QVERIFY(!work.isEmpty());
        InstallSettings settings;
        QVERIFY(settings.load(work));
        const QString db = QDir(work).filePath(DatabaseFileName());
        FixedToday today(QDate(2026, 12, 15));  // a Tuesday: Kavro3.MDB
        test::FakeDialogs dialogs;
        test::ScopedDialogProvider use(dialogs);
        const QString folderText = QStringLiteral("c:\\Backup\\\n（このパソコンの %1/）").arg(home.backup());

        // This morning's start and exit: the sound copy of 200 customers.
        dialogs.answer(password);
        auto menu = StartKavro(work, nullptr, false);
        QVERIFY(menu);
        CloseMenuIn(work, *menu);
        menu.reset();
        QCOMPARE(dialogs.alerts(), QStringList{folderText + QStringLiteral("へバックアップコピーしました。")});
        const QString copy = QDir(home.backup()).filePath(QStringLiteral("Kavro3.MDB"));
        const QByteArray sound = FilesIn(home.backup()).at(QStringLiteral("Kavro3.MDB"));

        // Five customers more, then the root page of Deal is damaged.
        {
            Database d;
            d.open(db, settings.databasePassword());
            test::AddCustomers(d, 201, 205);
        }
        QVERIFY(test::DamagePage(db, test::RootPage(db, settings.databasePassword(), QStringLiteral("Deal"))));

        // The next start: the sound copy is declined, the rebuilt copy taken.
        dialogs.clear();
        dialogs.answer(false);
        dialogs.answer(true);
        dialogs.answer(password);
        StartOutcome outcome{};
        menu = StartKavro(work, &outcome, false);
        QCOMPARE(outcome, StartOutcome::MenuReady);
        QVERIFY(dialogs.allAnswered());
        QCOMPARE(MainDb().scalar(QStringLiteral("SELECT count(*) FROM Deal")).toInt64(), 0);
        const QStringList told = dialogs.alerts();
        QCOMPARE(told.size(), 2);
        QVERIFY2(told[0].contains(QStringLiteral("Deal: 205 行のうち 205 行が失われます")), qPrintable(told[0]));
        QVERIFY2(told[0].contains(QStringLiteral("バックアップ場所: ") + folderText), qPrintable(told[0]));
        const QStringList aside =
            QDir(home.backup()).entryList({QStringLiteral("Kavro3.MDB.before-lossy-repair-*")}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QVERIFY2(told[1].contains(aside[0]), qPrintable(told[1]));
        QVERIFY2(told[1].contains(QStringLiteral("バックアップ場所: ") + folderText), qPrintable(told[1]));

        // The same day's exit puts the rebuilt copy in Kavro3.MDB; the sound
        // copy stays aside, and opens with the key beside it.
        dialogs.clear();
        CloseMenuIn(work, *menu);
        menu.reset();
        QCOMPARE(dialogs.alerts(), QStringList{folderText + QStringLiteral("へバックアップコピーしました。")});
        const auto after = FilesIn(home.backup());
        QVERIFY(after.at(QStringLiteral("Kavro3.MDB")) != sound);
        QCOMPARE(after.at(aside[0]), sound);
        InstallSettings beside;
        QVERIFY(beside.load(home.backup()));
        Database kept;
        kept.open(QDir(home.backup()).filePath(aside[0]), beside.databasePassword());
        QCOMPARE(kept.scalar(QStringLiteral("SELECT count(*) FROM Deal")).toInt64(), 200);
        Database rotated;
        rotated.open(copy, beside.databasePassword());
        QCOMPARE(rotated.scalar(QStringLiteral("SELECT count(*) FROM Deal")).toInt64(), 0);

        ShotOfMessage(told[0], QStringLiteral("damaged_database"));
        ShotOfMessage(told[1], QStringLiteral("lossy_repair_kept_aside"));
        ShotOfMessage(dialogs.alerts().value(0), QStringLiteral("exit_backup"));
    }

    void twoWorkingFoldersShareTheDefaultBackupFolder()
    {
        UserHome home;
        QTemporaryDir root;
        const QString first = NewWorkingFolder(root, QStringLiteral("shop"), QStringLiteral("a"));
        const QString second = NewWorkingFolder(root, QStringLiteral("shop-test"), QStringLiteral("b"));
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        FixedToday today(QDate(2026, 12, 15));
        test::FakeDialogs dialogs;
        test::ScopedDialogProvider use(dialogs);
        const QString folderText = QStringLiteral("c:\\Backup\\\n（このパソコンの %1/）").arg(home.backup());

        dialogs.answer(QStringLiteral("a"));
        auto menu = StartKavro(first, nullptr, false);
        QVERIFY(menu);
        CloseMenuIn(first, *menu);
        menu.reset();
        QCOMPARE(dialogs.alerts(), QStringList{folderText + QStringLiteral("へバックアップコピーしました。")});
        const auto firstCopies = FilesIn(home.backup());
        QCOMPARE(firstCopies.size(), size_t(2));  // Kavro3.MDB and its key

        // The second folder's exit: refused, the first one's copies and key as they were.
        dialogs.clear();
        dialogs.answer(QStringLiteral("b"));
        menu = StartKavro(second, nullptr, false);
        QVERIFY(menu);
        CloseMenuIn(second, *menu);
        const QStringList refused = dialogs.alerts();
        QCOMPARE(refused.size(), 1);
        QVERIFY2(refused[0].startsWith(folderText + QStringLiteral("には別のデータベースの鍵（Kavro.conf）があるため、")),
                 qPrintable(refused[0]));
        QVERIFY(refused[0].contains(QStringLiteral("「バックアップ場所」")));
        QVERIFY(FilesIn(home.backup()) == firstCopies);
        QTemporaryDir restored;
        QVERIFY(QFile::copy(QDir(home.backup()).filePath(QStringLiteral("Kavro3.MDB")),
                            QDir(restored.path()).filePath(DatabaseFileName())));
        QVERIFY(QFile::copy(QDir(home.backup()).filePath(InstallSettings::fileName()),
                            QDir(restored.path()).filePath(InstallSettings::fileName())));
        QVERIFY(!OpenDb(restored.path(), dialogs));
        CloseDb();

        // Another folder through the menu's "バックアップ場所": the next exit copies there.
        dialogs.clear();
        dialogs.answer(QStringLiteral("b"));
        menu = StartKavro(second, nullptr, false);
        QVERIFY(menu);
        dialogs.answer(QStringLiteral("c:\\Backup-test"));
        dialogs.answer(true);
        const QString before = QDir::currentPath();
        QDir::setCurrent(second);
        menu->Command_Click(11);
        QDir::setCurrent(before);
        CloseMenuIn(second, *menu);
        QCOMPARE(dialogs.alerts().value(0), QStringLiteral("c:\\Backup-test\\\n（このパソコンの %1/Kavro/C/Backup-test/）へバックアップコピーしました。")
                                                .arg(home.dir.path()));
        QVERIFY(QFile::exists(home.dir.filePath(QStringLiteral("Kavro/C/Backup-test/Kavro3.MDB"))));
        QVERIFY(FilesIn(home.backup()) == firstCopies);

        ShotOfMessage(refused[0], QStringLiteral("backup_folder_of_another_database"));
    }

    // The exit backup in the real progress window: up from the copy to the
    // end of its check, modal and without a close box, and gone before the
    // message that the copy is made.
    void theExitBackupShowsItsProgressUntilItsMessage()
    {
        UserHome home;
        QTemporaryDir root;
        const QString work = NewWorkingFolderWithCustomers(root, QStringLiteral("a"), 3000);
        QVERIFY(!work.isEmpty());
        FixedToday today(QDate(2026, 12, 15));
        // The prompt and the message scripted; the progress in the real window.
        struct Watched : test::FakeDialogs {
            DialogProvider* forms = nullptr;
            QStringList order;
            std::vector<int> barShown;  // the real bar's value after each call, -1 when no window was up
            void progress(const QString& msg, int permille) override
            {
                FakeDialogs::progress(msg, permille);
                forms->progress(msg, permille);
                Progress_frm* w = ProgressWindow();
                barShown.push_back(w && w->isVisible() && w->Message->text() == msg ? w->Bar->value() : -1);
                if (order.isEmpty() && w) {
                    order << QStringLiteral("shown");
                    QCOMPARE(w->windowModality(), Qt::ApplicationModal);
                    QCOMPARE(w->windowTitle(), QStringLiteral("Kavro"));
                    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
                }
            }
            void progressEnd() override
            {
                FakeDialogs::progressEnd();
                forms->progressEnd();
                order << (ProgressWindow() ? QStringLiteral("still up") : QStringLiteral("gone"));
            }
            void alert(const QString& msg) override
            {
                FakeDialogs::alert(msg);
                order << QStringLiteral("alert");
            }
        } dialogs;
        dialogs.forms = &Dialogs();
        test::ScopedDialogProvider use(dialogs);
        const QString folderText = QStringLiteral("c:\\Backup\\\n（このパソコンの %1/）").arg(home.backup());

        dialogs.answer(QStringLiteral("a"));
        auto menu = StartKavro(work, nullptr, false);
        QVERIFY(menu);
        menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        CloseMenuIn(work, *menu);
        menu.reset();

        QCOMPARE(dialogs.order, (QStringList{QStringLiteral("shown"), QStringLiteral("gone"), QStringLiteral("alert")}));
        QCOMPARE(dialogs.alerts(), QStringList{folderText + QStringLiteral("へバックアップコピーしました。")});
        const auto& shown = dialogs.progressShown;
        QVERIFY(shown.size() >= 3);
        const QString copying = folderText + QStringLiteral("へバックアップコピーしています。");
        QCOMPARE(shown.front(), std::make_pair(copying, 0));
        QCOMPARE(shown.back(), std::make_pair(copying + QStringLiteral("\nコピーを検査しています。"), 1000));
        for (std::size_t i = 0; i < shown.size(); ++i) {
            QCOMPARE(dialogs.barShown[i], shown[i].second);  // the window up, showing what it was told
            if (i > 0) QVERIFY(shown[i].second >= shown[i - 1].second);
        }
        QVERIFY(QFile::exists(QDir(home.backup()).filePath(QStringLiteral("Kavro3.MDB"))));

        ShotOfProgress(shown.back().first, 400, QStringLiteral("exit_backup_progress"));
    }

    void aDatabaseThatCannotBeWrittenIsToldAtStart()
    {
        auto t = fixture(QStringLiteral("Kavro2026"));
        QVERIFY(QFile::setPermissions(t->path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QString alert;
        answerPassword(QStringLiteral("Kavro2026"), &alert);
        StartOutcome outcome{};
        auto menu = StartKavro(t->dir(), &outcome, false);
        QFile::setPermissions(t->path(), QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(outcome, StartOutcome::MenuReady);
        QVERIFY(menu);
        QVERIFY2(alert.contains(QStringLiteral("保存できません")), qPrintable(alert));
        QVERIFY2(alert.contains(QStringLiteral("Kavro.MDB が読み取り専用です")), qPrintable(alert));
        QVERIFY(MainDb().readOnly());
    }
};

KAVRO_QTEST_MAIN(StartupTest)
#include "Startup_qtest.moc"
