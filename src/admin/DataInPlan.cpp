/*
 * Lists the 16 backup tables in the order they are copied and the 15 in the order they are first
 * emptied, and finds the ones a backup lacks. EmptyOrder starts with 权限设置, SysUser and youhui,
 * then runs through the remaining tables in the reverse of CopyOrder, with PrintRecord left out.
 */
#include "admin/DataInPlan.h"

#include "platform/dao/Dao.h"

namespace datain {

QStringList CopyOrder()
{
    return {QStringLiteral("权限设置"), QStringLiteral("SysUser"),    QStringLiteral("youhui"),
            QStringLiteral("区域代码"), QStringLiteral("小区代码"),   QStringLiteral("业务费用"),
            QStringLiteral("电视费用"), QStringLiteral("宽带费用"),   QStringLiteral("用户资料"),
            QStringLiteral("电视资料"), QStringLiteral("宽带资料"),   QStringLiteral("销户资料"),
            QStringLiteral("收费资料"), QStringLiteral("PrintRecord"), QStringLiteral("PrintSetup"),
            QStringLiteral("上机日志")};
}

QStringList EmptyOrder()
{
    return {QStringLiteral("权限设置"), QStringLiteral("SysUser"),   QStringLiteral("youhui"),
            QStringLiteral("上机日志"), QStringLiteral("PrintSetup"), QStringLiteral("收费资料"),
            QStringLiteral("销户资料"), QStringLiteral("宽带资料"),  QStringLiteral("电视资料"),
            QStringLiteral("用户资料"), QStringLiteral("宽带费用"),  QStringLiteral("电视费用"),
            QStringLiteral("业务费用"), QStringLiteral("小区代码"),  QStringLiteral("区域代码")};
}

QStringList MissingTables(dao::Database& source)
{
    QStringList missing;
    // A table counts as missing when GetTableDef gives no definition for it, so an empty answer
    // means the backup holds all 16.
    for (const QString& table : CopyOrder())
        if (!source.GetTableDef(table))
            missing << table;
    return missing;
}

}  // namespace datain
