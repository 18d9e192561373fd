#include "platform/dao/DaoPrivate.h"

namespace dao {

void Database::CheckQuery(const QString&, const std::function<bool(const QString&)>&)
{
    throw DaoError(3112, QStringLiteral("查询的检查尚未提供。"));
}

}  // namespace dao
