/*
 * Adds up the charges of a period per operator, or per area of one service, and turns the sums
 * into the cells and titles of the statistics lists. readGroups streams the ungrouped rows and
 * adds them up per exact name. merged then joins names that differ only in letter case, and
 * arrange lays the groups out in the dialog's list order. Names not on that list follow, with the
 * empty names last as "(空)", then a total over every row. A single operator is summed by the
 * engine itself in OneOperatorStats.
 */
#include "queries/ChargeStats.h"

#include <QHash>

#include <algorithm>

#include "core/common/VbConv.h"
#include "platform/dao/Dao.h"
#include "queries/ChargeQuery.h"

namespace queries {

namespace {

// The columns of a charge that the sums add, in the order of ChargeSums:
// the aggregates of one statement, or the values of one charge.
QStringList amountColumns()
{
    // nullptr marks the discount slot, which SignedDiscount fills. The order matches the heads 初装费
    // … 实缴合计 of OperatorHeads and AreaHeads, where 维护费 is headed 月租费.
    static const char* const fields[] = {"初装费", "维护费", "增机费", "付终端费", "业务费",
                                         "建设费", "滞纳金", "应收合计", nullptr, "实缴合计"};
    QStringList columns;
    for (const char* f : fields)
        columns << (f ? QStringLiteral("c.") + dao::QuoteIdent(QString::fromUtf8(f)) : SignedDiscount(QStringLiteral("c")));
    return columns;
}

QString sumColumns()
{
    // count(*) comes first and one total() per amount column follows; readSums reads them in that
    // order.
    QString sql = QStringLiteral("count(*)");
    for (const QString& amount : amountColumns())
        sql += QStringLiteral(", total(") + amount + QLatin1Char(')');
    return sql;
}

ChargeSums readSums(const dao::Recordset& rs, int from)
{
    ChargeSums s;
    s.count = rs.Value(from).toLongLong();
    for (int i = 0; i < kAmountCount; ++i)
        s.amounts[size_t(i)] = rs.Value(from + 1 + i).toDouble();
    return s;
}

// As the file compares names (COLLATE NOCASE): only A-Z fold.
QString folded(const QString& name)
{
    // Example: "Zhang" and "ZHANG" both fold to "zhang". Letters outside A-Z, full-width ones
    // included, stay as they are.
    QString out = name;
    for (QChar& c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return out;
}

struct Group {
    QVariant key;
    ChargeSums sums;
    bool taken = false;
};

// One pass over the charges, added up per exact name as they are read: the
// engine's GROUP BY would first sort every charge of the period (a year of
// a large office is half a million), which takes twice as long as the pass.
// The groups come out in the order of their names.
QList<Group> readGroups(dao::Database& db, const Statement& st)
{
    QHash<QString, ChargeSums> byName;
    ChargeSums nullGroup;
    db.ReadRows(st.sql, st.params, [&](const dao::RowView& row) {
        // All Null names share one group. An empty text is a name of its own in byName, and both
        // end up under "(空)" in arrange.
        ChargeSums& sums = row.IsNull(0) ? nullGroup : byName[row.Text(0)];
        sums.count += 1;
        for (int i = 0; i < kAmountCount; ++i)
            sums.amounts[size_t(i)] += row.Double(1 + i);
    });
    QStringList names = byName.keys();
    // QString's operator< orders by UTF-16 code values, so "Li" sorts before "li"; the Null group
    // goes before every named one.
    std::sort(names.begin(), names.end());
    QList<Group> groups;
    if (nullGroup.count > 0)
        groups.append(Group{QVariant(), nullGroup});
    for (const QString& name : names)
        groups.append(Group{name, byName.value(name)});
    return groups;
}

bool emptyKey(const QVariant& key)
{
    return !key.isValid() || key.isNull() || key.toString().isEmpty();
}

// The statements group by the exact text (a cheaper sort than the
// column's own rule); names that differ only in the letters' case are one
// group again here, as the file compares them.
QList<Group> merged(const QList<Group>& groups)
{
    QList<Group> out;
    QHash<QString, qsizetype> at;
    for (const Group& g : groups) {
        // Empty keys are never merged here; arrange adds them together.
        if (emptyKey(g.key)) {
            out.append(g);
            continue;
        }
        const QString key = folded(g.key.toString());
        const auto found = at.constFind(key);
        if (found == at.constEnd()) {
            at.insert(key, out.size());
            out.append(g);
        } else {
            // A later spelling adds into the first one seen, and the first spelling stays as the
            // name. For example, "Li" and "li" become one group named "Li".
            out[*found].sums.Add(g.sums);
        }
    }
    return out;
}

// The listed names in their order, each with its group or zeros; then the
// groups no name took, the empty ones together as "(空)" last.
StatsTable arrange(const QList<Group>& found, const QStringList& names)
{
    QList<Group> groups = merged(found);
    StatsTable table;
    // Each listed name takes at most one group. A listed name without charges, or one listed
    // twice, gets zero sums.
    for (const QString& name : names) {
        StatsRow row{name, {}};
        const QString key = folded(name);
        for (Group& g : groups) {
            if (!g.taken && !emptyKey(g.key) && folded(g.key.toString()) == key) {
                g.taken = true;
                row.sums = g.sums;
                break;
            }
        }
        table.rows.append(row);
    }
    // Groups no listed name took follow in their sorted order; every empty one is summed into a
    // single "(空)" row.
    StatsRow empty{EmptyGroupName(), {}};
    bool anyEmpty = false;
    for (const Group& g : groups) {
        if (g.taken)
            continue;
        if (emptyKey(g.key)) {
            empty.sums.Add(g.sums);
            anyEmpty = true;
        } else {
            table.rows.append(StatsRow{g.key.toString(), g.sums});
        }
    }
    if (anyEmpty)
        table.rows.append(empty);
    // The total adds every row, listed and leftover, so it covers every charge the statement read.
    for (const StatsRow& row : table.rows)
        table.total.Add(row.sums);
    return table;
}

Statement grouped(const QString& groupField, const Period& period)
{
    Statement st;
    // The rows stay ungrouped: column 0 is the group field and the amount columns follow, in the
    // positions readGroups reads.
    st.sql = QStringLiteral("SELECT c.%1, %2 FROM \"收费资料\" c")
                 .arg(dao::QuoteIdent(groupField), amountColumns().join(QStringLiteral(", ")));
    AddPeriod(st, QStringLiteral("c.\"收费日期\""), period);
    return st;
}

QStringList amountCells(const ChargeSums& sums)
{
    QStringList cells;
    for (double a : sums.amounts)
        cells << AmountText(a);
    return cells;
}

}  // namespace

void ChargeSums::Add(const ChargeSums& other)
{
    count += other.count;
    for (int i = 0; i < kAmountCount; ++i)
        amounts[size_t(i)] += other.amounts[size_t(i)];
}

QString EmptyGroupName()
{
    return QStringLiteral("(空)");
}

Statement OperatorStatsStatement(const Period& period)
{
    return grouped(QStringLiteral("操作员"), period);
}

Statement OneOperatorStatement(const Period& period, const QString& operatorName)
{
    Statement st;
    st.sql = QStringLiteral("SELECT %1 FROM \"收费资料\" c").arg(sumColumns());
    AddPeriod(st, QStringLiteral("c.\"收费日期\""), period);
    st.And(QStringLiteral("c.\"操作员\" = ?"), {operatorName});
    return st;
}

Statement AreaStatsStatement(const Period& period, const QString& operatorName, const QString& serviceItem)
{
    Statement st = grouped(QStringLiteral("用户区域"), period);
    if (!AllOperators(operatorName))
        st.And(QStringLiteral("c.\"操作员\" = ?"), {operatorName});
    // The service item is always a condition here, even when every operator is chosen.
    st.And(QStringLiteral("c.\"服务项目\" = ?"), {serviceItem});
    return st;
}

StatsTable OperatorStats(dao::Database& db, const Period& period, const QStringList& operators)
{
    return arrange(readGroups(db, OperatorStatsStatement(period)), operators);
}

std::optional<ChargeSums> OneOperatorStats(dao::Database& db, const Period& period, const QString& operatorName)
{
    const Statement st = OneOperatorStatement(period, operatorName);
    const dao::RecordsetPtr rs = db.OpenRecordset(st.sql, dao::dbOpenSnapshot, st.params);
    // An aggregate without GROUP BY always returns one row, so a count of 0 is how "no charges" is
    // told apart from zero sums.
    const ChargeSums sums = readSums(*rs, 0);
    rs->Close();
    if (sums.count == 0)
        return std::nullopt;
    return sums;
}

StatsTable AreaStats(dao::Database& db, const Period& period, const QString& operatorName,
                     const QString& serviceItem, const QStringList& areas)
{
    return arrange(readGroups(db, AreaStatsStatement(period, operatorName, serviceItem)), areas);
}

QString AmountText(double amount)
{
    return vb::Format(amount, QStringLiteral("0.0#"));
}

QString PeriodText(const Period& period)
{
    return period.start.toString(QStringLiteral("yy-MM-dd")) + QLatin1Char('/') +
           period.end.toString(QStringLiteral("yy-MM-dd"));
}

QStringList OperatorHeads()
{
    return {QStringLiteral("操作员"), QStringLiteral(" 起始时间 "), QStringLiteral("记录数"), QStringLiteral("初装费"),
            QStringLiteral("月租费"), QStringLiteral("增机费"),     QStringLiteral("付终端"), QStringLiteral("业务费"),
            QStringLiteral("建设费"), QStringLiteral("滞纳金"),     QStringLiteral("应收合计"), QStringLiteral("优惠"),
            QStringLiteral("实缴合计")};
}

QStringList OneOperatorCells(const QString& operatorName, const ChargeSums& sums, const Period& period)
{
    // The cell order follows OperatorHeads: name, period, count, then the amounts.
    return QStringList{operatorName, PeriodText(period), QString::number(sums.count)} + amountCells(sums);
}

QStringList OperatorCells(const StatsTable& table, const Period& period)
{
    QStringList cells;
    for (const StatsRow& row : table.rows)
        cells += OneOperatorCells(row.name, row.sums, period);
    // The total row is named "所 有".
    cells += OneOperatorCells(QStringLiteral("所 有"), table.total, period);
    return cells;
}

QStringList AreaHeads()
{
    return {QStringLiteral("区 域"),  QStringLiteral("记录数"), QStringLiteral("初装费"),   QStringLiteral("月租费"),
            QStringLiteral("增机费"), QStringLiteral("付终端"), QStringLiteral("业务费"),   QStringLiteral("建设费"),
            QStringLiteral("滞纳金"), QStringLiteral("应收合计"), QStringLiteral("优惠"), QStringLiteral("实缴合计")};
}

QStringList AreaCells(const StatsTable& table)
{
    QStringList cells;
    // Area rows have no period cell, matching AreaHeads.
    const auto add = [&cells](const QString& name, const ChargeSums& sums) {
        cells << name << QString::number(sums.count);
        cells += amountCells(sums);
    };
    for (const StatsRow& row : table.rows)
        add(row.name, row.sums);
    add(QStringLiteral("所有区域"), table.total);
    return cells;
}

QString AreaTitle(const QString& word)
{
    return word + QStringLiteral("区域收费统计表");
}

QString AreaQuestion(const Period& period)
{
    return QStringLiteral("统计从") + DayText(period.start) + QStringLiteral(" 至 ") + DayText(period.end) +
           QStringLiteral(" 内的电视业务收费情况吗？按‘是’统计电视业务，‘否’统计宽带业务");
}

}  // namespace queries
