#pragma once
// The main window (fMain) as the rest of the program knows it, beside the
// program-wide state of basGlobal: kept apart because it is a widget.
class QWidget;

// The main window (fMain): the owner of the program-wide notices. Setting it
// also makes it the window over which modal notices are shown.
QWidget* MainWindow();
void SetMainWindow(QWidget* window);
