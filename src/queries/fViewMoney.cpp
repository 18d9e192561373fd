/*
 * Keeps one modeless daily-statistics window over the main window, showing the charge nodes for
 * today in a tree: the first node is the only top-level item and every later node becomes its
 * child. Clicking a node enables 查看 and 删除. 查看 runs that node's statement into the result list
 * window and has the list total it. 删除 deletes that node's charges after a yes/no question, and
 * 删除所有 deletes all charges, but only for a user with the 权限设置 right. Each tree item stores its
 * index into m_nodes, which nodeOf uses to map an item back to its node. Closing deletes the
 * window, and the QPointer registry then lets Open build a new one.
 */
#include "queries/fViewMoney.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/common/AppError.h"
#include "core/common/MainWindow.h"
#include "core/common/Rights.h"
#include "core/common/ShowErr.h"
#include "core/common/Today.h"
#include "core/common/basGlobal.h"
#include "platform/Dialogs.h"
#include "platform/dao/Dao.h"
#include "platform/sound/AlertSound.h"
#include "queries/ShowQuery.h"
#include "queries/fPView.h"
#include "widgets/DialogPlace.h"
#include "widgets/cMsg.h"

using modFunctions::ShowErr;

namespace {

QPointer<fViewMoney>& instanceRef()
{
    static QPointer<fViewMoney> window;
    return window;
}

// Each item's index into m_nodes is kept under Qt::UserRole in column 0.
constexpr int kNodeIndex = Qt::UserRole;

dao::Database& database()
{
    // The thrown AppError is caught by the delete handlers and shown through ShowErr.
    if (!dbMain)
        throw AppError(AppError::errObjectNotSet, QStringLiteral("数据库没有打开!"));
    return *dbMain;
}

}  // namespace

fViewMoney* fViewMoney::Instance()
{
    return instanceRef().data();
}

void fViewMoney::Open()
{
    QPointer<fViewMoney>& window = instanceRef();
    // Only a new window is loaded, centred and shown. An existing one is just raised, keeping its
    // tree and selection.
    if (!window) {
        window = new fViewMoney(MainWindow());
        window->Form_Load();
        widgets::CentreOverOwner(window);
        window->show();
    }
    window->raise();
    window->activateWindow();
}

fViewMoney::fViewMoney(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fViewMoney"));
    setWindowTitle(QStringLiteral("每日统计"));
    // With WA_DeleteOnClose set, every close deletes the window, and instanceRef becomes null.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    Label2 = new QLabel(QStringLiteral("金额统计："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    trvMoeny = new QTreeWidget(this);
    trvMoeny->setObjectName(QStringLiteral("trvMoeny"));
    trvMoeny->setHeaderHidden(true);
    trvMoeny->setColumnCount(1);
    Label2->setBuddy(trvMoeny);

    const auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdOk = button("cmdOk", "确定 &O");
    cmdOk->setDefault(true);
    cmdView = button("cmdView", "查看 &V");
    cmdE = button("cmdE", "展开 &E");
    cmdDel = button("cmdDel", "删除 &D");
    cmdDelAll = button("cmdDelAll", "删除所有 &A");
    cmdClose = button("cmdClose", "关闭 &C");
    cmdHelp = button("cmdHelp", "帮助 &H");
    // These stay disabled until a node is clicked. Form_Load still sets m_objNode to the top item,
    // so 确定 views that node even before any click.
    cmdView->setEnabled(false);
    cmdDel->setEnabled(false);

    auto* left = new QVBoxLayout;
    left->addWidget(Label2);
    left->addWidget(trvMoeny, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdOk, cmdView, cmdE, cmdDel, cmdDelAll, cmdClose, cmdHelp})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(buttons);
    resize(380, 340);

    connect(trvMoeny, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { trvMoeny_NodeClick(item); });
    connect(cmdOk, &QPushButton::clicked, this, &fViewMoney::cmdOk_Click);
    connect(cmdView, &QPushButton::clicked, this, &fViewMoney::cmdView_Click);
    connect(cmdE, &QPushButton::clicked, this, &fViewMoney::cmdE_Click);
    connect(cmdDel, &QPushButton::clicked, this, &fViewMoney::cmdDel_Click);
    connect(cmdDelAll, &QPushButton::clicked, this, &fViewMoney::cmdDelAll_Click);
    connect(cmdClose, &QPushButton::clicked, this, &fViewMoney::cmdClose_Click);
    // 帮助 has nothing to show.
}

void fViewMoney::Form_Load()
{
    trvMoeny->clear();
    // m_nodes must stay in step with the items, because each item finds its node by index.
    // Deleting items never changes m_nodes, so the stored indices stay valid.
    m_nodes = queries::DailyNodes(core::Today());
    // The closed folder, and the open one while the node is selected.
    QIcon icon(style()->standardIcon(QStyle::SP_DirClosedIcon).pixmap(16, 16));
    icon.addPixmap(style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16, 16), QIcon::Selected);
    QTreeWidgetItem* month = nullptr;
    for (int i = 0; i < int(m_nodes.size()); ++i) {
        auto* item = month ? new QTreeWidgetItem(month) : new QTreeWidgetItem(trvMoeny);
        item->setText(0, m_nodes[i].text);
        item->setIcon(0, icon);
        item->setData(0, kNodeIndex, i);
        if (!month)
            month = item;
    }
    // m_objNode is the top-level item, or null when DailyNodes returned nothing.
    m_objNode = month;
    trvMoeny->collapseAll();
    trvMoeny->setCurrentItem(nullptr);
    trvMoeny->clearSelection();
}

const queries::ChargeNode& fViewMoney::nodeOf(const QTreeWidgetItem* item) const
{
    // at() throws std::out_of_range for an index outside m_nodes instead of reading past the end.
    return m_nodes.at(std::size_t(item->data(0, kNodeIndex).toInt()));
}

void fViewMoney::trvMoeny_NodeClick(QTreeWidgetItem* node)
{
    if (!node)
        return;
    m_objNode = node;
    cmdDel->setEnabled(true);
    cmdView->setEnabled(true);
}

void fViewMoney::cmdView_Click()
{
    if (!m_objNode)
        return;
    try {
        const queries::ChargeNode& node = nodeOf(m_objNode);
        const queries::Statement st = queries::NodeStatement(node);
        // A negative result from ShowQuery stops before the list window is asked to total.
        if (ShowQuery(st.sql, node.text, 0, 0, 0, st.params) < 0)
            return;
        if (fPView* list = fPView::Existing())
            list->TongJi();
    } catch (...) {
        ShowErr();
    }
}

void fViewMoney::cmdOk_Click()
{
    cmdView_Click();
    close();
}

void fViewMoney::cmdE_Click()
{
    trvMoeny->expandAll();
    // Example: one top-level item with 30 day children scrolls to child 29, the last one.
    const int last = trvMoeny->topLevelItemCount() - 1;
    if (last >= 0) {
        QTreeWidgetItem* top = trvMoeny->topLevelItem(last);
        trvMoeny->scrollToItem(top->childCount() > 0 ? top->child(top->childCount() - 1) : top);
    }
}

void fViewMoney::cmdDel_Click()
{
    if (!m_objNode)
        return;
    // The node is copied and then passed by address to DeleteCharges as the one node to delete;
    // 删除所有 passes null instead.
    const queries::ChargeNode node = nodeOf(m_objNode);
    // Asked before anything is locked: other seats go on while the operator thinks.
    if (!platform::AskYesNoDefaultNo(this, QStringLiteral("删除") + node.text + QStringLiteral("的收费记录吗?")))
        return;
    queries::ChargeDeletion done;
    try {
        done = queries::DeleteCharges(database(), &node, sCaoZuoYuan);
    } catch (...) {
        // Exceptions, including the one from database(), are stored in done.error, so every
        // failure reaches the single ShowErr below.
        done.error = std::current_exception();
    }
    // On failure the tree is left unchanged.
    if (!done.Done()) {
        ShowErr(done.error);
        return;
    }
    objMsg()->DisplayAlert(this, QStringLiteral("共有%1条记录被删除!").arg(done.count), 3000, sndInfo);

    // The month node takes its days with it.
    delete m_objNode;
    m_objNode = nullptr;
    // After a day is deleted, the top-level item is selected again. After the top item is deleted,
    // no items remain, because every other item was its child.
    if (trvMoeny->topLevelItemCount() > 0)
        showNodeSelected(trvMoeny->topLevelItem(0));
    // showNodeSelected has set m_objNode, but the buttons stay disabled until the next click.
    cmdDel->setEnabled(false);
    cmdView->setEnabled(false);
}

void fViewMoney::showNodeSelected(QTreeWidgetItem* item)
{
    m_objNode = item;
    trvMoeny->setCurrentItem(item);
    item->setSelected(true);
}

void fViewMoney::cmdDelAll_Click()
{
    // The right is checked before anything is asked, and a user without it gets a beep and an
    // error alert.
    if (!modFunctions::HasRight(QStringLiteral("权限设置"))) {
        QApplication::beep();
        objMsg()->DisplayAlert(this, QStringLiteral("必须由系统管理员删除所有收费记录的权限!"), 3000, sndError);
        return;
    }
    if (!platform::AskYesNoDefaultNo(this, QStringLiteral("删除所有收费记录吗?")))
        return;
    queries::ChargeDeletion done;
    try {
        done = queries::DeleteCharges(database(), nullptr, sCaoZuoYuan);
    } catch (...) {
        done.error = std::current_exception();
    }
    if (!done.Done()) {
        ShowErr(done.error);
        return;
    }
    // The tree is not reloaded after deleting all charges.
    objMsg()->DisplayAlert(this, QStringLiteral("共有%1条记录被删除!").arg(done.count), 3000, sndInfo);
}

void fViewMoney::cmdClose_Click()
{
    // Because WA_DeleteOnClose is set, this close also destroys the window.
    close();
}
