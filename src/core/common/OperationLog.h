#pragma once
// The operation log 上机日志, written through the standing recordset rRiZhi.
#include <QString>

namespace modFunctions {

// Appends one row to 上机日志 through rRiZhi: the operator sCaoZuoYuan,
// sOperation, bDone and the time now. True when stored. On failure: ShowErr,
// then "不能更新日志文件!" (error sound), False; the unfinished row stays
// pending and the next call completes it with its own values.
bool WriteLog(const QString& sOperation, bool bDone);

}  // namespace modFunctions
