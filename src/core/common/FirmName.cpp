/*
 * Reads FirmName from the System settings section; the quoted text is the default when nothing is
 * stored.
 */
#include "core/common/FirmName.h"

#include "platform/settings/Settings.h"

namespace modFunctions {

QString FirmName()
{
    return GetSetting(QStringLiteral("Kestrune"), QStringLiteral("System"), QStringLiteral("FirmName"),
                      QStringLiteral("有线电视收费系统"));
}

}  // namespace modFunctions
