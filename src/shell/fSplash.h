#pragma once
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;

// The splash window: borderless, top left on the screen, above the other
// windows and out of the task bar. Half a second after it has loaded, its
// timer hands over to the start-up (the loader). A click or a key on it
// closes it; before the timer has fired that ends the program, since nothing
// else is open yet.
class fSplash : public QWidget {
    Q_OBJECT
public:
    // The loader runs once, at the first firing of Timer1.
    explicit fSplash(std::function<void()> loader = {}, QWidget* parent = nullptr);
    ~fSplash() override;

    // The splash window on screen, or null once it is closed. The start-up
    // closes it, and the database connection writes its wait text into it.
    static fSplash* Instance();

    void Form_Load();
    void Timer1_Timer();

    QLabel* lblVer[2] = {};
    QLabel* lblTimes = nullptr;
    QLabel* picSplash = nullptr;
    QTimer Timer1;

    bool TimerFired() const { return fired_; }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    std::function<void()> loader_;
    bool fired_ = false;
};
