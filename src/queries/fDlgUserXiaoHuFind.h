#pragma once
// The cancelled-subscriber query ("注销用户查询"): the subscribers cancelled
// in a period, the archive of cancelled subscribers, and, below 高级, the
// purge of one subscriber by serial or subscriber number. Modal over the
// main window; a list closes it, a purge does not. No cancel button: Esc
// does nothing, the close box closes it. Its rules are in CancelledQuery.h.
#include <QDialog>

#include <array>

#include "queries/CancelledQuery.h"

class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace queries {
class AdvancedBox;
class PeriodChoice;
}

class fDlgUserXiaoHuFind : public QDialog {
    Q_OBJECT
public:
    // Opens the dialog for the TV (bDs) or broadband tables and waits until
    // it closes. The caller has checked the right 业务查询.
    static void Open(bool bDs);

    fDlgUserXiaoHuFind(bool bDs, QWidget* owner);

    const bool bDs;

    QGroupBox* Frame2 = nullptr;
    std::array<QRadioButton*, 4> Options{};
    QDateTimeEdit* dtpTimeStart = nullptr;
    QDateTimeEdit* dtpEnd = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAll = nullptr;
    QPushButton* cmdAdvance = nullptr;
    QWidget* lower = nullptr;   // what shows after 高级
    queries::AdvancedBox* Frame1 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* txtLiuShuiHao = nullptr;
    QPushButton* Delete = nullptr;

    void Form_Load();
    void Form_Activate();
    void cmdAdvance_Click();
    void cmdOk_Click();
    void cmdAll_Click();
    void Delete_Click();

    // What the boxes hold.
    queries::CancelledSession Session() const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    queries::PeriodChoice* m_period = nullptr;
    bool m_activated = false;
};
