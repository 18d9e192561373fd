/*
 * Builds the splash window: a full-window picture, a version text with a one-pixel shadow, and the
 * firm's name. Form_Load fills the texts, moves the window to the primary screen's top-left corner
 * and starts Timer1; the first timeout runs the loader once. A static QPointer tracks the window
 * on screen, so Instance() becomes null as soon as the window is closed or deleted. Closing the
 * window before the loader has run quits the application.
 */
#include "shell/fSplash.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>

#include "platform/Twips.h"
#include "widgets/Pictograms.h"
#include "shell/Version.h"
#include "shell/fMain.h"

namespace {
// A function-local static QPointer turns null by itself when the widget is deleted; closeEvent
// also clears it, so Instance() is null once the window is closed even if the widget still lives.
QPointer<fSplash>& Current()
{
    static QPointer<fSplash> s;
    return s;
}

QLabel* MakeLabel(QWidget* parent, const QColor& colour)
{
    auto* l = new QLabel(parent);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    // Clicks pass through the labels to the window itself, so a click anywhere on the window
    // reaches mouseReleaseEvent and closes it.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}
}

fSplash::fSplash(std::function<void()> loader, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , loader_(std::move(loader))
{
    setObjectName(QStringLiteral("fSplash"));
    setFocusPolicy(Qt::StrongFocus);
    const QSize size(platform::TwipsToPixelsX(6675), platform::TwipsToPixelsY(4350));
    setFixedSize(size);

    picSplash = new QLabel(this);
    picSplash->setObjectName(QStringLiteral("picSplash"));
    // This is set after setFixedSize, so rect() already has the final size and the picture covers
    // the whole window.
    picSplash->setGeometry(rect());
    picSplash->setPixmap(pictograms::SplashPicture(size));
    picSplash->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The version in light grey over a dark grey copy a pixel lower left: a
    // shadowed text on the picture.
    QFont verFont;
    verFont.setPointSizeF(9);
    verFont.setBold(true);
    // The shadow is created first so that it lies beneath the light text, since later siblings are
    // drawn on top. Its place below is 15 twips left and 15 twips lower than the light text.
    lblVer[1] = MakeLabel(this, QColor(0x40, 0x40, 0x40));
    lblVer[0] = MakeLabel(this, QColor(0xE0, 0xE0, 0xE0));
    for (int i = 0; i < 2; ++i) {
        lblVer[i]->setObjectName(QStringLiteral("lblVer%1").arg(i));
        lblVer[i]->setFont(verFont);
        lblVer[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    platform::PlaceTwips(lblVer[0], 3300, 2880, 3000, 300);
    platform::PlaceTwips(lblVer[1], 3285, 2895, 3000, 300);

    lblTimes = MakeLabel(this, QColor(0x00, 0x00, 0xC0));
    lblTimes->setObjectName(QStringLiteral("lblTimes"));
    QFont f;
    f.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                   QStringLiteral("Noto Sans CJK SC")});
    f.setPointSizeF(10.5);
    f.setBold(true);
    lblTimes->setFont(f);
    lblTimes->setAlignment(Qt::AlignCenter);
    platform::PlaceTwips(lblTimes, 150, 3600, 6375, 555);

    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, &fSplash::Timer1_Timer);
    // Only the newest splash window is registered; the destructor and closeEvent clear the pointer
    // only while it still points at this window.
    Current() = this;
}

fSplash::~fSplash()
{
    if (Current() == this)
        Current() = nullptr;
}

fSplash* fSplash::Instance()
{
    return Current().data();
}

void fSplash::Form_Load()
{
    lblVer[0]->setText(shell::VersionLabel());
    lblVer[1]->setText(shell::VersionLabel());
    lblTimes->setText(fMain::FirmName());
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().topLeft());
    raise();
    activateWindow();
    Timer1.start();
}

void fSplash::Timer1_Timer()
{
    // The start-up runs once; it may show modal windows, during which the
    // timer must not start it again.
    Timer1.stop();
    if (fired_)
        return;
    fired_ = true;
    if (loader_) {
        try {
            // The loader's exceptions are swallowed here; fired_ is already true, so a later close
            // does not quit the program.
            loader_();
        } catch (...) {
        }
    }
}

void fSplash::mouseReleaseEvent(QMouseEvent*)
{
    close();
}

void fSplash::keyPressEvent(QKeyEvent*)
{
    close();
}

void fSplash::closeEvent(QCloseEvent* e)
{
    // Closed before the start-up began: nothing else may open after it.
    Timer1.stop();
    if (Current() == this)
        Current() = nullptr;
    e->accept();
    // Only a window whose loader never ran ends the application.
    if (!fired_)
        QCoreApplication::quit();
}
