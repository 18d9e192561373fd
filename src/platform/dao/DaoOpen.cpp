// Opening a recordset: the source (a table, a saved query, a view or a
// statement) and the kind asked for decide which of the kinds it becomes.
#include "platform/dao/DaoRecordsetImpl.h"
#include "platform/dao/DaoStatement.h"

namespace dao {
namespace detail {

// A bare name (brackets stripped) is looked up first as a table, then as a saved query whose SQL
// replaces the source; any other text is taken as SQL, and the kind asked for then picks the
// opener.
std::shared_ptr<RecordsetImpl> OpenRecordsetImpl(const std::shared_ptr<DatabaseImpl>& db, const QString& sourceIn,
                                                 RecordsetType type, const QVariantList& params)
{
    db->checkOpen();
    if (type != dbOpenTable && type != dbOpenDynaset && type != dbOpenSnapshot && type != dbOpenPaged)
        Throw(errInvalidArgument, QStringLiteral("无效的记录集类型 %1。").arg(int(type)));
    QString source = sourceIn.trimmed();
    std::shared_ptr<const TableInfo> table;
    if (!looksLikeSql(source)) {
        QString name = source;
        if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
            name = name.mid(1, name.size() - 2);
        table = db->tableInfo(name);
        if (!table) {
            // Without a saved-query table, q stays null, so an unknown name ends in errNoSuchTable
            // rather than a failing SELECT.
            const QVariant q = db->resolveTable(QString::fromLatin1(kQueryDefsTable)).isEmpty()
                                   ? QVariant()
                                   : db->scalar(QStringLiteral("SELECT \"SQL\" FROM %1 WHERE \"Name\" = ?")
                                                    .arg(QuoteIdent(QString::fromLatin1(kQueryDefsTable))),
                                                {name});
            if (IsNull(q))
                Throw(errNoSuchTable, QStringLiteral("找不到输入表或查询 '%1'。").arg(name));
            source = q.toString();
        }
    }
    // A view becomes a SELECT over it and no longer counts as a table, so opening it as
    // dbOpenTable throws errNotTableType.
    if (table && table->isView) {
        source = QStringLiteral("SELECT * FROM %1").arg(QuoteIdent(table->name));
        table.reset();
    }
    if (type == dbOpenTable) {
        if (!table)
            Throw(errNotTableType, QStringLiteral("只有表才能打开为表类型的记录集。"));
        return openTableCursor(db, table);
    }
    // For a table the generated SELECT has no parameters, so the caller's params are passed only
    // with SQL or a saved query.
    if (type == dbOpenPaged)
        return openPaged(db, table ? QStringLiteral("SELECT * FROM %1").arg(QuoteIdent(table->name)) : source,
                         table ? QVariantList() : params);
    if (type == dbOpenSnapshot) {
        const QString sql = table ? QStringLiteral("SELECT * FROM %1").arg(QuoteIdent(table->name)) : source;
        return openCached(db, sql, dbOpenSnapshot, table ? QVariantList() : params);
    }
    // The dynaset gets the table only for a real table; for SQL, a saved query or a view, table is
    // null and source holds the SELECT.
    return openDynaset(db, table, source, params);
}

}  // namespace detail
}  // namespace dao
