#pragma once
// The new-installation query ("新装用户查询"): the subscribers who opened
// their account in a period, by default only those who have done nothing since.
#include "queries/fDlgUserQueryFrame.h"

class QCheckBox;

class fDlgXinZhangFind : public fDlgUserQueryFrame {
    Q_OBJECT
public:
    // Opens the dialog modally over the main window for TV (`tv`) or
    // broadband, and returns when it has closed.
    static void Open(bool tv);

    explicit fDlgXinZhangFind(QWidget* owner);

    bool bDsBaoTing = true;   // true TV, false broadband; set before Form_Load
    QCheckBox* cekXinZhuang = nullptr;   // "仅找出在此时间开户并无办理迁移等其它业务的用户。", checked at opening

    // What the boxes hold now.
    queries::XinZhangChoice Choice() const;

protected:
    bool tv() const override { return bDsBaoTing; }
    queries::SubscriberList Chosen() const override;
};
