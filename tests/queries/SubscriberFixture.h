#pragma once
// A handful of subscribers with their TV (and two broadband) records, in a
// database connected as the program connects it, for the subscriber query
// dialogs, their lists and the arrears query.
//
//  no.    name   former  address       area  opened             TV level  end of period        last business        stop  pending  remark
//  10     张三   -       幸福路'1号     东区  2026-03-01         甲级      2026-01-31           开户 03-01           0     0        老户
//  9      李'四  王五    长江路2号      西区  2026-03-31 18:30   乙级      2026-03-09 12:00     迁移 03-31 18:30     Null  5        100%满意
//  A3     王五   -       花园路         东区  2026-04-01         甲级      2026-03-10           报停 04-01           1     12       -
//  0011x  赵六   钱      长江路_5       西区  2026-02-28         甲级      2026-02-28           强停 03-15           1     30       -
//  20     孙七   -       花园路8号      东区  2026-03-05         (no TV record)
//  3      周八   ""      幸福路3号      东区  2026-03-10         乙级      2026-03-09           迁移 03-20           0     Null     Null
//  4      吴九   -       幸福路4号      东区  2026-03-12         乙级      2026-12-31           缴费 03-12           0     0        -
//
// Broadband: 10 relocated on 2026-03-05, 9 paid on 2026-03-06.
// Levels: 甲级 15 a month, 乙级 20 (beside the built-in 终端, 增机, 付终端).
#include "QueriesTestSupport.h"

#include "platform/dao/Dao.h"
#include "queries/QueryParts.h"

namespace subqtest {

class Subscribers : public querytest::ConnectedDb {
protected:
    void SetUp() override
    {
        ConnectedDb::SetUp();
        const QVariant null;
        const QVariantList users[] = {
            {"s10", "10", "张三", null, "幸福路'1号", "东区", "花园", "2026-03-01"},
            {"s9", "9", "李'四", "王五", "长江路2号", "西区", "北苑", "2026-03-31 18:30:00"},
            {"sA3", "A3", "王五", null, "花园路", "东区", "花园", "2026-04-01"},
            {"s11", "0011x", "赵六", "钱", "长江路_5", "西区", "北苑", "2026-02-28"},
            {"s20", "20", "孙七", null, "花园路8号", "东区", "花园", "2026-03-05"},
            {"s3", "3", "周八", "", "幸福路3号", "东区", "花园", "2026-03-10"},
            {"s4", "4", "吴九", null, "幸福路4号", "东区", "花园", "2026-03-12"},
        };
        for (const QVariantList& u : users)
            dbMain->Execute(QStringLiteral("INSERT INTO \"用户资料\" (\"流水号\", \"用户编号\", \"用户名称\", \"原用户名\", "
                                           "\"用户地址\", \"区域名称\", \"小区名称\", \"开户日期\") "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            u);
        const QVariantList tv[] = {
            {"s10", "甲级", "2026-01-31", "2026-03-01", "开户", 0, 0, "老户"},
            {"s9", "乙级", "2026-03-09 12:00:00", "2026-03-31 18:30:00", "迁移", null, 5, "100%满意"},
            {"sA3", "甲级", "2026-03-10", "2026-04-01", "报停", 1, 12, null},
            {"s11", "甲级", "2026-02-28", "2026-03-15", "强停", 1, 30, null},
            {"s3", "乙级", "2026-03-09", "2026-03-20", "迁移", 0, null, null},
            {"s4", "乙级", "2026-12-31", "2026-03-12", "缴费", 0, 0, null},
        };
        for (const QVariantList& t : tv)
            dbMain->Execute(QStringLiteral("INSERT INTO \"电视资料\" (\"流水号\", \"级别名称\", \"终止日期\", \"操作时间\", "
                                           "\"业务类型\", \"报停状态\", \"暂挂费用\", \"备注\", \"终端数量\", \"选通数量\") "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 0)"),
                            t);
        dbMain->Execute(QStringLiteral("INSERT INTO \"宽带资料\" (\"流水号\", \"级别名称\", \"操作时间\", \"业务类型\", "
                                       "\"报停状态\") VALUES ('s10', '包月', '2026-03-05', '迁移', 0), "
                                       "('s9', '包月', '2026-03-06', '缴费', 0)"));
        dbMain->Execute(QStringLiteral("INSERT INTO \"电视费用\" (\"级别代码\", \"级别名称\", \"维护费\") VALUES "
                                       "('01', '甲级', 15), ('02', '乙级', 20)"));
    }

    // The subscriber numbers of the statement's rows, in its order.
    QStringList numbers(const queries::Statement& st)
    {
        QStringList out;
        auto rs = dbMain->OpenRecordset(st.sql, dao::dbOpenSnapshot, st.params);
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Value(QStringLiteral("用户编号")).toString();
        return out;
    }

    static queries::Period days(const char* start, const char* end)
    {
        return queries::Period{QDate::fromString(QString::fromLatin1(start), Qt::ISODate),
                               QDate::fromString(QString::fromLatin1(end), Qt::ISODate)};
    }
};

}  // namespace subqtest
