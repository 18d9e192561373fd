/*
 * Adds one operation-log row through the caller's own database handle, so the row belongs to
 * whatever transaction the caller has open.
 */
#include "core/db/LogRow.h"

#include <QDateTime>

#include "platform/dao/Dao.h"

namespace ModDatabase {

void AddLogRow(dao::Database& db, const QString& operatorName, const QString& operation)
{
    dao::RecordsetPtr log = db.OpenRecordset(QStringLiteral("上机日志"), dao::dbOpenDynaset);
    log->AddNew();
    log->SetValue(QStringLiteral("操作员"), operatorName);
    log->SetValue(QStringLiteral("操作"), operation);
    log->SetValue(QStringLiteral("是否完成"), true);
    // The time is the moment the row is added, not when the caller's transaction commits.
    log->SetValue(QStringLiteral("时间"), QDateTime::currentDateTime());
    log->Update();
}

}  // namespace ModDatabase
