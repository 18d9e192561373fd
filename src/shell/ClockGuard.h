#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>

// The guard against a system clock that was turned back or jumped ahead. Every
// charge is dated by the clock of the seat, so a wrong date would put months
// of payments in the wrong period. The month of the last start is kept in
// System.Month as "YYMM" (read back as a number: December 2008 is 812); the
// guard holds today against it when the program starts.
//
// Months are compared as months since year 0 (year * 12 + month), so that a
// jump of two months over a year end (November to January) is caught like any
// other. A Month that is empty is read as a first start: the operator is asked
// to confirm today's date, as on a seat with no subscriber yet.

namespace ClockGuard {

// The questions of the guard, in the order they are asked.
enum class Question {
    ConfirmDate,    // no subscriber yet (or no month stored): is today right?
    TwoMonths,      // today is two or more months after the stored month
    NewYear,        // a new year, but today is not in January
    TurnedBack,     // today is before the stored month
};

// What the start-up does after the guard.
struct Outcome {
    bool endProgram = false;   // an answer ended the program
    bool writeMonth = false;   // store `month` into System.Month
    bool writeDate = false;    // store today into System.Date
    int month = 0;             // today as YYMM (e.g. 1103 for March 2011)
};

// The text of a question, with today's date where the question names it.
QString QuestionText(Question question, const QDate& today);

// The month as stored in System.Month: two-digit year * 100 + month.
int YYMM(const QDate& day);

// Runs the checks. `storedMonth` is System.Month (an invalid QVariant when
// it is empty); `hasSubscribers` tells whether 用户资料 holds any row; `ask`
// puts a question to the operator and returns true for Yes. For the three
// warnings Yes ends the program and No goes on with the next check; for the
// date confirmation No ends it.
Outcome Check(const QVariant& storedMonth, bool hasSubscribers, const QDate& today,
              const std::function<bool(Question, const QString&)>& ask);

}  // namespace ClockGuard

class QWidget;

// The guard at start-up, on the standing connection: reads System.Month and
// whether 用户资料 holds a subscriber, asks its questions over `owner` (Yes/No
// boxes; the warnings with the stop icon and the title "时间错误警告") and
// stores the month (and the date) in System. False when the program is to end.
bool RunClockGuard(QWidget* owner, const QDate& today = QDate::currentDate());
