#pragma once
// List printing: the program's lists and tables go to the list printer
// (platform/listprint/ListPrint.h) through these two procedures, with the
// title, the page head "打印日期:" and the day of printing, the page foot
// "备注:", the operator and the standing PrintSetup recordset. The printer
// itself is made on first use and kept for the run, so what it holds carries
// over from one list to the next.
//
// Administrator mode (the page settings changed in the preview or the print
// dialog are kept for the title) follows the operator's right 权限设置, never
// the operator's name. A list without rows shows "没有打印内容!" and nothing
// is printed; a cancelled preparation of a long list ends quietly; any
// other failure, also one after the preview or print dialog has closed, goes
// to ShowErr.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

class ListView;

namespace platform {
class ListPrint;
}

namespace modPrintOut {

// The list printer, null until the first list is printed.
extern QPointer<platform::ListPrint> objListPrint;
// The items of the page head ("打印日期:" and today as a date) and of the
// page foot ("备注:").
extern QVariantList cListDate;
extern QVariantList cListNote;

// Makes both item lists anew, so the date is the day of printing.
void InitListPrint();

// Prints (bPreview false: through the print dialog) or previews the rows of
// the list view, subtotal rows included, under sTitle: the headings of its
// visible columns in the order shown, and each row's texts in them.
void PrintListView(bool bPreview, ListView* lvw, const QString& sTitle);

// The same for a table: colHeads its column heads, colCells its cells row
// after row. nCount is the number of copies; 0 is sent as 1.
void PrintCollections(bool bPreview, const QStringList& colHeads, const QStringList& colCells,
                      const QString& sTitle, int nCount);

// The list view as the printer takes it.
QStringList ListHeads(const ListView* lvw);
QStringList ListCells(const ListView* lvw);

}  // namespace modPrintOut
