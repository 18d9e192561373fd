/*
 * Builds the grid editor's pop-up menu and carries out its commands on the fZiLiaoSet editor that
 * owns it. The constructor creates the menu, then the five actions, then connects each action to
 * its handler. The three block commands start disabled until EnableBlock turns them on. The
 * handlers ask the editor for the selected block and do nothing when it reports none. Delete and
 * print preview report any exception through ShowErr instead of letting it escape.
 */
#include "admin/fMenu.h"

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <QTableWidget>

#include "admin/fZiLiaoSet.h"
#include "core/common/ShowErr.h"
#include "printing/modPrintOut.h"

// Parenting to the editor ties this object's lifetime to it, and the menu below is owned by the
// editor too.
fMenu::fMenu(fZiLiaoSet* owner) : QObject(owner), editor(owner)
{
    setObjectName(QStringLiteral("fMenu"));
    mnuGrid = new QMenu(QStringLiteral("Grid"), owner);
    mnuGrid->setObjectName(QStringLiteral("mnuGrid"));
    mnuAddRow = mnuGrid->addAction(QStringLiteral("增加行(&A)"));
    mnuRemove = mnuGrid->addAction(QStringLiteral("删除行(&M)"));
    mnuGrid->addSeparator();
    mnuClear = mnuGrid->addAction(QStringLiteral("清除内容(&C)"));
    mnuDelete = mnuGrid->addAction(QStringLiteral("删除记录(&D)"));
    mnuGrid->addSeparator();
    mnuPrintPrevw = mnuGrid->addAction(QStringLiteral("打印预览(&V)"));
    EnableBlock(false);
    connect(mnuAddRow, &QAction::triggered, this, &fMenu::mnuAddRow_Click);
    connect(mnuRemove, &QAction::triggered, this, &fMenu::mnuRemove_Click);
    connect(mnuClear, &QAction::triggered, this, &fMenu::mnuClear_Click);
    connect(mnuDelete, &QAction::triggered, this, &fMenu::mnuDelete_Click);
    connect(mnuPrintPrevw, &QAction::triggered, this, &fMenu::mnuPrintPrevw_Click);
}

fMenu::~fMenu() = default;

void fMenu::EnableBlock(bool enabled)
{
    mnuRemove->setEnabled(enabled);
    mnuClear->setEnabled(enabled);
    mnuDelete->setEnabled(enabled);
}

void fMenu::mnuAddRow_Click()
{
    // One empty line is appended, for example 10 rows become 11.
    editor->SetRows(editor->Grid->rowCount() + 1);
}

void fMenu::mnuRemove_Click()
{
    // The lines go from the end of the grid, whichever were selected; no
    // record is deleted.
    int firstLine = 0, lastLine = 0, firstColumn = 0, lastColumn = 0;
    if (!editor->SelectedBlock(firstLine, lastLine, firstColumn, lastColumn))
        return;
    editor->SetRows(editor->Grid->rowCount() - (lastLine - firstLine + 1));
}

void fMenu::mnuClear_Click()
{
    int firstLine = 0, lastLine = 0, firstColumn = 0, lastColumn = 0;
    if (editor->SelectedBlock(firstLine, lastLine, firstColumn, lastColumn))
        editor->ClearBlock(firstLine, lastLine, firstColumn, lastColumn);
}

void fMenu::mnuDelete_Click()
{
    try {
        int firstLine = 0, lastLine = 0, firstColumn = 0, lastColumn = 0;
        if (editor->SelectedBlock(firstLine, lastLine, firstColumn, lastColumn))
            editor->DeleteBlock(firstLine, lastLine);
    } catch (...) {
        modFunctions::ShowErr();
    }
}

void fMenu::mnuPrintPrevw_Click()
{
    try {
        QStringList heads;
        QStringList cells;
        const int columns = editor->Grid->columnCount();
        for (int c = 0; c < columns; ++c)
            heads << editor->Grid->horizontalHeaderItem(c)->text();
        // The empty lines at the end of the grid are printed as well.
        for (int line = 0; line < editor->Grid->rowCount(); ++line)
            for (int c = 0; c < columns; ++c)
                cells << editor->CellText(line, c);
        // cells is flat, row after row, so 3 columns and 4 lines give 12 entries after 3 heads.
        modPrintOut::PrintCollections(true, heads, cells, editor->Caption(), 1);
    } catch (...) {
        modFunctions::ShowErr();
    }
}
