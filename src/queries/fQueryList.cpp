// The saved-query window's list: the tables and saved queries it offers,
// opening one in the result list window, deleting a saved query, and the
// list on paper.
#include "queries/fQuery.h"

#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "core/common/QueryRun.h"
#include "core/common/ShowErr.h"
#include "core/common/basGlobal.h"
#include "platform/Dialogs.h"
#include "printing/modPrintOut.h"
#include "queries/QueryGuard.h"
#include "queries/QueryNames.h"
#include "queries/fPView.h"
#include "widgets/ListView.h"

namespace {

// The row's full name; the shown text may be cut.
constexpr int kFullNameRole = Qt::UserRole + 20;
// These are the row tags addItem sets; ItemMark is compared against them to tell tables from saved
// queries.
const QString kTable = QStringLiteral("T");
const QString kSaved = QStringLiteral("Q");

// The two pictograms of the list: a ruled table, and a sheet with a
// magnifying glass for a saved query.
QIcon tableIcon()
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(0x20, 0x40, 0x80));
    p.setBrush(Qt::white);
    p.drawRect(2, 4, 19, 16);
    p.fillRect(3, 5, 18, 4, QColor(0x40, 0x70, 0xC0));
    for (int y : {13, 17})
        p.drawLine(2, y, 21, y);
    for (int x : {8, 14})
        p.drawLine(x, 9, x, 20);
    return QIcon(pm);
}

QIcon queryIcon()
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x50, 0x50, 0x50));
    p.setBrush(QColor(0xFF, 0xF8, 0xD8));
    p.drawRect(3, 2, 13, 17);
    for (int y : {6, 9, 12})
        p.drawLine(5, y, 13, y);
    p.setPen(QPen(QColor(0x20, 0x60, 0x20), 2));
    p.setBrush(QColor(0xD8, 0xF0, 0xD8, 200));
    p.drawEllipse(QPointF(15, 14), 4.5, 4.5);
    p.drawLine(QPointF(18.5, 17.5), QPointF(22, 21));
    return QIcon(pm);
}

}  // namespace

// This returns the uncut name that addItem stored under kFullNameRole, or an empty string for a
// null item.
QString fQuery::ItemName(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kFullNameRole).toString() : QString();
}

QString fQuery::ItemMark(const QTreeWidgetItem* item)
{
    return ListView::RowTag(item).toString();
}

QTreeWidgetItem* fQuery::addItem(const QString& name, bool savedQuery)
{
    QTreeWidgetItem* item = Lvw->AddRow(querynames::ShownName(name));
    // Both icons are painted once, on the first call, and shared by every later row.
    static const QIcon icons[2] = {tableIcon(), queryIcon()};
    item->setIcon(0, icons[savedQuery ? 1 : 0]);
    item->setData(0, kFullNameRole, name);
    ListView::SetRowTag(item, savedQuery ? kSaved : kTable);
    // Only names longer than kShownName get a tooltip, since shorter names are shown whole.
    if (name.size() > querynames::kShownName)
        ListView::SetRowToolTip(item, name);
    return item;
}

// The tables the operator may look at, then every saved query.
bool fQuery::Form_Load()
{
    try {
        // A missing database is thrown as a DaoError, so it reaches ShowErr like any other
        // failure, and the false result makes Show delete the window.
        if (!dbMain)
            throw dao::DaoError(3420, QStringLiteral("对象无效或不再设置。"));
        // Tables are listed first, then every saved query in the order QueryDefs gives them.
        for (const QString& table : queries::OfferedTables())
            addItem(table, false);
        for (const dao::QueryDef& q : dbMain->QueryDefs())
            addItem(q.Name, true);
        return true;
    } catch (...) {
        modFunctions::ShowErr();
        return false;
    }
}

void fQuery::Lvw_ItemClick(QTreeWidgetItem* item)
{
    // Any mark other than "Q", including a table's "T", disables 删除.
    cmdDel->setEnabled(ItemMark(item) == kSaved);
}

// A table as it stands, or a saved query's statement, each through the
// guard, opened paged and read-only in the result list window.
void fQuery::cmdRun_Click()
{
    try {
        const QTreeWidgetItem* item = Lvw->SelectedRow();
        if (!item || !dbMain)
            return;
        const QString name = ItemName(item);
        QString sql;
        // A table gets its statement from TableQuery. A saved query is looked up by its full name,
        // and a vanished one is thrown as error 3265. A row with any other mark does nothing.
        if (ItemMark(item) == kTable) {
            sql = querynames::TableQuery(name);
        } else if (ItemMark(item) == kSaved) {
            const std::optional<dao::QueryDef> q = dbMain->GetQueryDef(name);
            if (!q)
                throw dao::DaoError(3265, QStringLiteral("在此集合中找不到查询 '%1'。").arg(name));
            sql = q->SQL;
        } else {
            return;
        }
        if (!queries::GuardQuery(sql))
            return;
        QueryRun run;
        const dao::RecordsetPtr rs = dbMain->OpenRecordset(sql, dao::dbOpenPaged);
        fPView* view = fPView::Instance();
        // Keep is reached only when doFill returns without throwing. Any exception before that
        // leaves unlisted to go out of scope without it.
        fPView::Discard unlisted(view);
        // Every flag is false, so all columns show. There is one flag more than there are fields,
        // and the three sums are zeroed before the fill.
        view->bHideCol = QList<bool>(rs->Fields().Count() + 1, false);
        // The title is the row's shown text, which may be the shortened name.
        view->setStitle(item->text(0));
        view->iListSUM = 0;
        view->iListSum1 = 0;
        view->iListSum2 = 0;
        view->doFill(true, rs);
        unlisted.Keep();
        view->setFocus();
    } catch (...) {
        modFunctions::ShowErr();
    }
}

bool fQuery::doDel()
{
    try {
        const QTreeWidgetItem* item = Lvw->SelectedRow();
        // Only rows marked as saved queries can be deleted; tables never can.
        if (!item || ItemMark(item) != kSaved || !dbMain)
            return false;
        const QString name = ItemName(item);
        if (!platform::AskYesNo(this, QStringLiteral("真的删除查询 '") + name + QLatin1Char('\''),
                                platform::MsgIcon::Exclamation))
            return false;
        dbMain->DeleteQueryDef(name);
        return true;
    } catch (...) {
        modFunctions::ShowErr();
        return false;
    }
}

void fQuery::cmdDel_Click()
{
    // The row is taken before doDel runs and removed from the list only once the query is deleted.
    // 删除 is then disabled, whichever row becomes current.
    QTreeWidgetItem* item = Lvw->SelectedRow();
    if (!doDel())
        return;
    delete item;
    cmdDel->setEnabled(false);
}

void fQuery::cmdPrint_Click()
{
    // cmdPrint passes false and cmdPV passes true. Both use the same title that Form_Activate
    // gives the list's tag.
    modPrintOut::PrintListView(false, Lvw, QStringLiteral("数据报表一览"));
}

void fQuery::cmdPV_Click()
{
    modPrintOut::PrintListView(true, Lvw, QStringLiteral("数据报表一览"));
}
