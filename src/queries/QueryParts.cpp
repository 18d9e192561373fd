/*
 * Provides the statement helpers: the preset periods, day text, a Statement that grows its WHERE
 * clause with positional parameters, keyword and period conditions, and the charge columns with
 * the discount signed. Values are always bound as parameters, and only quoted field names go into
 * the text.
 */
#include "queries/QueryParts.h"

#include <QStringList>

#include "business/SubscriberSearch.h"
#include "platform/dao/Dao.h"

namespace queries {

std::optional<Period> PresetPeriod(int index, const QDate& today)
{
    const int y = today.year();
    switch (index) {
    case 1: {
        const QDate first(y, today.month(), 1);
        // The last day is the first of the next month less one day, so February ends on the 28th
        // or 29th as the year gives.
        return Period{first, first.addMonths(1).addDays(-1)};
    }
    case 2: {
        // The quarter's first month for month 8 is (8-1)/3*3+1 = 7, so the period runs from the
        // 1st of month 7 to the last day of month 9.
        const int firstMonth = (today.month() - 1) / 3 * 3 + 1;
        const QDate first(y, firstMonth, 1);
        return Period{first, first.addMonths(3).addDays(-1)};
    }
    case 3:
        return Period{QDate(y, 1, 1), QDate(y, 12, 31)};
    // Index 0 (自定义) and any other index give no period.
    default:
        return std::nullopt;
    }
}

QString DayText(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

void Statement::And(const QString& condition, const QVariantList& values)
{
    // The first condition opens the WHERE clause and later ones are joined with AND. The values
    // are appended in the same order as their ? marks.
    sql += m_hasWhere ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ");
    m_hasWhere = true;
    sql += condition;
    params += values;
}

void AddPeriod(Statement& st, const QString& field, const Period& period)
{
    // The range is half-open, with the end day plus one excluded. Days 1 to 5 of a month bind the
    // 1st and the 6th, so a time late on the 5th still counts.
    st.And(QStringLiteral("(%1 >= ? AND %1 < ?)").arg(field),
           {DayText(period.start), DayText(period.end.addDays(1))});
}

void AddCommonConditions(Statement& st, const Advanced& choices, const QString& serviceAlias)
{
    // An empty choice, or its "所有…" entry, adds no condition. The area and district compare on the
    // alias u, while the level uses serviceAlias.
    if (!choices.level.isEmpty() && choices.level != QStringLiteral("所有级别"))
        st.And(serviceAlias + QStringLiteral(".\"级别名称\" = ?"), {choices.level});
    if (!choices.area.isEmpty() && choices.area != QStringLiteral("所有区域"))
        st.And(QStringLiteral("u.\"区域名称\" = ?"), {choices.area});
    if (!choices.district.isEmpty() && choices.district != QStringLiteral("所有小区"))
        st.And(QStringLiteral("u.\"小区名称\" = ?"), {choices.district});
    AddKeyword(st, QStringLiteral("u.\"用户地址\""), choices.address);
}

void AddKeyword(Statement& st, const QString& field, const QString& keyword)
{
    if (!keyword.isEmpty())
        st.And(field + QStringLiteral(" LIKE ? ESCAPE '\\'"), {business::ContainsPattern(keyword)});
}

QString WildcardPattern(const QString& text)
{
    return dao::LikeText(text, true);
}

namespace {
QString prefixed(const QString& alias, const QString& field)
{
    return (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) + dao::QuoteIdent(field);
}
}  // namespace

QString SignedDiscount(const QString& alias)
{
    // Rows of kind 电视开户 have their discount negated, and every other kind keeps the stored value.
    return QStringLiteral("CASE WHEN %1 = '电视开户' THEN -%2 ELSE %2 END")
        .arg(prefixed(alias, QStringLiteral("业务类型")), prefixed(alias, QStringLiteral("优惠金额")));
}

QString ChargeColumns(const QString& alias)
{
    static const char* const fields[] = {"收费编号", "用户编号", "用户区域", "用户级别", "业务类型", "服务项目", "初装费",
                                         "维护费", "增机费", "付终端费", "建设费", "业务费", "滞纳金", "应收合计",
                                         "优惠金额", "实缴合计", "收费日期", "服务期限", "操作员", "备注"};
    QStringList columns;
    for (const char* f : fields) {
        const QString field = QString::fromUtf8(f);
        // Only 优惠金额 is replaced by the signed expression, and it is aliased back to its own name
        // so the column is still found by that name.
        columns << (field == QStringLiteral("优惠金额")
                        ? SignedDiscount(alias) + QStringLiteral(" AS ") + dao::QuoteIdent(field)
                        : prefixed(alias, field));
    }
    return columns.join(QStringLiteral(", "));
}

}  // namespace queries
