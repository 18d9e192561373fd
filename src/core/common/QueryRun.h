#pragma once
// A query a person started (a list, a saved query, a statistic), for as long
// as the object lives: its statements on the database can be stopped, so
// that neither this seat nor the others wait on it without end.
// - After a second a progress window "查询" with 取消 shows (application
//   modal, so no other command starts meanwhile); 取消, Esc or closing it
//   stops the query.
// - It stops at the time limit, TimeLimitMs(), read when it starts.
// - It gives way when another seat has been waiting a second to write.
// The stopped statement throws its DaoError (dao::IsQueryStop), which goes
// wherever the caller sends its errors; ShowErr keeps quiet about it, and
// this object, when it goes, tells the person in a notice why the query
// stopped, however the error was handled on the way. A page filler that
// skips its failing steps must still not show what it read before the stop
// as the whole (see dao::QueryWatch).
//
// Made while another one lives, it does nothing: the outer one governs.
// Keep it around the statements only, never around a question or a notice:
// its window would stand modal over them.
#include <QPointer>

#include <memory>

#include "platform/dao/Dao.h"

class QProgressDialog;

class QueryRun {
public:
    // On the program's database (nothing when none is open).
    QueryRun();
    explicit QueryRun(dao::Database& db);
    ~QueryRun();
    QueryRun(const QueryRun&) = delete;
    QueryRun& operator=(const QueryRun&) = delete;

    // The time limit of a person's query: the setting
    // Kestrune\System\QueryTimeLimit, in seconds (a fraction is taken), 30
    // when it is missing or not a number; 0 or less: no limit.
    static int TimeLimitMs();
    // How long a query runs before its progress window shows.
    static constexpr int kShowAfterMs = 1000;

    // Whether a statement was stopped while this run lives (by the run that
    // governs, when this one is inside another): what was read then is not
    // the whole, whether or not its error reached the caller.
    bool Stopped() const;

private:
    void start(dao::Database& db);
    bool tick(qint64 elapsedMs);
    void hideWindow();

    std::unique_ptr<dao::QueryWatch> m_watch;
    QPointer<QProgressDialog> m_window;
    bool m_arrow = false;          // the window's arrow pointer is pushed over the hourglass
    QString m_why;                 // the notice of a stop
    int m_sound = 0;
    int m_limitMs = 0;
};
