// kavro-setup: prepares the current folder as a Kavro working folder.
//   kavro-setup [--login-password TEXT]
#include "shell/NewDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

using namespace kavro;

namespace {

// The report templates built with the program go into Prt/ of the folder.
void copyTemplates(const QString& from, const QString& to)
{
    if (!QFileInfo(from).isDir()) return;
    QDir().mkpath(to);
    QDirIterator it(from, {QStringLiteral("*.xlsx")}, QDir::Files);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = QDir(to).filePath(QFileInfo(src).fileName());
        if (!QFileInfo::exists(dst)) QFile::copy(src, dst);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString loginPassword;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--login-password") && i + 1 < args.size()) {
            loginPassword = args[++i];
        } else {
            std::fprintf(stderr, "usage: kavro-setup [--login-password TEXT]\n");
            return 2;
        }
    }
    const QString dir = QDir::currentPath();
    const NewDatabaseResult r = CreateNewDatabase(dir, loginPassword);
    if (!r.ok) {
        std::fprintf(stderr, "kavro-setup: %s\n", qPrintable(r.message));
        return 1;
    }
    copyTemplates(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Prt")),
                  QDir(dir).filePath(QStringLiteral("Prt")));
    std::printf("Kavro is ready in %s\n", qPrintable(dir));
    return 0;
}
