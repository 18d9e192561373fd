#pragma once
// Waits of the tests on windows that close themselves when their work is done.
#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace testenv {

// Turns the event loop until the window is hidden (or deleted) or the time is
// up; true when it closed. A window already hidden returns at once.
inline bool WaitUntilClosed(QWidget* w, int timeoutMs)
{
    const QPointer<QWidget> window(w);
    const auto closed = [&window] { return window.isNull() || !window->isVisible(); };
    // qWaitFor turns the loop once and then sleeps 10 ms: a window that does
    // one step per zero-interval timer would crawl. Between looks the loop
    // runs for a slice, for as long as it has events.
    return QTest::qWaitFor(
        [&closed] {
            if (closed())
                return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return closed();
        },
        timeoutMs);
}

}  // namespace testenv
