/*
 * Builds the two charge-list statements and their titles from the dialogs' choices. Both share
 * AllOperators for the operator combo and AddPeriod on 收费日期. The charge query also joins the
 * subscribers and narrows by service and place.
 */
#include "queries/ChargeQuery.h"

#include <QStringList>

namespace queries {

bool AllOperators(const QString& operatorName)
{
    // An empty combo and "所有操作员" both add no operator condition.
    return operatorName.isEmpty() || operatorName == QStringLiteral("所有操作员");
}

QString ChargeList::Title() const
{
    return word + QStringLiteral("收费资料");
}

std::optional<ChargeList> BuildChargeQuery(const ChargeChoices& choices)
{
    // No service chosen gives no statement at all, not an unfiltered one.
    if (choices.service.isEmpty())
        return std::nullopt;
    ChargeList list;
    Statement& st = list.statement;
    // The discount column is SignedDiscount's expression under the alias 优惠额. The inner join on
    // 用户编号 drops charges whose subscriber is gone.
    st.sql = QStringLiteral(
                 "SELECT c.\"收费编号\" AS \"收费编号\", u.\"用户编号\" AS \"编号\", u.\"用户名称\" AS \"名称\", "
                 "u.\"用户地址\" AS \"地址\", c.\"服务期限\" AS \"服务期限\", c.\"收费日期\" AS \"收费日期\", "
                 "c.\"初装费\" AS \"初装费\", c.\"维护费\" AS \"维护费\", c.\"增机费\" AS \"增机费\", "
                 "c.\"付终端费\" AS \"付终端费\", c.\"业务费\" AS \"业务费\", c.\"建设费\" AS \"建设费\", "
                 "c.\"应收合计\" AS \"应收额\", %1 AS \"优惠额\", c.\"滞纳金\" AS \"滞纳金\", "
                 "c.\"实缴合计\" AS \"实缴合计\", c.\"操作员\" AS \"操作员\" "
                 "FROM \"收费资料\" c JOIN \"用户资料\" u ON u.\"用户编号\" = c.\"用户编号\"")
                 .arg(SignedDiscount(QStringLiteral("c")));
    AddPeriod(st, QStringLiteral("c.\"收费日期\""), choices.period);
    if (!AllOperators(choices.operatorName))
        st.And(QStringLiteral("c.\"操作员\" = ?"), {choices.operatorName});
    // Only the exact text "电视业务" is TV; any other nonempty service is searched as "02".
    const bool tv = choices.service == QStringLiteral("电视业务");
    st.And(QStringLiteral("c.\"服务项目\" = ?"), {tv ? QStringLiteral("01") : QStringLiteral("02")});
    list.word = tv ? QStringLiteral("电视") : QStringLiteral("宽带");
    // The area, district and address use the same conditions as the advanced options. The first
    // member is left empty and no table alias is given.
    AddCommonConditions(st, Advanced{QString(), choices.area, choices.district, choices.address}, QString());
    return list;
}

Statement ChargeRecords(const Period& period, const QString& operatorName)
{
    Statement st;
    // No join here, so charges whose subscriber is gone are still listed.
    st.sql = QStringLiteral("SELECT %1 FROM \"收费资料\" c").arg(ChargeColumns(QStringLiteral("c")));
    AddPeriod(st, QStringLiteral("c.\"收费日期\""), period);
    if (!AllOperators(operatorName))
        st.And(QStringLiteral("c.\"操作员\" = ?"), {operatorName});
    return st;
}

QString ChargeRecordsTitle(const QString& operatorName)
{
    return QStringLiteral("操作员：") + operatorName;
}

}  // namespace queries
