#pragma once
// The connection as the operator sees it: ModDatabase's steps, with the
// notices between them and the pauses after the notices that must be read
// before the program goes on. The pauses are timers, never a nested event
// loop: the caller's continuation runs from the event loop once the time is
// up, and meanwhile no keyboard or mouse input reaches any window, so no
// command of the operator starts in between.
#include <QString>

#include <functional>

namespace DbConnect {

// The pause after the upgrade warning and after the too-old notice.
constexpr int kNoticePauseMs = 5000;

// Connects to sDataPath (ModDatabase::ConnectDb) and calls done(true) once
// the database and the standing recordsets are open, done(false) otherwise;
// done runs exactly once. What the operator sees:
// - a current database: nothing; done runs before Connect returns;
// - an error (the open, a recordset, another seat's lock, also during the
//   upgrade): the splash closes, the error through ShowErr, done(false);
// - version 7.35 or lower: the splash closes, the upgrade warning (sound
//   102, 3000 ms), the pause, the upgrade, "数据库版本已自动升级到7.63"
//   (sound 103), then the standing recordsets;
// - a version that cannot be read, or an upgrade that failed: the splash
//   closes, the run is marked as ending (core::Frame::EndRun), "数据库" +
//   path + "版本太低，请联系程序开发商提供数据库升级服务！" (sound 102), the
//   pause, done(false).
void Connect(std::function<void(bool connected)> done);

// Runs `then` after `milliseconds` from the event loop, holding the user's
// input meanwhile (the pause above). Tests install a pause of their own; the
// previous one is returned.
using Pause = std::function<void(int milliseconds, std::function<void()> then)>;
void PauseThen(int milliseconds, std::function<void()> then);
Pause SetPause(Pause pause);

}  // namespace DbConnect
