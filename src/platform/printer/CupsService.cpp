#include "platform/printer/CupsService.h"

#include "platform/printer/PrinterImpl.h"

namespace platform {

void RequirePrintService() {}

QString ReadyCupsDestination(const QString& name)
{
    const QString target = CupsDestination(name);
    if (target.isEmpty())
        throw PrinterError(QStringLiteral("这台电脑没有安装打印机"));
    return target;
}

void CheckJobTaken(const QString&) {}

}  // namespace platform
