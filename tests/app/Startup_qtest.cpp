// Drives the real start-up: splash, login prompt, main menu.
#include "support/QtTestMain.h"
#include "app/Application.h"
#include "app/Startup.h"
#include "app/main_menu.h"
#include "platform/Twips.h"
#include "shell/LoginPassword.h"
#include "shell/SharedState.h"
#include "shell/dbAccess.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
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
