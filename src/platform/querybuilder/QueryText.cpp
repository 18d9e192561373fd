#include "platform/querybuilder/QueryText.h"

namespace querybuilder {

Source ReadSource(dao::Database&, const QString& name)
{
    throw dao::DaoError(3078, QStringLiteral("找不到查询的来源 '%1'。").arg(name));
}
QString FromClause(const Source& source) { return dao::QuoteIdent(source.name); }
QString BuildCondition(const Source&, const QList<Term>&, const QList<Order>&) { return QString(); }
QString SelectList(const Source&, const QStringList&) { return QString(); }
QString BuildSelect(const Source&, const QStringList&, const QString&) { return QString(); }

}  // namespace querybuilder
