#pragma once
// Acts on each modal window as it comes up, from the event loop, as an
// operator's hand would: for tests that open a real window with exec().
#include <QApplication>
#include <QDialog>
#include <QList>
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
            // A window comes back on top when a notice over it closes: it
            // has been seen already.
            if (!modal || seen_.contains(modal))
                return;
            seen_.append(modal);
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
    QList<QPointer<QWidget>> seen_;
};

}  // namespace testenv
