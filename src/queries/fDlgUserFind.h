#pragma once
// The subscriber query ("用户查询"): the subscribers who opened their
// account in a period, or those whose name, former name or remark holds the
// typed keywords (no keyword: every subscriber with a service record). The
// keyword frame lies over the date frame until "按用户开户日期查询" is
// checked.
#include "queries/fDlgUserQueryFrame.h"

class QCheckBox;
class QLineEdit;

class fDlgUserFind : public fDlgUserQueryFrame {
    Q_OBJECT
public:
    // Opens the dialog modally over the main window for TV (`tv`) or
    // broadband, and returns when it has closed.
    static void Open(bool tv);

    explicit fDlgUserFind(QWidget* owner);

    bool bDs = true;   // true TV, false broadband; set before Form_Load
    QGroupBox* FraKaiHuShiJian = nullptr;   // "开户日期为": the period frame
    QGroupBox* FraYongHuZiLiao = nullptr;   // "用户资料": the keywords
    QLineEdit* txtMingCheng = nullptr;
    QLineEdit* txtOldName = nullptr;
    QLineEdit* txtBeiZhu = nullptr;
    QCheckBox* cekKaiHuShiJian = nullptr;   // "按用户开户日期查询", clear at opening

    // Shows the date frame while the box is checked, the keywords otherwise.
    void cekKaiHuShiJian_Click();
    // What the boxes hold now.
    queries::UserFindChoice Choice() const;

protected:
    bool tv() const override { return bDs; }
    queries::SubscriberList Chosen() const override;
};
