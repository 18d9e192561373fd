#include <QApplication>

#include "platform/QtChinese.h"

#include "shell/fMain.h"
#include "shell/fSplash.h"
#include "widgets/RunEnd.h"
#include "widgets/DialogPlace.h"

int main(int argc, char** argv)
{
    // The notice windows place themselves on the screen, which Wayland does not allow.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tunvex"));

    // The program speaks Chinese whatever the machine's language, Qt's own
    // windows (是/否, the file dialogs) included.
    platform::InstallQtChinese();

    // Every dialog opens centred over the window it belongs to.
    widgets::InstallDialogCentring(&app);

    // The splash window's timer brings up the main window, whose load runs
    // the start-up. The windows the main window owns close with it; the
    // program ends when the last window has gone and no notice stands any
    // more, so that the notice of the shutdown is read.
    widgets::EndRunWithLastWindow(app);
    auto* splash = new fSplash([] {
        auto* w = new fMain;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->Form_Load();
    });
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    splash->Form_Load();
    return app.exec();
}
