#include "business/fShouQian.h"

void fShouQian::Show() {}
