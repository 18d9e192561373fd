// The main window's list pop-up menu: every item acts on the current list
// objLvw, the list the menu was last opened on (or that last had the focus).
#include "core/common/ListExport.h"
#include "core/common/ListTools.h"
#include "core/common/ShowErr.h"
#include "core/common/basGlobal.h"
#include "printing/modPrintOut.h"
#include "shell/fMain.h"
#include "widgets/ListView.h"

using modFunctions::ListOption;

void fMain::mnuForeColor_Click()
{
    modFunctions::SetListForeColor();
}

void fMain::nnuBackColor_Click()
{
    modFunctions::SetListBackColor();
}

void fMain::mnuFont_Click()
{
    modFunctions::SetListFont();
}

void fMain::mnuLargeView_Click()
{
    modFunctions::SetListView(ListView::LargeIcons);
}

void fMain::mnuSmallView_Click()
{
    modFunctions::SetListView(ListView::SmallIcons);
}

void fMain::mnuList_Click()
{
    modFunctions::SetListView(ListView::ListMode);
}

void fMain::mnuReport_Click()
{
    modFunctions::SetListView(ListView::Report);
}

// A switch's mark has already turned over with the click; the list takes
// the new mark as it is, without reading its own setting back.
void fMain::mnuMulicSel_Click()
{
    modFunctions::SetListOption(ListOption::MultiSelect, mnuMulicSel->isChecked());
}

void fMain::mnuPopFullRow_Click()
{
    modFunctions::SetListOption(ListOption::FullRowSelect, mnuPopFullRow->isChecked());
}

void fMain::mnuPopGrid_Click()
{
    modFunctions::SetListOption(ListOption::GridLines, mnuPopGrid->isChecked());
}

// The current list under its title (an empty title when it has none).
void fMain::mnuPreView_Click()
{
    modPrintOut::PrintListView(true, objLvw, objLvw ? objLvw->Tag.toString() : QString());
}

void fMain::mnuPrint_Click()
{
    modPrintOut::PrintListView(false, objLvw, objLvw ? objLvw->Tag.toString() : QString());
}

// The current list written to a file under its title; the export says its
// own failures, anything else goes to the error reporter.
void fMain::mnuOut_Click()
{
    try {
        if (objLvw)
            modFunctions::ExportList(objLvw, objLvw->Tag.toString());
    } catch (...) {
        modFunctions::ShowErr();
    }
}
