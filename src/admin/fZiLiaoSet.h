#pragma once
// The code-table grid editor: one code or fee table (or some of its columns)
// in a grid. Every change is held in the window's model (admin/GridRules.h)
// and written in one short transaction at 保存, 确定 or Yes to the close
// question (admin/GridWrite.h), which the close box and Esc ask when
// something is held; 放弃 and No let it go. No transaction
// stays open while the window waits for the operator: other seats share the
// file.
//
// The class is spread over files by concern: fZiLiaoSet.cpp (the controls,
// their arrangement, the keys, activation and the pop-up menu),
// fZiLiaoSetGrid.cpp (loading, showing the model, taking the operator's
// edits, the row count) and fZiLiaoSetSave.cpp (the commit points and what
// the operator is told of a refused commit).
#include <QDialog>
#include <QString>

#include <memory>

#include "admin/GridRules.h"
#include "admin/GridWrite.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class fMenu;

class fZiLiaoSet : public QDialog {
    Q_OBJECT
public:
    explicit fZiLiaoSet(QWidget* owner = nullptr);
    ~fZiLiaoSet() override;

    // Reads the source (a table name or a one-table SELECT) from the main
    // connection into the model and shows it. False (the error already
    // reported) when it cannot be read: the window is then not to be shown.
    bool Form_Load(const QString& sGridSql);

    // The title: the three shadow labels read it.
    void SetCaption(const QString& caption);
    QString Caption() const;

    // True: the rows are fixed (no pop-up menu, no spare rows).
    bool bNew = false;
    // Grid column (from 1) edited through a drop-down list, 0 = none; its
    // items, each followed by a Tab.
    int iEditCombolist = 0;
    QString sList;

    // ---- Controls -------------------------------------------------------
    QTableWidget* Grid = nullptr;
    QLineEdit* txtRows = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblCaption[3] = {nullptr, nullptr, nullptr};
    QLabel* lblTip = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblRows = nullptr;

    // The pop-up menu's form, made on first use.
    fMenu* Menu();

    // ---- The model ------------------------------------------------------
    const grid::Model& Model() const { return model; }
    // Sets the grid's line count (at least 0) and shows it in txtRows.
    void SetRows(int rows);
    // The operator's change of one cell, as the grid reports it.
    void TakeCell(int line, int column, const QString& text);
    // Clears the cells of a block (read-only cells stay).
    void ClearBlock(int firstLine, int lastLine, int firstColumn, int lastColumn);
    // 删除记录 over a block of lines, with the delete guard's notices.
    void DeleteBlock(int firstLine, int lastLine);
    // Shows the model in the grid: the one place the grid is filled.
    void ShowModel();
    // The selected block: first and last line and column (0-based); false
    // when nothing is selected.
    bool SelectedBlock(int& firstLine, int& lastLine, int& firstColumn, int& lastColumn) const;
    // The text of a cell as the grid shows and prints it.
    QString CellText(int line, int column) const;
    // True once the operator has changed anything (it stays set, as the
    // close question needs).
    bool Touched() const { return touched; }

    // ---- Events -----------------------------------------------------------
    void Form_Activate();
    void txtRows_Change();
    void cmdSave_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    // The commit: true when everything held was written (or nothing was
    // held); a refusal has been reported and the changes are still held.
    bool DoCommit();
    // A block selected with the mouse (or a row number clicked), a single
    // cell clicked, a right click.
    void Grid_BlockSelected(const QPoint& at);
    void Grid_SingleClick();
    void Grid_RightClick(const QPoint& at);

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildControls();
    void ShowTip();
    void FitColumns();
    void Grid_ItemChanged(QTableWidgetItem* item);
    void Reload();
    void Report(const grid::CommitOutcome& outcome);
    void SelectLine(int line, int column);
    void Finish(int result);
    // The close question "提交所修改的资料吗？": false when a Yes was refused
    // and the window stays; else the result to close with.
    bool AskToCommit(int& result);
    bool AskPasswords(grid::CommitContext& context);

    grid::Model model;
    QString source;
    bool touched = false;
    bool showing = false;
    bool closing = false;
    fMenu* menu = nullptr;
};
