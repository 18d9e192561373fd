#pragma once
// Acts on each modal window as it comes up, from the event loop, as an
// operator's hand would: for tests that open a real window with exec().
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testenv {

class ModalHand {
public:
    // `act` is called once for every modal window that becomes the active
    // one while the hand lives.
    explicit ModalHand(std::function<void(QWidget*)> act) : act_(std::move(act))
    {
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == last_)
                return;
            last_ = modal;
            act_(modal);
        });
        timer_.start();
    }

    // A hand that closes every modal dialog (reject) and counts them.
    static std::function<void(QWidget*)> Closing(int* count)
    {
        return [count](QWidget* w) {
            if (count)
                ++*count;
            if (auto* d = qobject_cast<QDialog*>(w))
                QTimer::singleShot(0, d, [d] { d->reject(); });
        };
    }

private:
    std::function<void(QWidget*)> act_;
    QTimer timer_;
    QPointer<QWidget> last_;
};

}  // namespace testenv
