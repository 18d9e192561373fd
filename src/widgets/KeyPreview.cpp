/*
 * Sends every key press and release aimed at one window or any widget inside it to a callback
 * before the target widget gets it. Keys the callback takes are remembered, so their auto-repeats
 * and releases are held back as well. PressForEnter chooses between a focused other button and the
 * confirm action.
 */
#include "widgets/KeyPreview.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

KeyPreview::KeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> down)
    : QObject(window), w_(window), down_(std::move(down))
{
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(watched);
    if (target != w_ && !w_->isAncestorOf(target))
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (e->type() == QEvent::KeyPress) {
        // An auto-repeat of a key already taken is held back without calling down_ again.
        if (k->isAutoRepeat() && taken_.contains(k->key()))
            return true;
        if (!down_(k))
            return false;
        taken_.insert(k->key());
        return true;
    }
    if (k->isAutoRepeat())
        return taken_.contains(k->key());
    // remove() returns whether the key was in the set, so only the release of a taken key is held
    // back, and the key is forgotten once released.
    return taken_.remove(k->key());
}

void PressForEnter(QWidget* window, QPushButton* ok, const std::function<void()>& confirm)
{
    auto* button = qobject_cast<QPushButton*>(window->focusWidget());
    if (button && button != ok && window->isAncestorOf(button)) {
        if (button->isEnabled())
            button->click();
        return;
    }
    if (ok->isEnabled())
        confirm();
}
