#include "platform/listexport/ColumnKind.h"

namespace platform::listexport {

ColumnKind FieldKind(dao::DataType type, const QString& name, bool autoNumber, bool calculated)
{
    if (calculated)
        return ColumnKind::Unknown;
    switch (type) {
    case dao::dbCurrency:
    case dao::dbSingle:
    case dao::dbDouble:
        return ColumnKind::Amount;
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong: {
        // A number that names a record or a thing keeps its digits as they
        // read; a sum of them means nothing.
        if (autoNumber || name.endsWith(QStringLiteral("号")) || name.endsWith(QStringLiteral("码")))
            return ColumnKind::Text;
        if (name.endsWith(QStringLiteral("金额")) || name.endsWith(QStringLiteral("费"))
            || name.endsWith(QStringLiteral("费用")))
            return ColumnKind::Amount;
        return ColumnKind::Count;
    }
    default:
        return ColumnKind::Text;
    }
}

}  // namespace platform::listexport
