/*
 * Brings the process up in a fixed order: QApplication with its font and translations, then the
 * lock for the working folder, then the start-up that yields the menu. The event loop runs only
 * once that menu exists.
 */
#include "app/Application.h"

#include "app/Startup.h"
#include "app/main_menu.h"
#include "platform/SingleInstance.h"
#include "shell/ActionError.h"
#include "shell/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kavro {

void SetUpApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Kavro"));
    QFont f(QStringLiteral("IPAexGothic"));
    f.setPointSize(10);
    QApplication::setFont(f);
    // installTranslator takes no ownership, so the application is the parent and keeps the
    // translator alive. When loading fails, Qt's own texts stay untranslated.
    auto* tr = new QTranslator(&app);
    if (tr->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(tr);
}

int RunKavro(int argc, char** argv)
{
    KavroApplication app(argc, argv);
    SetUpApplication(app);
    const QString dir = QDir::currentPath();
    SingleInstance instance(SingleInstance::defaultLockPath(dir));
    switch (instance.lock()) {
    case SingleInstance::Result::Locked: break;
    // A second copy ends at once, before anything is shown.
    case SingleInstance::Result::HeldByAnother: return 0;
    case SingleInstance::Result::Failed:
        Alert(QStringLiteral("Kavro を起動できません。起動中の印を作れませんでした。\n") + instance.error());
        return 1;
    }
    // Declared after app and instance, so the menu is destroyed first, while QApplication still
    // exists and the lock object is still alive.
    std::unique_ptr<main_menu> menu;
    try {
        menu = StartKavro(dir);
    } catch (const std::exception& e) {
        // Whatever start-up did not foresee is told, never a silent end.
        ShowActionError(e);
        return 1;
    }
    if (!menu) return 0;
    menu->show();
    return app.exec();
}

}  // namespace kavro
