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

// The live columns that hold an operator's name as SysUser.姓名 spells it:
// the operator himself, who took each charge (收费资料.操作员), who did each
// logged operation (上机日志.操作员) and who authorised each discount code
// (youhui.授权人). The statistics by operator and the undo of a charge (his
// own only) find his rows by that spelling. (A district's 责任人 is typed as
// anyone's name, not taken from an operator's.)
struct NameColumn {
    QString table;
    QString column;
};
QList<NameColumn> OperatorNameColumns();

// After `table` is copied into `live`: each name of `renamed` (the backup's
// spelling, the stored one) that `table`'s column of OperatorNameColumns()
// holds, compared as that column compares, takes the stored spelling, so a
// look-up by the new spelling finds what one by the old found; one pass over
// the table. Nothing for a table without such a column or when nothing is
// renamed. Throws DaoError, for the import's transaction to roll back.
void StoreRenamedOperators(dao::Database& live, const QString& table, const QList<QPair<QString, QString>>& renamed);

}  // namespace datain
