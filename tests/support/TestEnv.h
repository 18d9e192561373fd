#pragma once
#include <QString>

// Every test program runs in a temporary folder of its own: the program
// folder, the database files and XDG_CONFIG_HOME (the settings) all live there,
// so no test sees another's files or the developer's own settings.
namespace testenv {
// The root temporary folder of this test process.
QString Root();
// A fresh, empty sub-folder of Root() (unique per call).
QString NewFolder(const QString& hint = QString());
// Removes every setting written so far (all INI files under XDG_CONFIG_HOME).
void ClearSettings();
}
