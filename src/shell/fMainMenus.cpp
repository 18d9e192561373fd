// The main window's menus, toolbar and status bar, built from the command
// table (shell/MainCommands.h); the help line of panel 1 and the lock-key
// panels; every command run so that its errors reach ShowErr.
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <QTime>
#include <QToolBar>

#include "core/common/ListFill.h"
#include "core/common/ShowErr.h"
#include "core/common/basGlobal.h"
#include "platform/keys/LockKeys.h"
#include "shell/MainCommands.h"
#include "shell/fMain.h"
#include "widgets/Pictograms.h"

namespace {

const char kHelpText[] = "helpText";

// Each entry of the table with the member that holds it and its command.
struct ItemSlot {
    const char* name;
    QAction* fMain::*item;
    void (fMain::*click)();
};
#define SLOT_OF(n) {#n, &fMain::n, &fMain::n##_Click}
const ItemSlot kItemSlots[] = {
    SLOT_OF(mnuSetIn), SLOT_OF(mnuSetQiYiDaiMa), SLOT_OF(mnuSetXiaoQiDaiMa), SLOT_OF(mnuSetDianShiFeiYong),
    {"mnuSetKuanDaiFeiYong", &fMain::mnuSetKuanDaiFeiYong, nullptr}, SLOT_OF(mnuSetYeWuFeiYong),
    SLOT_OF(mnuSetKDYouHuESheZhi), {"mnuSetDSYouHuESheZhi", &fMain::mnuSetDSYouHuESheZhi, nullptr},
    SLOT_OF(mnuSetShouQian), SLOT_OF(mnuShiDuanYouHui), SLOT_OF(mnuSetQianXianSheZhi), SLOT_OF(mnuSetRenYuanSheZhi),
    SLOT_OF(mnuSetMiMaSheZhi), SLOT_OF(mnuSetPrintSheZhi), SLOT_OF(mnuSetOptions), SLOT_OF(mnuBackUp),
    SLOT_OF(mnuExitSystem),
    SLOT_OF(mnuGLDSjiBueDaiMaBiao), {"mnuGLKDjiBueDaiMaBiao", &fMain::mnuGLKDjiBueDaiMaBiao, nullptr},
    SLOT_OF(mnuGLQiYidaiMaBiao), SLOT_OF(mnuGLxiaoQiDaiMaBiao), SLOT_OF(mnuGLcaozuoyuanBiao),
    SLOT_OF(mnuYWDianShiKaiHu), SLOT_OF(mnuYWDianShiShouFei), SLOT_OF(mnuYWDianShiBaoTing), SLOT_OF(mnuYWDianShiFuJi),
    SLOT_OF(mnuYWDianShiQianYi), SLOT_OF(mnuYWDianShiGeHu), SLOT_OF(mnuYWDianShiBianGeng), SLOT_OF(mnuYWDianShiZenJi),
    SLOT_OF(mnuYWdianShiKaZheng), SLOT_OF(mnuYWDianShiXiaoHu), SLOT_OF(mnuYWDianShiDangAn),
    {"mnuYeWuKaiHu", &fMain::mnuYeWuKaiHu, nullptr},
    SLOT_OF(mnuTJDianShiXingZhangF), {"mnuTJKandaiXinZhangF", &fMain::mnuTJKandaiXinZhangF, nullptr},
    SLOT_OF(mnuTJDianShibaoTingChaXun), {"mnuTJKuanDaibaoTingChaXun", &fMain::mnuTJKuanDaibaoTingChaXun, nullptr},
    SLOT_OF(mnuTJDianShiQianHuF), SLOT_OF(mnuTJDianShiQiangTingF),
    {"mnuTJKandaiQiangTingF", &fMain::mnuTJKandaiQiangTingF, nullptr}, SLOT_OF(mnuTJDSqianFeichaXun),
    {"mnuTJKDSqianFeichaXun", &fMain::mnuTJKDSqianFeichaXun, nullptr}, SLOT_OF(mnuXiaoHuFind),
    {"mnuXiaoHukdFind", &fMain::mnuXiaoHukdFind, nullptr}, SLOT_OF(mnuTjUserDSFind),
    {"mnuTjUserKDFind", &fMain::mnuTjUserKDFind, nullptr}, SLOT_OF(mnuTjUserFind), SLOT_OF(mnuTjQiYiShouFei),
    SLOT_OF(mnuTjRiBao), SLOT_OF(mnuTjShouFei), SLOT_OF(mnuTjYouHui), SLOT_OF(mnuKongHaoChaXun), SLOT_OF(mnuQuery),
    SLOT_OF(mnuRptJingYingZhuangTai),
    SLOT_OF(mnuWindowCascade), SLOT_OF(mnuWindowTileHorizontal), SLOT_OF(mnuWindowTileVertical),
    SLOT_OF(mnuHelpContents), SLOT_OF(mnuHelpSearch), SLOT_OF(mnuHelpAbout),
    SLOT_OF(mnuForeColor), SLOT_OF(nnuBackColor), SLOT_OF(mnuFont), SLOT_OF(mnuLargeView), SLOT_OF(mnuSmallView),
    SLOT_OF(mnuList), SLOT_OF(mnuReport), SLOT_OF(mnuMulicSel), SLOT_OF(mnuPopFullRow), SLOT_OF(mnuPopGrid),
    SLOT_OF(mnuPreView), SLOT_OF(mnuPrint), SLOT_OF(mnuOut),
};
#undef SLOT_OF

struct MenuSlot {
    const char* name;
    QMenu* fMain::*menu;
};
const MenuSlot kMenuSlots[] = {
    {"mnuSetting", &fMain::mnuSetting}, {"mnuGuanLi", &fMain::mnuGuanLi},   {"mnuYeWu", &fMain::mnuYeWu},
    {"mnuTongJi", &fMain::mnuTongJi},   {"mnuWindow", &fMain::mnuWindow},   {"mnuHelp", &fMain::mnuHelp},
    {"MnuPopMenu", &fMain::MnuPopMenu}, {"mnuDianShi", &fMain::mnuDianShi}, {"mnuKuanDai", &fMain::mnuKuanDai},
    {"mnuYWqita", &fMain::mnuYWqita},   {"mnuUserQuery", &fMain::mnuUserQuery},
};

template <class Slot>
const Slot* SlotOf(const Slot* begin, const Slot* end, const char* name)
{
    for (const Slot* s = begin; s != end; ++s)
        if (qstrcmp(s->name, name) == 0)
            return s;
    return nullptr;
}

QString U(const char* s)
{
    return QString::fromUtf8(s);
}

// Qt gives no hover signal for a disabled menu item, but the help line
// still explains it, marked as unavailable.
class DisabledItemHover : public QObject {
public:
    explicit DisabledItemHover(fMain* w) : QObject(w), w_(w) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::MouseMove) {
            auto* menu = static_cast<QMenu*>(watched);
            QAction* a = menu->actionAt(static_cast<QMouseEvent*>(e)->position().toPoint());
            if (a && !a->isSeparator() && !a->isEnabled())
                w_->ctlPopMenu_ItemHighlight(a);
        }
        return false;
    }

private:
    fMain* w_;
};

// Swallows the tooltip of toolbar buttons that have none of their own (Qt
// would show the caption instead).
class NoToolTip : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::ToolTip; }
};

// The lock keys' panels follow the keyboard as soon as a lock key is let go
// anywhere in the program, not only at the next clock tick.
class KeyRelease : public QObject {
public:
    explicit KeyRelease(fMain* w) : QObject(w), w_(w) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock)
                w_->ShowLockKeys();
        }
        return false;
    }

private:
    fMain* w_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Menus and toolbar

void fMain::RunCommand(void (fMain::*click)())
{
    // Whatever a command lets escape is reported; the main window goes on.
    try {
        (this->*click)();
    } catch (...) {
        modFunctions::ShowErr();
    }
}

void fMain::BuildMenus()
{
    // Inside the window even on desktops with a global menu bar: the help
    // line follows the mouse over these menus.
    menuBar()->setNativeMenuBar(false);
    QHash<QString, QMenu*> menus;
    for (const maincmd::Command& c : maincmd::Commands()) {
        const QString name = QString::fromLatin1(c.name);
        const QString parentName = QString::fromLatin1(c.parent);
        QMenu* parent = menus.value(parentName);
        if (c.opens == maincmd::Opens::Menu) {
            QMenu* m = nullptr;
            if (name == QLatin1String("MnuPopMenu"))
                m = new QMenu(this);  // popped up by the list windows, never in the bar
            else
                m = parent ? parent->addMenu(U(c.caption)) : menuBar()->addMenu(U(c.caption));
            m->setObjectName(name);
            m->menuAction()->setObjectName(name);
            menus.insert(name, m);
            if (const MenuSlot* s = SlotOf(std::begin(kMenuSlots), std::end(kMenuSlots), c.name))
                this->*(s->menu) = m;
            if (maincmd::NeverOffered(c))
                m->menuAction()->setEnabled(false);
            continue;
        }
        if (c.opens == maincmd::Opens::Separator) {
            parent->addSeparator()->setObjectName(name);
            continue;
        }
        QAction* a = parent->addAction(U(c.caption));
        a->setObjectName(name);
        if (c.keys)
            a->setShortcut(QKeySequence(QString::fromLatin1(c.keys)));
        if (maincmd::NeverOffered(c))
            a->setEnabled(false);
        if (const ItemSlot* s = SlotOf(std::begin(kItemSlots), std::end(kItemSlots), c.name)) {
            this->*(s->item) = a;
            if (s->click)
                connect(a, &QAction::triggered, this, [this, click = s->click] { RunCommand(click); });
        }
    }
    for (QAction* a : {mnuMulicSel, mnuPopFullRow, mnuPopGrid})
        a->setCheckable(true);
    // The marks follow the list the menu is opened on.
    connect(MnuPopMenu, &QMenu::aboutToShow, this, [] { SyncListMenu(); });
    // The settings may switch the numbering by district on or off while the
    // program runs: the status table follows it.
    connect(mnuTongJi, &QMenu::aboutToShow, this, &fMain::FollowNumbering);
}

void fMain::BuildToolbar()
{
    tbr = addToolBar(QStringLiteral("tbr"));
    tbr->setObjectName(QStringLiteral("tbr"));
    tbr->setMovable(false);
    tbr->setFloatable(false);
    tbr->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbr->setIconSize(QSize(32, 32));
    tbr->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    const QStringList pictures = pictograms::ToolbarPictureKeys();
    int picture = 0;
    auto* noTip = new NoToolTip(this);
    for (const maincmd::Button& b : maincmd::Buttons()) {
        QAction* a = nullptr;
        if (!b.caption) {
            a = tbr->addSeparator();
        } else {
            a = tbr->addAction(pictograms::Pictogram(pictures.value(picture++)), U(b.caption));
            if (b.tip)
                a->setToolTip(U(b.tip));
            else
                tbr->widgetForAction(a)->installEventFilter(noTip);
            connect(a, &QAction::triggered, this, [this, index = b.index] { tbr_ButtonClick(index); });
        }
        a->setObjectName(QStringLiteral("tbr%1").arg(b.index));
        tbrButtons[b.index] = a;
    }
}

void fMain::tbr_ButtonClick(int index)
{
    const maincmd::Button* b = maincmd::FindButton(index);
    if (!b || !b->caption)
        return;
    // A button that repeats a menu item runs that item's command.
    if (b->repeats) {
        if (const ItemSlot* s = SlotOf(std::begin(kItemSlots), std::end(kItemSlots), b->repeats); s && s->click)
            RunCommand(s->click);
        return;
    }
    try {
        RunButton(*b);
    } catch (...) {
        modFunctions::ShowErr();
    }
}

// ---------------------------------------------------------------------------
// Status bar

void fMain::BuildStatusBar()
{
    StatusBAR = statusBar();
    StatusBAR->setObjectName(QStringLiteral("StatusBAR"));
    StatusBAR->setSizeGripEnabled(true);

    const struct {
        const char* text;
        int width;  // 0: takes the free room
    } panels[8] = {{}, {"就绪", 0}, {"当前操作员:", -1}, {"", 110}, {"", 90}, {"", 60}, {"CAPS", 48}, {"NUM", 48}};
    for (int i = 1; i <= 7; ++i) {
        auto* l = new QLabel(U(panels[i].text), StatusBAR);
        l->setObjectName(QStringLiteral("Panel%1").arg(i));
        // Names and texts from the file are shown as they are, never as markup.
        l->setTextFormat(Qt::PlainText);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setContentsMargins(3, 0, 3, 0);
        if (panels[i].width > 0)
            l->setMinimumWidth(panels[i].width);
        if (i >= 4)
            l->setAlignment(Qt::AlignCenter);
        Panels[i] = l;
        // Permanent: a Qt status message never covers the panels.
        StatusBAR->addPermanentWidget(l, i == 1 ? 1 : 0);
        if (i == 1) {
            // The progress bar of long list fillings, beside the help line.
            Prb = new QProgressBar(StatusBAR);
            Prb->setObjectName(QStringLiteral("Prb"));
            Prb->setRange(0, 100);
            Prb->setValue(0);
            Prb->setTextVisible(false);
            Prb->setFixedWidth(160);
            Prb->setMaximumHeight(16);
            Prb->setVisible(false);
            StatusBAR->addPermanentWidget(Prb);
        }
    }
    UpdateClock();
    tmrClock.setInterval(1000);
    connect(&tmrClock, &QTimer::timeout, this, &fMain::UpdateClock);
    tmrClock.start();
    qApp->installEventFilter(new KeyRelease(this));
}

void fMain::UpdateClock()
{
    SetPanelText(4, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    SetPanelText(5, QTime::currentTime().toString(QStringLiteral("HH:mm")));
    ShowLockKeys();
}

void fMain::ShowLockKeys()
{
    // On when the lock is on, greyed when it is off or cannot be read.
    const platform::LockKeys keys = platform::ReadLockKeys();
    Panels[6]->setEnabled(keys.known && keys.caps);
    Panels[7]->setEnabled(keys.known && keys.num);
}

// ---------------------------------------------------------------------------
// Status-bar help

void fMain::SetUpMenuHelp()
{
    for (const maincmd::Command& c : maincmd::Commands()) {
        QAction* a = Item(QString::fromLatin1(c.name));
        if (!a)
            continue;
        const QString help = maincmd::HelpText(a->objectName());
        if (!help.isEmpty())
            a->setProperty(kHelpText, help);
        const QString icon = maincmd::IconKey(a->objectName());
        if (!icon.isEmpty())
            a->setIcon(pictograms::Pictogram(icon));
    }
    // Every item of every menu reports itself to the help line while the
    // mouse or the keyboard is on it.
    auto* disabledHover = new DisabledItemHover(this);
    QList<QMenu*> topMenus = {mnuSetting, mnuGuanLi, mnuYeWu, mnuTongJi, mnuWindow, mnuHelp, MnuPopMenu};
    for (QMenu* top : topMenus) {
        QList<QMenu*> menus = top->findChildren<QMenu*>();
        menus.prepend(top);
        for (QMenu* m : menus) {
            m->installEventFilter(disabledHover);
            for (QAction* a : m->actions())
                if (!a->isSeparator())
                    connect(a, &QAction::hovered, this, [this, a] { ctlPopMenu_ItemHighlight(a); });
        }
        connect(top, &QMenu::aboutToShow, this, [this, top] {
            if (top != MnuPopMenu)
                ctlPopMenu_ItemHighlight(top->menuAction());
        });
        connect(top, &QMenu::aboutToHide, this, &fMain::ctlPopMenu_MenuExit);
    }
}

void fMain::ctlPopMenu_ItemHighlight(QAction* item)
{
    if (!item)
        return;
    QString text = item->property(kHelpText).toString();
    // An item without a help text explains itself by its caption.
    if (text.isEmpty())
        text = maincmd::PlainCaption(item->text());
    if (!item->isEnabled())
        text += QStringLiteral(" (无效)");
    SetPanelText(1, text);
}

void fMain::ctlPopMenu_MenuExit()
{
    SetPanelText(1, QStringLiteral("就绪"));
}

void fMain::SetBusinessMenuShown(bool shown)
{
    static const char* const kKeys = "businessKeys";
    mnuYeWu->menuAction()->setVisible(shown);
    QList<QMenu*> menus = mnuYeWu->findChildren<QMenu*>();
    menus.prepend(mnuYeWu);
    // A hidden menu's items still answer their shortcut keys.
    for (QMenu* m : menus)
        for (QAction* a : m->actions()) {
            if (!shown && !a->shortcut().isEmpty()) {
                a->setProperty(kKeys, a->shortcut());
                a->setShortcut(QKeySequence());
            } else if (shown && a->property(kKeys).isValid()) {
                a->setShortcut(a->property(kKeys).value<QKeySequence>());
            }
        }
}

void fMain::FollowNumbering()
{
    // The status table counts a district's subscribers by the numbers that
    // begin with its code: it means something only with numbers by district.
    mnuRptJingYingZhuangTai->setEnabled(bXiaoQiBanHao);
}
