#pragma once
// What the repair window tells the operator once a damaged file has been
// repaired: the file, where the damaged original is kept, and which tables
// lost how many rows.
#include <QString>

#include "core/db/Salvage.h"

QString RepairReportText(const QString& path, const RepairResult& result);
