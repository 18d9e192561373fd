/*
 * Lists the nodes of the current month's charge tree, turns a node into a date condition on 收费资料,
 * and deletes a node's charges together with a log row. The shared addCondition chooses the rows
 * for both NodeStatement and DeleteCharges, so a deletion removes exactly the rows the node lists.
 * A null node means every charge.
 */
#include "queries/DailyCharges.h"

#include <QDate>

#include "core/db/LogRow.h"
#include "platform/dao/Dao.h"

namespace queries {

std::vector<ChargeNode> DailyNodes(const QDate& today)
{
    std::vector<ChargeNode> nodes;
    // With today on the 5th, this yields the month node and then five day nodes, "3月1日" to "3月5日"
    // for March, with today included.
    const QDate first(today.year(), today.month(), 1);
    nodes.push_back({true, first, QStringLiteral("本月收费记录")});
    for (QDate d = first; d <= today; d = d.addDays(1))
        nodes.push_back({false, d, QStringLiteral("%1月%2日").arg(d.month()).arg(d.day())});
    return nodes;
}

namespace {

// The node's condition on 收费日期 of the charge table aliased `alias`
// (empty: none). A day runs up to the next one, so a date stored with a
// time of day still counts.
void addCondition(Statement& st, const ChargeNode& node, const QString& alias)
{
    const QString field = (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) + QStringLiteral("\"收费日期\"");
    // The month node takes only a lower bound, so charges dated after today stay in it. A day node
    // goes through AddPeriod with start equal to end, which means from that day up to but not
    // including the next.
    if (node.month)
        st.And(field + QStringLiteral(" >= ?"), {DayText(node.day)});
    else
        AddPeriod(st, field, Period{node.day, node.day});
}

}  // namespace

Statement NodeStatement(const ChargeNode& node)
{
    Statement st;
    // The alias c makes ChargeColumns prefix every field and put its sign on the discount.
    st.sql = QStringLiteral("SELECT ") + ChargeColumns(QStringLiteral("c")) + QStringLiteral(" FROM \"收费资料\" c");
    addCondition(st, node, QStringLiteral("c"));
    return st;
}

QString DeletionLogText(const ChargeNode* node, long count)
{
    return node ? QStringLiteral("删除收费记录:%1(%2条)").arg(node->text).arg(count)
                : QStringLiteral("删除所有收费记录(%1条)").arg(count);
}

ChargeDeletion DeleteCharges(dao::Database& db, const ChargeNode* node, const QString& operatorName)
{
    ChargeDeletion out;
    try {
        Statement st;
        st.sql = QStringLiteral("DELETE FROM \"收费资料\"");
        // The DELETE has no alias, so the field is unqualified. With no node no WHERE is added and
        // every row goes.
        if (node)
            addCondition(st, *node, QString());
        // Commit is reached only after both the delete and the log row have succeeded.
        dao::Transaction tx(db);
        const long count = db.Execute(st.sql, st.params);
        ModDatabase::AddLogRow(db, operatorName, DeletionLogText(node, count));
        tx.Commit();
        out.count = count;
    } catch (...) {
        // Any failure, including a failure of the log row, is kept here and count stays 0.
        out.error = std::current_exception();
    }
    return out;
}

}  // namespace queries
