// Recordsets of the three kinds.
//
// - Table-type: a cursor on the table in the order of its current index. It
//   holds no rows: every move is one query that finds the next row after the
//   current one's key, so a table of millions of rows costs nothing to open,
//   Seek is one indexed look-up, and rows that other seats add are seen.
// - Dynaset over a table or a simple one-table SELECT: a keyset of rowids,
//   filled as far as it is read (16 MB for two million rows); the row itself
//   is read by rowid when it becomes current. Edits write through at Update.
// - Snapshot (and a dynaset over a join, an aggregate, DISTINCT ...): the
//   statement is stepped as far as rows are asked for and the rows are kept
//   in a compact store (DaoRowStore.h; past a memory limit the rows least
//   recently visited go to an encrypted temporary file), so the Move family,
//   bookmarks and RecordCount work over any SELECT, and reading the first
//   rows of a large result costs only those rows.
// The columns of a statement are described once per connection and text;
// values are converted only when the program reads them.
// A statement left half-read is finished before the connection writes and as
// soon as the event loop is idle: an open recordset never keeps the read lock
// that would lock other seats out of writing.
//
// The kinds live in their own files (DaoTableCursor, DaoDynaset,
// DaoSnapshot); this file holds the public classes over them.
#include "platform/dao/DaoRecordsetImpl.h"

namespace dao {

using detail::RecordsetImpl;
using detail::Throw;

// ---- the public classes ------------------------------------------------------------------------

namespace {
[[noreturn]] Q_NEVER_INLINE void invalid()
{
    Throw(errObjectInvalid);
}

// Every call checks that the recordset and its database are still open.
inline RecordsetImpl& live(const std::shared_ptr<RecordsetImpl>& p)
{
    RecordsetImpl* r = p.get();
    if (Q_UNLIKELY(!r || r->closed || !r->db->isOpen()))
        invalid();
    return *r;
}
}

QString Field::Name() const
{
    auto& r = live(m_rs);
    return (*r.cols)[size_t(m_index)].name;
}
DataType Field::Type() const
{
    auto& r = live(m_rs);
    return (*r.cols)[size_t(m_index)].type;
}
bool Field::Calculated() const
{
    auto& r = live(m_rs);
    return !(*r.cols)[size_t(m_index)].typed;
}
int Field::Size() const
{
    auto& r = live(m_rs);
    return (*r.cols)[size_t(m_index)].size;
}
bool Field::Required() const
{
    auto& r = live(m_rs);
    return (*r.cols)[size_t(m_index)].required;
}
bool Field::AutoIncrement() const
{
    auto& r = live(m_rs);
    return (*r.cols)[size_t(m_index)].autoInc;
}
int Field::OrdinalPosition() const
{
    live(m_rs);
    return m_index;
}
QVariant Field::Value() const
{
    return live(m_rs).value(m_index);
}
void Field::SetValue(const QVariant& value)
{
    live(m_rs).setValue(m_index, value);
}

int Fields::Count() const
{
    return int(live(m_rs).cols->size());
}
Field Fields::Item(int index) const
{
    live(m_rs).checkIndex(index);
    return Field(m_rs, index);
}
Field Fields::Item(const QString& name) const
{
    return Field(m_rs, live(m_rs).column(name));
}
bool Fields::Contains(const QString& name) const
{
    const auto& names = *live(m_rs).byName;
    return names.contains(name) || names.contains(name.toLower());
}

Recordset::~Recordset() = default;

RecordsetType Recordset::Type() const { return live(m_impl).kind; }
QString Recordset::Source() const { return live(m_impl).source; }
bool Recordset::Updatable() const
{
    auto& r = live(m_impl);
    return r.updatable && !r.db->readOnly;
}
bool Recordset::Bof() const { return live(m_impl).bof; }
bool Recordset::Eof() const { return live(m_impl).eof; }

void Recordset::MoveFirst()
{
    auto& r = live(m_impl);
    r.cancelEdit();
    r.moveFirst();
}
void Recordset::MoveLast()
{
    auto& r = live(m_impl);
    r.cancelEdit();
    r.moveLast();
}
void Recordset::MoveNext()
{
    auto& r = live(m_impl);
    r.cancelEdit();
    r.moveNext();
}
void Recordset::MovePrevious()
{
    auto& r = live(m_impl);
    r.cancelEdit();
    r.movePrevious();
}
void Recordset::Move(long rows)
{
    auto& r = live(m_impl);
    r.cancelEdit();
    r.move(rows);
}
long Recordset::RecordCount() { return live(m_impl).recordCount(); }
long Recordset::AbsolutePosition() { return live(m_impl).absolutePosition(); }
void Recordset::SetAbsolutePosition(long position)
{
    auto& r = live(m_impl);
    r.cancelEdit();
    r.setAbsolutePosition(position);
}
QByteArray Recordset::Bookmark() const { return live(m_impl).bookmark(); }
void Recordset::SetBookmark(const QByteArray& bookmark)
{
    auto& r = live(m_impl);
    r.cancelEdit();
    r.setBookmark(bookmark);
}
QByteArray Recordset::LastModified() const
{
    auto& r = live(m_impl);
    if (r.lastModified.isEmpty())
        Throw(errNoCurrentRecord);
    return r.lastModified;
}
void Recordset::SetIndex(const QString& name) { live(m_impl).setIndex(name); }
QString Recordset::Index() const { return live(m_impl).index(); }
void Recordset::Seek(const QString& op, const QVariantList& keys)
{
    auto& r = live(m_impl);
    r.cancelEdit();
    r.seek(op, keys);
}
void Recordset::FindFirst(const QString& criteria, const QVariantList& params)
{
    auto& r = live(m_impl);
    r.cancelEdit();
    r.find(0, criteria, params);
}
void Recordset::FindLast(const QString& criteria, const QVariantList& params)
{
    auto& r = live(m_impl);
    r.cancelEdit();
    r.find(1, criteria, params);
}
void Recordset::FindNext(const QString& criteria, const QVariantList& params)
{
    auto& r = live(m_impl);
    r.cancelEdit();
    r.find(2, criteria, params);
}
void Recordset::FindPrevious(const QString& criteria, const QVariantList& params)
{
    auto& r = live(m_impl);
    r.cancelEdit();
    r.find(3, criteria, params);
}
bool Recordset::NoMatch() const { return live(m_impl).noMatch; }
void Recordset::AddNew() { live(m_impl).addNew(); }
void Recordset::Edit() { live(m_impl).edit(); }
void Recordset::Update() { live(m_impl).update(); }
void Recordset::CancelUpdate()
{
    auto& r = live(m_impl);
    if (r.editMode == dbEditNone)
        Throw(errUpdateWithoutEdit);
    r.cancelEdit();
}
void Recordset::Delete() { live(m_impl).deleteCurrent(); }
EditModeEnum Recordset::EditMode() const { return live(m_impl).editMode; }
dao::Fields Recordset::Fields() const
{
    live(m_impl);
    return dao::Fields(m_impl);
}
QVariant Recordset::Value(const QString& name) const
{
    auto& r = live(m_impl);
    return r.value(r.column(name));
}
QVariant Recordset::Value(int index) const { return live(m_impl).value(index); }
void Recordset::SetValue(const QString& name, const QVariant& value)
{
    auto& r = live(m_impl);
    r.setValue(r.column(name), value);
}
void Recordset::SetValue(int index, const QVariant& value) { live(m_impl).setValue(index, value); }
std::shared_ptr<Recordset> Recordset::Clone() const
{
    return std::shared_ptr<Recordset>(new Recordset(live(m_impl).clone()));
}
void Recordset::Close()
{
    if (!m_impl || m_impl->closed)
        return;
    m_impl->cancelEdit();
    m_impl->release();
    m_impl->closed = true;
}
void Recordset::Requery()
{
    live(m_impl).requery();
}

}  // namespace dao
