#pragma once
// The import of a backup database (设置 > 导入数据) without its window: which
// tables, in which order, what the backup must hold, and the one transaction
// that replaces the live rows by the backup's. Links without Qt Widgets.
//
// The live file is written only by ImportTables, on a connection that holds
// it alone, and only as a whole: a row the live table refuses (a text too
// long for its column, a required field left empty) undoes everything, and
// the outcome names the table.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace dao {
class Database;
class Workspace;
}

namespace datain {

// The 16 tables in the order they are copied. System is never touched.
QStringList CopyOrder();
// The 15 tables in the order they are first emptied (PrintRecord is emptied
// only right before its own copy; every other table once more then).
QStringList EmptyOrder();

// The tables of CopyOrder() that `source` lacks, in that order.
QStringList MissingTables(dao::Database& source);

struct CopiedTable {
    QString table;
    long rows = 0;
};

struct ImportOutcome {
    bool ok = false;
    // When not ok: the table being emptied or copied, and the error.
    QString table;
    int number = 0;
    QString description;
    QList<CopiedTable> copied;   // rows per table, in CopyOrder()
};

// Called for each row copied: the table, rows done, rows of the table.
using ImportProgress = std::function<void(const QString& table, long done, long total)>;

// In one transaction of `ws` (the workspace that opened `live`): the tables
// of EmptyOrder() emptied in that order, then each table of CopyOrder()
// emptied and filled with the rows of the same-named table of `source`, row
// by row in the backup's order. Fields are matched by name: a field only the
// live table has gets its default (or Null), a field only the backup has is
// dropped. The AutoNumber of a table (收费资料.收费编号) keeps the backup's
// number, and its counter goes on from the larger of the backup's counter
// and the live file's, so no number is handed out twice; a backup whose
// numbers (or counter) the Long counter could not go on from is refused,
// naming the table. A plain password
// arriving in SysUser is stored hashed (an empty one stays empty), and the
// operators' names as the grid of operators stores them (composed, without
// blanks at the ends), in SysUser and in every row that names an operator
// (his charges, his log, the discount codes he authorised) alike; a name it
// would refuse, or one that then repeats
// another, refuses the backup before anything is written, naming its row
// (DataInNames.h). The backup is read, never locked for writing: a reader of
// it stops nothing. Commits
// when every row is stored; otherwise rolls everything back and answers the
// table and the error. Never throws for a row or a table.
ImportOutcome ImportTables(dao::Workspace& ws, dao::Database& live, dao::Database& source,
                           const ImportProgress& progress = {});

}  // namespace datain
