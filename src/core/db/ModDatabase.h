#pragma once
// The one connection of the program: the workspace wsMain, the database
// dbMain and the standing recordsets of basGlobal, which stay open until the
// program ends; and the upgrade of an older database to the current version.
#include <QString>

#include <functional>

namespace ModDatabase {

// Opens sDataPath with the database password: a new workspace and database
// (the previous ones are closed first, so their recordsets answer 3420 from
// then on), the version check and upgrade, then the standing recordsets
// rSysUser (on its first row), rQuanXian, rRiZhi, rPrintSetup, rSystem, rQiYi
// and rXiaoQi. True when all of them are open. A failure closes the splash
// window and is reported through ShowErr; a database too old to be upgraded
// ends this run (the shell's "ending" hook: fMain.bUnload) after its notice.
bool ConnectDb();

// Called by ConnectDb once rSystem is open. A database whose System.Ver is
// 7.35 or lower (an empty or non-numeric text counts as 0) gets the seven
// per-level business fees of 电视费用, all 0, and Ver "7.63", in one
// transaction: a failure leaves the file exactly as it was. False when the
// version cannot be read or the upgrade failed.
bool CheckDbVersion();

// The program's SQL functions beyond SQLite's own (Val: the number a text
// begins with, as everywhere in the program), registered for every
// connection opened afterwards. Runs once however often it is called.
void RegisterSqlFunctions();

// Lets go of this seat's connection (the database, then the workspace), as
// the maintenance operations and the backup on exit need; failures do not
// matter here.
void CloseDb();

// The pause after a notice that must be read before the program goes on (the
// upgrade warning, the too-old notice). In the program it waits the given
// milliseconds while the windows keep painting and the notice slides in, but
// takes no keyboard or mouse input, so no other command starts meanwhile.
// Tests install a pause that returns at once; the previous one is returned.
void PauseProgram(int milliseconds);
using PauseFunction = std::function<void(int milliseconds)>;
PauseFunction SetPauseFunction(PauseFunction pause);

}  // namespace ModDatabase
