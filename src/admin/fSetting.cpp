/*
 * Opens the settings dialog modally, set up as the caller asks, and turns its exec() result into a
 * SettingsOutcome, where any other answer or an exception, which is reported, counts as cancelled.
 */
#include "admin/AdminCommands.h"

#include "admin/fSetting.h"
#include "core/common/ShowErr.h"

namespace admin {

SettingsOutcome ShowSettings(QWidget* owner, const SettingsOpening& how)
{
    try {
        fSetting dialog(owner);
        dialog.SelectTab(how.tab);
        if (how.markNumbering)
            dialog.MarkNumbering();
        if (how.resetDisabled)
            dialog.DisableReset();
        switch (dialog.exec()) {
        case QDialog::Accepted: return SettingsOutcome::Saved;
        case fSetting::ResetDone: return SettingsOutcome::Reset;
        default: return SettingsOutcome::Cancelled;
        }
    } catch (...) {
        modFunctions::ShowErr();
        return SettingsOutcome::Cancelled;
    }
}

}  // namespace admin
