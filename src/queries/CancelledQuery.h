#pragma once
// The cancelled-subscriber query without its window: the list of the
// subscribers cancelled in a period, the list of the archive 销户资料, and
// the purge of one subscriber with his charges and card lines.
#include <QString>

#include <exception>
#include <optional>

#include "queries/QueryParts.h"

namespace dao {
class Database;
}

namespace queries {

// What the dialog holds, as the rules take it.
struct CancelledSession {
    bool tv = true;          // bDs: 电视资料 / 宽带资料
    Period period;           // the two pickers as days
    Advanced advanced;       // the advanced options as typed
    QString purgeText;       // txtLiuShuiHao as typed
};

// The subscribers whose service record (电视资料 for tv, else 宽带资料)
// carries 业务类型 "销户" with 操作时间 in the period, narrowed by the
// advanced options; ordered by 用户编号 as text, then 用户地址.
Statement CancelledStatement(bool tv, const Period& period, const Advanced& choices);
// "电视已注销用户" / "宽带已注销用户".
QString CancelledTitle(bool tv);
// Every row and field of 销户资料, under the title "已销户资料".
QString ArchiveStatement();
QString ArchiveTitle();

// The subscriber a purge is about.
struct PurgeTarget {
    QString serial;    // 流水号
    QString number;    // 用户编号
    QString name;      // 用户名称 (empty when missing)
    QString address;   // 用户地址 (empty when missing)
};

// The subscriber whose 流水号 is the whole typed text, else the one whose
// 用户编号 is; none for an empty text or when neither matches.
std::optional<PurgeTarget> FindPurgeTarget(dao::Database& db, const QString& typed);

// The question asked before a purge, with the subscriber's name and address.
QString PurgeQuestion(const PurgeTarget& target);
// "没有找到'<typed>',不能删除用户资料！"
QString NotFoundText(const QString& typed);

struct PurgeOutcome {
    enum Result {
        Purged,     // every row of the subscriber gone, the log row written
        NotFound,   // the subscriber was gone by the time of the purge
        Running,    // his TV record is not stopped (False or Null): nothing deleted
        Failed,     // `error` undid everything
    };
    Result result = Failed;
    std::exception_ptr error;
};

// In one transaction: the subscriber's row and his TV record read afresh
// under the write lock; a TV record that is not stopped refuses the purge;
// otherwise the TV record, his charges (by 用户编号), his card lines and his
// row of 用户资料 are deleted and the log row "删除用户资料:<用户编号>" is
// written for `operatorName`. 宽带资料, 销户资料 and youhui keep his rows.
// All or nothing.
PurgeOutcome Purge(dao::Database& db, const PurgeTarget& target, const QString& operatorName);

}  // namespace queries
