#pragma once
// A line of the operation log 上机日志 written as part of a caller's own
// transaction, so that the work and its line are stored together or not at
// all. (WriteLog in core/common writes a line on its own and reports its
// failure to the operator.)
#include <QString>

namespace dao {
class Database;
}

namespace ModDatabase {

// Appends one row to 上机日志 through `db`: the operator, the operation,
// done, the time now. A failure throws, for the caller's transaction to
// roll back.
void AddLogRow(dao::Database& db, const QString& operatorName, const QString& operation);

}  // namespace ModDatabase
