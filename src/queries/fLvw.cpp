// The status table's two list windows: their list, activation and the
// handlers of the list.
#include "queries/fLvw.h"

#include <QPointer>
#include <QTreeWidgetItem>

#include "core/Frame.h"
#include "core/common/Activation.h"
#include "core/common/ListTools.h"
#include "core/common/basGlobal.h"
#include "widgets/ListView.h"
#include "widgets/cMsg.h"

StatusListWindow::StatusListWindow(const QString& name, const QString& caption, const QString& title)
    : m_title(title)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    Lvw = new ListView(this);
    Lvw->setObjectName(QStringLiteral("Lvw"));
    Lvw->Tag = m_title;

    // Sorting and the double-click notice go to this window's handlers.
    connect(Lvw, &ListView::ColumnClick, this, &StatusListWindow::Lvw_ColumnClick);
    connect(Lvw, &ListView::DblClick, this, &StatusListWindow::Lvw_DblClick);
    // Only the pressed button is passed on; the position is dropped.
    connect(Lvw, &ListView::MouseDown, this, [this](Qt::MouseButton b, const QPoint&) { Lvw_MouseDown(b); });
    modFunctions::UseListMenu(Lvw);
    // Each activation of the window makes its list the one the main window's list commands act on.
    modFunctions::WhenActivated(this, [this] { Form_Activate(); });
}

void StatusListWindow::ClearTable()
{
    Lvw->ClearColumns();
    const QList<platform::listexport::ColumnKind> kinds = queries::StatusKinds();
    for (const QString& header : queries::StatusHeaders()) {
        const int column = Lvw->AddColumn(header);
        Lvw->SetColumnKind(column, kinds.value(column));
    }
}

void StatusListWindow::ShowTable(const std::vector<queries::StatusRow>& rows)
{
    // Columns are rebuilt on every show, so a second table never keeps stale rows or headers.
    ClearTable();
    QList<QTreeWidgetItem*> items;
    for (const queries::StatusRow& row : rows)
        items << new QTreeWidgetItem(queries::StatusCells(row));
    // The items are added in one call rather than one row at a time.
    Lvw->AddRows(items);
}

void StatusListWindow::ShowInFrame()
{
    if (core::Frame* frame = core::TheFrame()) {
        frame->ShowChild(this, true);
    } else {
        showMaximized();
        activateWindow();
    }
    Lvw->setFocus();
}

// The list fills the window.
void StatusListWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The list always takes the whole client area.
    Lvw->setGeometry(rect());
}

void StatusListWindow::Form_Activate()
{
    objLvw = Lvw;
    // The title is restored on each activation, because the list menu prints and exports under the
    // current list's Tag.
    Lvw->Tag = m_title;
}

void StatusListWindow::Lvw_DblClick()
{
    const QTreeWidgetItem* row = Lvw->SelectedRow();
    if (!row)
        return;
    QString text;
    // The count is capped by both the row's cells and the list's columns. A 13-column list and a
    // full row give 12 lines, for columns 1 to 12.
    const int subItems = qMin(row->columnCount(), Lvw->ColumnCount()) - 1;
    for (int i = 1; i <= subItems; ++i)
        text += QLatin1Char('\n') + Lvw->ColumnText(i) + QStringLiteral(" :  ") + row->text(i);
    // Column 0's text comes last, on its own line.
    text += QLatin1Char('\n') + row->text(0);
    objMsg()->DisplayAlert(this, text, 3000, sndInfo);
}

void StatusListWindow::Lvw_ColumnClick(int column)
{
    Lvw->SortByColumnClick(column);
}

// The list menu itself pops up on the right button (UseListMenu).
void StatusListWindow::Lvw_MouseDown(Qt::MouseButton button)
{
    // The window is activated before the menu appears, so the menu acts on this list even when
    // another list was current.
    if (button == Qt::RightButton)
        Form_Activate();
}

// ---- the two windows ---------------------------------------------------------------------

namespace {

QPointer<fLvw>& districtsWindow()
{
    // A QPointer clears itself when its window is destroyed. Since the window deletes itself on
    // close, the next Instance() makes a fresh one.
    static QPointer<fLvw> window;
    return window;
}

QPointer<fLvw2>& groupsWindow()
{
    static QPointer<fLvw2> window;
    return window;
}

}  // namespace

fLvw::fLvw()
    : StatusListWindow(QStringLiteral("fLvw"), QStringLiteral("运营状态表(相关操作请按下右键)"),
                       QStringLiteral("运营状态表"))
{
}

// The window is made but not shown; callers show it with ShowInFrame.
fLvw* fLvw::Instance()
{
    if (!districtsWindow())
        districtsWindow() = new fLvw();
    return districtsWindow();
}

fLvw* fLvw::Existing()
{
    return districtsWindow();
}

fLvw2::fLvw2()
    : StatusListWindow(QStringLiteral("fLvw2"), QStringLiteral("运营状态表--小区统计(相关操作请按下右键)"),
                       QStringLiteral("运营状态表(小区统计)"))
{
}

// This works like fLvw::Instance, with its own pointer, so both windows can stand at once.
fLvw2* fLvw2::Instance()
{
    if (!groupsWindow())
        groupsWindow() = new fLvw2();
    return groupsWindow();
}

fLvw2* fLvw2::Existing()
{
    return groupsWindow();
}
