// Writes the help pages from the main window's command table:
//   tunvex-helppages --out DIR
// Exit 0 when every page is written, 1 when one cannot be, 2 on bad arguments.
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

#include "CommandLine.h"
#include "shell/HelpPages.h"

namespace {
constexpr const char* kUsage =
    "usage: tunvex-helppages --out DIR\n"
    "Writes the help pages of the main window's commands into DIR.\n";
}

int main(int argc, char** argv)
{
    if (const auto end = cmdline::Check(argc, argv, kUsage, {{"--out", true}}))
        return *end;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2 || args[0] != QLatin1String("--out") || args[1].isEmpty())
        return cmdline::Refuse("tunvex-helppages: --out DIR is required", kUsage);
    QString error;
    if (!helppages::WritePages(args[1], &error)) {
        std::fprintf(stderr, "tunvex-helppages: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
