// The program's own connection for a benchmark of its windows: the file
// connected as the start-up connects it (sDataPath, dbMain and the standing
// recordsets), the operator 管理员.
#pragma once

#include "core/common/basGlobal.h"
#include "core/db/ModDatabase.h"

#include <QString>

#include <cstdio>

namespace bench {

// Connects to `path`; false, with the reason on stderr, when it cannot.
inline bool ConnectProgramDb(const QString& path)
{
    sDataPath = path;
    ModDatabase::RegisterSqlFunctions();
    if (ModDatabase::ConnectDb().state != ModDatabase::DbState::Ready) {
        std::fprintf(stderr, "cannot connect to %s\n", qPrintable(path));
        return false;
    }
    sCaoZuoYuan = QStringLiteral("管理员");
    return true;
}

}  // namespace bench
