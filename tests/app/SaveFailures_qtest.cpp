// A save on every kind of screen while the database cannot be written: a
// read-only file, and a full folder. Each time the message is shown, the
// program goes on, the file is unchanged, and the same save works once the
// database can be written again.
#include "support/QtTestMain.h"
#include "app/main_menu.h"
#include "master/GTanka_frm.h"
#include "master/Keihoki_frm.h"
#include "master/MstDeal_frm.h"
#include "master/MstHin_frm.h"
#include "master/MstRte_frm.h"
#include "master/MstTanka_frm.h"
#include "master/TorZan_frm.h"
#include "master/ms_frm.h"
#include "platform/Clock.h"
#include "shell/LoginPassword.h"
#include "shell/SettingsRows.h"
#include "shell/SysFunc_frm.h"
#include "shell/TextBox.h"
#include "shell/dbAccess.h"
#include "shell/etc_frm.h"
#include "support/FakeDialogs.h"
#include "support/FormTest.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>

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

// A folder of a small file system of its own that can be filled to the
// last byte: a full disk. Only where this process may mount one (root).
class FullFolder {
public:
    FullFolder()
    {
        mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, "size=2m") == 0;
    }
    ~FullFolder()
    {
        if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    QString path() const { return dir_.path(); }
    void fill()
    {
        QFile f(QDir(path()).filePath(QStringLiteral("filler")));
        f.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        const QByteArray block(4096, 'x');
        while (f.write(block) == block.size()) {}
        while (f.write("x", 1) == 1) {}
    }
    void release() { QFile::remove(QDir(path()).filePath(QStringLiteral("filler"))); }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

// Where no file system can be mounted: writes past a small file size fail,
// which the engine reports as an I/O error rather than a full disk.
class FileSizeLimit {
public:
    void apply()
    {
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit l = saved_;
        l.rlim_cur = 512;  // no journal fits
        ::setrlimit(RLIMIT_FSIZE, &l);
    }
    void lift() { ::setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_ {};
};

struct ScreenCase {
    const char* name;
    // Builds the screen on MainDb() and types what the save will write.
    std::function<QWidget*()> open;
    // Dialog answers the save asks for (the password prompt).
    std::function<void(test::FakeDialogs&)> answers;
    std::function<void(QWidget*)> save;
    std::function<bool()> saved;
};

template <class Form>
Form* shown(Form* f)
{
    test::ShowActive(*f);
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

    // The fixture every screen starts from: one area, one customer, one
    // rate pattern, the settings rows of a new installation.
    static void seed(Database& db)
    {
        db.execScript(QStringLiteral(
            "INSERT INTO Rte (Code, Kana, Namae, Kensin) VALUES (1, 'ｷﾀﾏﾁ', '北町', 20);"
            "INSERT INTO Deal (Code, Rte, Haisou, Namae) VALUES (1, 1, 10, '山田商店');"
            "INSERT INTO GasKeisan (Ptn, St, Ed, Kihon, Tanka) VALUES (1, 0, 10, 15000000, 5000000);"
            "INSERT INTO zSysFunc (Code, contents) VALUES (1, '31'), (2, '0'), (3, '0'), (100, '0'), (123, ' ');"
            "INSERT INTO UserOP (Code, contents) VALUES (1, '2');"));
    }

    void run(bool fullFolder)
    {
        FullFolder full;
        FileSizeLimit limit;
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

            // Writable again: the same save goes through.
            if (!fullFolder) {
                CloseDb();
                QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
                MainDb().open(path, test::TestKey());
            }
            dialogs.clear();
            c.answers(dialogs);
            c.save(screen.get());
            QVERIFY2(dialogs.alerts().isEmpty(), qPrintable(dialogs.alerts().join(u'|')));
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
