// Writes the report templates (Prt/*.xlsx) into the folder given.
#include "TemplateBook.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Options are read as options: "--help" asks for the usage and is never
    // taken for a folder ("--" ends the options for a folder named so).
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes the report templates (*.xlsx) into the folder given."));
    const QCommandLineOption help = parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("The folder to write the templates into."));
    const bool parsed = parser.parse(app.arguments());
    if (parsed && parser.isSet(help)) {
        std::printf("%s", qPrintable(parser.helpText()));
        return 0;
    }
    if (!parsed || parser.positionalArguments().size() != 1) {
        if (!parsed) std::fprintf(stderr, "kavro-templates: %s\n", qPrintable(parser.errorText()));
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }
    const QDir out(parser.positionalArguments().constFirst());
    if (!QDir().mkpath(out.absolutePath())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out.absolutePath()));
        return 1;
    }
    try {
        for (const auto& t : kavro::templates::AllTemplates()) {
            const QString path = out.filePath(t.name + QStringLiteral(".xlsx"));
            kavro::templates::TemplateBook book(path);
            t.write(book);
            book.close();
            std::printf("%s\n", qPrintable(path));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
