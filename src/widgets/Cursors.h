#pragma once
// Small helpers every window shares for what the operator sees while he
// waits or types a password.
#include <QApplication>

class QLineEdit;

// The hourglass for as long as the object lives, however the work ends.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Shows a "*" for each character typed into `box`, as the operators know
// password boxes, whatever mark the desktop's style would use.
void ShowStars(QLineEdit* box);
