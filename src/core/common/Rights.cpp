#include "core/common/Rights.h"

#include <QVariant>

#include "platform/dao/Dao.h"
#include "platform/sound/AlertSound.h"
#include "core/common/ShowErr.h"
#include "core/common/basGlobal.h"

namespace modFunctions {

namespace {

enum class RightState { Granted, NoLevel, Refused };

RightState rightState(const QString& sRight, QString& level)
{
    try {
        if (!dbMain || !rSysUser)
            return RightState::Refused;
        // The operator's level and the level's rights as the file holds them
        // now, not as they stood when this seat connected: a change saved at
        // any seat counts at the next check. One look-up of two tiny tables
        // by their indexes; the operator's key is bound.
        const QVariant key = rSysUser->Value(QStringLiteral("编号"));
        auto rights = dbMain->OpenRecordset(
            QStringLiteral(R"(SELECT u."权限级别" AS "__operator_level", p."编号" AS "__level_row", p.*
                              FROM "SysUser" u LEFT JOIN "权限设置" p ON p."权限级别" = u."权限级别"
                              WHERE u."编号" = ?)"),
            dao::dbOpenSnapshot, {key});
        if (rights->Eof())
            return RightState::Refused;   // the operator's row is gone
        // A Null level reads as the empty text, which names no level.
        level = rights->Value(QStringLiteral("__operator_level")).toString();
        const QVariant levelRow = rights->Value(QStringLiteral("__level_row"));
        if (!levelRow.isValid() || levelRow.isNull())
            return RightState::NoLevel;
        if (rights->Fields().Contains(sRight)) {
            const QVariant allowed = rights->Value(sRight);
            if (allowed.isValid() && !allowed.isNull() && allowed.toBool())
                return RightState::Granted;
        }
    } catch (...) {
        // Fails closed: a check that cannot be made refuses the command.
    }
    return RightState::Refused;
}

}  // namespace

bool NoRight(const QString& sRight)
{
    QString level;
    switch (rightState(sRight, level)) {
    case RightState::Granted:
        return false;
    case RightState::NoLevel:
        Notice(QStringLiteral("没有权限为 '") + level, sndWarning);
        return true;
    case RightState::Refused:
        break;
    }
    Notice(QStringLiteral("对不起，您无'") + sRight + QStringLiteral("'权限!请通过管理员为您设置该权限!"),
           sndError);
    return true;
}

bool HasRight(const QString& sRight)
{
    QString level;
    return rightState(sRight, level) == RightState::Granted;
}

}  // namespace modFunctions
