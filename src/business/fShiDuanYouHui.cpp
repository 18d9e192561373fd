#include "business/fShiDuanYouHui.h"

void fShiDuanYouHui::Show() {}
