#pragma once
// A window's key preview: every key meant for the window or one of its
// controls comes to `down` first, before the control sees it. `down` answers
// True when the window took the key; the release of a key it took (and the
// auto-repeats while it is held) are the window's as well, so that no key-up
// handler of a box acts on F9 or F5 a second time.
//
// It watches the application from its making until it is destroyed (it is a
// child of the window; a window that goes first deletes it first).
#include <QObject>
#include <QSet>

#include <functional>

class QKeyEvent;
class QPushButton;
class QWidget;

// Enter in a window whose default button is `ok`: another button of the
// window that has the focus is pressed (when enabled); anywhere else
// `confirm` runs when `ok` is enabled. The key is the window's either way.
void PressForEnter(QWidget* window, QPushButton* ok, const std::function<void()>& confirm);

class KeyPreview : public QObject {
public:
    KeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> down);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* w_;
    std::function<bool(QKeyEvent*)> down_;
    QSet<int> taken_;
};
