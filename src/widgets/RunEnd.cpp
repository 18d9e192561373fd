#include "widgets/RunEnd.h"

#include <QApplication>
#include <QWidget>

#include "widgets/fPopTip.h"

namespace widgets {

void EndRunWithLastWindow(QApplication& app)
{
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, [&app] {
        fPopTip::AfterNotices(&app, [] {
            // A window opened meanwhile keeps the run going; its own close ends it.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
                    return;
            QCoreApplication::quit();
        });
    });
}

}  // namespace widgets
