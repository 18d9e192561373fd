#pragma once
// The forced-stop query ("强停用户查询"): the subscribers whose last business
// in a period was a forced stop. Its list shows the stored pending charges
// under "欠费额(月数)".
#include "queries/fDlgUserQueryFrame.h"

class fDlgUserQiangTingFind : public fDlgUserQueryFrame {
    Q_OBJECT
public:
    // Opens the dialog modally over the main window for TV (`tv`) or
    // broadband, and returns when it has closed.
    static void Open(bool tv);

    explicit fDlgUserQiangTingFind(QWidget* owner);

    bool bDsBaoTing = true;   // true TV, false broadband; set before Form_Load

    // What the boxes hold now.
    queries::StopChoice Choice() const;

protected:
    bool tv() const override { return bDsBaoTing; }
    queries::SubscriberList Chosen() const override;
};
