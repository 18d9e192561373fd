#include "queries/StatusTable.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <limits>
#include <map>

#include "core/common/AppError.h"
#include "core/common/VbConv.h"
#include "platform/dao/Dao.h"

namespace queries {

QStringList StatusHeaders()
{
    return {QStringLiteral("单位(小区)"), QStringLiteral("总户数"),   QStringLiteral("新装户"),
            QStringLiteral("报停户"),     QStringLiteral("强停户"),   QStringLiteral("欠费户"),
            QStringLiteral("减免户"),     QStringLiteral("应收户"),   QStringLiteral("已收户"),
            QStringLiteral("应收合计"),   QStringLiteral("实收合计"), QStringLiteral("比率"),
            QStringLiteral("责任人")};
}

QList<platform::listexport::ColumnKind> StatusKinds()
{
    using platform::listexport::ColumnKind;
    QList<ColumnKind> kinds{ColumnKind::Text};
    for (int i = 0; i < kCountCount; ++i)
        kinds << ColumnKind::Count;
    kinds << ColumnKind::Amount << ColumnKind::Amount << ColumnKind::Amount << ColumnKind::Text;
    return kinds;
}

QString SumText(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    return vb::CStr(value);
}

QString RatioText(double paid, double due)
{
    if (due == 0)
        return QStringLiteral("0");
    return vb::Format(paid / due, QStringLiteral("0.00"));
}

QStringList StatusCells(const StatusRow& row)
{
    QStringList cells{row.code};
    for (const std::int64_t n : row.counts)
        cells << QString::number(n);
    cells << SumText(row.due) << SumText(row.paid) << RatioText(row.paid, row.due) << row.keeper;
    return cells;
}

// ---- the statements ----------------------------------------------------------------------

Statement DistrictStatement(const StatusChoices& choices)
{
    Statement st;
    st.sql = QStringLiteral(R"(SELECT "小区代码", "责任人", length("小区代码"), lower("小区代码") FROM "小区代码")");
    if (choices.scope == StatusScope::Districts)
        st.And(QStringLiteral(R"("小区代码" LIKE ? ESCAPE '\')"), {WildcardPattern(choices.pattern)});
    // The order in which the districts were entered.
    st.Append(QStringLiteral(" ORDER BY rowid"));
    return st;
}

FigureStatements FigureStatementsFor(int codeLength, const Period& period)
{
    // Stored dates may carry a time of day: a day is inside when it is on or
    // after the first day and before the day after the last.
    const QString first = DayText(period.start);
    const QString last = DayText(period.end);
    const QString afterLast = DayText(period.end.addDays(1));
    // An empty stop state is a subscriber who was never stopped.
    const QString running = QStringLiteral(R"(ifnull(t."报停状态", 0) = 0)");

    FigureStatements f;
    f.counts.sql = QStringLiteral(R"(SELECT lower(substr(u."用户编号", 1, ?)), lower(u."用户编号"), t."流水号" IS NOT NULL,
 u."开户日期" < ?,
 t."操作时间" >= ? AND t."操作时间" < ? AND t."业务类型" = '开户',
 t."报停状态" <> 0,
 t."操作时间" >= ? AND t."操作时间" < ? AND t."业务类型" = '强停',
 %1 AND t."终止日期" < ?,
 %1,
 %1 AND t."终止日期" >= ?
 FROM "用户资料" u LEFT JOIN "电视资料" t ON t."流水号" = u."流水号")")
                        .arg(running);
    f.counts.params = {codeLength, afterLast, first, afterLast, first, afterLast, last, last};

    // The charges alone: those of subscribers no longer registered count too.
    f.sums.sql = QStringLiteral(R"(SELECT lower(substr(c."用户编号", 1, ?)), c."应收合计", c."实缴合计",
 ifnull(c."优惠金额", 0) <> 0, lower(c."用户编号")
 FROM "收费资料" c)");
    f.sums.params = {codeLength};
    AddPeriod(f.sums, QStringLiteral(R"(c."收费日期")"), period);
    return f;
}

// ---- the figures -------------------------------------------------------------------------

namespace {

// Calls `each` with every row of the statement's result.
// The rows are read once, in order, and not kept.
template <typename Each>
void readRows(dao::Database& db, const Statement& st, Each each)
{
    const dao::RecordsetPtr rs = db.OpenRecordset(st.sql, dao::dbOpenPaged, st.params);
    for (; !rs->Eof(); rs->MoveNext())
        each(*rs);
    rs->Close();
}

}  // namespace

std::vector<StatusRow> StatusRows(dao::Database& db, const StatusChoices& choices)
{
    std::vector<StatusRow> rows;
    // The rows of each length of code, by the code as grouped.
    std::map<int, QHash<QString, QList<size_t>>> byLength;
    readRows(db, DistrictStatement(choices), [&](const dao::Recordset& rs) {
        StatusRow row;
        row.code = rs.Value(0).toString();
        row.keeper = rs.Value(1).toString();
        byLength[rs.Value(2).toInt()][rs.Value(3).toString()].append(rows.size());
        rows.push_back(row);
    });

    for (const auto& [length, districts] : byLength) {
        const FigureStatements f = FigureStatementsFor(length, choices.period);
        // Keys that begin no district's code are passed over.
        // The charges first: the sums, and the numbers with a discount.
        QHash<QString, std::pair<double, double>> sums;
        QHash<QString, QSet<QString>> discounted;
        db.ReadRows(f.sums.sql, f.sums.params, [&](const dao::RowView& row) {
            const QString key = row.Text(0);
            std::pair<double, double>& sum = sums[key];
            sum.first += row.Double(1);
            sum.second += row.Double(2);
            if (row.Double(3) != 0)
                discounted[key].insert(row.Text(4));
        });
        // Then the subscribers: the counts, and 减免户 as subscribers (a
        // number is registered once, so two discounted charges are one).
        static const StatusCount order[] = {ZongHuShu, XinZhuang, BaoTing, QiangTing, QianFei, YingShou, YiShou};
        QHash<QString, std::array<std::int64_t, kCountCount>> counts;
        db.ReadRows(f.counts.sql, f.counts.params, [&](const dao::RowView& row) {
            const QString key = row.Text(0);
            std::array<std::int64_t, kCountCount>& c = counts[key];
            const auto withDiscount = discounted.constFind(key);
            if (withDiscount != discounted.constEnd() && withDiscount->contains(row.Text(1)))
                ++c[JianMian];
            if (row.Double(2) == 0)
                return;   // no TV record: counted in none of the others
            for (int i = 0; i < int(std::size(order)); ++i)
                if (row.Double(3 + i) != 0)
                    ++c[order[i]];
        });
        for (auto c = counts.cbegin(); c != counts.cend(); ++c)
            for (const size_t i : districts.value(c.key()))
                rows[i].counts = c.value();
        for (auto s = sums.cbegin(); s != sums.cend(); ++s)
            for (const size_t i : districts.value(s.key())) {
                rows[i].due = s.value().first;
                rows[i].paid = s.value().second;
            }
    }
    return rows;
}

// ---- the merge ---------------------------------------------------------------------------

int MergeWidth(const QString& typed)
{
    double n = 0;
    try {
        n = vb::Val(typed);
    } catch (const AppError&) {
        // Beyond a double: as far from zero as a number can be.
        n = typed.trimmed().startsWith(QLatin1Char('-')) ? -1 : std::numeric_limits<double>::max();
    }
    if (n <= 0)
        return 0;
    if (n >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(std::nearbyint(n));
}

bool GroupKeys::CheckSame(const QString& sBuf)
{
    const QString key = sBuf.toCaseFolded();
    if (m_keys.contains(key))
        return false;
    m_keys.insert(key);
    return true;
}

std::vector<StatusRow> MergeRows(const std::vector<StatusRow>& rows, StatusScope scope, int width)
{
    std::vector<StatusRow> groups;
    GroupKeys keys;
    QHash<QString, size_t> groupOf;   // by the name, letter case ignored
    for (const StatusRow& row : rows) {
        const QString name = scope == StatusScope::AllInOne ? QStringLiteral("所有小区") : row.code.left(width);
        if (keys.CheckSame(name + QLatin1Char('S'))) {
            groupOf.insert(name.toCaseFolded(), groups.size());
            StatusRow group = row;
            group.code = name;
            groups.push_back(group);
            continue;
        }
        StatusRow& group = groups[groupOf.value(name.toCaseFolded())];
        for (int c = 0; c < kCountCount; ++c)
            group.counts[c] += row.counts[c];
        group.due += row.due;
        group.paid += row.paid;
    }
    return groups;
}

}  // namespace queries
