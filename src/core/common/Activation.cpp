/*
 * WhenActivated runs a callback each time a window becomes active. The watch object it creates is
 * owned by the window and catches the window's WindowActivate events. On a Show while the window
 * sits inside a QMdiSubWindow, it also starts following that sub-window turning active.
 */
#include "core/common/Activation.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QObject>
#include <QWidget>

namespace {

// Watches the window's own activation and, once it stands in the frame, the
// state of the child window that holds it.
class ActivationWatch : public QObject {
public:
    ActivationWatch(QWidget* window, std::function<void()> activated)
        : QObject(window), m_window(window), m_activated(std::move(activated))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Only the watched window's events count; returning false lets every event through
        // unchanged.
        if (watched != m_window)
            return false;
        if (e->type() == QEvent::WindowActivate)
            m_activated();
        else if (e->type() == QEvent::Show && !m_watchingSub)
            watchSubWindow();
        return false;
    }

private:
    void watchSubWindow()
    {
        auto* sub = qobject_cast<QMdiSubWindow*>(m_window->parentWidget());
        // A window shown outside a sub-window is checked again at its next Show, since
        // m_watchingSub stays false.
        if (!sub)
            return;
        m_watchingSub = true;
        connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
            // Only a change from inactive to active calls back, so other state changes such as
            // maximising do not.
            if ((now & Qt::WindowActive) && !(before & Qt::WindowActive))
                m_activated();
        });
    }

    QWidget* m_window;
    std::function<void()> m_activated;
    bool m_watchingSub = false;
};

}  // namespace

namespace modFunctions {

void WhenActivated(QWidget* window, std::function<void()> activated)
{
    new ActivationWatch(window, std::move(activated));
}

}  // namespace modFunctions
