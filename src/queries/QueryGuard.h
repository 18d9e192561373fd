#pragma once
// What a saved query may read: the guard of the database layer
// (dao::Database::CheckQuery) with this program's policy. Offered to every
// operator: the program's tables with Chinese names; 权限设置 and 上机日志
// only to holders of the right 权限设置; SysUser, System, PrintRecord,
// PrintSetup, youhui, QueryDefs and the engine's own tables never.
#include <QString>
#include <QStringList>

namespace queries {

// The tables listed for the operator to look at or build on: every table
// whose name does not begin with a Latin letter, in the database's order,
// less 权限设置 and 上机日志 for an operator without that right: what he may
// not open is not offered.
QStringList OfferedTables();

// True when the running operator may read `table` (any letter case).
bool TableOffered(const QString& table);

// Checks a query's text before it is saved and before every run. A
// refusal is said (NoRight("权限设置") for the two tables of that right,
// otherwise ShowErr with the reason in Chinese) and answers false.
bool GuardQuery(const QString& sql);

// The same check without a word: whether the running operator may run
// `sql`. For offering a saved query as something to build on.
bool QueryReadable(const QString& sql);

}  // namespace queries
