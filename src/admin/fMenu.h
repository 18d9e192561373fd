#pragma once
// The grid editor's pop-up menu: add and remove lines, clear cells, delete
// records, print preview. The form itself is never shown; it only holds the
// menu, and it goes with the editor.
#include <QObject>

class QAction;
class QMenu;
class fZiLiaoSet;

class fMenu : public QObject {
    Q_OBJECT
public:
    explicit fMenu(fZiLiaoSet* editor);
    ~fMenu() override;

    QMenu* mnuGrid = nullptr;
    QAction* mnuAddRow = nullptr;
    QAction* mnuRemove = nullptr;
    QAction* mnuClear = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuPrintPrevw = nullptr;

    // The three block commands, enabled while a block is selected.
    void EnableBlock(bool enabled);

    void mnuAddRow_Click();
    void mnuRemove_Click();
    void mnuClear_Click();
    void mnuDelete_Click();
    void mnuPrintPrevw_Click();

private:
    fZiLiaoSet* editor;
};
