#pragma once
// The two list windows of the operation status table: fLvw, one row per
// district, and fLvw2, the districts merged into groups. Both are child
// windows of the main window, maximised, one of each at a time, with the
// thirteen columns of the table in one list; a right click on the list pops
// up the main window's list menu, which prints and exports it under the
// list's title. The table is what it was when it was computed: nothing
// refreshes it.
#include <QString>
#include <QWidget>

#include <vector>

#include "queries/StatusTable.h"

class ListView;

class StatusListWindow : public QWidget {
    Q_OBJECT
public:
    ListView* Lvw = nullptr;

    // The columns afresh, without rows.
    void ClearTable();
    // The columns afresh and one row for each of `rows`, in order.
    void ShowTable(const std::vector<queries::StatusRow>& rows);
    // Shows the window maximised inside the frame (on its own without one)
    // and gives it the focus.
    void ShowInFrame();

    // The list's title, under which it is printed and exported.
    QString ListTitle() const { return m_title; }

    // The list becomes the one the list menu acts on, under its title.
    void Form_Activate();
    // The selected row as a notice: one line per column after the first,
    // "header :  text", then the row's own text.
    void Lvw_DblClick();
    // Sorted by the clicked column, the order turned round with each click.
    void Lvw_ColumnClick(int column);
    void Lvw_MouseDown(Qt::MouseButton button);

protected:
    StatusListWindow(const QString& name, const QString& caption, const QString& title);
    void resizeEvent(QResizeEvent* e) override;

private:
    QString m_title;
};

// The districts, one row each. Its caption becomes "运营状态表" once a table
// is shown.
class fLvw : public StatusListWindow {
    Q_OBJECT
public:
    // The window, made on first use (not shown).
    static fLvw* Instance();
    // The window if it stands, else null.
    static fLvw* Existing();

private:
    fLvw();
};

// The groups of districts.
class fLvw2 : public StatusListWindow {
    Q_OBJECT
public:
    static fLvw2* Instance();
    static fLvw2* Existing();

private:
    fLvw2();
};
