#pragma once
// Bounds a call that may wait on the test's frozen print server: unless the
// call came back first, the server is thawed after `ms`, so that a call that
// waits as Qt's own lookups do (a minute per request) ends then, late, and
// the test fails on its time instead of hanging for minutes.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "support/CupsServer.h"

namespace testcups {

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

}  // namespace testcups
