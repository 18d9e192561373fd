#pragma once
// The period-discount window (时段优惠): the five settings of the discount
// for payments of enough months within a date window.
#include <QDialog>

class fShiDuanYouHui : public QDialog {
    Q_OBJECT
public:
    // Shows the window modeless over the main window and gives it the focus
    // (loading it first when it is not open).
    static void Show();
};
