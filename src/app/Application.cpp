#include "app/Application.h"

#include <QApplication>

namespace kavro {

int RunKavro(int argc, char** argv)
{
    QApplication app(argc, argv);
    return 0;
}

}  // namespace kavro
