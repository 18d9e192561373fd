/*
 * The first QueryRun alive registers itself in g_running, reads the limit and attaches a
 * dao::QueryWatch. The watch's tick callback drives the progress window, and its stopped callback
 * keeps the reason and the sound. Runs made while one governs get no watch, and Stopped asks the
 * governing one for them. Only the governing run's destructor tears down the watch and the window
 * and then shows the notice.
 */
#include "core/common/QueryRun.h"

#include <QApplication>
#include <QProgressDialog>

#include "core/common/MainWindow.h"
#include "core/common/ShowErr.h"
#include "core/common/basGlobal.h"
#include "platform/settings/Settings.h"
#include "platform/sound/AlertSound.h"

namespace {

constexpr int kDefaultLimitSeconds = 30;

// The one that governs while it lives; inner ones do nothing.
QueryRun* g_running = nullptr;

QString progressText(qint64 elapsedMs, int limitMs)
{
    QString text = QStringLiteral("正在查询，已用时 %1 秒……").arg(elapsedMs / 1000);
    if (limitMs > 0)
        text += QStringLiteral("\n超过 %1 秒将自动停止。").arg((limitMs + 999) / 1000);
    return text;
}

}  // namespace

int QueryRun::TimeLimitMs()
{
    const QString text = GetSetting(QStringLiteral("Kestrune"), QStringLiteral("System"),
                                    QStringLiteral("QueryTimeLimit"))
                             .trimmed();
    bool number = false;
    double seconds = text.toDouble(&number);
    if (!number)
        seconds = kDefaultLimitSeconds;
    if (seconds <= 0)
        return 0;
    // Capped at a day so the milliseconds fit in an int: a setting of 1e9 seconds gives 86400000.
    return int(qMin(seconds * 1000.0, double(24 * 3600 * 1000)));
}

QueryRun::QueryRun()
{
    if (dbMain)
        start(*dbMain);
}

QueryRun::QueryRun(dao::Database& db)
{
    start(db);
}

void QueryRun::start(dao::Database& db)
{
    // A run refused here keeps m_watch null and is not g_running, so its destructor returns at
    // once.
    if (g_running || !db.IsOpen())
        return;
    g_running = this;
    m_limitMs = TimeLimitMs();
    dao::QueryWatch::Options options;
    options.timeLimitMs = m_limitMs;
    options.tick = [this](qint64 elapsedMs) { return tick(elapsedMs); };
    options.stopped = [this](const dao::DaoError& why) {
        m_why = why.Description();
        m_sound = why.Number() == dao::errQueryCancelled ? sndInfo : sndWarning;
        hideWindow();
    };
    m_watch = std::make_unique<dao::QueryWatch>(db, std::move(options));
}

QueryRun::~QueryRun()
{
    if (g_running != this)
        return;
    // The watch goes first so no tick reaches the window while it is deleted; the notice comes
    // last, after the modal window is gone.
    m_watch.reset();
    hideWindow();
    delete m_window.data();
    g_running = nullptr;
    if (!m_why.isEmpty())
        modFunctions::Notice(m_why, m_sound);
}

bool QueryRun::Stopped() const
{
    const QueryRun* governing = m_watch ? this : g_running;
    return governing && governing->m_watch && governing->m_watch->Stopped() != 0;
}

// Called by the engine while a statement runs. Before the window shows
// nothing else runs, as with any command; once it shows, it is modal and
// the event loop takes its input (and paints) between two steps.
bool QueryRun::tick(qint64 elapsedMs)
{
    if (!m_window) {
        // Without a widget application, such as a console or test run, no window is built and the
        // query is never cancelled from here.
        if (elapsedMs < kShowAfterMs || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return false;
        // A range of 0 to 0 makes the dialog a busy indicator; no reset, no auto-close and a zero
        // minimum duration keep it showing from now until hideWindow.
        auto* window = new QProgressDialog(progressText(elapsedMs, m_limitMs), QStringLiteral("取消"), 0, 0,
                                           MainWindow());
        window->setWindowTitle(QStringLiteral("查询"));
        window->setWindowModality(Qt::ApplicationModal);
        window->setAutoReset(false);
        window->setAutoClose(false);
        window->setMinimumDuration(0);
        m_window = window;
        // 取消 takes the arrow, not the hourglass of the list being filled.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        m_arrow = true;
        window->show();
    } else if (m_window->isVisible()) {
        m_window->setLabelText(progressText(elapsedMs, m_limitMs));
    }
    // Lets a 取消 click, Esc or closing the window register; wasCanceled then tells the watch to
    // stop.
    QCoreApplication::processEvents();
    return m_window && m_window->wasCanceled();
}

void QueryRun::hideWindow()
{
    if (m_window)
        m_window->hide();
    // m_arrow pairs the restore with the one setOverrideCursor, since hideWindow runs both on a
    // stop and again in the destructor.
    if (m_arrow) {
        QApplication::restoreOverrideCursor();
        m_arrow = false;
    }
}
