#include "platform/listexport/ListExport.h"

#include "platform/Error.h"

namespace platform::listexport {

QString ExportTable(QWidget*, const Table&, const QString&, const QString&, const QString&)
{
    throw NumberedError(5, QStringLiteral("导出尚未提供。"));
}

}  // namespace platform::listexport
