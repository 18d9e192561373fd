/*
 * Checks and shortens saved-query names, and builds the statement for viewing a table and the text
 * of a new saved query.
 */
#include "queries/QueryNames.h"

#include "platform/dao/Dao.h"

namespace querynames {

NameCheck CheckName(const QString& name)
{
    if (name.trimmed().isEmpty())
        return NameCheck::Empty;
    // Blanks count as empty, but the length is measured on the untrimmed name, so 65 characters
    // give TooLong.
    if (name.size() > kMaxName)
        return NameCheck::TooLong;
    return NameCheck::Ok;
}

QString ShownName(const QString& name)
{
    return name.left(kShownName);
}

QString TableQuery(const QString& table)
{
    return QStringLiteral("SELECT * FROM ") + dao::QuoteIdent(table);
}

QString SavedQuery(const QString& sToOut, const querybuilder::Source& source, const QString& condition)
{
    return sToOut + QStringLiteral(" FROM ") + querybuilder::FromClause(source) + condition;
}

}  // namespace querynames
