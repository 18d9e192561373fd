#pragma once
// The rows a snapshot has read, kept compact. Past a memory limit the rows
// least recently visited go to an unnamed temporary file and come back when
// they are visited again, so a snapshot over millions of rows keeps its
// static copy, its bookmarks and the whole Move family in bounded memory.
//
// The file holds what the keyed database holds, so it is written encrypted
// (ChaCha20 with a random key that lives only in this process's memory): the
// rows never reach the disk in the clear. It has no name, so nothing is left
// behind when the program ends, however it ends.
#include "platform/dao/DaoPrivate.h"

#include <QVariant>

#include <sqlite3.h>

#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace dao::detail {

// One value as the store keeps it: a tag byte and its payload. Integers (and
// reals that hold a whole number, as the engine stores them) take 1, 2, 4 or
// 8 bytes, other reals 8, text and blobs their bytes after a 1- or 4-byte length.
namespace cell {

enum Tag : quint8 {
    kNull = 0,
    kI8, kI16, kI32, kI64,       // integers
    kF64,                        // a real
    kFI8, kFI16, kFI32,          // a real holding a whole number
    kText8, kText32,             // text
    kBlob8, kBlob32,
};

template <typename T>
inline T readAs(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The integer of an integer tag, the payload starting at p.
inline qint64 intPayload(quint8 tag, const char* p)
{
    switch (tag) {
    case kI8:
    case kFI8:
        return qint8(*p);
    case kI16:
    case kFI16:
        return readAs<qint16>(p);
    case kI32:
    case kFI32:
        return readAs<qint32>(p);
    default:
        return readAs<qint64>(p);
    }
}

// Text and blobs: the length and where the bytes start.
inline quint32 lengthOf(quint8 tag, const char* p, const char** data)
{
    if (tag == kText8 || tag == kBlob8) {
        *data = p + 1;
        return quint8(*p);
    }
    *data = p + 4;
    return readAs<quint32>(p);
}

}  // namespace cell

// How many bytes of rows one snapshot keeps in memory before it writes the
// rows least recently visited to its temporary file.
size_t SnapshotMemoryLimit();
// Tests lower it to make small results spill; 0 restores the default.
void SetSnapshotMemoryLimit(size_t bytes);

// Blocks of rows written to and read back from temporary files by this process.
struct SpillCounters {
    quint64 written = 0;
    quint64 read = 0;
};
SpillCounters SnapshotSpillCounters();

class RowStore {
public:
    RowStore();
    ~RowStore();
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    // Copies the statement's current row (ncol columns).
    void append(sqlite3_stmt* stmt, int ncol);
    size_t size() const { return m_rowCount; }

    // The encoded row; the pointer stays valid as long as epoch() is unchanged.
    const char* row(size_t index);
    quint64 epoch() const { return m_epoch; }

    // One encoded value: the next one, the engine's own value, bound as a parameter.
    static const char* skip(const char* p)
    {
        using namespace cell;
        const quint8 tag = quint8(*p++);
        if (tag == kNull)
            return p;
        if (tag <= kFI32) {
            static constexpr quint8 width[] = {0, 1, 2, 4, 8, 8, 1, 2, 4};
            return p + width[tag];
        }
        const char* data;
        const quint32 n = lengthOf(tag, p, &data);
        return data + n;
    }
    static QVariant raw(const char* p);
    static void bind(sqlite3_stmt* stmt, int index, const char* p);

private:
    struct Chunk;
    struct Spill;
    struct Slabs;

    char* startChunk(size_t capacity);
    char* growRow(const char* rowStart, size_t partial, size_t need);
    Chunk& chunkFor(size_t index);
    void load(size_t chunkIndex);
    char* takeBuffer(size_t capacity, bool* pooled);
    void dropBuffer(Chunk& chunk);
    bool evictOne();
    bool writeOut(size_t chunkIndex);

    std::vector<Chunk> m_chunks;
    std::vector<size_t> m_resident;   // chunks whose image is in memory
    size_t m_residentBytes = 0;
    size_t m_limit;
    size_t m_chunkBytes;
    size_t m_nextBytes;
    size_t m_rowCount = 0;
    size_t m_hint = 0;
    quint64 m_epoch = 0;
    quint64 m_clock = 0;
    char* m_cur = nullptr;   // where the next row goes in the last chunk
    char* m_end = nullptr;   // where that chunk's row offsets begin
    std::unique_ptr<Spill> m_spill;
    std::unique_ptr<Slabs> m_slabs;
};

// The current row of a table-type recordset or a dynaset, encoded as the
// store encodes rows: reading it converts nothing, each value is converted
// only when the program asks for it.
class RowBuffer {
public:
    void read(sqlite3_stmt* stmt, int first, int ncol);
    const char* at(int col) const { return m_bytes.data() + m_offsets[size_t(col)]; }
    QVariant raw(int col) const { return RowStore::raw(at(col)); }

private:
    std::vector<char> m_bytes;
    std::vector<quint32> m_offsets;
};

// A Find condition evaluated by the engine over the values of one stored
// row, so that it reads as SQL over the recordset's columns, text columns
// compare with their own collation, and the caller's parameters stay bound.
class RowCondition {
public:
    RowCondition(DatabaseImpl* db, const std::vector<ColumnInfo>& cols, const QString& criteria,
                 const QVariantList& params);
    bool matches(const char* row);
    // Lets the statement go (before the recordset moves on a match).
    void reset() { sqlite3_reset(m_st.handle()); }

private:
    Stmt m_st;
    int m_first = 1;
    int m_n = 0;
};

QVariant TextValue(const char* s, quint32 n);
QVariant DateValue(const ColumnInfo& column, const char* s, quint32 n, const char* p);
QVariant GeneralValue(const ColumnInfo& column, const char* p);

// The value as Field::Value() gives it, read straight from its encoded form:
// the common cases here, exactly as FromStorage gives them; the rest through it.
Q_ALWAYS_INLINE QVariant TypedValue(const ColumnInfo& col, const char* p)
{
    using namespace cell;
    const quint8 tag = quint8(*p);
    if (tag == kNull)
        return QVariant();
    const char* payload = p + 1;
    if (tag <= kI64) {
        const qint64 x = intPayload(tag, payload);
        const bool fitsInt = x >= std::numeric_limits<int>::min() && x <= std::numeric_limits<int>::max();
        switch (col.typed ? col.type : dbLong) {
        case dbByte:
        case dbInteger:
        case dbLong:
            return fitsInt ? QVariant(int(x)) : QVariant(qlonglong(x));
        case dbBoolean:
            return QVariant(x != 0);
        case dbSingle:
            return QVariant(float(double(x)));
        case dbDouble:
        case dbCurrency:
            return QVariant(double(x));
        default:
            break;
        }
    } else if (tag <= kFI32) {
        const double d = tag == kF64 ? readAs<double>(payload) : double(intPayload(tag, payload));
        switch (col.typed ? col.type : dbDouble) {
        case dbBoolean:
            return QVariant(d != 0);
        case dbSingle:
            return QVariant(float(d));
        case dbDouble:
        case dbCurrency:
            return QVariant(d);
        default:
            break;
        }
    } else if (tag <= kText32) {
        const char* s;
        const quint32 n = lengthOf(tag, payload, &s);
        if (!col.typed || col.type == dbText || col.type == dbMemo)
            return TextValue(s, n);
        if (col.type == dbDate)
            return DateValue(col, s, n, p);
    }
    return GeneralValue(col, p);
}

}  // namespace dao::detail
