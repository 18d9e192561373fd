#pragma once
#include <QString>

// The program folder: where data.ini, tvdata.Dat, the dated backups and the
// help file live. It is the folder of the executable; tests point it at a
// temporary folder of their own.
namespace platform {
QString AppPath();
void SetAppPath(const QString& folder);
}
