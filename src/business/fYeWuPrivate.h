#pragma once
// What the three files of the business window share and nobody else needs.
#include <QDate>
#include <QString>
#include <QVariant>

#include "business/fYeWu.h"

namespace yewu {

inline const QString kApp = QStringLiteral("Kestrune");

// A setting of section System as its text.
QString SystemSetting(const QString& key, const QString& def);
// A setting read as a switch: "True"/"False" and numbers (not 0 = on).
bool SystemSwitch(const QString& key, const QString& def);

// A date as the window shows it in its labels, and read back.
QString DateText(const QDate& date);
QString DateText(const QVariant& value);   // Null gives ""
QDate TextDate(const QString& text);

// The leading number of a text (0 when it does not begin with one).
double Read(const QString& text);

// A stored value as text: Null gives "".
QString Text(const QVariant& value);

// The right a tab needs (1 … 13); 强停 and 恢复 go with 报停 and 复机.
QString TabRight(int tab);

}  // namespace yewu

// Requests of the fee computation made inside the scope run once at its end.
class CalcBatch {
public:
    explicit CalcBatch(fYeWu& w) : w_(w) { ++w_.calcHold; }
    ~CalcBatch();
    CalcBatch(const CalcBatch&) = delete;
    CalcBatch& operator=(const CalcBatch&) = delete;

private:
    fYeWu& w_;
};

// Requests of the fee computation made inside the scope are dropped, and so
// is one waiting: the clearing routines empty the amounts as their last step.
class CalcMute {
public:
    explicit CalcMute(fYeWu& w) : w_(w) { ++w_.calcMute; }
    ~CalcMute()
    {
        --w_.calcMute;
        w_.calcPending = false;
    }
    CalcMute(const CalcMute&) = delete;
    CalcMute& operator=(const CalcMute&) = delete;

private:
    fYeWu& w_;
};
