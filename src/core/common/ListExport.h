#pragma once
// The list pop-up menu's 输出 and the result list's 导出: a list view, as it
// stands on screen, written to a file through the list export
// (platform/listexport/ListExport.h), under its title.
#include <QString>

class ListView;

namespace modFunctions {

// The shown columns in the order shown, with what each holds, and every row,
// subtotal rows included and known as such, behind the save dialog; a failure is shown with the hint
// "如有问题，请与程序供应商联系!". Nothing without a list. Answers the path
// written, empty when nothing was written.
QString ExportList(ListView* lvw, const QString& sTitle);

}  // namespace modFunctions
