#include "admin/AdminCommands.h"

namespace admin {

void ImportFromBackup(QWidget*) {}

}  // namespace admin
