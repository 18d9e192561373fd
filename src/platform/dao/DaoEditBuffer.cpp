// The edit buffer every updatable recordset shares: AddNew and Edit fill it,
// Update writes it through in one statement, Delete removes the current row.
#include "platform/dao/DaoRecordsetImpl.h"

namespace dao {
namespace detail {

// Checks run in order (object valid, index in range, edit pending, column writable) before the
// value is converted and kept; only a column with a base name that is not auto-increment can take
// a value.
void RecordsetImpl::setValue(int i, const QVariant& v)
{
    check();
    checkIndex(i);
    if (editMode == dbEditNone)
        Throw(errUpdateWithoutEdit);
    const ColumnInfo& c = (*cols)[size_t(i)];
    if (c.baseName.isEmpty() || c.autoInc)
        Throw(errFieldNotUpdatable, QStringLiteral("不能更新字段 '%1'。").arg(c.name));
    editBuf[size_t(i)] = ToFieldStorage(c, v);   // throws before anything is kept
    dirty[size_t(i)] = 1;
}

void RecordsetImpl::addNew()
{
    check();
    requireUpdatable();
    cancelEdit();
    const size_t n = cols->size();
    editBuf.assign(n, QVariant());
    dirty.assign(n, 0);
    // Defaults fill the buffer for reading but stay clean, so the INSERT leaves those columns out
    // unless setValue marks them.
    for (size_t i = 0; i < n; ++i)
        if (!(*cols)[i].baseName.isEmpty())
            editBuf[i] = (*cols)[i].defaultValue;
    // The reserved number is marked dirty so the INSERT writes it explicitly rather than leaving
    // it to the engine.
    if (autoIncCol >= 0) {
        editBuf[size_t(autoIncCol)] = qlonglong(db->reserveAutoNumber(base->name));
        dirty[size_t(autoIncCol)] = 1;
    }
    editMode = dbEditAdd;
}

// As Jet's pessimistic Edit: inside a transaction the write lock is taken
// now, and the row is read afresh, so "counter + 1" never builds on a
// value another seat has changed meanwhile.
void RecordsetImpl::edit()
{
    check();
    requireUpdatable();
    requireCurrent();
    cancelEdit();
    db->prepareWrite();
    if (!refreshCurrent()) {
        deleted = true;
        Throw(errRecordDeleted, QStringLiteral("记录已被其他用户删除。"));
    }
    const size_t n = cols->size();
    // The buffer starts as the freshly read row with nothing dirty, so an Update without any
    // setValue sends no UPDATE.
    editBuf.resize(n);
    for (size_t i = 0; i < n; ++i)
        editBuf[i] = rawAt(int(i));
    dirty.assign(n, 0);
    editRowid = currentRowid();
    editMode = dbEditInProgress;
}

void RecordsetImpl::update()
{
    check();
    if (editMode == dbEditNone)
        Throw(errUpdateWithoutEdit);
    db->prepareWrite();
    QStringList names;
    QVariantList values;
    // Names and values are appended in step, so the n-th placeholder binds the n-th dirty column.
    for (size_t i = 0; i < cols->size(); ++i) {
        if (!dirty[i])
            continue;
        names.append(QuoteIdent((*cols)[i].baseName));
        values.append(editBuf[i]);
    }
    const QString table = QuoteIdent(base->name);
    if (editMode == dbEditAdd) {
        // In a dynaset this loads the whole keyset, so afterInsert can append the new rowid at its
        // end.
        beforeInsert();
        QString sql;
        // With no dirty column at all, the row is inserted with every default.
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
        } else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i)
                marks.append(QStringLiteral("?"));
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        }
        db->exec(sql, values);
        // The rowid is read from the same connection right after the INSERT, before any other
        // statement could change it.
        const qint64 rowid = sqlite3_last_insert_rowid(db->db);
        cancelEdit();
        lastModified = RowidBookmark(rowid);
        afterInsert(rowid);
    } else {
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString& n : names)
                sets.append(n + QStringLiteral("=?"));
            values.append(qlonglong(editRowid));
            const long changed = db->exec(
                QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(table, sets.join(QLatin1Char(','))), values);
            // No row changed means the rowid no longer exists, so the edit is refused.
            if (changed == 0)
                Throw(errRecordDeleted, QStringLiteral("记录已被其他用户删除。"));
        }
        const qint64 rowid = editRowid;
        cancelEdit();
        lastModified = RowidBookmark(rowid);
        afterUpdate(rowid);
    }
}

void RecordsetImpl::deleteCurrent()
{
    check();
    requireUpdatable();
    requireCurrent();
    cancelEdit();
    db->prepareWrite();
    const qint64 rowid = currentRowid();
    db->exec(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(QuoteIdent(base->name)), {qlonglong(rowid)});
    // In a dynaset afterDelete drops the rowid and leaves pos at its place; with deleted set, a
    // following MoveNext goes to the row that moved into that place, e.g. deleting position 3 then
    // moving next lands on the former position 4, now 3.
    afterDelete(rowid);
    deleted = true;
}

void copyCommon(const RecordsetImpl& from, RecordsetImpl& to)
{
    to.db = from.db;
    to.kind = from.kind;
    to.source = from.source;
    to.params = from.params;
    to.cols = from.cols;
    to.byName = from.byName;
    to.updatable = from.updatable;
    to.base = from.base;
    to.autoIncCol = from.autoIncCol;
    // A copy shares the description but not the position: it has no current record until it is
    // moved.
    to.bof = to.eof = false;
    to.noCurrent = true;
}

}  // namespace detail
}  // namespace dao
