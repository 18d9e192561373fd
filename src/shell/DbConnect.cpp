/*
 * Opens the main database and reports the result through a done(bool) callback. It may return
 * before that call. Ready reports true at once. NeedsUpgrade shows a notice, pauses, upgrades,
 * then opens the standing recordsets. TooOld shows a notice, pauses, and reports false. Any other
 * state shows the error and reports false. Each pause goes through a replaceable Pause function.
 * The default blocks input and waits on a timer, and an empty Pause runs its continuation at once.
 */
#include "shell/DbConnect.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "core/Frame.h"
#include "core/common/MainWindow.h"
#include "core/common/basGlobal.h"
#include "core/common/ShowErr.h"
#include "core/db/ModDatabase.h"
#include "widgets/cMsg.h"

namespace DbConnect {
namespace {

using ModDatabase::DbState;
using ModDatabase::Outcome;
using Done = std::function<void(bool)>;

// Swallows keyboard and mouse input on its way to any window while at least
// one pause runs; painting, timers and the notices' own animation go on.
class InputHold : public QObject {
public:
    static void Take()
    {
        // Counted, so overlapping pauses share one application-wide filter. The filter is
        // installed on the first Take and removed by the last Release.
        if (instance().holds++ == 0 && QCoreApplication::instance())
            QCoreApplication::instance()->installEventFilter(&instance());
    }
    static void Release()
    {
        if (--instance().holds == 0 && QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(&instance());
    }

protected:
    // Returning true drops the event, so only the listed input kinds are held back.
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
            return true;
        default:
            return false;
        }
    }

private:
    static InputHold& instance()
    {
        static InputHold hold;
        return hold;
    }
    int holds = 0;
};

// Input is held from now until the timer fires. It is released before then() runs, so whatever
// then() opens can take input.
void heldPause(int milliseconds, std::function<void()> then)
{
    InputHold::Take();
    QTimer::singleShot(milliseconds, QCoreApplication::instance(), [then = std::move(then)] {
        InputHold::Release();
        then();
    });
}

Pause& pause()
{
    // Starts as heldPause; SetPause can swap it.
    static Pause p = heldPause;
    return p;
}

void closeSplash()
{
    if (core::Frame* f = core::TheFrame())
        f->CloseSplash();
}

void notice(const QString& text, int sound)
{
    objMsg()->DisplayAlert(MainWindow(), text, 3000, sound);
}

void failed(const Outcome& o, const Done& done)
{
    // The splash is closed before the error box. errInUse gets its own text naming the data path;
    // every other error is shown as it came.
    closeSplash();
    // Refused because another seat holds the file alone: a compaction or a
    // restore is under way there, and the file will be free again.
    if (o.ErrorNumber() == dao::errInUse)
        modFunctions::ShowErr(dao::errInUse, QStringLiteral("数据库") + sDataPath
                                                 + QStringLiteral("正在由其他站点维护（压缩、修复或恢复数据），请稍后再试！"));
    else
        modFunctions::ShowErr(o.error);
    done(false);
}

void tooOld(const Done& done)
{
    closeSplash();
    // The run is ended and the notice shown, but false is reported only once the notice pause is
    // over.
    if (core::Frame* f = core::TheFrame())
        f->EndRun();
    notice(QStringLiteral("数据库") + sDataPath + QStringLiteral("版本太低，请联系程序开发商提供数据库升级服务！"),
           sndWarning);
    PauseThen(kNoticePauseMs, [done] { done(false); });
}

void finish(const Outcome& o, const Done& done)
{
    if (o.state == DbState::Ready)
        done(true);
    else
        failed(o, done);
}

// Warns, waits for the notice pause, then upgrades. A successful upgrade shows its notice and goes
// straight on to open the standing recordsets, with no further pause.
void upgrade(const Done& done)
{
    closeSplash();
    notice(QStringLiteral("检测到您的数据库非7.35以上版本,系统稍候升级您的数据库。如果以后出现错误：请手动升级您的系统数据库!")
               + QLatin1Char('\n') + QStringLiteral("若其它机子联接了此数据库的系统，请退出后再按下确定！"),
           sndWarning);
    PauseThen(kNoticePauseMs, [done] {
        const Outcome o = ModDatabase::UpgradeDbVersion();
        switch (o.state) {
        case DbState::Upgraded:
            notice(QStringLiteral("数据库版本已自动升级到7.63"), sndInfo);
            finish(ModDatabase::OpenStandingRecordsets(), done);
            return;
        case DbState::TooOld:
            tooOld(done);
            return;
        default:
            failed(o, done);
            return;
        }
    });
}

}  // namespace

void PauseThen(int milliseconds, std::function<void()> then)
{
    // With no Pause set, then() runs synchronously inside this call.
    if (pause())
        pause()(milliseconds, std::move(then));
    else
        then();
}

Pause SetPause(Pause p)
{
    // Returns the previous Pause so the caller can put it back.
    Pause old = std::move(pause());
    pause() = std::move(p);
    return old;
}

void Connect(std::function<void(bool connected)> done)
{
    // Wraps done so that an empty callback is never invoked. Copies of this wrapper travel through
    // the pauses.
    const Done once = [done = std::move(done)](bool ok) {
        if (done)
            done(ok);
    };
    // Synchronous, so on Ready done(true) has already run when Connect returns.
    const Outcome o = ModDatabase::ConnectDb();
    switch (o.state) {
    case DbState::Ready:
        once(true);
        return;
    case DbState::NeedsUpgrade:
        upgrade(once);
        return;
    case DbState::TooOld:
        tooOld(once);
        return;
    default:
        failed(o, once);
        return;
    }
}

}  // namespace DbConnect
