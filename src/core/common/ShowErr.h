#pragma once
// The error reporter every window calls, and the program-wide notice it
// shares with the rights check and the operation log.
#include <QString>

#include <exception>

#include "core/common/AppError.h"

namespace modFunctions {

// Reports an error to the operator as a notice over the main window (3000 ms):
// nothing for an empty description (whatever the number), for 364 (a window
// closed while it loaded) or for a query the person started that was stopped
// (its own notice says why, QueryRun.h); the fixed texts for the database
// errors 3017, 3021, 3022 and 3421; otherwise the description followed by
// "如有问题，请与程序供应商联系!". All with the warning sound. It never throws:
// when the notice itself cannot be shown, the failure is shown instead with
// the error sound.
// A numbered error (DaoError, AppError, ExprError, SoundError) by its number
// and description; a DaoError's failing statement goes to the program's log
// (qWarning), never into the notice.
void ShowErr(int number, const QString& description);
void ShowErr(const platform::NumberedError& e);
// A numbered error as above; any other: number 0, its what() as the description.
void ShowErr(const std::exception& e);
// A caught error handed on (nothing for a null one).
void ShowErr(const std::exception_ptr& error);
// The error being handled, from inside a catch block: `catch (...) { ShowErr(); }`.
// Outside a catch block it shows nothing.
void ShowErr();

// Shows `text` as a notice over the main window for 3000 ms with `sound`
// (AlertSound). Answers the failure text when the notice could not be shown,
// empty when it was.
QString Notice(const QString& text, int sound);

}  // namespace modFunctions
