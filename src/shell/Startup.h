#pragma once
#include <QDate>

#include <functional>

class QWidget;
class fMain;

// The start-up after the main window is shown: first run or the location of
// the database, the login, the clock guard and the option flags. The main
// window's load calls it last. bUnload set on the way ends the program.
// Where a notice must be read before the program goes on (the upgrade of an
// old database, one too old), the rest runs from the event loop afterwards.
void RunStartup(fMain& w);

// The end of the main window's unload, after its child windows have closed
// and the notice object is released: the backup on exit when an operator
// logged in and the setting asks for it.
void RunShutdown(fMain& w);

// The backup on exit: a keyed, compacted copy of the database as tvdata.dat in
// the folder System\BackUpPath (the program folder when empty). The
// connection of this seat is closed first. The copy is read through a
// connection of its own, written beside the target and checked before it
// replaces an earlier backup; a target that is the database itself is
// refused. Notices over `owner`.
void BackUpOnExit(QWidget* owner, const QDate& today = QDate::currentDate());

// Ends the program once the start-up has closed the main window. Tests
// replace it (the previous one is returned).
void EndProgram();
std::function<void()> SetEndProgram(std::function<void()> end);
