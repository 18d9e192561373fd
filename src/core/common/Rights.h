#pragma once
// The rights check of the logged-in operator, on the standing recordsets of
// basGlobal.
#include <QString>

namespace modFunctions {

// True = refused (the notice is already on screen; the caller abandons the
// command quietly). The logged-in operator's level is read afresh from the
// operator's row (SysUser by the 编号 of rSysUser's current row), the level's
// row afresh from 权限设置, and its Boolean column named sRight decides, so a
// change of rights or level made at any seat counts at the next check. No row for the level:
// "没有权限为 '" + level (warning). A right that is False, empty or missing,
// and any failure of the check: "对不起，您无'" + sRight +
// "'权限!请通过管理员为您设置该权限!" (error sound).
bool NoRight(const QString& sRight);
// The same look-up without a notice: true only when the operator's level
// exists and grants sRight. Any failure answers false.
bool HasRight(const QString& sRight);

}  // namespace modFunctions
