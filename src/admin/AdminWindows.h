#pragma once

// Makes the administration windows reachable from the windows that open
// them but are built before them (the main window's backup command, the
// login's restore and repair, the start-up's first-run wizard). The program
// calls it once at start, before the main window loads.
void InstallAdminWindows();
