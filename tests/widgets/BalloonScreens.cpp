// The balloons as the operator sees them over a grey desktop: the shape with
// its tail, one held back at the screen's corner, the answer buttons, the
// input boxes, the three icons, the close mark's pictures close up, and one
// that closes by itself. With TUNVEX_SHOTS set each is saved as a PNG.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "support/ScreenCheck.h"
#include "support/ScreensSuite.h"
#include "widgets/cMsg.h"
#include "widgets/fPop.h"

namespace {

class BalloonScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test shows a grey full-screen widget first, so balloons are seen and grabbed
        // against a known background.
        desktop_.setStyleSheet(QStringLiteral("background: rgb(128, 138, 150);"));
        desktop_.setGeometry(QGuiApplication::primaryScreen()->geometry());
        desktop_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&desktop_));
    }
    void TearDown() override
    {
        // A QPointer turns null for a balloon that already deleted itself, so deleting through it
        // is harmless.
        for (const QPointer<fPop>& f : shown_)
            delete f.data();
    }

    // Forces a non-modal balloon at fixed pixel coordinates so the call returns at once; every
    // shown balloon is kept for Clear and TearDown.
    fPop* At(BalloonArgs a, int x, int y)
    {
        a.vbMod = false;
        a.PutAtCurrentMousePos = false;
        a.XinPixels = x;
        a.YinPixels = y;
        fPop* f = objMsg()->popUpBalloon(a);
        EXPECT_TRUE(f);
        if (f) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
            shown_ << f;
        }
        return f;
    }
    void Clear()
    {
        for (const QPointer<fPop>& f : shown_)
            delete f.data();
        shown_.clear();
    }
    static void Settle()
    {
        // The window manager places and paints what was just shown.
        QTest::qWait(100);
        QCoreApplication::processEvents();
    }
    // A piece of the screen, enlarged, to look at pixels.
    static void ZoomShot(const QString& name, const QRect& r, int factor)
    {
        const QString shots = qEnvironmentVariable("TUNVEX_SHOTS");
        // Without TUNVEX_SHOTS nothing is grabbed or saved.
        if (shots.isEmpty())
            return;
        QDir().mkpath(shots);
        // Window id 0 grabs from the whole screen, taking in the grey desktop around the balloon's
        // outline.
        const QPixmap pm = QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
        // The fast transformation keeps each pixel a sharp block when enlarged.
        pm.scaled(pm.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .save(QDir(shots).filePath(name + QStringLiteral(".png")));
    }

    QWidget desktop_;
    QList<QPointer<fPop>> shown_;
};

BalloonArgs Message(const QString& text)
{
    BalloonArgs a;
    a.Message = text;
    return a;
}

}  // namespace

SCREENS_TEST_F(BalloonScreens, Balloon)
{
    fPop* plain = At(Message(QStringLiteral("用户资料已保存。下次缴费时请带上缴费卡，谢谢合作!")), 200, 150);
    ASSERT_TRUE(plain);
    Settle();
    screencheck::ShotScreen(QStringLiteral("balloon-message"));
    // Four pixels on every side catch the frame and the tail's outline.
    ZoomShot(QStringLiteral("balloon-message-zoom"), plain->frameGeometry().adjusted(-4, -4, 4, 4), 3);

    // The close mark under the mouse and pressed, close up.
    QLabel* x = plain->imgX;
    const QPoint mid = x->rect().center();
    // The move is sent straight to the label with no button held, giving the hover picture; the
    // press that follows gives the pressed one.
    QMouseEvent hover(QEvent::MouseMove, mid, x->mapToGlobal(mid), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(x, &hover);
    Settle();
    // Six pixels of margin around the mark, in screen coordinates, enlarged six times.
    const QRect mark(x->mapToGlobal(QPoint(-6, -6)), x->size() + QSize(12, 12));
    ZoomShot(QStringLiteral("balloon-closemark-hover"), mark, 6);
    QMouseEvent press(QEvent::MouseButtonPress, mid, x->mapToGlobal(mid), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(x, &press);
    Settle();
    ZoomShot(QStringLiteral("balloon-closemark-pressed"), mark, 6);
    Clear();

    // At the bottom right corner the balloon is held inside the screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    BalloonArgs edge = Message(QStringLiteral("右下角的提示"));
    edge.Icon = 48;
    // Two pixels inside the bottom-right corner, so both the right and the bottom hold apply; the
    // next balloon is held only at the right.
    At(edge, screen.right() - 2, screen.bottom() - 2);
    BalloonArgs right = Message(QStringLiteral("右边的提示"));
    At(right, screen.right() - 10, 300);
    Settle();
    screencheck::ShotScreen(QStringLiteral("balloon-edges"));
    Clear();

    BalloonArgs buttons = Message(QStringLiteral("要打印收据吗?"));
    buttons.title = QStringLiteral("打印");
    buttons.Button3 = true;
    buttons.Caption1 = QStringLiteral("稍后");
    buttons.Caption2 = QStringLiteral("打印");
    buttons.Caption3 = QStringLiteral("不打印");
    At(buttons, 150, 120);
    BalloonArgs two = Message(QStringLiteral("确认删除这条收费记录?"));
    two.Icon = 48;
    two.Button2 = true;
    two.Caption2 = QStringLiteral("是");
    two.Caption3 = QStringLiteral("否");
    At(two, 550, 120);

    BalloonArgs input = Message(QStringLiteral("请输入授权码和用户编号"));
    input.Style = QStringLiteral("Input");
    input.intBoxes = 2;
    // Both boxes get typed text so the shot shows two filled boxes.
    fPop* in = At(input, 150, 400);
    ASSERT_TRUE(in);
    QTest::keyClicks(in->txtInput, QStringLiteral("12345"));
    QTest::keyClicks(in->txtInput2, QStringLiteral("00120034"));
    BalloonArgs one = Message(QStringLiteral("请输入新的密码"));
    one.Style = QStringLiteral("Input");
    At(one, 550, 400);
    Settle();
    screencheck::ShotScreen(QStringLiteral("balloon-buttons-and-input"));
    Clear();

    const struct {
        int icon;
        const char* text;
    } icons[] = {{16, "数据库打开失败"}, {48, "该用户已欠费三个月"}, {64, "今天的收费已全部上传"}};
    // Each icon balloon stands 130 pixels below the one before, starting at 100; the zoom
    // rectangle at 180, 90, 260 by 360, spans all three.
    int y = 100;
    for (const auto& i : icons) {
        BalloonArgs a = Message(QString::fromUtf8(i.text));
        a.Icon = i.icon;
        At(a, 200, y);
        y += 130;
    }
    Settle();
    screencheck::ShotScreen(QStringLiteral("balloon-icons"));
    ZoomShot(QStringLiteral("balloon-icons-zoom"), QRect(180, 90, 260, 360), 3);
    Clear();

    BalloonArgs soon = Message(QStringLiteral("一秒后自动关闭"));
    soon.autoCloseTime = 1;
    // Held in a QPointer because the balloon may delete itself when its second runs out.
    QPointer<fPop> f = At(soon, 300, 200);
    Settle();
    screencheck::ShotScreen(QStringLiteral("balloon-autoclose-before"));
    // Waits up to 3 s for the auto close before the after shot.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.isNull() || !f->isVisible(); }, 3000));
    Settle();
    screencheck::ShotScreen(QStringLiteral("balloon-autoclose-after"));
}
