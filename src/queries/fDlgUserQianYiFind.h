#pragma once
// The relocation query ("电视迁移用户查询", for both lines of business):
// the subscribers whose last business in a period was a relocation.
#include "queries/fDlgUserQueryFrame.h"

class QCheckBox;

class fDlgUserQianYiFind : public fDlgUserQueryFrame {
    Q_OBJECT
public:
    // Opens the dialog modally over the main window for TV (`tv`) or
    // broadband, and returns when it has closed.
    static void Open(bool tv);

    explicit fDlgUserQianYiFind(QWidget* owner);

    bool bDsBaoTing = true;   // true TV, false broadband; set before Form_Load
    QCheckBox* cekQianQi = nullptr;   // "找出最后办理业务为拆迁的用户", checked at opening

    // What the boxes hold now.
    queries::QianYiChoice Choice() const;

protected:
    bool tv() const override { return bDsBaoTing; }
    queries::SubscriberList Chosen() const override;
};
