// The confirmation of each tab of the initial-entry window.
#include "business/fStart.h"

void fStart::cmdOk_Click() {}
