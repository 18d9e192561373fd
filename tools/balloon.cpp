// tunvex-balloon: shows the balloon pop-up and prints the answer it gets back.
//
//   tunvex-balloon --message TEXT [--title TEXT] [--icon N] [--show-close 0|1]
//                  [--auto-close-time S] [--font-size PT] [--font-face NAME]
//                  [--at-mouse 0|1] [--x PX] [--y PX]
//                  [--button1 0|1] [--caption1 TEXT] [--button2 0|1] [--caption2 TEXT]
//                  [--button3 0|1] [--caption3 TEXT] [--modal 0|1] [--boxes N]
//                  [--style Balloon|Input]
//
// A host object takes the answer and prints "MsgBack:<caption>" or
// "InputBack:<text>"; a balloon that closes without an answer prints
// "closed". Exit 0 once the balloon has closed, 2 for bad options. The host is
// no window, so a modal balloon blocks the whole program.
#include <QApplication>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <cstdio>
#include <functional>

#include "CommandLine.h"
#include "widgets/cMsg.h"
#include "widgets/fPop.h"

namespace {

class Host : public QObject {
    Q_OBJECT
public:
    bool answered = false;

    Q_INVOKABLE void MsgBack(const QString& caption) { Say(QStringLiteral("MsgBack:") + caption); }
    Q_INVOKABLE void InputBack(const QString& text) { Say(QStringLiteral("InputBack:") + text); }

private:
    void Say(const QString& line)
    {
        answered = true;
        std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
    }
};

const char* const kUsage =
    "usage: tunvex-balloon --message TEXT [--title TEXT] [--icon N] [--show-close 0|1]\n"
    "                      [--auto-close-time S] [--font-size PT] [--font-face NAME]\n"
    "                      [--at-mouse 0|1] [--x PX] [--y PX]\n"
    "                      [--button1 0|1] [--caption1 TEXT] [--button2 0|1] [--caption2 TEXT]\n"
    "                      [--button3 0|1] [--caption3 TEXT] [--modal 0|1] [--boxes N]\n"
    "                      [--style Balloon|Input]\n"
    "Shows the balloon pop-up and prints the answer it gets back.\n";

int Usage(const QString& why)
{
    return cmdline::Refuse("tunvex-balloon: " + why.toStdString(), kUsage);
}

// Reads the options into `a`; an empty text on success, else what is wrong.
QString ReadOptions(const QStringList& args, BalloonArgs& a, bool& gotMessage)
{
    const auto number = [](int& to) {
        return [&to](const QString& v) {
            bool ok = false;
            const int n = v.toInt(&ok);
            if (ok)
                to = n;
            return ok;
        };
    };
    const auto flag = [](bool& to) {
        return [&to](const QString& v) {
            if (v != QStringLiteral("0") && v != QStringLiteral("1"))
                return false;
            to = v == QStringLiteral("1");
            return true;
        };
    };
    const auto text = [](QString& to) {
        return [&to](const QString& v) {
            to = v;
            return true;
        };
    };
    const QHash<QString, std::function<bool(const QString&)>> options{
        {QStringLiteral("--message"), [&](const QString& v) { gotMessage = true; return text(a.Message)(v); }},
        {QStringLiteral("--title"), text(a.title)},
        {QStringLiteral("--icon"), number(a.Icon)},
        {QStringLiteral("--show-close"), flag(a.showClose)},
        {QStringLiteral("--auto-close-time"), number(a.autoCloseTime)},
        {QStringLiteral("--font-size"), number(a.fontSize)},
        {QStringLiteral("--font-face"), text(a.fontFace)},
        {QStringLiteral("--at-mouse"), flag(a.PutAtCurrentMousePos)},
        {QStringLiteral("--x"), number(a.XinPixels)},
        {QStringLiteral("--y"), number(a.YinPixels)},
        {QStringLiteral("--button1"), flag(a.Button1)},
        {QStringLiteral("--caption1"), text(a.Caption1)},
        {QStringLiteral("--button2"), flag(a.Button2)},
        {QStringLiteral("--caption2"), text(a.Caption2)},
        {QStringLiteral("--button3"), flag(a.Button3)},
        {QStringLiteral("--caption3"), text(a.Caption3)},
        {QStringLiteral("--modal"), flag(a.vbMod)},
        {QStringLiteral("--boxes"), number(a.intBoxes)},
        {QStringLiteral("--style"), text(a.Style)},
    };
    for (qsizetype i = 0; i < args.size(); i += 2) {
        const QString& name = args[i];
        const auto option = options.constFind(name);
        if (option == options.constEnd())
            return QStringLiteral("unknown option %1").arg(name);
        if (i + 1 >= args.size())
            return QStringLiteral("missing value after %1").arg(name);
        if (!(*option)(args[i + 1]))
            return QStringLiteral("bad value for %1: %2").arg(name, args[i + 1]);
    }
    if (!gotMessage)
        return QStringLiteral("--message is required");
    return QString();
}

}  // namespace

int main(int argc, char** argv)
{
    // The options are read before Qt sees them: Qt would take --style as the
    // name of a widget style. Qt gets the program's name only.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    for (qsizetype i = 0; i < args.size(); i += 2)   // the options' names, as ReadOptions pairs them
        if (cmdline::IsHelp(args[i].toStdString()))
            return cmdline::Help(kUsage);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // The balloon is the only window; the program ends when its answer is out.
    QApplication::setQuitOnLastWindowClosed(false);

    Host host;
    BalloonArgs a;
    a.FormX = &host;
    bool gotMessage = false;
    const QString wrong = ReadOptions(args, a, gotMessage);
    if (!wrong.isEmpty())
        return Usage(wrong);

    const auto finish = [&host] {
        if (!host.answered) {
            std::printf("closed\n");
            std::fflush(stdout);
        }
    };
    QPointer<fPop> shown = objMsg()->popUpBalloon(a);
    if (!shown) {
        finish();
        return 0;
    }
    QObject::connect(shown.data(), &QObject::destroyed, &app, [&] {
        finish();
        QApplication::quit();
    });
    return app.exec();
}

#include "balloon.moc"
