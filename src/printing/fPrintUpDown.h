#pragma once
// The up-down arrows beside a locked text box: each step takes the number
// the box shows, moves it by the increment, held within the range, writes it
// back into the box and raises Change. A step at the end of the range
// changes nothing and raises nothing.
// The arrow keys on the box step as the arrows do.
#include <QWidget>

class QLineEdit;
class QToolButton;

class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit* buddy, int min, int max, int increment, QWidget* parent = nullptr);

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Increment() const { return increment_; }
    QLineEdit* Buddy() const { return buddy_; }

    // A press on the upper or the lower arrow.
    void StepUp() { Step(+1); }
    void StepDown() { Step(-1); }

signals:
    void Change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void Step(int direction);

    QLineEdit* buddy_;
    int min_, max_, increment_;
    QToolButton* up_;
    QToolButton* down_;
};
