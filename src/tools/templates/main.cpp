// Writes the report templates (Prt/*.xlsx) into the folder given.
#include "TemplateBook.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program's own name counts as the first argument.
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: kavro-templates <output folder>\n");
        return 2;
    }
    const QDir out(args[1]);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(out.absolutePath())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out.absolutePath()));
        return 1;
    }
    try {
        for (const auto& t : kavro::templates::AllTemplates()) {
            const QString path = out.filePath(t.name + QStringLiteral(".xlsx"));
            kavro::templates::TemplateBook book(path);
            t.write(book);
            // Closed by hand because only close() reports a failed write; the destructor would
            // drop the error.
            book.close();
            std::printf("%s\n", qPrintable(path));
        }
    } catch (const std::exception& e) {
        // The first failure ends the run, and the templates finished before it stay in the folder.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
