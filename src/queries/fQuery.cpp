// The saved-query window: its controls, layout, activation and the one
// window. Listing, running and deleting are in fQueryList.cpp, building a
// new query in fQueryBuild.cpp.
#include "queries/fQuery.h"

#include <QFrame>
#include <QHeaderView>
#include <QPushButton>

#include "core/Frame.h"
#include "core/common/Activation.h"
#include "core/common/ListTools.h"
#include "core/common/basGlobal.h"
#include "platform/Twips.h"
#include "platform/querybuilder/QueryBuilder.h"
#include "widgets/ListView.h"

using platform::TwipsToPixelsX;
using platform::TwipsToPixelsY;

namespace {

// A function-local static QPointer holds the one window; it turns null by itself once that window
// is deleted, so the next Show builds a new one.
QPointer<fQuery>& instance()
{
    static QPointer<fQuery> window;
    return window;
}

}  // namespace

void fQuery::Show()
{
    // A window whose Form_Load fails is deleted before it is stored, so nothing opens and the next
    // call tries again from the start.
    if (!instance()) {
        auto* window = new fQuery();
        if (!window->Form_Load()) {
            delete window;
            return;
        }
        instance() = window;
    }
    fQuery* window = instance();
    // Under the frame the window becomes its child through ShowChild; without a frame it stands
    // alone, maximised, and is raised and activated.
    if (core::Frame* frame = core::TheFrame()) {
        frame->ShowChild(window, true);
    } else {
        window->showMaximized();
        window->raise();
        window->activateWindow();
    }
}

fQuery* fQuery::Existing()
{
    return instance();
}

fQuery::fQuery(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fQuery"));
    // Closing deletes the window. That clears instance() and runs the destructor, which deletes
    // the builder.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("查询报表"));
    // Sizes and positions are given in twips and converted to pixels on each axis.
    resize(TwipsToPixelsX(9600), TwipsToPixelsY(6600));

    Lvw = new ListView(this);
    Lvw->setObjectName(QStringLiteral("Lvw"));
    Lvw->AddColumn(QStringLiteral("名称"), 4800);
    Lvw->setIconSize(QSize(24, 24));
    Lvw->header()->setStretchLastSection(true);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);

    // Every button is a child of Frame1. Turning autoDefault off keeps a focused button from
    // becoming the dialog's default button.
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, Frame1);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdRun = button("cmdRun", QStringLiteral("查看 &V"));
    cmdNew = button("cmdNew", QStringLiteral("创建 &N"));
    cmdNewTable = button("cmdNewTable", QStringLiteral("新建 &T"));
    cmdDel = button("cmdDel", QStringLiteral("删除 &D"));
    cmdPrint = button("cmdPrint", QStringLiteral("打印 &P"));
    cmdPV = button("cmdPV", QStringLiteral("预览 &V"));
    cmdClose = button("cmdClose", QStringLiteral("关闭 &C"));
    cmdNewTable->setEnabled(false);
    // 删除 starts disabled. Lvw_ItemClick enables it only while a saved-query row is clicked or
    // current.
    cmdDel->setEnabled(false);

    // The buttons stack from 240 twips down, each 375 high with a 120 gap: the second starts at
    // 240+375+120 = 735. Each is at least 1215 wide, or wider when its caption needs more room.
    const int width = TwipsToPixelsX(1215);
    const int height = TwipsToPixelsY(375);
    int top = TwipsToPixelsY(240);
    for (QPushButton* b : {cmdRun, cmdNew, cmdNewTable, cmdDel, cmdPrint, cmdPV, cmdClose}) {
        b->setGeometry(TwipsToPixelsX(120), top, qMax(width, b->sizeHint().width()), height);
        top += height + TwipsToPixelsY(120);
    }
    // The frame's width is cmdRun's width plus a 120-twip margin on each side. Its height is where
    // the loop's top ended.
    Frame1->resize(TwipsToPixelsX(120) * 2 + qMax(width, cmdRun->sizeHint().width()), top);

    connect(Lvw, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { Lvw_ItemClick(item); });
    // The keys move the current row as well: 删除 follows it.
    connect(Lvw, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { Lvw_ItemClick(item); });
    // A double-click runs the row just as 查看 does.
    connect(Lvw, &ListView::DblClick, this, &fQuery::cmdRun_Click);
    connect(cmdRun, &QPushButton::clicked, this, &fQuery::cmdRun_Click);
    connect(cmdNew, &QPushButton::clicked, this, &fQuery::cmdNew_Click);
    connect(cmdDel, &QPushButton::clicked, this, &fQuery::cmdDel_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &fQuery::cmdPrint_Click);
    connect(cmdPV, &QPushButton::clicked, this, &fQuery::cmdPV_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    modFunctions::UseListMenu(Lvw);
    // Form_Activate runs on every activation, not only the first.
    modFunctions::WhenActivated(this, [this] { Form_Activate(); });

    // This first layout places the list and the frame before the window is ever shown.
    Form_Resize();
}

fQuery::~fQuery()
{
    // P is a QPointer, so a builder that already deleted itself on close leaves it null, and
    // deleting null does nothing.
    delete P;
}

// ---- layout ------------------------------------------------------------------------------

void fQuery::Form_Resize()
{
    // The frame keeps the width the constructor gave it, and the list takes the rest on the left.
    // qMax(0, …) keeps a window narrower than the frame from producing negative geometry.
    const int frameWidth = Frame1->width();
    Lvw->setGeometry(0, 0, qMax(0, width() - frameWidth), height());
    Frame1->setGeometry(qMax(0, width() - frameWidth), 0, frameWidth, height());
}

void fQuery::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}

// ---- activation --------------------------------------------------------------------------

// The main window's list commands act on this list under its title.
void fQuery::Form_Activate()
{
    // objLvw is pointed at this list each time the window activates, so the list commands follow
    // whichever window is active.
    objLvw = Lvw;
    Lvw->Tag = QStringLiteral("数据报表一览");
}
