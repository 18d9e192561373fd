#pragma once
// The daily charges tree ("每日统计"): the charges of the current month by
// day, listed in the result list with a "小计:" row, or deleted after a
// question. Modeless over the main window, one at a time. Its rules are in
// DailyCharges.h.
#include <QDialog>

#include <vector>

#include "queries/DailyCharges.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class fViewMoney : public QDialog {
    Q_OBJECT
public:
    // Opens the window, or brings the open one forward (its tree as it was
    // built). The caller has checked the right 收费统计.
    static void Open();
    // The open window, or none.
    static fViewMoney* Instance();

    QLabel* Label2 = nullptr;
    QTreeWidget* trvMoeny = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdView = nullptr;
    QPushButton* cmdE = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdDelAll = nullptr;

    void Form_Load();
    void trvMoeny_NodeClick(QTreeWidgetItem* node);
    void cmdOk_Click();
    void cmdView_Click();
    void cmdE_Click();
    void cmdDel_Click();
    void cmdDelAll_Click();
    void cmdClose_Click();

    // The node the buttons act on (none once the tree is empty).
    QTreeWidgetItem* objNode() const { return m_objNode; }

private:
    explicit fViewMoney(QWidget* owner);
    const queries::ChargeNode& nodeOf(const QTreeWidgetItem* item) const;
    void showNodeSelected(QTreeWidgetItem* item);

    std::vector<queries::ChargeNode> m_nodes;   // by the index each item carries
    QTreeWidgetItem* m_objNode = nullptr;
};
