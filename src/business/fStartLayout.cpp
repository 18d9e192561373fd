// The initial-entry window's controls and their arrangement.
#include "business/fStart.h"

fStart::fStart() : QWidget(nullptr)
{
    BuildControls();
    ConnectHandlers();
}

void fStart::BuildControls() {}
