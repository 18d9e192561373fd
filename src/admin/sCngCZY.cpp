#include "admin/AdminCommands.h"

namespace admin {

void ShowShiftHandOver(QWidget*) {}
bool SeatLocked()
{
    return false;
}

}  // namespace admin
