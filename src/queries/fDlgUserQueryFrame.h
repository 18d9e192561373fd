#pragma once
// The frame the subscriber query dialogs stand on: a period part (the four
// period buttons and the date pickers), the buttons 确定, 取消 and 高级 beside
// it, room below it for a member's own check box, and the advanced options
// with their hint, out of sight until 高级. Modal over the main window; each
// opening is a fresh dialog. 确定 builds the member's list, closes the dialog
// and lists it in the result list; 取消 or Esc lists nothing.
#include <QDialog>
#include <QString>

#include <array>

#include "queries/SubscriberQueries.h"

class QDateTimeEdit;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace queries {
class AdvancedBox;
class PeriodChoice;
}

class fDlgUserQueryFrame : public QDialog {
    Q_OBJECT
public:
    ~fDlgUserQueryFrame() override;

    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdAdvance = nullptr;
    QGroupBox* FraPeriod = nullptr;   // the period frame (the member's caption)
    std::array<QRadioButton*, 4> Options{};
    QDateTimeEdit* dtpTimeStart = nullptr;   // null where only an end is chosen
    QDateTimeEdit* dtpEnd = nullptr;
    queries::AdvancedBox* Frame1 = nullptr;   // "高级查询选项": CboJiBue, cboQiYi, cboXiaoQi, txtAddress
    QWidget* Label7 = nullptr;                // the hint beside it
    QWidget* Advanced = nullptr;              // the part 高级 shows

    // The load: areas, districts and the levels of the line of business
    // (which also become rJiBue for the result list's arrears). A failure
    // is reported and the dialog still opens.
    void Form_Load();
    // The first showing: the start picker today, the end picker now.
    void Form_Activate();
    void cmdAdvance_Click();
    void cmdCancel_Click();
    // Builds the member's list, closes the dialog and hands the list to the
    // result list window.
    void cmdOk_Click();

    // The period as days (time of day dropped).
    queries::Period Days() const;

protected:
    // `withStart`: a start and an end picker ("时间起:", "至:"); without,
    // one end picker labelled `endLabel`, shown with its time of day.
    fDlgUserQueryFrame(QWidget* owner, const QString& caption, const QString& periodCaption, bool withStart,
                       const QString& endLabel = QString());

    // The member's line of business: true TV, false broadband.
    virtual bool tv() const = 0;
    // The member's list, from what its boxes hold now.
    virtual queries::SubscriberList Chosen() const = 0;

    // Where a member puts widgets over the period frame (row 0, column 0)
    // and its check box under it (row 1).
    QGridLayout* m_place = nullptr;

    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QHBoxLayout* m_top = nullptr;   // the period part and the buttons
    queries::PeriodChoice* m_period = nullptr;
    bool m_activated = false;
};
