// tunvex-newdb PATH: writes an empty database at PATH, keyed with the
// database password of this seat's settings. It never overwrites a file.
#include "platform/dao/Dao.h"
#include "core/db/DbPassword.h"
#include "core/db/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <exception>

#include "CommandLine.h"

namespace {
constexpr const char* kUsage =
    "usage: tunvex-newdb PATH\n"
    "Writes an empty database at PATH, keyed with this seat's database password; never\n"
    "overwrites a file.\n";
}

int main(int argc, char** argv)
{
    if (const auto end = cmdline::Check(argc, argv, kUsage))
        return *end;
    // The settings (and so the password) are found through the application object.
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2 || args.at(1).isEmpty())
        return cmdline::Refuse("tunvex-newdb: one PATH, please", kUsage);
    const QString path = args.at(1);
    if (QFileInfo::exists(path)) {
        std::fprintf(stderr, "tunvex-newdb: %s already exists; not overwritten\n",
                     qPrintable(QDir::toNativeSeparators(path)));
        return 1;
    }
    try {
        CreateEmptyDatabase(path, DbPassword());
    } catch (const dao::DaoError& e) {
        std::fprintf(stderr, "tunvex-newdb: cannot create %s: %d %s\n", qPrintable(path), e.Number(),
                     e.Description().toLocal8Bit().constData());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tunvex-newdb: cannot create %s: %s\n", qPrintable(path), e.what());
        return 1;
    }
    return 0;
}
