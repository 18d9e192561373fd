#pragma once
// A small database of our own for the layer's tests: three tables carry an
// index named 流水号 (a text primary key, a named index and a UNIQUE
// column), as the program's schema does, plus an AutoNumber table.
#include "platform/dao/Dao.h"

#include <QString>
#include <QVariantList>

namespace daotest {

extern const QString kPassword;

// A path for a new database in a fresh folder (the file does not exist yet).
QString NewDbPath(const QString& hint = QStringLiteral("db"));

// Creates the fixture (schema and rows) at path and returns it open.
dao::DatabasePtr CreateFixture(dao::Workspace& ws, const QString& path, const QString& password = kPassword);

// The values of one field from the current row to the end.
QVariantList ReadToEnd(dao::Recordset& rs, const QString& field);
QStringList TextsToEnd(dao::Recordset& rs, const QString& field);

// Runs f and returns the Jet number it threw (0 when it threw nothing).
template <typename F>
int ErrorOf(F&& f)
{
    try {
        f();
    } catch (const dao::DaoError& e) {
        return e.Number();
    }
    return 0;
}

}  // namespace daotest
