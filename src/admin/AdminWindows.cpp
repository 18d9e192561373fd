/*
 * Registers the backup, repair, restore and first-run windows with the hooks of the windows that
 * open them; must run before those hooks fire.
 */
#include "admin/AdminWindows.h"

#include "admin/fWizFistRun.h"
#include "admin/sBeiFen.h"
#include "admin/sRepair.h"
#include "shell/Startup.h"
#include "shell/fEnter.h"
#include "shell/fMain.h"

void InstallAdminWindows()
{
    // The hook gets the main window, which becomes the backup window's owner.
    fMain::SetBackUpHook([](fMain& main) { ShowBackupWindow(&main); });
    fEnter::SetRepairWindow(&ShowRepairWindow);
    fEnter::SetRestoreWindow(&ShowRestoreWindow);
    SetFirstRunWizard(&fWizFistRun::Show);
}
