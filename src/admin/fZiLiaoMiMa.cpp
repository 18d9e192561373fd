#include "admin/AdminCommands.h"

namespace admin {

void ShowPasswordChange(QWidget*) {}

}  // namespace admin
