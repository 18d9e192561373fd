#pragma once
// The one connection of the program: the workspace wsMain, the database
// dbMain and the standing recordsets of basGlobal, which stay open until the
// program ends; and the upgrade of an older database to the current version.
//
// Nothing here shows a window or a notice, and nothing waits: each step
// returns what happened, and the caller (the login, the first-run wizard)
// tells the operator and goes on, after a pause of its own where a notice
// must be read first (shell/DbConnect.h).
#include <exception>

namespace dao {
class Database;
}

namespace ModDatabase {

// What a step of the connection came to.
enum class DbState {
    Ready,          // the database and every standing recordset are open
    NeedsUpgrade,   // open, with rSystem, at version 7.35 or lower: UpgradeDbVersion is next
    Upgraded,       // the upgrade is stored: OpenStandingRecordsets is next
    TooOld,         // the version cannot be read or the upgrade failed: the run is to end
    Failed,         // the error says why (the open, a recordset, another seat's lock)
};

struct Outcome {
    DbState state = DbState::Failed;
    std::exception_ptr error;   // Failed: the error that stopped it
    // The number of that error: 0 without one, -1 for an error that carries none.
    int ErrorNumber() const;
};

// Opens sDataPath with the database password: a new workspace and database
// (the previous ones are closed first, so their recordsets answer 3420 from
// then on), rSystem, and the version check. A current database goes on to
// the standing recordsets (Ready); otherwise the state of the check. Failed
// for any error of the open or of a recordset, with that error. A workspace
// that cannot be made is thrown to the caller.
Outcome ConnectDb();

// The version in rSystem: Ready above 7.35, NeedsUpgrade at 7.35 or lower
// (an empty or non-numeric text counts as 0), TooOld when Ver is Null or
// cannot be read, Failed (3260) while another seat locks the file.
Outcome CheckDbVersion();

// The upgrade of a database at 7.35 or lower, in one transaction: the seven
// per-level business fees of 电视费用, all 0, and Ver "7.63"; rSystem is
// opened again. A failure leaves the file exactly as it was: TooOld (a field
// already there, anything the engine refuses), or Failed with 3260 while
// another seat holds the file locked, which is no matter of the version.
Outcome UpgradeDbVersion();

// The standing recordsets, in this order: rSysUser (on its first row),
// rQuanXian, rRiZhi, rPrintSetup, rSystem afresh, rQiYi and rXiaoQi. Ready,
// or Failed with the error (the ones opened before it stay open).
Outcome OpenStandingRecordsets();

// The program's SQL functions beyond SQLite's own (Val: the number a text
// begins with, as everywhere in the program), registered for every
// connection opened afterwards. Runs once however often it is called.
void RegisterSqlFunctions();

// Lets go of this seat's connection (the database, then the workspace), as
// the maintenance operations and the backup on exit need; failures do not
// matter here.
void CloseDb();

// The open connection's database, for the windows that read and write
// through it; AppError 91 "数据库没有打开!" while there is none.
dao::Database& Db();

}  // namespace ModDatabase
