#pragma once
// What the files of the business window share and nobody else needs.
#include "business/YeWuText.h"
#include "business/fYeWu.h"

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
