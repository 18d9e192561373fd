#pragma once
// Waits on the test's own print server.
//
// ThawAfter bounds a call that may wait on the test's frozen print server: unless the
// call came back first, the server is thawed after `ms`, so that a call that
// waits as Qt's own lookups do (a minute per request) ends then, late, and
// the test fails on its time instead of hanging for minutes.
#include <QElapsedTimer>
#include <QThread>

#include <cups/cups.h>

#include <QString>

#include <chrono>
#include <functional>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "support/CupsServer.h"

namespace testcups {

// How long a test lets a call wait on its frozen server: longer than the
// program's bound on the print service, far shorter than Qt's own wait.
constexpr int kFrozenBoundMs = 10000;

class ThawAfter {
public:
    ThawAfter(CupsServer& server, int ms)
        : thread_([this, &server, ms] {
              std::unique_lock lock(mutex_);
              if (!woken_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return back_; }))
                  server.Thaw();
          })
    {
    }
    // The call came back.
    ~ThawAfter()
    {
        {
            std::lock_guard lock(mutex_);
            back_ = true;
        }
        woken_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    bool back_ = false;
    std::thread thread_;
};

// Waits until the server has finished every job (false after `ms`). A job
// that ends sets its queue's state message: a reason given to the queue
// while a job is still at work can be overwritten by it.
inline bool WaitQueuesIdle(int ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        cups_job_t* jobs = nullptr;
        const int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(active, jobs);
        if (active == 0)
            return true;
        if (clock.hasExpired(ms))
            return false;
        QThread::msleep(20);
    }
}

// The ways the server can fail a job, each with how it is mended and the
// printer error it must give; `reason` is what the rejecting queue says.
struct ServerCase {
    const char* name;
    std::function<void()> breakIt, mendIt;
    QString says;   // empty: the job is taken
    bool frozen = false;
};
inline std::vector<ServerCase> ServerCases(CupsServer& server, const QString& reason)
{
    const QString queue = CupsServer::Queue();
    return {
        {"taken", [] {}, [] {}, QString()},
        {"rejecting", [&server, queue, reason] { server.Reject(queue, reason); }, [&server, queue] { server.Accept(queue); },
         QStringLiteral("打印机错误：打印机“%1”不接受打印作业：%2").arg(queue, reason)},
        {"not running", [&server] { server.Stop(); }, [&server] { server.Start(); },
         QStringLiteral("打印机错误：打印服务没有运行或无法连接（%1）").arg(server.Socket())},
        {"frozen", [&server] { server.Freeze(); }, [&server] { server.Thaw(); },
         QStringLiteral("打印机错误：打印服务没有响应（等待了3秒）"), true},
        {"no queue", [&server] { server.RemoveQueues(); }, [&server, queue] { server.AddQueue(queue, true); },
         QStringLiteral("打印机错误：这台电脑没有安装打印机")},
    };
}

}  // namespace testcups
