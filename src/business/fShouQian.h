#pragma once
// The authorised-discount window (授权优惠): issues five-digit discount codes,
// each bound to one subscriber with one amount, and changes and finds them.
#include <QWidget>

class fShouQian : public QWidget {
    Q_OBJECT
public:
    // Shows the window modeless over the main window and gives it the focus
    // (loading it first when it is not open).
    static void Show();
};
