#pragma once
// The arrears query ("未停用户欠费查询"): the subscribers not suspended
// whose paid service period ended before a chosen day. Its list ends in
// "欠费用户", so the result list prices each row's arrears from the levels
// this dialog loads.
#include "queries/fDlgUserQueryFrame.h"

class fDlgUserQianFeiFind : public fDlgUserQueryFrame {
    Q_OBJECT
public:
    // Opens the dialog modally over the main window for TV (`tv`) or
    // broadband, and returns when it has closed.
    static void Open(bool tv);

    explicit fDlgUserQianFeiFind(QWidget* owner);

    bool bDsQianFei = true;   // true TV, false broadband; set before Form_Load

    // What the boxes hold now.
    queries::QianFeiChoice Choice() const;

protected:
    bool tv() const override { return bDsQianFei; }
    queries::SubscriberList Chosen() const override;
};
