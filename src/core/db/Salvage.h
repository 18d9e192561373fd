#pragma once
// The repair of a damaged database file. The engine mends nothing in place,
// so a repair is a new file: every row that can still be read is copied,
// table by table, into a fresh keyed file with the damaged file's own tables
// and indexes, and that file takes the damaged one's place the way a restore
// does (Backup.h, ReplaceLiveDatabase). The damaged original stays beside it
// under a dated name, so nothing that was on the disk is thrown away.
//
// A table is read in the order of its row numbers. Where a page cannot be
// read (its checksum fails, it is not a page of this table), the rows on it
// are skipped: the reading starts again past that page, found by trying row
// numbers further and further on, then narrowing down to the first one that
// can be read. A row whose own data cannot be read is skipped alone.
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QString>

#include <functional>

namespace dao {
class Database;
}

// What became of one table.
struct TableSalvage {
    QString table;
    qint64 rowsCopied = 0;
    // Rows that were in the damaged file but could not be read. Counted
    // exactly from a sound index of the table (every index holds one entry
    // per row); a table without one is counted by the row numbers skipped,
    // which is exact while no rows were ever deleted and at most that
    // otherwise: then lostCounted is false.
    qint64 rowsLost = 0;
    bool lostCounted = true;
};

// Called before each table is copied: its name, its place (from 0) and the
// number of tables.
using SalvageProgress = std::function<void(const QString& table, int index, int count)>;

// Copies every readable row of every table of `source` (open, keyed; the
// engine's own tables aside) into the NEW file `target` (3204 when it
// exists), keyed with `password`: first the tables as `source` declares
// them, then their rows, then the indexes (built afresh from the rows) and
// the AutoNumber counters, in one transaction of the new file. Row numbers
// and AutoNumbers are kept. Throws dao::DaoError when the definitions of the
// tables cannot be read (then nothing can be saved) or the new file cannot be
// written; the new file is removed then. Tables in the order of `source`.
QList<TableSalvage> SalvageRows(dao::Database& source, const QString& target, const QString& password,
                                const SalvageProgress& progress = {});

struct RepairResult {
    QStringList damage;         // what the engine's check found: empty for a sound file
    bool repaired = false;      // the new file is in place
    QString keptAs;             // where the damaged original now is
    QList<TableSalvage> tables;
    // Damage found but not mended (the file is as it was): why, and the
    // error's number (errInUse when a seat came in meanwhile).
    int failureNumber = 0;
    QString failure;
    // The rows lost as counted (a table whose loss could not be counted
    // adds nothing here, but shows in AnyRowsLost).
    qint64 RowsLost() const;
    bool AnyRowsLost() const;
};

// The repair of the shared database `live`:
//   1. `live` is opened alone with `password` (errInUse 3045 while another
//      seat has it open; then nothing has been touched), what an earlier
//      repair cut off left beside it is removed (RemoveLeftovers), and it is
//      checked; a sound file is closed again and left exactly as it was;
//   2. the readable rows are copied into a new file beside it (SalvageRows);
//   3. the damaged file is kept under DamagedCopyPath, still held alone;
//   4. this seat lets go of it and the new file replaces it through
//      ReplaceLiveDatabase (3045 when a seat came in meanwhile).
// A file that cannot be opened throws the engine's error (dao::DaoError).
// A failure after the check leaves `live` as it was, removes the new file
// and the kept copy, and is answered in failure and failureNumber.
RepairResult RepairLiveDatabase(const QString& live, const QString& password,
                                const SalvageProgress& progress = {});

// The name the damaged original is kept under: "<live>.damaged-yyMMdd-HHmmss",
// followed by "-2", "-3"… when that name is taken, so nothing is overwritten.
QString DamagedCopyPath(const QString& live, const QDateTime& when = QDateTime::currentDateTime());
