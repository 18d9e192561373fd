#include "core/common/MainWindow.h"

#include <QPointer>
#include <QWidget>

#include "widgets/cMsg.h"

namespace {
// Guarded: the window may be gone while a late notice still asks for it.
QPointer<QWidget>& mainWindowRef()
{
    static QPointer<QWidget> window;
    return window;
}
}

QWidget* MainWindow()
{
    return mainWindowRef().data();
}

void SetMainWindow(QWidget* window)
{
    mainWindowRef() = window;
    SetAlertMainWindow(window);
}

