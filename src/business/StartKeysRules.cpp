#include "business/StartKeysRules.h"

#include <Qt>

namespace business {

bool NumberBoxIgnores(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Space:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Select:
        return true;
    default:
        return false;
    }
}

bool SerialBoxIgnores(int key)
{
    return key == Qt::Key_Left || NumberBoxIgnores(key);
}

QList<SearchStep> SearchChainSteps(const SearchInput& in)
{
    QList<SearchStep> steps = {
        {QStringLiteral("用户编号"), in.number, false},
        {QStringLiteral("流水号"), in.serial, false},
        {QStringLiteral("用户名称"), in.name, false},
    };
    if (!in.phone.isEmpty())
        steps.append({QStringLiteral("电话号码"), in.phone, false});
    if (!in.id.isEmpty())
        steps.append({QStringLiteral("身份证号"), in.id, false});
    if (!in.name.isEmpty())
        steps.append({QStringLiteral("用户名称"), in.name, true});
    if (!in.address.isEmpty())
        steps.append({QStringLiteral("用户地址"), in.address, true});
    return steps;
}

int RemainingMonths(const QString& status, const QDate& serviceEnd, const QDate& today)
{
    if (status != QStringLiteral("未报停") || !serviceEnd.isValid() || !today.isValid())
        return 0;
    return 12 * (serviceEnd.year() - today.year()) + (serviceEnd.month() - today.month());
}

}  // namespace business
