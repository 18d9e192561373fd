#pragma once
// The operator firm's name, a setting read without a screen.
#include <QString>

namespace modFunctions {

// The operator firm's name (setting System\FirmName), shown in the splash,
// the main window's caption, the About box and at the head of documents.
QString FirmName();

}  // namespace modFunctions
