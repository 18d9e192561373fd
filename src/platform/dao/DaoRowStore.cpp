// The snapshot's row store: compact rows in blocks ("chunks"), the least
// recently visited blocks written to an encrypted, unnamed temporary file
// once the store outgrows its memory limit.
//
// A chunk is one buffer: the encoded rows grow from its front, the offset of
// each row (4 bytes) from its back. Only the last chunk is still being
// filled; every other one is immutable, so it is written at most once and
// may be dropped from memory and read back any number of times. The form of
// one value is in DaoRowStore.h.
#include "platform/dao/DaoRowStore.h"

#include "platform/dao/DaoPrivate.h"

#include <QDir>
#include <QFile>

#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/mman.h>
#include <unistd.h>

namespace dao::detail {

using namespace cell;

namespace {

// Large enough that a result the program lists (every TV record of a large
// office) stays in memory; small enough that, with the engine's page cache,
// a snapshot over all charges stays well under 64 MB.
constexpr size_t kDefaultLimit = size_t(32) << 20;
constexpr size_t kChunkBytes = size_t(64) << 10;

std::atomic<size_t> g_limit{0};
std::atomic<quint64> g_written{0};
std::atomic<quint64> g_read{0};

size_t roundUp(size_t n, size_t to)
{
    return (n + to - 1) / to * to;
}

template <typename T>
char* store(char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
    return p + sizeof v;
}

// Writes an integer with the smallest of the four tags from `first`.
char* putInt(char* p, qint64 x, quint8 first)
{
    if (x >= -128 && x <= 127) {
        *p++ = char(first);
        *p++ = char(qint8(x));
    } else if (x >= -32768 && x <= 32767) {
        *p++ = char(first + 1);
        p = store<qint16>(p, qint16(x));
    } else if (x >= std::numeric_limits<qint32>::min() && x <= std::numeric_limits<qint32>::max()) {
        *p++ = char(first + 2);
        p = store<qint32>(p, qint32(x));
    } else {
        *p++ = char(kI64);
        p = store<qint64>(p, x);
    }
    return p;
}

int twoDigits(const char* s)
{
    if (s[0] < '0' || s[0] > '9' || s[1] < '0' || s[1] > '9')
        return -1;
    return (s[0] - '0') * 10 + (s[1] - '0');
}

// yyyy-MM-dd at the start of s (n bytes), as the layer stores dates. The
// day number is worked out here (proleptic Gregorian, as QDate counts): it
// is read for every date of every row a list shows.
bool isoDay(const char* s, quint32 n, QDate* out)
{
    if (n < 10 || s[4] != '-' || s[7] != '-')
        return false;
    const int hi = twoDigits(s), lo = twoDigits(s + 2), m = twoDigits(s + 5), d = twoDigits(s + 8);
    if (hi < 0 || lo < 0 || m < 1 || m > 12 || d < 1)
        return false;
    int y = hi * 100 + lo;
    if (y < 1)
        return false;   // QDate has no year 0
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > kDays[m - 1] + (m == 2 && leap ? 1 : 0))
        return false;
    y -= m <= 2 ? 1 : 0;
    const int era = y / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    *out = QDate::fromJulianDay(qint64(era) * 146097 + doe - 719468 + 2440588);
    return true;
}

// A real: as an integer when it holds a whole number (not -0.0), as the
// engine itself stores such reals.
char* putReal(char* p, double d)
{
    if (d >= -2147483648.0 && d <= 2147483647.0 && double(qint32(d)) == d && !(d == 0 && std::signbit(d)))
        return putInt(p, qint32(d), kFI8);
    *p++ = char(kF64);
    return store<double>(p, d);
}

// Text or a blob: the tag `first` (1-byte length) or the next (4-byte length).
char* putBytes(char* p, const void* data, quint32 n, quint8 first)
{
    if (n < 256) {
        *p++ = char(first);
        *p++ = char(quint8(n));
    } else {
        *p++ = char(first + 1);
        p = store<quint32>(p, n);
    }
    if (n)
        std::memcpy(p, data, n);
    return p + n;
}

// One value of a statement's current row, read once and then encoded.
struct Cell {
    int type;
    qint64 i = 0;
    double d = 0;
    const void* data = nullptr;
    quint32 n = 0;

    explicit Cell(sqlite3_value* v) : type(sqlite3_value_type(v))
    {
        switch (type) {
        case SQLITE_INTEGER:
            i = sqlite3_value_int64(v);
            break;
        case SQLITE_FLOAT:
            d = sqlite3_value_double(v);
            break;
        case SQLITE_TEXT:
            data = sqlite3_value_text(v);
            n = quint32(sqlite3_value_bytes(v));
            break;
        case SQLITE_BLOB:
            data = sqlite3_value_blob(v);
            n = quint32(sqlite3_value_bytes(v));
            break;
        default:
            break;
        }
    }
    // The most it takes encoded.
    size_t size() const
    {
        switch (type) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return 9;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            return 5 + size_t(n);
        default:
            return 1;
        }
    }
    char* put(char* p) const
    {
        switch (type) {
        case SQLITE_INTEGER:
            return putInt(p, i, kI8);
        case SQLITE_FLOAT:
            return putReal(p, d);
        case SQLITE_TEXT:
            return putBytes(p, data, n, kText8);
        case SQLITE_BLOB:
            return putBytes(p, data, n, kBlob8);
        default:
            *p++ = char(kNull);
            return p;
        }
    }
};

}  // namespace

size_t SnapshotMemoryLimit()
{
    const size_t v = g_limit.load(std::memory_order_relaxed);
    return v ? v : kDefaultLimit;
}

void SetSnapshotMemoryLimit(size_t bytes)
{
    g_limit.store(bytes, std::memory_order_relaxed);
}

SpillCounters SnapshotSpillCounters()
{
    SpillCounters c;
    c.written = g_written.load();
    c.read = g_read.load();
    return c;
}

// ---- chunks ----------------------------------------------------------------------------

struct RowStore::Chunk {
    size_t firstRow = 0;
    quint32 rows = 0;
    quint32 used = 0;        // bytes of rows from the front
    size_t capacity = 0;
    char* buf = nullptr;     // the image in memory, or null
    bool pooled = false;     // buf is a slot of a slab
    qint64 filePos = -1;     // where its image lies in the file; -1: never written
    quint64 lastUse = 0;
};

// Memory for the chunks of a large store: 2 MB slabs the kernel may back
// with one huge page each, cut into chunk-sized slots. A store of tens of
// megabytes would otherwise take thousands of page faults each time it is
// filled, and a page fault costs far more than the row it holds.
struct RowStore::Slabs {
    static constexpr size_t kBytes = size_t(2) << 20;
    std::vector<char*> slabs;
    std::vector<char*> free;
    bool failed = false;

    ~Slabs()
    {
        for (char* s : slabs)
            ::munmap(s, kBytes);
    }
    char* take(size_t slot)
    {
        if (free.empty() && !failed && !add(slot))
            failed = true;
        if (free.empty())
            return nullptr;
        char* p = free.back();
        free.pop_back();
        return p;
    }
    bool add(size_t slot)
    {
        // Twice the size, so that an aligned slab lies inside; the rest goes back.
        void* map = ::mmap(nullptr, 2 * kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED)
            return false;
        char* raw = static_cast<char*>(map);
        char* slab = reinterpret_cast<char*>((reinterpret_cast<quintptr>(raw) + kBytes - 1) & ~quintptr(kBytes - 1));
        if (slab > raw)
            ::munmap(raw, size_t(slab - raw));
        if (slab + kBytes < raw + 2 * kBytes)
            ::munmap(slab + kBytes, size_t(raw + 2 * kBytes - (slab + kBytes)));
        ::madvise(slab, kBytes, MADV_HUGEPAGE);
        slabs.push_back(slab);
        for (size_t at = kBytes; at >= slot; at -= slot)
            free.push_back(slab + at - slot);
        return true;
    }
};

// ---- the temporary file ---------------------------------------------------------------------

struct RowStore::Spill {
    int fd = -1;
    bool failed = false;
    qint64 end = 0;
    unsigned char key[crypto_stream_chacha20_ietf_KEYBYTES];
    std::vector<unsigned char> scratch;

    ~Spill()
    {
        if (fd >= 0)
            ::close(fd);
        sodium_memzero(key, sizeof key);
    }

    bool open()
    {
        if (sodium_init() < 0)
            return false;
        // Empty when the folder named by TMPDIR does not exist.
        const QByteArray dir = QFile::encodeName(QDir::tempPath());
        if (dir.isEmpty())
            return false;
        fd = ::open(dir.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0) {
            // A file system without unnamed files: name it, then unlink it at once.
            QByteArray name = dir + "/tunvex-rows-XXXXXX";
            fd = ::mkostemp(name.data(), O_CLOEXEC);
            if (fd >= 0)
                ::unlink(name.constData());
        }
        if (fd < 0)
            return false;
        randombytes_buf(key, sizeof key);
        return true;
    }

    // Each chunk is written once, so its index is a nonce never used twice
    // with this key. The offsets follow the rows in the key stream at the
    // next whole block.
    void crypt(size_t chunk, unsigned char* out, const char* rows, size_t rowBytes, const char* offsets,
               size_t offsetBytes)
    {
        unsigned char nonce[crypto_stream_chacha20_ietf_NONCEBYTES] = {};
        const quint64 n = chunk;
        std::memcpy(nonce, &n, sizeof n);
        crypto_stream_chacha20_ietf_xor_ic(out, reinterpret_cast<const unsigned char*>(rows), rowBytes, nonce, 0, key);
        crypto_stream_chacha20_ietf_xor_ic(out + rowBytes, reinterpret_cast<const unsigned char*>(offsets), offsetBytes,
                                           nonce, quint32(roundUp(rowBytes, 64) / 64), key);
    }
    void decrypt(size_t chunk, const unsigned char* in, char* rows, size_t rowBytes, char* offsets, size_t offsetBytes)
    {
        unsigned char nonce[crypto_stream_chacha20_ietf_NONCEBYTES] = {};
        const quint64 n = chunk;
        std::memcpy(nonce, &n, sizeof n);
        crypto_stream_chacha20_ietf_xor_ic(reinterpret_cast<unsigned char*>(rows), in, rowBytes, nonce, 0, key);
        crypto_stream_chacha20_ietf_xor_ic(reinterpret_cast<unsigned char*>(offsets), in + rowBytes, offsetBytes, nonce,
                                           quint32(roundUp(rowBytes, 64) / 64), key);
    }

    bool writeAt(const unsigned char* data, size_t n, qint64 pos)
    {
        while (n > 0) {
            const ssize_t w = ::pwrite(fd, data, n, off_t(pos));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return false;
            data += w;
            n -= size_t(w);
            pos += w;
        }
        return true;
    }
    bool readAt(unsigned char* data, size_t n, qint64 pos)
    {
        while (n > 0) {
            const ssize_t r = ::pread(fd, data, n, off_t(pos));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                return false;
            data += r;
            n -= size_t(r);
            pos += r;
        }
        return true;
    }
};

// ---- the store ------------------------------------------------------------------------------

RowStore::RowStore()
{
    m_limit = SnapshotMemoryLimit();
    m_chunkBytes = std::clamp(m_limit / 8 / 64 * 64, size_t(256), kChunkBytes);
    // Chunks start small, so that a result of a few rows takes a page or
    // two, and double up to the full size.
    m_nextBytes = std::min(size_t(4096), m_chunkBytes);
}

RowStore::~RowStore()
{
    for (Chunk& c : m_chunks)
        if (c.buf && !c.pooled)
            delete[] c.buf;
}

char* RowStore::takeBuffer(size_t capacity, bool* pooled)
{
    while (m_residentBytes + capacity > m_limit && evictOne()) {
    }
    m_residentBytes += capacity;
    *pooled = false;
    // Slabs once the store is large; never for a limit that a slab would exceed.
    if (capacity == kChunkBytes && m_limit >= 2 * Slabs::kBytes && m_chunks.size() >= 16) {
        if (!m_slabs)
            m_slabs = std::make_unique<Slabs>();
        if (char* slot = m_slabs->take(capacity)) {
            *pooled = true;
            return slot;
        }
    }
    return new char[capacity];
}

void RowStore::dropBuffer(Chunk& c)
{
    if (c.pooled)
        m_slabs->free.push_back(c.buf);
    else
        delete[] c.buf;
    c.buf = nullptr;
    c.pooled = false;
    m_residentBytes -= c.capacity;
}

// Drops the chunk least recently visited (never the last one, which may be
// filling), writing it out first if it has never been written.
bool RowStore::evictOne()
{
    if (m_spill && m_spill->failed)
        return false;
    const size_t last = m_chunks.size() - 1;
    size_t victim = SIZE_MAX;
    size_t at = 0;
    for (size_t i = 0; i < m_resident.size(); ++i) {
        const size_t c = m_resident[i];
        if (c != last && (victim == SIZE_MAX || m_chunks[c].lastUse < m_chunks[victim].lastUse)) {
            victim = c;
            at = i;
        }
    }
    if (victim == SIZE_MAX)
        return false;
    Chunk& c = m_chunks[victim];
    if (c.filePos < 0 && !writeOut(victim))
        return false;
    dropBuffer(c);
    m_resident[at] = m_resident.back();
    m_resident.pop_back();
    ++m_epoch;
    return true;
}

bool RowStore::writeOut(size_t index)
{
    if (!m_spill)
        m_spill = std::make_unique<Spill>();
    Spill& s = *m_spill;
    if (s.fd < 0 && !s.open()) {
        s.failed = true;
        qWarning("dao: no temporary file for a large snapshot; its rows stay in memory");
        return false;
    }
    Chunk& c = m_chunks[index];
    const size_t offsetBytes = size_t(c.rows) * 4;
    const size_t total = c.used + offsetBytes;
    if (s.scratch.size() < total)
        s.scratch.resize(total);
    s.crypt(index, s.scratch.data(), c.buf, c.used, c.buf + c.capacity - offsetBytes, offsetBytes);
    if (!s.writeAt(s.scratch.data(), total, s.end)) {
        s.failed = true;
        qWarning("dao: the temporary file of a large snapshot cannot be written (%s); its rows stay in memory",
                 std::strerror(errno));
        return false;
    }
    c.filePos = s.end;
    s.end += qint64(total);
    g_written.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void RowStore::load(size_t index)
{
    const size_t capacity = m_chunks[index].capacity;
    bool pooled = false;
    char* buf = takeBuffer(capacity, &pooled);
    Chunk& c = m_chunks[index];
    c.buf = buf;
    c.pooled = pooled;
    m_resident.push_back(index);
    Spill& s = *m_spill;
    const size_t offsetBytes = size_t(c.rows) * 4;
    const size_t total = c.used + offsetBytes;
    if (s.scratch.size() < total)
        s.scratch.resize(total);
    if (!s.readAt(s.scratch.data(), total, c.filePos)) {
        const int err = errno;
        dropBuffer(c);
        m_resident.pop_back();
        Throw(errGeneral, QStringLiteral("无法读回快照的临时文件（%1）。").arg(QString::fromLocal8Bit(std::strerror(err))));
    }
    s.decrypt(index, s.scratch.data(), buf, c.used, buf + capacity - offsetBytes, offsetBytes);
    g_read.fetch_add(1, std::memory_order_relaxed);
}

char* RowStore::startChunk(size_t capacity)
{
    bool pooled = false;
    char* buf = takeBuffer(capacity, &pooled);
    Chunk c;
    c.firstRow = m_rowCount;
    c.capacity = capacity;
    c.buf = buf;
    c.pooled = pooled;
    c.lastUse = ++m_clock;
    m_chunks.push_back(c);
    m_resident.push_back(m_chunks.size() - 1);
    m_cur = buf;
    m_end = buf + capacity;
    m_nextBytes = std::min(m_nextBytes * 2, m_chunkBytes);
    return buf;
}

// The row begun at rowStart does not fit where it is: carry what is written
// of it to a chunk with room for `need` more bytes (and its offset).
// Returns where the row now starts.
char* RowStore::growRow(const char* rowStart, size_t partial, size_t need)
{
    const size_t want = roundUp(partial + need + 4, 64);
    if (m_chunks.back().rows == 0) {
        // The row alone is larger than its chunk: a larger buffer, doubling
        // so that a long row is not copied over and over.
        const size_t capacity = std::max(want, m_chunks.back().capacity * 2);
        bool pooled = false;
        char* buf = takeBuffer(capacity, &pooled);
        Chunk& last = m_chunks.back();
        std::memcpy(buf, rowStart, partial);
        dropBuffer(last);
        last.buf = buf;
        last.pooled = pooled;
        last.capacity = capacity;
        ++m_epoch;
        m_end = buf + capacity;
        return buf;
    }
    char* buf = startChunk(std::max(m_nextBytes, want));
    std::memcpy(buf, rowStart, partial);
    return buf;
}

void RowStore::append(sqlite3_stmt* stmt, int ncol)
{
    if (m_chunks.empty())
        startChunk(m_nextBytes);
    char* rowStart = m_cur;
    char* p = m_cur;
    char* end = m_end - 4;   // the row's own offset takes 4 bytes at the back (end may lie before p)
    auto room = [&](size_t need) {
        if (Q_UNLIKELY(end - p < std::ptrdiff_t(need))) {
            const size_t partial = size_t(p - rowStart);
            rowStart = growRow(rowStart, partial, need);
            p = rowStart + partial;
            end = m_end - 4;
        }
    };
    for (int c = 0; c < ncol; ++c) {
        sqlite3_value* v = sqlite3_column_value(stmt, c);
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER: {
            const qint64 x = sqlite3_value_int64(v);
            room(9);
            p = putInt(p, x, kI8);
            break;
        }
        case SQLITE_FLOAT: {
            const double d = sqlite3_value_double(v);
            room(9);
            p = putReal(p, d);
            break;
        }
        case SQLITE_TEXT: {
            const void* data = sqlite3_value_text(v);
            const quint32 n = quint32(sqlite3_value_bytes(v));
            room(5 + size_t(n));
            p = putBytes(p, data, n, kText8);
            break;
        }
        case SQLITE_BLOB: {
            const void* data = sqlite3_value_blob(v);
            const quint32 n = quint32(sqlite3_value_bytes(v));
            room(5 + size_t(n));
            p = putBytes(p, data, n, kBlob8);
            break;
        }
        default:
            room(1);
            *p++ = char(kNull);
            break;
        }
    }
    Chunk& last = m_chunks.back();
    const char* base = last.buf;
    m_end -= 4;
    store<quint32>(m_end, quint32(rowStart - base));
    ++last.rows;
    last.used = quint32(p - base);
    m_cur = p;
    ++m_rowCount;
}

RowStore::Chunk& RowStore::chunkFor(size_t index)
{
    const size_t n = m_chunks.size();
    for (size_t h = m_hint; h < n && h <= m_hint + 1; ++h) {
        const Chunk& c = m_chunks[h];
        if (index >= c.firstRow && index < c.firstRow + c.rows) {
            m_hint = h;
            return m_chunks[h];
        }
    }
    auto it = std::upper_bound(m_chunks.begin(), m_chunks.end(), index,
                               [](size_t i, const Chunk& c) { return i < c.firstRow; });
    m_hint = size_t(it - m_chunks.begin()) - 1;
    return m_chunks[m_hint];
}

const char* RowStore::row(size_t index)
{
    Chunk* c = &chunkFor(index);
    if (!c->buf) {
        const size_t i = size_t(c - m_chunks.data());
        load(i);
        c = &m_chunks[i];
    }
    c->lastUse = ++m_clock;
    const char* buf = c->buf;
    return buf + readAs<quint32>(buf + c->capacity - 4 * (index - c->firstRow + 1));
}

// ---- values ---------------------------------------------------------------------------------

QVariant RowStore::raw(const char* p)
{
    const quint8 tag = quint8(*p++);
    switch (tag) {
    case kNull:
        return QVariant();
    case kI8:
    case kI16:
    case kI32:
    case kI64:
        return QVariant(qlonglong(intPayload(tag, p)));
    case kFI8:
    case kFI16:
    case kFI32:
        return QVariant(double(intPayload(tag, p)));
    case kF64:
        return QVariant(readAs<double>(p));
    default: {
        const char* data;
        const quint32 n = lengthOf(tag, p, &data);
        if (tag == kText8 || tag == kText32)
            return QVariant(QString::fromUtf8(data, qsizetype(n)));
        return QVariant(QByteArray(data, qsizetype(n)));
    }
    }
}

void RowStore::bind(sqlite3_stmt* stmt, int index, const char* p)
{
    const quint8 tag = quint8(*p++);
    switch (tag) {
    case kNull:
        sqlite3_bind_null(stmt, index);
        break;
    case kI8:
    case kI16:
    case kI32:
    case kI64:
        sqlite3_bind_int64(stmt, index, intPayload(tag, p));
        break;
    case kFI8:
    case kFI16:
    case kFI32:
        sqlite3_bind_double(stmt, index, double(intPayload(tag, p)));
        break;
    case kF64:
        sqlite3_bind_double(stmt, index, readAs<double>(p));
        break;
    default: {
        const char* data;
        const quint32 n = lengthOf(tag, p, &data);
        if (tag == kText8 || tag == kText32)
            sqlite3_bind_text(stmt, index, data, int(n), SQLITE_TRANSIENT);
        else
            sqlite3_bind_blob(stmt, index, data, int(n), SQLITE_TRANSIENT);
        break;
    }
    }
}

// ---- one row --------------------------------------------------------------------------------

void RowBuffer::read(sqlite3_stmt* stmt, int first, int ncol)
{
    m_offsets.resize(size_t(ncol));
    size_t used = 0;
    for (int c = 0; c < ncol; ++c) {
        const Cell cell(sqlite3_column_value(stmt, first + c));
        if (m_bytes.size() < used + cell.size())
            m_bytes.resize(std::max(m_bytes.size() * 2, used + cell.size()));
        m_offsets[size_t(c)] = quint32(used);
        used = size_t(cell.put(m_bytes.data() + used) - m_bytes.data());
    }
}

// The text moved into its variant (no reference count to raise and drop),
// built where the caller's result lies.
QVariant TextValue(const char* s, quint32 n)
{
    QVariant v{QString()};
    *static_cast<QString*>(v.data()) = QString::fromUtf8(s, qsizetype(n));
    return v;
}

// Dates as the layer stores them straight from the bytes; any other form
// through FromStorage.
QVariant DateValue(const ColumnInfo& col, const char* s, quint32 n, const char* p)
{
    QDate day;
    if (isoDay(s, n, &day)) {
        if (!col.withTime) {
            if (n == 10 || s[10] == ' ' || s[10] == 'T')
                return QVariant(day);
        } else if (n == 10) {
            return QVariant(QDateTime(day, QTime(0, 0)));
        } else if (n == 19 && (s[10] == ' ' || s[10] == 'T') && s[13] == ':' && s[16] == ':') {
            const int h = twoDigits(s + 11), m = twoDigits(s + 14), sec = twoDigits(s + 17);
            if (h >= 0 && m >= 0 && sec >= 0) {
                const QTime time(h, m, sec);
                if (time.isValid())
                    return QVariant(QDateTime(day, time));
            }
        }
    }
    return FromStorage(col, RowStore::raw(p));
}

QVariant GeneralValue(const ColumnInfo& col, const char* p)
{
    return FromStorage(col, RowStore::raw(p));
}

namespace {
QString conditionSql(const std::vector<ColumnInfo>& cols, const QString& criteria)
{
    QStringList columns;
    for (const ColumnInfo& c : cols) {
        QString expr = QStringLiteral("?");
        if (!c.collation.isEmpty() && c.collation != QLatin1String("BINARY"))
            expr += QStringLiteral(" COLLATE ") + c.collation;
        columns.append(expr + QStringLiteral(" AS ") + QuoteIdent(c.name));
    }
    return QStringLiteral("SELECT CASE WHEN (%1) THEN 1 ELSE 0 END FROM (SELECT %2)")
        .arg(criteria, columns.join(QLatin1Char(',')));
}
}  // namespace

RowCondition::RowCondition(DatabaseImpl* db, const std::vector<ColumnInfo>& cols, const QString& criteria,
                           const QVariantList& params)
    : m_st(db, conditionSql(cols, criteria)), m_n(int(cols.size()))
{
    m_st.bindAll(params);
    m_first = sqlite3_bind_parameter_count(m_st.handle()) - m_n + 1;
}

bool RowCondition::matches(const char* row)
{
    sqlite3_reset(m_st.handle());
    for (int i = 0; i < m_n; ++i) {
        RowStore::bind(m_st.handle(), m_first + i, row);
        row = RowStore::skip(row);
    }
    return m_st.step() && m_st.int64(0) == 1;
}

}  // namespace dao::detail
