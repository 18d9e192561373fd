// Workspace transactions and the Transaction scope that ends them on every path.
#include "platform/dao/DaoPrivate.h"

namespace dao {

using namespace detail;

namespace detail {

// A workspace that goes away inside a transaction rolls it back at once:
// its databases may live on in recordsets, but the write lock must not.
WorkspaceImpl::~WorkspaceImpl()
{
    if (level == 0)
        return;
    for (auto& d : live())
        d->abandonTransaction();
    level = 0;
}

}  // namespace detail

void Workspace::BeginTrans()
{
    CheckThread();
    if (m_impl->level >= kTransactionLevels)
        Throw(errTooManyTransactions);
    // The engine's transaction begins at the first write (DatabaseImpl::prepareWrite).
    ++m_impl->level;
}

void Workspace::CommitTrans()
{
    if (m_impl->level == 0)
        Throw(errTransaction);
    const int level = m_impl->level;
    if (m_impl->aborted)
        Throw(errTransactionAborted);
    for (auto& d : m_impl->live())
        if (d->txAborted)
            Throw(errTransactionAborted);
    for (auto& d : m_impl->live()) {
        if (d->txDepth < level)
            continue;
        if (level == 1) {
            // Asked again after a refusal: the person waited already and
            // chose to try once more, so the wait limit starts afresh.
            if (d->commitFailed)
                d->writeLimit.Start(d->busyMs);
            try {
                d->exec(QStringLiteral("COMMIT"));
            } catch (const DaoError&) {
                // 3260 (readers kept the file past the limit) leaves the
                // transaction open: commit again or roll back.
                if (d->isOpen() && !sqlite3_get_autocommit(d->db))
                    d->commitFailed = true;
                throw;
            }
        } else {
            d->exec(QStringLiteral("RELEASE dao_level_%1").arg(level));
        }
        d->txDepth = level - 1;
        if (level == 1)
            d->statementDone();
    }
    m_impl->level = level - 1;
}

void Workspace::Rollback()
{
    if (m_impl->level == 0)
        Throw(errTransaction);
    const int level = m_impl->level;
    if (level == 1)
        m_impl->aborted = false;
    for (auto& d : m_impl->live()) {
        if (level == 1)
            d->txAborted = false;
        if (d->txDepth < level)
            continue;
        if (level == 1) {
            // Cannot fail: the engine transaction and the turn to write end here.
            d->abandonTransaction();
        } else {
            d->exec(QStringLiteral("ROLLBACK TO dao_level_%1").arg(level));
            d->exec(QStringLiteral("RELEASE dao_level_%1").arg(level));
            d->txDepth = level - 1;
        }
    }
    m_impl->level = level - 1;
}

bool Workspace::InTransaction() const
{
    return m_impl->level > 0;
}

int Workspace::TransactionLevel() const
{
    return m_impl->level;
}

// ---- Transaction ------------------------------------------------------------------------

Transaction::Transaction(Workspace& ws) : m_ws(&ws)
{
    ws.BeginTrans();
    m_level = ws.TransactionLevel();
}

Transaction::Transaction(Database& db) : m_ws(nullptr)
{
    std::shared_ptr<WorkspaceImpl> impl = db.m_impl && db.m_impl->isOpen() ? db.m_impl->workspace.lock() : nullptr;
    if (!impl)
        Throw(errObjectInvalid);
    m_own.reset(new Workspace(std::move(impl)));
    m_ws = m_own.get();
    m_ws->BeginTrans();
    m_level = m_ws->TransactionLevel();
}

Transaction::~Transaction()
{
    if (!Active())
        return;
    try {
        Rollback();
    } catch (...) {
        // The engine refused even the rollback (the connection is gone):
        // nothing of it was committed, and nothing may escape a destructor.
        try {
            while (m_ws->TransactionLevel() >= m_level)
                m_ws->Rollback();
        } catch (...) {
        }
    }
}

bool Transaction::Active() const
{
    return m_ws && m_ws->TransactionLevel() >= m_level;
}

void Transaction::Commit()
{
    if (!Active())
        Throw(errTransaction);
    // Inner levels a caller left open belong to this one.
    while (m_ws->TransactionLevel() > m_level)
        m_ws->CommitTrans();
    m_ws->CommitTrans();
    m_ws = nullptr;
}

void Transaction::Rollback()
{
    if (!Active())
        Throw(errTransaction);
    while (m_ws->TransactionLevel() >= m_level)
        m_ws->Rollback();
    m_ws = nullptr;
}

}  // namespace dao
