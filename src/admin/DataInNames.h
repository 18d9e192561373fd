#pragma once
// Inside the import (DataInWrite.cpp): the operators' names of a backup go
// into the live file by the rule every writer of a name follows
// (admin::ReadOperatorName), so that no backup brings names into the login
// list that look like another's.
#include <QList>
#include <QPair>
#include <QString>

namespace dao {
class Database;
}

namespace datain {

// Reads the names of the backup's SysUser in its row order, before anything
// is written. Throws a DaoError naming the row (its place from 1 and its
// 编号) of the first name the rule refuses (errValidation: a character nobody
// sees, a combining mark on its own) or whose stored form repeats an earlier
// row's (errDuplicateKey; letter case ignored, as the file compares names).
// Answers each name whose stored form differs (blanks at its ends, letters
// not composed) with that form: the copy stores the latter.
QList<QPair<QString, QString>> OperatorNamesToStore(dao::Database& source);

}  // namespace datain
