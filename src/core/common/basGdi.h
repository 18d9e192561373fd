#pragma once
// Screen and system questions of the windows.
#include <QSize>

class QWidget;

namespace basGdi {

// Whether the system is of the Windows NT family. Never on Linux: the one
// caller, the printer settings command, then takes its other branch and
// shows the printer set-up dialog of its own instead of sending the operator
// to the Windows control panel.
bool IsWinNT();

// Scales a window designed for an 800 by 600 pixel screen to the screen it
// opens on, once, from its load and before it is shown: the window's size
// and every control's place, size and font size (horizontal measures and
// fonts by width / 800, vertical measures by height / 600). Its own font and
// its place on the screen stay. Controls inside frames and picture boxes
// scale the same way; the inner parts of a compound control (a combo's edit
// field, a list's scroll bars) follow their control. A line (a QFrame shaped
// as a horizontal or vertical line) keeps its thickness. Nothing happens on
// an 800 by 600 screen, or when no screen can be measured.
void FitFormToScreen(QWidget* form);
// The same for a screen of the given size in pixels (tests).
void FitFormToScreen(QWidget* form, const QSize& screenPixels);

}  // namespace basGdi
