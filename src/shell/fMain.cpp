#include "shell/fMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>

#include "admin/AdminCommands.h"
#include "queries/ShowQuery.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "platform/settings/Settings.h"
#include "widgets/Pictograms.h"
#include "shell/Startup.h"
#include "core/common/MainWindow.h"
#include "core/common/basGlobal.h"
#include "core/common/EntryForm.h"
#include "core/common/FirmName.h"
#include "core/common/ShowErr.h"
#include "shell/picPic.h"
#include "shell/fEnter.h"
#include "shell/fSplash.h"
#include "widgets/cMsg.h"
#include "widgets/fPopTip.h"


namespace {

const QString kApp = QStringLiteral("Kestrune");

}  // namespace

fMain::fMain(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(kApp);
    setWindowIcon(pictograms::Pictogram(QStringLiteral("电视")));

    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    // The background child stays maximised behind the others; a window opened
    // over it keeps its own size.
    mdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (sub && sub == picPicSub)
            sub->lower();
    });
    setCentralWidget(mdiArea);

    BuildMenus();
    BuildToolbar();
    BuildStatusBar();
    SetUpMenuHelp();

    // The rest of the program reports to this window.
    SetMainWindow(this);
    SetAlertMainWindow(this);
    core::SetTheFrame(this);
}

fMain::~fMain()
{
    if (core::TheFrame() == this)
        core::SetTheFrame(nullptr);
    if (MainWindow() == this)
        SetMainWindow(nullptr);
    if (AlertMainWindow() == this)
        SetAlertMainWindow(nullptr);
}

QString fMain::FirmName()
{
    return modFunctions::FirmName();
}

QString fMain::Caption()
{
    return GetSetting(kApp, QStringLiteral("System"), QStringLiteral("Title"), kApp) + QStringLiteral("--")
           + FirmName();
}

// ---------------------------------------------------------------------------
// Public state

QLabel* fMain::Panel(int panel) const
{
    return panel >= 1 && panel <= 7 ? Panels[panel] : nullptr;
}

QProgressBar* fMain::ProgressBar()
{
    return Prb;
}

QMenu* fMain::ListPopupMenu()
{
    return MnuPopMenu;
}

bool fMain::Ending() const
{
    return bUnload;
}

void fMain::EndRun()
{
    bUnload = true;
}

void fMain::EndAfterRestore()
{
    bEnter = false;
    bUnload = true;
    // The notice that says why the run ends (the import's, the restore's)
    // is read before the window closes and the program with it: it stands
    // its time, or until the operator closes it. Meanwhile nothing here may
    // be used, the database being closed already.
    setEnabled(false);
    fPopTip::AfterNotices(this, [this] { close(); });
}

void fMain::LocateDatabase(std::function<void()> done)
{
    fEnter::Instance()->doLoadDATA(std::move(done));
}

void fMain::CloseSplash()
{
    if (fSplash* s = fSplash::Instance())
        s->close();
}

void fMain::ShowChild(QWidget* window, bool maximised)
{
    QMdiSubWindow* sub = nullptr;
    for (QMdiSubWindow* s : mdiArea->subWindowList())
        if (s->widget() == window)
            sub = s;
    if (!sub) {
        sub = mdiArea->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(window->windowIcon());
        // The child closes itself (Esc, its own close): the frame goes with it.
        connect(window, &QObject::destroyed, sub, &QObject::deleteLater);
    }
    if (maximised)
        sub->showMaximized();
    else
        sub->show();
    mdiArea->setActiveSubWindow(sub);
    window->setFocus();
}

void fMain::CloseFrame()
{
    close();
}

int fMain::ShowQuery(const QString& sql, const QString& title, int iListSUM, int iListSum1,
                      int iListSum2, const QVariantList& params)
{
    return ::ShowQuery(sql, title, iListSUM, iListSum1, iListSum2, params);
}

void fMain::SetPanelText(int panel, const QString& text)
{
    if (QLabel* l = Panel(panel))
        l->setText(text);
}

QString fMain::PanelText(int panel) const
{
    const QLabel* l = Panel(panel);
    return l ? l->text() : QString();
}

QAction* fMain::TbrButton(int index) const
{
    return index >= 1 && index <= 18 ? tbrButtons[index] : nullptr;
}

void fMain::SetButtonEnabled(int index, bool enabled)
{
    if (QAction* a = TbrButton(index))
        a->setEnabled(enabled);
}

QAction* fMain::Item(const QString& name) const
{
    return name.isEmpty() ? nullptr : findChild<QAction*>(name);
}

// ---------------------------------------------------------------------------
// Load, resize, unload

void fMain::Form_Load()
{
    setWindowTitle(Caption());
    HelpFile = platform::AppPath() + QStringLiteral("/help/index.html");
    LoadPictures();
    bPrintSetup = true;
    // Maximised; the screen-sized geometry first also covers a desktop
    // without a window manager to do the maximising.
    if (const QScreen* s = screen())
        setGeometry(s->availableGeometry());
    showMaximized();
    RunStartup(*this);
}

void fMain::LoadPictures()
{
    const QString pic = GetSetting(kApp, QStringLiteral("App"), QStringLiteral("PicPath"),
                                   platform::AppPath() + QStringLiteral("/幻影.jpg"));
    if (modFunctions::FileExists(pic))
        ShowBackgroundPicture(pic);
    LoadMainBackground();
}

bool fMain::ShowBackgroundPicture(const QString& path)
{
    if (!picPicWnd) {
        picPicWnd = new picPic;
        picPicSub = mdiArea->addSubWindow(picPicWnd, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        picPicSub->setObjectName(QStringLiteral("picPicWindow"));
        picPicSub->setWindowTitle(picPicWnd->windowTitle());
        connect(picPicSub, &QObject::destroyed, this, [this] {
            picPicSub = nullptr;
            picPicWnd = nullptr;
        });
    }
    if (!picPicWnd->LoadPicture(path))
        return false;
    picPicSub->showMaximized();
    picPicSub->lower();
    return true;
}

void fMain::LoadMainBackground()
{
    const QString sImgPath = GetSetting(kApp, QStringLiteral("SYS"), QStringLiteral("ImgPath"));
    if (sImgPath.isEmpty())
        return;
    QPixmap pm;
    if (!pm.load(sImgPath)) {
        objMsg()->DisplayAlert(this, QStringLiteral("加载背景图片路径错误，请重新设置图片路径！"), 3000, sndError);
        return;
    }
    // Tiled behind the child windows.
    mdiArea->setBackground(QBrush(pm));
}

void fMain::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    // The background child window reaches from top to bottom even when it is
    // not maximised.
    if (picPicSub && !picPicSub->isMaximized() && !picPicSub->isMinimized())
        picPicSub->resize(picPicSub->width(), mdiArea->viewport()->height());
}

bool fMain::event(QEvent* e)
{
    // The help line is panel 1, written by the menus' own events; Qt's status
    // tips would only clear it.
    if (e->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(e);
}

void fMain::closeEvent(QCloseEvent* e)
{
    if (unloaded_) {
        e->accept();
        return;
    }
    // A locked seat stays as it is until an operator's password opens it.
    if (admin::SeatLocked()) {
        e->ignore();
        return;
    }
    if (!Form_QueryUnload()) {
        e->ignore();
        return;
    }
    Form_Unload();
    e->accept();
}

bool fMain::Form_QueryUnload()
{
    if (bUnload)
        return true;
    return platform::AskYesNo(this, QStringLiteral("退出系统吗？"), platform::MsgIcon::Question);
}

void fMain::Form_Unload()
{
    unloaded_ = true;
    tmrClock.stop();
    admin::CloseGridEditor();
    mdiArea->closeAllSubWindows();
    for (QWidget* w : findChildren<QWidget*>())
        if (w->isWindow() && w->isVisible())
            w->close();
    ReleaseObjMsg();
    RunShutdown(*this);
}

