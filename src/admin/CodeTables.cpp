#include "admin/AdminCommands.h"

namespace admin {

void doSet(QWidget*, const QString&, const QString&, int, const QString&, const QString&, bool) {}
void SetQiYiDaiMa(QWidget*) {}
void SetXiaoQiDaiMa(QWidget*) {}
void SetDianShiFeiYong(QWidget*) {}
void SetYeWuFeiYong(QWidget*) {}
void SetQuanXian(QWidget*) {}
void SetRenYuan(QWidget*) {}

}  // namespace admin
