/*
 * Reads the database key from this seat's settings, with the built-in default when none is set.
 */
#include "core/db/DbPassword.h"

#include "platform/settings/Settings.h"

QString DbPassword()
{
    return GetSetting(QStringLiteral("Kestrune"), QStringLiteral("App"), QStringLiteral("DbPassword"),
                      QStringLiteral("52846028460284"));
}
