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

bool analyseSelect(const QString& sql, SimpleSelect* out);
// Whether a recordset's source is a statement rather than a table or query name.
bool looksLikeSql(const QString& source);

}  // namespace dao::detail
