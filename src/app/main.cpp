#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    // The notice windows place themselves on the screen, which Wayland does not allow.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tunvex"));
    QLabel label(QStringLiteral("有线电视收费系统"));
    label.show();
    return app.exec();
}
