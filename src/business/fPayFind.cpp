#include "business/fPayFind.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "platform/Twips.h"
#include "core/common/MainWindow.h"
#include "core/common/basGlobal.h"
#include "core/common/ShowErr.h"
#include "widgets/DialogPlace.h"
#include "widgets/ListView.h"
#include "core/common/ListTools.h"

namespace {
QPointer<fPayFind>& instanceRef()
{
    static QPointer<fPayFind> picker;
    return picker;
}

// The boxes for iYeWu 0 and 2.
QPointer<QLineEdit>& boxRef(int iYeWu)
{
    static QPointer<QLineEdit> boxes[2];
    return boxes[iYeWu == 2 ? 1 : 0];
}

constexpr int kTagRole = Qt::UserRole;
}  // namespace

fPayFind* fPayFind::Instance()
{
    QPointer<fPayFind>& picker = instanceRef();
    if (!picker)
        picker = new fPayFind(MainWindow());
    return picker;
}

void fPayFind::SetChoiceBox(int iYeWu, QLineEdit* box)
{
    if (iYeWu == 0 || iYeWu == 2)
        boxRef(iYeWu) = box;
}

fPayFind::fPayFind(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fPayFind"));
    setWindowTitle(QStringLiteral("查找到的用户"));
    // A fixed tool window: no minimize or maximize button, not in the taskbar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(platform::TwipsToPixelsX(8175), platform::TwipsToPixelsY(4545));

    lst = new ListView(this);
    lst->setObjectName(QStringLiteral("lst"));
    lst->setHeaderLabels({QStringLiteral("用户编号"), QStringLiteral("用户名称"), QStringLiteral("用户地址")});
    // Subscribers' numbers are codes ("1203" beside "0101"), whatever they read like.
    for (int c = 0; c < 3; ++c)
        lst->SetColumnKind(c, platform::listexport::ColumnKind::Text);
    lst->setColumnWidth(0, platform::TwipsToPixelsX(1440));
    lst->setColumnWidth(1, platform::TwipsToPixelsX(1440));
    lst->setColumnWidth(2, platform::TwipsToPixelsX(4440));
    lst->setSelectionMode(QAbstractItemView::SingleSelection);
    lst->setSelectionBehavior(QAbstractItemView::SelectRows);
    lst->setEditTriggers(QAbstractItemView::NoEditTriggers);
    platform::PlaceTwips(lst, 165, 165, 7815, 3570);
    modFunctions::UseListMenu(lst);

    lblHint = new QLabel(QStringLiteral("  请选中您要选择的用户后按确定."), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    platform::PlaceTwips(lblHint, 165, 3915, 4935, 300);

    OKButton = new QPushButton(QStringLiteral("确定"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    platform::PlaceTwips(OKButton, 5400, 3855, 1215, 420);
    CancelButton = new QPushButton(QStringLiteral("取消"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setAutoDefault(false);
    platform::PlaceTwips(CancelButton, 6765, 3855, 1215, 420);

    connect(OKButton, &QPushButton::clicked, this, &fPayFind::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &fPayFind::CancelButton_Click);
    // A click, a double click (whose first click chooses) and a row reached
    // with the keys all choose; nothing else of the list closes the window.
    connect(lst, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { lst_ItemClick(item); });
    // Only while shown: the caller fills the list before it sets iYeWu, and
    // a choice then would land in the box of the previous use.
    connect(lst, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && isVisible())
            lst_ItemClick(item);
    });

    sName.clear();
}

void fPayFind::AddRow(const QString& number, const QString& name, const QString& address, const QString& serial)
{
    auto* item = new QTreeWidgetItem(lst, {number, name, address});
    for (int c = 0; c < 3; ++c)
        item->setToolTip(c, serial);
    item->setData(0, kTagRole, address);
}

QString fPayFind::RowTag(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kTagRole).toString() : QString();
}

void fPayFind::ShowModal()
{
    if (QTreeWidgetItem* first = lst->topLevelItem(0)) {
        const QSignalBlocker quiet(lst);
        lst->setCurrentItem(first);
    }
    if (parentWidget() != MainWindow())
        setParent(MainWindow(), windowFlags());
    widgets::CentreOverOwner(this);
    // Shown is as good as activated: the first row is chosen before the
    // operator can press a key.
    Form_Activate();
    exec();
}

void fPayFind::Form_Activate()
{
    lst->setFocus();
    if (QTreeWidgetItem* first = lst->topLevelItem(0))
        lst_ItemClick(first);
}

bool fPayFind::event(QEvent* e)
{
    const bool done = QDialog::event(e);
    // The window system may report the activation after the picker has
    // already been answered and hidden: that choice stands.
    if (e->type() == QEvent::WindowActivate && isVisible())
        Form_Activate();
    return done;
}

void fPayFind::lst_ItemClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString tag = RowTag(item);
    bool found = true;
    // The address check only makes sure the subscriber is still there: a row
    // without an address has nothing to check by and is taken as listed.
    if (rUser && !tag.isEmpty()) {
        try {
            rUser->SetIndex(QStringLiteral("用户地址"));
            rUser->Seek(QStringLiteral("="), {tag});
            found = !rUser->NoMatch();
        } catch (...) {
            modFunctions::ShowErr();
            found = false;
        }
    }
    if (!found) {
        sName.clear();
        return;
    }
    const QTreeWidgetItem* selected = lst->currentItem() ? lst->currentItem() : item;
    sName = selected->toolTip(0);
    if (iYeWu == 0 || iYeWu == 2) {
        if (QLineEdit* box = boxRef(iYeWu))
            box->setText(sName);
    }
}

void fPayFind::OKButton_Click()
{
    accept();
}

void fPayFind::CancelButton_Click()
{
    reject();
}

void fPayFind::reject()
{
    // Closing the window chooses nothing, whichever way it is closed.
    sName.clear();
    QDialog::reject();
}
