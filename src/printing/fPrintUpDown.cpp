/*
 * Two auto-repeating buttons and the buddy's Up and Down keys all go through Step, which rewrites
 * the buddy's text and emits Change.
 */
#include "printing/fPrintUpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

#include "core/common/VbConv.h"

UpDown::UpDown(QLineEdit* buddy, int min, int max, int increment, QWidget* parent)
    : QWidget(parent), buddy_(buddy), min_(min), max_(max), increment_(increment)
{
    const auto arrow = [this](Qt::ArrowType type, const char* name) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setArrowType(type);
        b->setAutoRepeat(true);
        // Without focus, the buttons leave focus on the buddy, where the arrow keys are caught.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    up_ = arrow(Qt::UpArrow, "up");
    down_ = arrow(Qt::DownArrow, "down");
    connect(up_, &QToolButton::clicked, this, &UpDown::StepUp);
    connect(down_, &QToolButton::clicked, this, &UpDown::StepDown);
    buddy_->installEventFilter(this);
}

void UpDown::Step(int direction)
{
    const double now = vb::Val(buddy_->text());
    // A value outside the range is pulled back in: with max 50 and 60 shown, Up writes 50 and
    // raises Change. With 50 shown, Up gives 50 again and returns without a signal.
    const double next = std::clamp(now + direction * increment_, double(min_), double(max_));
    if (next == now)
        return;
    buddy_->setText(vb::CStr(next));
    emit Change();
}

bool UpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == buddy_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? +1 : -1);
            // The key is consumed so the box does not also act on it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDown::resizeEvent(QResizeEvent*)
{
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // An odd height gives the lower arrow the extra pixel.
    down_->setGeometry(0, half, width(), height() - half);
}
