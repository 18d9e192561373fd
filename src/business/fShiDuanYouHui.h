#pragma once
// The period-discount window (时段优惠): the five settings of the discount
// for payments of enough months within a date window. Its conditions read as
// one sentence; OK stores them (the dates as "yyyy-MM-dd"), Cancel and Esc
// leave what is stored. The rules it shares with the business window are in
// fShiDuanYouHuiRules.h.
#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class fShiDuanYouHui : public QDialog {
    Q_OBJECT
public:
    // Shows the window modeless over the main window and gives it the focus
    // (loading it first when it is not open).
    static void Show();
    // The open window, or none.
    static fShiDuanYouHui* Instance();

    // [0] "满足下列条件时可以获得优惠；", [1] "不设置时段优惠；" (selected in the design).
    QRadioButton* optYouHui[2] = {};
    QGroupBox* Frame1 = nullptr;
    // "缴费时间在", "至", "并且一次缴费满", "个月可获得金额", "元的优惠。"
    QLabel* lbl[5] = {};
    QDateEdit* dtpDate1 = nullptr;
    QDateEdit* dtpDate2 = nullptr;
    QLineEdit* txtMonth = nullptr;
    QComboBox* cbo = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Fills the controls from the stored settings, in order: the two dates,
    // the month count, the amount, the switch. A stored date that cannot be
    // read is reported (ShowErr) and the controls not yet filled keep their
    // design values (the defaults, the discount off).
    void Form_Load();
    // The conditions are open exactly while "满足下列条件时可以获得优惠；" is selected.
    void optYouHui_Click();
    // Stores the five settings and closes. While the conditions are open, a
    // month count that is not a whole number from 1, then an amount that is
    // not a number from 0, is refused: that box takes the focus with its text
    // selected and nothing is stored. A failure while storing is reported
    // and the window stays open. True when closed.
    bool cmdOk_Click();
    void cmdCancel_Click();

private:
    explicit fShiDuanYouHui(QWidget* owner);
};
