#include "app/Application.h"

#include "app/Startup.h"
#include "app/main_menu.h"
#include "platform/SingleInstance.h"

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
    auto* tr = new QTranslator(&app);
    if (tr->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(tr);
}

int RunKavro(int argc, char** argv)
{
    // A second copy ends at once, before anything is shown.
    SingleInstance instance;
    if (!instance.tryLock()) return 0;

    QApplication app(argc, argv);
    SetUpApplication(app);
    auto menu = StartKavro(QDir::currentPath());
    if (!menu) return 0;
    menu->show();
    return app.exec();
}

}  // namespace kavro
