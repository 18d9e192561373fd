/*
 * Sends tables to the shared list printer. PrintListView takes the shown heads and rows of a
 * ListView, and PrintCollections takes heads and cells already flattened. Both check for content,
 * refresh the page head and foot, and configure the printer. They then load the table, apply the
 * page settings and, unless previewing, request printing.
 */
#include "printing/modPrintOut.h"

#include <QCoreApplication>
#include <QHeaderView>

#include "core/common/Today.h"
#include "core/common/MainWindow.h"
#include "core/common/basGlobal.h"
#include "core/common/Rights.h"
#include "core/common/ShowErr.h"
#include "platform/listprint/ListPrint.h"
#include "widgets/ListView.h"
#include "widgets/cMsg.h"

namespace modPrintOut {

// Parented to the application object. The QPointer turns null if the object is deleted, and
// listPrinter then makes a new one.
QPointer<platform::ListPrint> objListPrint;
QVariantList cListDate;
QVariantList cListNote;

namespace {

constexpr int kEmptyNoticeMs = 2000;

platform::ListPrint* listPrinter()
{
    if (!objListPrint) {
        objListPrint = new platform::ListPrint(QCoreApplication::instance());
        // Errors that the list printer reports are shown through ShowErr.
        objListPrint->SetErrorHandler([](std::exception_ptr error) { modFunctions::ShowErr(error); });
    }
    return objListPrint;
}

// True (after the notice) when there is nothing to print.
bool nothingToPrint(bool empty)
{
    // The alert is shown on the main window for kEmptyNoticeMs milliseconds.
    if (empty)
        objMsg()->DisplayAlert(MainWindow(), QStringLiteral("没有打印内容!"), kEmptyNoticeMs, sndWarning);
    return empty;
}

bool administrator()
{
    return modFunctions::HasRight(QStringLiteral("权限设置"));
}

// Load, then the page settings (which open the preview) and the print request.
void loadAndGo(platform::ListPrint* lp, bool bPreview, const QStringList& heads, const QStringList& cells,
               const QString& sTitle)
{
    // A table that fails to load ends the request before the page settings.
    if (!lp->LoadTable(heads, cells))
        return;
    lp->PageSettings(bPrintSetup, rPrintSetup, sTitle);
    if (!bPreview)
        lp->PrintRequest();
}

}  // namespace

void InitListPrint()
{
    // Rebuilt on every print, so the date in the page head is the day of printing.
    cListDate = QVariantList{QStringLiteral("打印日期:"), core::Today()};
    cListNote = QVariantList{QStringLiteral("备注:")};
}

QStringList ListHeads(const ListView* lvw)
{
    return lvw->ShownHeads();
}

QStringList ListCells(const ListView* lvw)
{
    QStringList cells;
    // Rows are appended one after another into one flat list.
    for (const QStringList& row : lvw->ShownRows())
        cells << row;
    return cells;
}

void PrintListView(bool bPreview, ListView* lvw, const QString& sTitle)
{
    try {
        // A null view and a view with no rows both get the notice and print nothing.
        if (nothingToPrint(!lvw || lvw->RowCount() == 0))
            return;
        InitListPrint();
        platform::ListPrint* lp = listPrinter();
        const QStringList heads = ListHeads(lvw);
        const QStringList cells = ListCells(lvw);
        lp->SetCount(1);
        lp->SetPreview(bPreview);
        lp->SetTitle(sTitle);
        lp->SetOperator(sCaoZuoYuan);
        lp->SetPageHeadFoot(cListDate, cListNote);
        lp->SetAdminMode(administrator());
        loadAndGo(lp, bPreview, heads, cells, sTitle);
    } catch (...) {
        modFunctions::ShowErr();
    }
}

void PrintCollections(bool bPreview, const QStringList& colHeads, const QStringList& colCells, const QString& sTitle,
                      int nCount)
{
    try {
        if (nothingToPrint(colHeads.isEmpty() || colCells.isEmpty()))
            return;
        InitListPrint();
        platform::ListPrint* lp = listPrinter();
        // A count of 0 means one; any other value is passed on as given.
        lp->SetCount(nCount == 0 ? 1 : nCount);
        lp->SetAdminMode(administrator());
        lp->SetPreview(bPreview);
        lp->SetTitle(sTitle);
        lp->SetOperator(sCaoZuoYuan);
        lp->SetPageHeadFoot(cListDate, cListNote);
        loadAndGo(lp, bPreview, colHeads, colCells, sTitle);
    } catch (...) {
        modFunctions::ShowErr();
    }
}

}  // namespace modPrintOut
