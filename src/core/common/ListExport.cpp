/*
 * Gathers a list view's shown heads, rows, column kinds and subtotal rows into one table and hands
 * it to the list export, with the main window as the dialog's owner and the program folder.
 */
#include "core/common/ListExport.h"

#include "core/common/MainWindow.h"
#include "platform/AppPath.h"
#include "platform/listexport/ListExport.h"
#include "widgets/ListView.h"

namespace modFunctions {

QString ExportList(ListView* lvw, const QString& sTitle)
{
    if (!lvw)
        return QString();
    const platform::listexport::Table table{lvw->ShownHeads(), lvw->ShownRows(), lvw->ShownKinds(),
                                            lvw->SubtotalRows()};
    return platform::listexport::ExportTable(MainWindow(), table, QStringLiteral("如有问题，请与程序供应商联系!"),
                                             platform::AppPath(), sTitle);
}

}  // namespace modFunctions
