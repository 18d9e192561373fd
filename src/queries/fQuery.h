#pragma once
// The saved-query window "查询报表": the tables an operator may look at and
// the saved queries, each opened in the result list window; 创建 builds a new
// query with the query builder and the column picker and saves it under a
// name; 删除 deletes a saved query. A maximised child of the frame (on its own
// without one), one at a time.
//
// Every statement it runs or saves passes the query guard first
// (queries/QueryGuard.h), also a saved query's on every run, since the file
// is shared and a stored statement may have been changed. Results open as
// paged, read-only recordsets. A query's name is only ever a bound value.
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/dao/Dao.h"
#include "platform/querybuilder/QueryText.h"

class QFrame;
class QPushButton;
class QTreeWidgetItem;
class ListView;

namespace querybuilder {
class QueryBuilder;
}

class fQuery : public QWidget {
    Q_OBJECT
public:
    // Opens the window, or brings the open one forward.
    static void Show();
    // The window if it stands, else null.
    static fQuery* Existing();
    ~fQuery() override;

    // ---- what the column picker works on after the builder closed
    dao::RecordsetPtr R;            // the chosen source, for its fields
    querybuilder::Source Src;       // the same source as the builder gave it
    QList<bool> bHideCol;           // the picker's flags: index i = field i of R
    QString sCondition;             // the builder's condition, kept until saved

    // Asks the name and saves the query sToOut (the picker's field list)
    // FROM the chosen source with the kept condition; lists it. Answers true
    // when a query was saved.
    bool doBuildQurey(const QString& sToOut);
    // Asks, and deletes the selected saved query; true when deleted.
    bool doDel();
    // The builder closed: an empty condition ends here; otherwise the source
    // is opened and the column picker shown modally on it.
    void P_FindUnload(const QString& sAllSQL, const QString& sQureySql, bool& Cancel);

    // The full name of a row (the shown text may be cut) and its mark "T"/"Q".
    static QString ItemName(const QTreeWidgetItem* item);
    static QString ItemMark(const QTreeWidgetItem* item);

    // ---- controls
    ListView* Lvw = nullptr;
    QFrame* Frame1 = nullptr;
    QPushButton* cmdRun = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdNewTable = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPV = nullptr;
    QPushButton* cmdClose = nullptr;
    QPointer<querybuilder::QueryBuilder> P;   // the builder in use

    // ---- event handlers
    void Lvw_ItemClick(QTreeWidgetItem* item);
    void cmdRun_Click();
    void cmdNew_Click();
    void cmdDel_Click();
    void cmdPrint_Click();
    void cmdPV_Click();
    void Form_Activate();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    explicit fQuery(QWidget* parent = nullptr);
    bool Form_Load();
    void Form_Resize();
    QTreeWidgetItem* addItem(const QString& name, bool savedQuery);

};
