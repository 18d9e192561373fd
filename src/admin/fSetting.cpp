#include "admin/AdminCommands.h"

namespace admin {

SettingsOutcome ShowSettings(QWidget*, const SettingsOpening&)
{
    return SettingsOutcome::Cancelled;
}

}  // namespace admin
