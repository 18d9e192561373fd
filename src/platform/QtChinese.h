#pragma once
// Qt's own windows (the file dialogs, the Yes/No buttons, the calendar) in
// Chinese, whatever the machine's language: the default locale becomes
// Chinese (dates, numbers, sizes) and Qt's Chinese translations are loaded,
// with the few texts Debian's translation leaves in English (the file
// dialog's "Folder", "Drive", "%1 File") supplied by the program.
class QCoreApplication;

namespace platform {

// Installs the translations on the application; call once, after the
// application object exists and before the first window. Answers false when
// Qt's own Chinese translation was not found (the supplied texts still are).
bool InstallQtChinese();

}  // namespace platform
