// Writes the help pages from the main window's command table:
//   tunvex-helppages --out DIR
// Exit 0 when every page is written, 1 when one cannot be, 2 on bad arguments.
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

#include "shell/HelpPages.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2 || args[0] != QLatin1String("--out") || args[1].isEmpty()) {
        std::fputs("usage: tunvex-helppages --out DIR\n", stderr);
        return 2;
    }
    QString error;
    if (!helppages::WritePages(args[1], &error)) {
        std::fprintf(stderr, "tunvex-helppages: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
