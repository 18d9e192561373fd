#include "widgets/cMsg.h"

#include <QPointer>
#include <QWidget>
#include <exception>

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
