#pragma once
// Reading a code table into the grid editor's model, and writing what the
// editor holds back in one short transaction.
//
// The commit, in this order, inside one dao::Transaction on `ws`:
//   1. Every cell the commit would write is read by its column's type and
//      size, and the values of the unique columns are compared over the rows
//      held (grid::FindFault). A refusal writes nothing and names the line,
//      the column and why.
//   2. The deleted rows go (by row identity); a row another seat deleted
//      already is simply gone.
//   3. Each changed loaded row: only its changed columns, by row identity and
//      its first column as loaded. No row answering (another seat deleted it,
//      or changed its first column) refuses the whole commit.
//   4. Each new row with a value: its non-empty columns; a new operator also
//      gets the password hash the caller made for it. An operator's name is
//      written as the operators' name rule stores it (admin/OperatorRules.h).
//   5. The operators and rights tables: at least one operator must be left
//      at a level granting 权限设置, and the operator at the seat may create,
//      change or delete only operators whose level grants no right his own
//      level lacks, and may not delete himself.
// Any refusal or failure rolls everything back; the model is not touched, so
// the editor keeps every change it holds.
#include <QHash>
#include <QString>

#include "admin/GridRules.h"
#include "platform/dao/Dao.h"

namespace grid {

// The model of `sourceText` (a table name or a one-table SELECT) with the
// rows in table order; its row count is the number of rows. Throws DaoError
// (3078 for a table that is not there, 3265 for a column it does not have,
// 3075 for a text that is no source).
Model Load(dao::Database& db, const QString& sourceText);

struct CommitContext {
    QString operatorName;           // sCaoZuoYuan: the operator at the seat
    QHash<int, QString> passwords;  // line of a new operator -> the hash to store in Password
};

struct CommitOutcome {
    enum Kind {
        Written,
        Invalid,          // a value the column cannot take, a duplicate key, a required value
                          // missing: the text says where and why
        RowGone,          // a changed row no longer answers: another seat deleted or renumbered it
        Locked,           // another seat held the file past the limit
        NoAdministrator,  // no operator would be left at a level granting 权限设置
        Escalation,       // an operator the seat's operator may not handle (text says why)
        Failed,           // anything else (number and text)
    };
    Kind kind = Written;
    int line = -1;     // the line concerned, when one is
    int column = -1;   // the column concerned, when one is
    int number = 0;
    Fault fault = Fault::None;   // Invalid: why, None when the file refused for a reason not foreseen
    QString text;      // Invalid and Escalation: the notice; Failed: the description
};

// Step 1 alone, before anything is asked or written: Written when every
// value the commit would write fits its column, else Invalid with the line,
// the column, the fault and its notice.
CommitOutcome CheckValues(const Model& model);

CommitOutcome Commit(dao::Workspace& ws, dao::Database& db, const Model& model, const CommitContext& context);

}  // namespace grid
