#pragma once

class QObject;
class QWidget;

// Where a dialog opens: centred over the window it belongs to, as people
// expect it, whatever place its own code gave it before it was shown.
namespace widgets {
// Moves the window so that it stands centred over its owner (the window of
// its parent; without one the active window; without that the screen) and
// inside the owner's screen.
void CentreOverOwner(QWidget* dialog);

// Watches the whole program: every dialog is centred over its owner the first
// time it is shown. The notices, which place themselves, are left alone.
// Install once on the application object; the returned filter lives as long
// as the object given.
QObject* InstallDialogCentring(QObject* application);
}
