// Another open file read through a connection (ATTACH), for copying whole
// tables between two files with one statement each.
#include "platform/dao/DaoPrivate.h"

#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QUrl>

#include <utility>

namespace dao {

using namespace detail;

namespace {

DatabaseImpl& open(const std::shared_ptr<DatabaseImpl>& d)
{
    if (!d)
        Throw(errObjectInvalid);
    d->checkOpen();
    return *d;
}

class DefaultCipher {
public:
    DefaultCipher(DatabaseImpl& d, bool keyed) : d(d)
    {
        if (!keyed)
            return;
        for (const auto& [name, value] : {std::pair{"page_size", kCipherPageSize}, std::pair{"kdf_iter", kKdfIterations},
                                          std::pair{"use_hmac", 1}}) {
            const QString pragma = QStringLiteral("PRAGMA cipher_default_%1").arg(QLatin1String(name));
            const QVariant was = d.scalar(pragma);
            d.exec(QStringLiteral("%1 = %2").arg(pragma).arg(value));
            if (was.isValid())
                restore.append({pragma, was.toLongLong()});
        }
    }
    ~DefaultCipher()
    {
        for (const auto& [pragma, value] : restore)
            sqlite3_exec(d.db, QStringLiteral("%1 = %2").arg(pragma).arg(value).toUtf8().constData(), nullptr, nullptr,
                         nullptr);
    }
    DefaultCipher(const DefaultCipher&) = delete;
    DefaultCipher& operator=(const DefaultCipher&) = delete;

private:
    DatabaseImpl& d;
    QList<QPair<QString, qint64>> restore;
};

// The other file by a URI that opens it for reading only. Attached for
// writing, the file would be locked with this one by every write
// transaction of the connection, and the commit would wait for each reader
// of it (and fail with 3260 after the wait), although nothing is written to it.
QString ReadOnlyUri(const QString& path)
{
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=ro"));
    return QString::fromUtf8(url.toEncoded());
}

}  // namespace

void Database::Attach(Database& other, const QString& alias)
{
    CheckThread();
    DatabaseImpl& d = open(m_impl);
    const DatabaseImpl& o = open(other.m_impl);
    d.drainPending();
    const QString name = QuoteIdent(alias);
    const bool keyed = !o.key.isEmpty();
    {
        // The engine reads the file as it attaches it, with the cipher
        // settings it gives new connections: ours (see openOnce) for that
        // moment, and then those that were.
        DefaultCipher settings(d, keyed);
        d.exec(QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(name), {ReadOnlyUri(o.path), o.key});
    }
    try {
        // An exclusive connection would keep its read lock on the other file
        // until the end; it is held only while a statement reads it. The
        // cache is the connection's own size.
        d.exec(QStringLiteral("PRAGMA %1.locking_mode = NORMAL").arg(name));
        d.exec(QStringLiteral("PRAGMA %1.cache_size = -%2").arg(name).arg(kCacheSizeKiB));
        sqlite3_stmt* probe = nullptr;
        const QByteArray sql = QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(name).toUtf8();
        int rc = sqlite3_prepare_v2(d.db, sql.constData(), -1, &probe, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(probe);
            if (rc == SQLITE_ROW)
                rc = SQLITE_OK;
        }
        sqlite3_finalize(probe);
        if ((rc & 0xff) == SQLITE_NOTADB)
            ThrowUnreadable(o.path, keyed);
        if (rc != SQLITE_OK)
            ThrowEngine(d.db, rc, o.path);
    } catch (...) {
        sqlite3_exec(d.db, QStringLiteral("DETACH DATABASE %1").arg(name).toUtf8().constData(), nullptr, nullptr,
                     nullptr);
        d.schemaChanged();
        throw;
    }
    ++d.attachedForReading;
    d.schemaChanged();
}

void Database::Detach(const QString& alias)
{
    CheckThread();
    DatabaseImpl& d = open(m_impl);
    d.drainPending();
    // Statements kept for reuse may read the attached file: they go first.
    d.schemaChanged();
    d.exec(QStringLiteral("DETACH DATABASE %1").arg(QuoteIdent(alias)));
    d.attachedForReading = qMax(0, d.attachedForReading - 1);
}

}  // namespace dao
