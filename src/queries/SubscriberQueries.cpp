/*
 * Builds the statements of the subscriber list dialogs. Each list joins 用户资料 (u) with the TV or
 * broadband service table (s) on 流水号 and selects its own columns. It then adds its own conditions,
 * then the advanced ones, and last an order. Columns turns short specs into the select list and
 * the names the result gives its columns. joined writes the SELECT … FROM, and finished appends
 * the order and packs the SubscriberList with its title and subtotal column. Every condition must
 * come before finished, because the order text ends the statement.
 */
#include "queries/SubscriberQueries.h"

#include <QStringList>

#include "platform/dao/Dao.h"

namespace queries {

namespace {

// A list column: "field" from the service table, "u:field" from 用户资料,
// "field>name" listed under another name.
struct Columns {
    // Select-list entries, each qualified by its alias and quoted by dao::QuoteIdent, in spec
    // order.
    QStringList sql;
    QStringList names;   // as the result names them

    // "u:用户编号" gives u."用户编号" named 用户编号; "操作时间>报停时间" gives s."操作时间" AS "报停时间" named 报停时间.
    Columns(std::initializer_list<const char*> specs)
    {
        for (const char* spec : specs) {
            QString text = QString::fromUtf8(spec);
            QString alias = QStringLiteral("s");
            if (text.startsWith(QStringLiteral("u:"))) {
                alias = QStringLiteral("u");
                text = text.mid(2);
            }
            // Only the first and last pieces of the split are used, so with two '>' the middle
            // piece is dropped.
            const QStringList parts = text.split(QLatin1Char('>'));
            QString column = alias + QLatin1Char('.') + dao::QuoteIdent(parts.first());
            if (parts.size() > 1)
                column += QStringLiteral(" AS ") + dao::QuoteIdent(parts.last());
            sql << column;
            // The listed name is the alias when one is given, else the field, as the result names
            // the column.
            names << parts.last();
        }
    }

    // A 0-based index in select order, or -1 when no column has that name.
    int indexOf(const QString& name) const { return int(names.indexOf(name)); }
};

QString word(bool tv)
{
    return tv ? QStringLiteral("电视") : QStringLiteral("宽带");
}

// The statement has no WHERE yet, so the first And opens it. INNER JOIN lists only subscribers
// with a record in the chosen service table.
Statement joined(const Columns& columns, bool tv)
{
    Statement st;
    st.sql = QStringLiteral("SELECT %1 FROM \"用户资料\" u INNER JOIN %2 s ON u.\"流水号\" = s.\"流水号\"")
                 .arg(columns.sql.join(QStringLiteral(", ")),
                      dao::QuoteIdent(tv ? QStringLiteral("电视资料") : QStringLiteral("宽带资料")));
    return st;
}

// Subscriber number as text, then address. The + keeps the column's case
// rule but stops the planner from walking the number index for the order,
// which on a filtered list costs a lookup per subscriber of the file.
const char* const kByNumber = " ORDER BY +u.\"用户编号\", u.\"用户地址\"";

// st is taken by value and the order is appended last. The last two fields of the list are always
// 0 here, and sum is 0 unless a caller names a column.
SubscriberList finished(Statement st, const char* order, const QString& title, int sum = 0)
{
    st.Append(QString::fromUtf8(order));
    return SubscriberList{st, title, sum, 0, 0};
}

}  // namespace

SubscriberList UserFindList(const UserFindChoice& c)
{
    // The subtotal column is looked up by name because the layouts differ: 暂挂费用 is index 5 in the
    // TV list and 12 in the broadband one.
    const Columns columns = c.tv ? Columns{"u:流水号", "u:用户编号", "u:用户名称", "终止日期", "报停状态>状态",
                                           "暂挂费用", "u:电话号码", "u:用户地址", "级别名称", "终端数量>终端",
                                           "选通数量>选通", "操作时间", "业务类型", "缴费日期", "备注"}
                                 : Columns{"u:流水号", "u:用户编号", "u:用户名称", "u:电话号码", "u:用户地址",
                                           "级别名称", "宽带IP", "操作时间", "业务类型", "缴费日期", "终止日期",
                                           "报停状态>状态", "暂挂费用", "备注"};
    Statement st = joined(columns, c.tv);
    // Finding by opening date ignores the three keyword boxes; otherwise AddKeyword adds nothing
    // for an empty box, so only typed ones narrow the list.
    if (c.byOpening) {
        AddPeriod(st, QStringLiteral("u.\"开户日期\""), c.period);
    } else {
        AddKeyword(st, QStringLiteral("u.\"用户名称\""), c.name);
        AddKeyword(st, QStringLiteral("u.\"原用户名\""), c.oldName);
        AddKeyword(st, QStringLiteral("s.\"备注\""), c.remark);
    }
    // Every list here adds the advanced conditions on the service alias s, after its own.
    AddCommonConditions(st, c.advanced, QStringLiteral("s"));
    // By the number the leading digits form (none: 0), then address.
    return finished(st, " ORDER BY CAST(u.\"用户编号\" AS INTEGER), u.\"用户地址\"",
                    word(c.tv) + QStringLiteral("用户资料"), columns.indexOf(QStringLiteral("暂挂费用")));
}

SubscriberList XinZhangList(const XinZhangChoice& c)
{
    const Columns columns = c.tv ? Columns{"u:流水号", "u:用户编号", "u:用户名称", "u:电话号码", "u:用户地址",
                                           "级别名称", "终端数量>终端", "选通数量>选通", "u:开户日期", "缴费日期",
                                           "终止日期", "报停状态>状态", "备注"}
                                 : Columns{"u:流水号", "u:用户编号", "u:用户名称", "u:电话号码", "u:用户地址",
                                           "级别名称", "宽带IP", "u:开户日期", "缴费日期", "终止日期",
                                           "报停状态>状态", "备注"};
    Statement st = joined(columns, c.tv);
    AddPeriod(st, QStringLiteral("u.\"开户日期\""), c.period);
    // Besides the opening-date period, onlyNew keeps just the rows whose service 业务类型 is 开户.
    if (c.onlyNew)
        st.And(QStringLiteral("s.\"业务类型\" = '开户'"));
    AddCommonConditions(st, c.advanced, QStringLiteral("s"));
    return finished(st, kByNumber, word(c.tv) + QStringLiteral("新装用户"));
}

SubscriberList QianYiList(const QianYiChoice& c)
{
    const Columns columns = c.tv ? Columns{"u:流水号", "u:用户编号", "u:用户名称", "u:电话号码", "u:用户地址",
                                           "u:原用户名", "级别名称", "终端数量>终端", "选通数量>选通", "操作时间",
                                           "业务类型", "缴费日期", "终止日期", "报停状态>状态", "暂挂费用", "备注"}
                                 : Columns{"u:流水号", "u:用户编号", "u:用户名称", "u:电话号码", "u:用户地址",
                                           "级别名称", "宽带IP", "操作时间>迁移时间", "业务类型", "缴费日期",
                                           "终止日期", "报停状态>状态", "暂挂费用", "备注"};
    Statement st = joined(columns, c.tv);
    AddPeriod(st, QStringLiteral("s.\"操作时间\""), c.period);
    // Broadband always filters on 迁移. TV does so only with lastWasMove; otherwise it takes any
    // subscriber with a non-empty 原用户名, NULL counting as empty.
    if (!c.tv || c.lastWasMove)
        st.And(QStringLiteral("s.\"业务类型\" = '迁移'"));
    else
        st.And(QStringLiteral("IFNULL(u.\"原用户名\", '') <> ''"));
    AddCommonConditions(st, c.advanced, QStringLiteral("s"));
    return finished(st, kByNumber, word(c.tv) + QStringLiteral("迁移用户"));
}

SubscriberList BaoTingList(const StopChoice& c)
{
    // 暂挂费用 is listed under 欠费 here, but no subtotal column is passed, so finished gets 0.
    const Columns columns = c.tv ? Columns{"u:流水号", "u:用户编号", "u:用户名称", "u:电话号码", "u:用户地址",
                                           "级别名称", "终端数量>终端", "选通数量>选通", "操作时间>报停时间",
                                           "业务类型", "缴费日期", "终止日期", "报停状态>状态", "暂挂费用>欠费",
                                           "备注"}
                                 : Columns{"u:流水号", "u:用户编号", "u:用户名称", "u:电话号码", "u:用户地址",
                                           "级别名称", "宽带IP", "操作时间>报停时间", "业务类型", "缴费日期",
                                           "终止日期", "报停状态>状态", "暂挂费用>欠费", "备注"};
    Statement st = joined(columns, c.tv);
    AddPeriod(st, QStringLiteral("s.\"操作时间\""), c.period);
    // The period applies to the service record's 操作时间, so a row is listed only when that time is
    // in the period and the type is 报停.
    st.And(QStringLiteral("s.\"业务类型\" = '报停'"));
    AddCommonConditions(st, c.advanced, QStringLiteral("s"));
    return finished(st, kByNumber, word(c.tv) + QStringLiteral("报停用户"));
}

SubscriberList QiangTingList(const StopChoice& c)
{
    const Columns columns = c.tv ? Columns{"u:流水号", "u:用户编号", "u:用户名称", "终止日期", "报停状态>状态",
                                           "暂挂费用", "u:电话号码", "u:用户地址", "级别名称", "终端数量>终端",
                                           "选通数量>选通", "操作时间>强停时间", "业务类型", "缴费日期", "备注"}
                                 : Columns{"u:流水号", "u:用户编号", "u:用户名称", "u:电话号码", "u:用户地址",
                                           "级别名称", "宽带IP", "操作时间>强停时间", "业务类型", "缴费日期",
                                           "终止日期", "报停状态>状态", "暂挂费用", "备注"};
    Statement st = joined(columns, c.tv);
    AddPeriod(st, QStringLiteral("s.\"操作时间\""), c.period);
    // Same rule as the 报停 list, with the type 强停.
    st.And(QStringLiteral("s.\"业务类型\" = '强停'"));
    AddCommonConditions(st, c.advanced, QStringLiteral("s"));
    return finished(st, kByNumber, word(c.tv) + QStringLiteral("强停用户"));
}

SubscriberList QianFeiList(const QianFeiChoice& c)
{
    // 欠费 is index 5 in the TV layout and 11 in the broadband one; the name lookup below picks the
    // right one.
    const Columns columns = c.tv ? Columns{"u:流水号", "u:用户编号", "u:用户名称", "终止日期", "报停状态>状态",
                                           "暂挂费用>欠费", "u:电话号码", "u:用户地址", "级别名称", "终端数量>终端",
                                           "选通数量>选通", "操作时间", "缴费日期", "备注"}
                                 : Columns{"u:流水号", "u:用户编号", "u:用户名称", "u:电话号码", "u:用户地址",
                                           "级别名称", "宽带IP", "操作时间", "缴费日期", "终止日期",
                                           "报停状态>状态", "暂挂费用>欠费", "备注"};
    Statement st = joined(columns, c.tv);
    // Before the chosen day, by day: a stored time of day on that day is
    // not before it. A record without a stop state has not been stopped.
    st.And(QStringLiteral("s.\"终止日期\" < ?"), {DayText(c.end)});
    st.And(QStringLiteral("IFNULL(s.\"报停状态\", 0) = 0"));
    AddCommonConditions(st, c.advanced, QStringLiteral("s"));
    // The subtotal row sums the arrears column: the list reads the amount
    // in front of the months of "45(3)".
    return finished(st, kByNumber, word(c.tv) + QStringLiteral("欠费用户"), columns.indexOf(QStringLiteral("欠费")));
}

}  // namespace queries
