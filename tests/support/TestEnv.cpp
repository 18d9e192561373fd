/*
 * Keeps one temporary folder per process, made on first use by InitRoot or Root and deleted by
 * FreeRoot. NewFolder and ClearSettings build on it through Root.
 */
#include "support/TestEnv.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

namespace testenv {
namespace {
QTemporaryDir*& rootDir()
{
    // Stays null until InitRoot and again after FreeRoot.
    static QTemporaryDir* dir = nullptr;
    return dir;
}
}

void InitRoot()
{
    if (!rootDir()) {
        rootDir() = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tunvex-test-XXXXXX"));
        // Any nonempty TUNVEX_KEEP_TEST_FILES leaves the folder on disk after FreeRoot.
        rootDir()->setAutoRemove(qEnvironmentVariableIsEmpty("TUNVEX_KEEP_TEST_FILES"));
        // No test prints on a print server of the machine: a test that
        // prints starts its own (support/CupsServer.h).
        qputenv("CUPS_SERVER", QDir(rootDir()->path()).filePath(QStringLiteral("no-cups.sock")).toUtf8());
    }
}

void FreeRoot()
{
    delete rootDir();
    rootDir() = nullptr;
}

QString Root()
{
    InitRoot();
    return rootDir()->path();
}

QString NewFolder(const QString& hint)
{
    // For example, hint "numbering" gives "numbering-" plus the first 8 hex digits of a fresh
    // UUID.
    QString name = (hint.isEmpty() ? QStringLiteral("d") : hint) + QLatin1Char('-')
                   + QUuid::createUuid().toString(QUuid::Id128).left(8);
    QDir root(Root());
    root.mkpath(name);
    return root.filePath(name);
}

void ClearSettings()
{
    QDir cfg(Root() + QStringLiteral("/config"));
    // Removes the folder, then makes it again, so it exists and is empty.
    cfg.removeRecursively();
    QDir().mkpath(cfg.path());
}
}
