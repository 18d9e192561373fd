#include "widgets/DialogPlace.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "widgets/fPopTip.h"

namespace widgets {
namespace {
const char* const kPlaced = "tunvexPlacedOverOwner";

QWidget* OwnerOf(QWidget* dialog)
{
    const auto usable = [dialog](QWidget* w) {
        return w && w != dialog && w->isVisible() && !w->isMinimized();
    };
    if (QWidget* parent = dialog->parentWidget(); parent && usable(parent->window()))
        return parent->window();
    if (QWidget* active = QApplication::activeWindow(); usable(active))
        return active;
    return nullptr;
}

class DialogCentring : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The show event comes before the window is mapped, so the window
        // system never sees the dialog anywhere else.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && qobject_cast<QDialog*>(w) && !qobject_cast<fPopTip*>(w)
                && !w->property(kPlaced).toBool()) {
                // Only the first showing: a dialog the user has moved and that
                // is shown again stays where it was put.
                w->setProperty(kPlaced, true);
                // The dialog handles its show event first, since some (the
                // message box) take their final size there; then it is placed.
                QCoreApplication::sendEvent(w, event);
                CentreOverOwner(w);
                return true;
            }
        }
        return false;
    }
};
}

void CentreOverOwner(QWidget* dialog)
{
    if (!dialog)
        return;
    QWidget* owner = OwnerOf(dialog);
    const QScreen* screen = owner ? owner->screen() : dialog->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QPoint centre = owner ? owner->frameGeometry().center() : area.center();

    // On X11 the window manager frames a window only once it is mapped, so
    // before its first showing the dialog's place is that of its own area.
    // It will get the caption and borders the owner has: the frame to be
    // centred is that much larger, and the dialog's area sits inside it by
    // the caption and the left border.
    QMargins frame;
    if (owner && QGuiApplication::platformName() == QStringLiteral("xcb")
        && dialog->frameGeometry() == dialog->geometry()) {
        const QRect outer = owner->frameGeometry();
        const QRect inner = owner->geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }
    QRect r(QPoint(0, 0), dialog->frameGeometry().size().grownBy(frame));
    r.moveCenter(centre);
    if (area.isValid()) {
        // Kept on the screen, with its caption reachable.
        r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() + 1 - r.width())));
        r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() + 1 - r.height())));
    }
    dialog->move(r.topLeft() + QPoint(frame.left(), frame.top()));
}

QObject* InstallDialogCentring(QObject* application)
{
    auto* filter = new DialogCentring(application);
    application->installEventFilter(filter);
    return filter;
}
}
