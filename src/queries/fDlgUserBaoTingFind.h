#pragma once
// The suspension query ("报停用户查询"): the subscribers whose last business
// in a period was a suspension.
#include "queries/fDlgUserQueryFrame.h"

class fDlgUserBaoTingFind : public fDlgUserQueryFrame {
    Q_OBJECT
public:
    // Opens the dialog modally over the main window for TV (`tv`) or
    // broadband, and returns when it has closed.
    static void Open(bool tv);

    explicit fDlgUserBaoTingFind(QWidget* owner);

    bool bDsBaoTing = true;   // true TV, false broadband; set before Form_Load

    // What the boxes hold now.
    queries::StopChoice Choice() const;

protected:
    bool tv() const override { return bDsBaoTing; }
    queries::SubscriberList Chosen() const override;
};
