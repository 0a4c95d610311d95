#include "support/TestSupport.h"

#include "platform/InstallSettings.h"
#include "shell/Schema.h"
#include "shell/dbAccess.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace kavro::test {

TempDatabase::TempDatabase()
{
    InstallSettings s;
    s.setDatabasePassword(TestKey());
    s.save(dir_.path());
    db_.open(path(), TestKey(), true);
    CreateSchema(db_);
}

QString TempDatabase::path() const
{
    return QDir(dir_.path()).filePath(DatabaseFileName());
}

bool EnsureGuiApp()
{
    if (QCoreApplication::instance()) return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    static int argc = 1;
    static char name[] = "kavro_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit, after Qt's own statics, its destructor
    // would reach the font cache to drop the application fonts (the print
    // engine's font copies) and crash.
    static auto* app = new QGuiApplication(argc, argv);
    Q_UNUSED(app);
    QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAexMincho"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAexGothic"));
    return true;
}

}  // namespace kavro::test

namespace kavro::test {

void MaybeScreenshot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("KAVRO_SHOT_DIR");
    if (dir.isEmpty() || !w) return;
    QWidget* top = w->window();
    top->show();
    top->raise();
    top->activateWindow();
    QTest::qWait(150);
    QPixmap pm;
    if (QScreen* s = top->screen(); s && QGuiApplication::platformName() == QLatin1String("xcb")) {
        const QRect frame = top->frameGeometry();
        pm = s->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    } else {
        pm = top->grab();
    }
    QDir().mkpath(dir);
    pm.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

QStringList RowsOf(Database& db, const QString& sql, std::initializer_list<Value> params)
{
    Statement st = db.prepare(sql);
    st.bindAll(params);
    QStringList out;
    while (st.step()) {
        QStringList cols;
        for (int i = 0; i < st.columnCount(); ++i) cols << (st.value(i).isNull() ? QStringLiteral("null") : st.value(i).toString());
        out << cols.join(u'|');
    }
    return out;
}

}  // namespace kavro::test
