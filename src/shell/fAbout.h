#pragma once
#include <QDialog>

class QLabel;
class QFrame;

// The About box: the product title, the version and the operator firm's name,
// with a short legal notice. A click anywhere on it closes it.
class fAbout : public QDialog {
    Q_OBJECT
public:
    explicit fAbout(QWidget* owner = nullptr);

    // The start-up sound of the desktop. This system has no such sound file,
    // so, as with a missing file, the system's default sound is given.
    void PlaySound();

    QLabel* lblTitle[3] = {};
    QLabel* lblVer = nullptr;
    QFrame* shpReg = nullptr;
    QLabel* lblReg = nullptr;
    QLabel* lbl = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void Form_Load();
};
