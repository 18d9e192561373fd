#pragma once
// What the layer needs to know of a SELECT: whether it reads exactly one
// table, and where its parts are.
#include <QString>

namespace dao::detail {

// A SELECT over exactly one table, split where the layer needs it.
struct SimpleSelect {
    QString table;        // as written, unquoted
    QString qualifier;    // the alias or the table as written
    QString selectList;
    QString fromClause;   // the text between FROM and WHERE/ORDER/LIMIT
    QString rest;         // from FROM to the end
};

// True for a plain SELECT of one table's columns (*, q.*, column, q.column,
// each with an alias or not) with WHERE, ORDER BY and LIMIT, whose every
// row is one row of the table: the statements a keyset can stand for.
// False for an aggregate or a sub-select among the outer query's columns or
// its order, expressions and constants among the columns, DISTINCT, joins,
// GROUP BY, compounds, and whatever else it does not fully understand.
bool analyseSelect(const QString& sql, SimpleSelect* out);
// Whether a recordset's source is a statement rather than a table or query name.
bool looksLikeSql(const QString& source);

}  // namespace dao::detail
