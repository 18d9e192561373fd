/*
 * Gives the program folder: the folder last set by SetAppPath when it is not empty, else the
 * executable's own folder.
 */
#include "platform/AppPath.h"

#include <QCoreApplication>

namespace platform {
namespace {
QString& overridden()
{
    static QString path;
    return path;
}
}

QString AppPath()
{
    if (!overridden().isEmpty())
        return overridden();
    return QCoreApplication::applicationDirPath();
}

void SetAppPath(const QString& folder)
{
    overridden() = folder;
}
}
