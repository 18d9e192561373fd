#include "queries/QueryGuard.h"

#include "core/common/EntryForm.h"
#include "core/common/Rights.h"
#include "core/common/ShowErr.h"
#include "core/common/basGlobal.h"
#include "platform/dao/Dao.h"

namespace queries {

namespace {

const QString kRightsRight = QStringLiteral("权限设置");

// The operators' rights and what every operator did: only for those who
// may set rights.
bool isRightsTable(const QString& table)
{
    return table.compare(QStringLiteral("权限设置"), Qt::CaseInsensitive) == 0
           || table.compare(QStringLiteral("上机日志"), Qt::CaseInsensitive) == 0;
}

// The program's own tables with Latin names (operators and their
// passwords, the System row, print records, discount codes, saved queries)
// and the engine's never belong to a query.
bool offered(const QString& table, bool holdsRightsRight)
{
    if (table.isEmpty() || modFunctions::IsLetter(table))
        return false;
    return !isRightsTable(table) || holdsRightsRight;
}

// Throws the refusal. The right is read before the text is compiled: the
// engine asks about each table while it compiles, and nothing may be read on
// the connection then.
void check(const QString& sql, bool* holdsRight, bool* refusedRightsTable)
{
    if (!dbMain)
        throw dao::DaoError(dao::errObjectInvalid, QStringLiteral("数据库尚未打开。"));
    *holdsRight = modFunctions::HasRight(kRightsRight);
    dbMain->CheckQuery(sql, [&](const QString& table) {
        const bool ok = offered(table, *holdsRight);
        if (!ok && isRightsTable(table))
            *refusedRightsTable = true;
        return ok;
    });
}

}  // namespace

QStringList OfferedTables()
{
    QStringList out;
    if (!dbMain)
        return out;
    const bool holdsRight = modFunctions::HasRight(kRightsRight);
    for (const QString& table : dbMain->TableNames())
        if (offered(table, holdsRight))
            out << table;
    return out;
}

bool TableOffered(const QString& table)
{
    if (!offered(table, true))
        return false;
    return !isRightsTable(table) || modFunctions::HasRight(kRightsRight);
}

bool GuardQuery(const QString& sql)
{
    bool holdsRight = false;
    bool refusedRightsTable = false;
    try {
        check(sql, &holdsRight, &refusedRightsTable);
        return true;
    } catch (...) {
        // A query that reads the rights or the log, by an operator without
        // the right to set rights, is refused as the menu would refuse him.
        if (!(refusedRightsTable && !holdsRight && modFunctions::NoRight(kRightsRight)))
            modFunctions::ShowErr();
        return false;
    }
}

bool QueryReadable(const QString& sql)
{
    bool holdsRight = false;
    bool refusedRightsTable = false;
    try {
        check(sql, &holdsRight, &refusedRightsTable);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace queries
