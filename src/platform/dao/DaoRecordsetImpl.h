#pragma once
// The part every recordset shares, and how the kinds are made; internal to
// the layer's recordset files.
#include "platform/dao/DaoPrivate.h"

#include <QHash>

#include <functional>
#include <memory>
#include <vector>

namespace dao {
namespace detail {

// Column names to their index (DaoDescribe.cpp).
std::shared_ptr<const QHash<QString, int>> NamesOf(const std::vector<ColumnInfo>& c);
// The description of a statement's columns from `first` on, from the
// connection's cache when the statement still has the same columns.
std::shared_ptr<const Description> describeCached(DatabaseImpl* db, sqlite3_stmt* st, int first, const QString& baseTable,
                                                  const QString& sql);

struct RecordsetImpl;
// A calculated column (no declared type) takes its type from the value the
// first row holds: whole numbers Long, other numbers Double, bytes Binary.
void typeCalculatedColumns(RecordsetImpl& rs, const std::function<QVariant(int col)>& firstRowValue);

struct RecordsetImpl : std::enable_shared_from_this<RecordsetImpl> {
    std::shared_ptr<DatabaseImpl> db;
    RecordsetType kind = dbOpenSnapshot;
    QString source;
    QVariantList params;
    std::shared_ptr<const std::vector<ColumnInfo>> cols;
    std::shared_ptr<const QHash<QString, int>> byName;
    bool closed = false;
    bool updatable = false;
    std::shared_ptr<const TableInfo> base;   // the table edits go to
    int autoIncCol = -1;

    bool bof = true;
    bool eof = true;
    bool deleted = false;     // the current row was deleted through this recordset
    bool noCurrent = false;   // a fresh clone: no current row until a move
    bool noMatch = false;
    QByteArray lastModified;

    EditModeEnum editMode = dbEditNone;
    std::vector<QVariant> editBuf;
    std::vector<char> dirty;
    qint64 editRowid = 0;

    virtual ~RecordsetImpl() = default;

    void check() const
    {
        if (closed || !db->isOpen())
            Throw(errObjectInvalid);
    }
    // One test of the four flags: this is asked for every value read.
    bool hasCurrent() const { return !(bof | eof | deleted | noCurrent); }
    void requireCurrent() const
    {
        if (deleted && !bof && !eof)
            Throw(errRecordDeleted);
        if (!hasCurrent())
            Throw(errNoCurrentRecord);
    }
    void atRow()
    {
        bof = eof = deleted = noCurrent = false;
    }
    void setColumns(std::vector<ColumnInfo> c)
    {
        cols = std::make_shared<const std::vector<ColumnInfo>>(std::move(c));
        byName = NamesOf(*cols);
    }
    // Names as written first (no case folding for the usual look-up), then in lower case.
    int column(const QString& name) const
    {
        auto it = byName->constFind(name);
        if (it == byName->constEnd()) {
            it = byName->constFind(name.toLower());
            if (it == byName->constEnd())
                Throw(errItemNotFound, QStringLiteral("在此集合中找不到项目 '%1'。").arg(name));
        }
        return it.value();
    }
    void checkIndex(int i) const
    {
        if (i < 0 || i >= int(cols->size()))
            Throw(errItemNotFound, QStringLiteral("在此集合中找不到第 %1 项。").arg(i));
    }

    virtual QVariant rawAt(int col) = 0;
    virtual qint64 currentRowid() { Throw(errNotUpdatable); }
    virtual bool refreshCurrent() { return true; }
    virtual void moveFirst() = 0;
    virtual void moveLast() = 0;
    virtual void moveNext() = 0;
    virtual void movePrevious() = 0;
    virtual void move(long rows) = 0;
    virtual long recordCount() = 0;
    virtual long absolutePosition() = 0;
    virtual void setAbsolutePosition(long position) = 0;
    virtual QByteArray bookmark() = 0;
    virtual void setBookmark(const QByteArray& b) = 0;
    // how: 0 first, 1 last, 2 next, 3 previous
    virtual void find(int how, const QString& criteria, const QVariantList& params) = 0;
    virtual void setIndex(const QString&) { Throw(errNotTableType); }
    virtual QString index() const { return QString(); }
    virtual void seek(const QString&, const QVariantList&) { Throw(errNotTableType); }
    virtual std::shared_ptr<RecordsetImpl> clone() = 0;
    virtual void requery() = 0;
    virtual void beforeInsert() {}
    virtual void afterInsert(qint64) {}
    virtual void afterUpdate(qint64) {}
    virtual void afterDelete(qint64) {}
    virtual void release() {}

    // The caller has made sure the recordset is usable (live()).
    QVariant value(int i)
    {
        checkIndex(i);
        if (Q_UNLIKELY(editMode != dbEditNone))
            return FromStorage((*cols)[size_t(i)], editBuf[size_t(i)]);
        if (Q_UNLIKELY(!hasCurrent()))
            requireCurrent();
        return currentValue(i);
    }
    virtual QVariant currentValue(int i) { return FromStorage((*cols)[size_t(i)], rawAt(i)); }

    void cancelEdit()
    {
        editMode = dbEditNone;
        editBuf.clear();
        dirty.clear();
    }

    void requireUpdatable() const
    {
        if (!updatable || db->readOnly)
            Throw(errNotUpdatable);
    }

    // The edit buffer (DaoEditBuffer.cpp).
    void setValue(int i, const QVariant& v);
    void addNew();
    void edit();
    void update();
    void deleteCurrent();
};

// What a clone takes over from the recordset it copies.
void copyCommon(const RecordsetImpl& from, RecordsetImpl& to);

// The kinds, each in its own file.
std::shared_ptr<RecordsetImpl> openTableCursor(const std::shared_ptr<DatabaseImpl>& db,
                                               const std::shared_ptr<const TableInfo>& table);
std::shared_ptr<RecordsetImpl> openDynaset(const std::shared_ptr<DatabaseImpl>& db,
                                           const std::shared_ptr<const TableInfo>& table, const QString& source,
                                           const QVariantList& params);
std::shared_ptr<RecordsetImpl> openPaged(const std::shared_ptr<DatabaseImpl>& db, const QString& sql,
                                         const QVariantList& params);
std::shared_ptr<RecordsetImpl> openCached(const std::shared_ptr<DatabaseImpl>& db, const QString& sql,
                                          RecordsetType type, const QVariantList& params);

}  // namespace detail
}  // namespace dao
