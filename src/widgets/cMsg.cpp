#include "widgets/cMsg.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <exception>

#include "widgets/fPop.h"
#include "widgets/fPopTip.h"

namespace {
cMsg* g_objMsg = nullptr;
QPointer<QWidget> g_mainWindow;

cMsg::Observer& TheObserver()
{
    static cMsg::Observer observer;
    return observer;
}
}

QString cMsg::DisplayAlert(QObject* FormX, const QString& MessageText, int Duration, int Sound)
{
    try {
        QPointer<fPopTip> f = new fPopTip();
        f->Display(MessageText, Duration, Sound);
        if (f)
            f->objHost = FormX;
        return QString();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

fPop* cMsg::popUpBalloon(const BalloonArgs& args)
{
    // Modal, the balloon belongs to its host's window.
    QWidget* owner = nullptr;
    if (args.vbMod)
        if (auto* w = qobject_cast<QWidget*>(args.FormX))
            owner = w->window();
    QPointer<fPop> f = new fPop(owner);
    f->SetUp(args);
    if (!args.vbMod) {
        f->show();
        return f.data();
    }
    // A modal window gets the keyboard while it stands (the window below is
    // blocked anyway); the window that had it gets it back, with the same
    // box focused, once the balloon has gone.
    const QPointer<QWidget> active = QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    f->setWindowModality(Qt::ApplicationModal);
    f->exec();
    delete f.data();
    if (active && active->isVisible()) {
        active->activateWindow();
        if (focus && focus->window() == active)
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    return nullptr;
}

void cMsg::SetObserver(Observer observer)
{
    TheObserver() = std::move(observer);
}

void cMsg::Notify(const QString& text, int sound)
{
    if (TheObserver())
        TheObserver()(text, sound);
}

cMsg* objMsg()
{
    if (!g_objMsg)
        g_objMsg = new cMsg();
    return g_objMsg;
}

void ReleaseObjMsg()
{
    delete g_objMsg;
    g_objMsg = nullptr;
}

void SetAlertMainWindow(QWidget* mainWindow)
{
    g_mainWindow = mainWindow;
}

QWidget* AlertMainWindow()
{
    return g_mainWindow.data();
}
