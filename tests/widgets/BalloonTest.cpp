// The balloon window: what a call shows, where it stands, the answers its host
// gets, and the ways it closes.
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "BalloonHost.h"
#include "platform/settings/Settings.h"
#include "support/ModalHand.h"
#include "support/TypingWindow.h"
#include "support/TestEnv.h"
#include "widgets/cMsg.h"
#include "widgets/fPop.h"

namespace {

class Balloon : public ::testing::Test {
protected:
    void SetUp() override { testenv::ClearSettings(); }
    void TearDown() override
    {
        QList<QPointer<fPop>> left;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<fPop*>(w))
                left << f;
        for (const QPointer<fPop>& f : left)
            delete f.data();
    }

    // A balloon that is not modal, so the test goes on while it stands.
    static QPointer<fPop> Open(BalloonArgs a)
    {
        a.vbMod = false;
        QPointer<fPop> f = objMsg()->popUpBalloon(a);
        EXPECT_TRUE(f && f->isVisible());
        return f;
    }
    static bool Closed(const QPointer<fPop>& f) { return f.isNull() || !f->isVisible(); }
    static bool Released(const QPointer<fPop>& f)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return f.isNull();
    }
    static void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
                          Qt::MouseButton button = Qt::NoButton)
    {
        QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
};

BalloonArgs ThreeButtons(QObject* host)
{
    BalloonArgs a;
    a.Message = QStringLiteral("要打印收据吗?");
    a.Button3 = true;
    a.Caption1 = QStringLiteral("确定");
    a.Caption2 = QStringLiteral("是");
    a.Caption3 = QStringLiteral("否");
    a.FormX = host;
    return a;
}

BalloonArgs Input(QObject* host, int boxes)
{
    BalloonArgs a;
    a.Message = QStringLiteral("请输入授权码");
    a.Style = QStringLiteral("Input");
    a.intBoxes = boxes;
    a.FormX = host;
    return a;
}

// The right-most column of dark ink the label draws.
int InkRight(QLabel* l)
{
    const QImage img = l->grab().toImage();
    int right = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                right = std::max(right, x);
    return right;
}

}  // namespace

// A message alone: the program's title and five blanks with no icon before
// it, the close mark and nothing else; modal, at the mouse; the close mark
// ends it and the call returns without an answer.
TEST_F(Balloon, AMessageAloneShowsTheProgramTitleAndClosesByItsMark)
{
    struct Case {
        const char* stored;
        const char* title;
    };
    const Case cases[] = {{nullptr, "Kestrune     "}, {"城关有线电视", "城关有线电视     "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        testenv::ClearSettings();
        if (c.stored)
            SaveSetting(QStringLiteral("Kestrune"), QStringLiteral("System"), QStringLiteral("Title"),
                        QString::fromUtf8(c.stored));
        QCursor::setPos(300, 200);
        BalloonHost host;
        int seen = 0;
        testenv::ModalHand hand([&](QWidget* w) {
            auto* f = qobject_cast<fPop*>(w);
            ASSERT_TRUE(f);
            ++seen;
            EXPECT_EQ(f->lblTitle->text(), QString::fromUtf8(c.title));
            EXPECT_EQ(f->lblTitle->x(), 120 / 15);
            EXPECT_EQ(f->lblMsg->text(), QStringLiteral("已保存"));
            EXPECT_FALSE(f->imgIcon->isVisible());
            EXPECT_TRUE(f->imgX->isVisible());
            for (QWidget* hidden : std::initializer_list<QWidget*>{f->cmdOK, f->cmdYes, f->cmdNo, f->txtInput,
                                                                  f->txtInput2})
                EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
            EXPECT_FALSE(f->Timer1->isActive());
            EXPECT_EQ(f->lblMsg->font().families().value(0), QStringLiteral("宋体"));
            EXPECT_EQ(f->lblMsg->font().pointSize(), 10);
            EXPECT_TRUE(f->lblTitle->font().bold());
            EXPECT_EQ(f->windowModality(), Qt::ApplicationModal);
            EXPECT_EQ(f->parentWidget(), nullptr);
            // The tail's tip, 16 pixels in from the left edge, on the pointer.
            EXPECT_EQ(f->pos(), QPoint(300 - 16, 200));
            QTest::mouseClick(f->imgX, Qt::LeftButton);
        });
        BalloonArgs a;
        a.Message = QStringLiteral("已保存");
        a.FormX = &host;
        EXPECT_EQ(objMsg()->popUpBalloon(a), nullptr);
        EXPECT_EQ(seen, 1);
        EXPECT_TRUE(host.calls.isEmpty());
    }
}

TEST_F(Balloon, AModalBalloonBelongsToItsHostsWindow)
{
    QWidget window;
    auto* inner = new QWidget(&window);
    window.show();
    QPointer<fPop> shown;
    testenv::ModalHand hand([&](QWidget* w) {
        shown = qobject_cast<fPop*>(w);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->parentWidget(), &window);
        QTest::mouseClick(shown->cmdYes, Qt::LeftButton);
    });
    BalloonArgs a = ThreeButtons(inner);
    objMsg()->popUpBalloon(a);
    EXPECT_TRUE(shown.isNull()) << "released when the call returns";
}

// The buttons answer the host by name and close the balloon; OK of the input
// style waits until every box that shows holds text.
TEST_F(Balloon, AnswersGoToTheHostByName)
{
    using Button = QPushButton* fPop::*;
    struct Case {
        const char* name;
        bool input;
        int boxes;
        const char* typed1;
        const char* typed2;
        Button press;
        const char* answer; // nullptr: no answer, the balloon stays
    };
    const Case cases[] = {
        {"Yes", false, 0, "", "", &fPop::cmdYes, "MsgBack:是"},
        {"No", false, 0, "", "", &fPop::cmdNo, "MsgBack:否"},
        {"OK", false, 0, "", "", &fPop::cmdOK, "MsgBack:确定"},
        {"one box", true, 1, "abc", "", &fPop::cmdOK, "InputBack:abc,"},
        {"two boxes", true, 2, "12", "34", &fPop::cmdOK, "InputBack:12,34"},
        {"the box left empty", true, 1, "", "", &fPop::cmdOK, nullptr},
        {"the second box left empty", true, 2, "12", "", &fPop::cmdOK, nullptr},
        {"Cancel", true, 2, "12", "", &fPop::cmdNo, "InputBack:Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BalloonHost host;
        QPointer<fPop> f = Open(c.input ? Input(&host, c.boxes) : ThreeButtons(&host));
        ASSERT_TRUE(f);
        QTest::keyClicks(f->txtInput, QString::fromUtf8(c.typed1));
        QTest::keyClicks(f->txtInput2, QString::fromUtf8(c.typed2));
        QTest::mouseClick(f.data()->*c.press, Qt::LeftButton);
        if (c.answer) {
            EXPECT_EQ(host.calls, QStringList{QString::fromUtf8(c.answer)});
            EXPECT_TRUE(Closed(f));
            EXPECT_TRUE(Released(f));
        } else {
            EXPECT_TRUE(host.calls.isEmpty());
            EXPECT_FALSE(Closed(f));
            delete f.data();
        }
    }
}

TEST_F(Balloon, WithoutAHostOrItsMethodTheAnswerIsLostAndTheBalloonCloses)
{
    QObject plain;
    for (QObject* host : {static_cast<QObject*>(nullptr), &plain}) {
        for (bool input : {false, true}) {
            SCOPED_TRACE(testing::Message() << (host ? "a host without the method" : "no host")
                                            << (input ? ", Cancel" : ", Yes"));
            QPointer<fPop> f = Open(input ? Input(host, 1) : ThreeButtons(host));
            ASSERT_TRUE(f);
            QTest::mouseClick(input ? f->cmdNo : f->cmdYes, Qt::LeftButton);
            EXPECT_TRUE(Released(f));
        }
    }
}

// Esc closes the balloon without an answer, wherever the keyboard is; the
// window below does not see that Esc.
TEST_F(Balloon, EscClosesItWithoutAnAnswer)
{
    QDialog below;
    auto* edit = new QLineEdit(&below);
    below.show();
    edit->setFocus();

    BalloonHost host;
    QPointer<fPop> f = Open(ThreeButtons(&host));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(Released(f));
    EXPECT_TRUE(below.isVisible()) << "the dialog below kept its Esc";
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(below.isVisible()) << "with the balloon gone, Esc is the dialog's again";

    // Typing into the balloon's own box.
    f = Open(Input(&host, 1));
    QTest::keyClicks(f->txtInput, QStringLiteral("12"));
    QTest::keyClick(f->txtInput, Qt::Key_Escape);
    EXPECT_TRUE(Released(f));

    // Modal.
    testenv::ModalHand hand([&](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    BalloonArgs a = ThreeButtons(&host);
    objMsg()->popUpBalloon(a);
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(Balloon, ItClosesByItselfAfterItsTime)
{
    BalloonHost host;
    BalloonArgs a = ThreeButtons(&host);
    a.autoCloseTime = 1;
    QElapsedTimer clock;
    clock.start();
    QPointer<fPop> f = Open(a);
    ASSERT_TRUE(f);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Closed(f); }, 3000));
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_TRUE(Released(f));

    // Times beyond 32 s run in full.
    a.autoCloseTime = 40;
    f = Open(a);
    EXPECT_GT(f->Timer1->remainingTime(), 39000);
    delete f.data();

    // The input style waits for its answer.
    BalloonArgs in = Input(&host, 1);
    in.autoCloseTime = 1;
    f = Open(in);
    EXPECT_FALSE(f->Timer1->isActive());
}

TEST_F(Balloon, TitleAndMessageShowTheirTextsAsTyped)
{
    BalloonArgs a;
    a.Message = QStringLiteral("<b>x</b>");
    a.title = QStringLiteral("<i>t</i>");
    QPointer<fPop> f = Open(a);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->lblMsg->text(), QStringLiteral("<b>x</b>"));
    // Read as markup, each would draw a single letter.
    const int letter = f->lblMsg->fontMetrics().horizontalAdvance(QLatin1Char('x'));
    EXPECT_GT(InkRight(f->lblMsg), 5 * letter);
    EXPECT_GT(InkRight(f->lblTitle), 5 * f->lblTitle->fontMetrics().horizontalAdvance(QLatin1Char('t')));
}

// The cashier types on while a balloon comes up. (Run the test program on xcb
// under a window manager, e.g. openbox in xvfb-run, to see the manager's side;
// offscreen there is none.)
TEST_F(Balloon, ItLeavesTheKeyboardWithTheWindowBeingTyped)
{
    testenv::TypingWindow typing;
    ASSERT_TRUE(typing.Open());

    QPointer<fPop> balloon = Open(ThreeButtons(nullptr));
    QPointer<fPop> input = Open(Input(nullptr, 1));
    ASSERT_TRUE(balloon && input);
    for (fPop* f : {balloon.data(), input.data()})
        EXPECT_TRUE(f->testAttribute(Qt::WA_ShowWithoutActivating));
    // The answer buttons never want the keyboard; the input boxes take it
    // once clicked, so that style must accept the focus.
    EXPECT_TRUE(balloon->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_FALSE(input->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
        return; // the offscreen platform activates every window it shows
    QTest::qWait(50);
    EXPECT_TRUE(typing.KeepsTyping(QStringLiteral("abc"), QStringLiteral("abc")));

    // A modal balloon has the keyboard while it blocks the window, and gives
    // it back when it closes.
    testenv::ModalHand hand([&](QWidget* w) { QTimer::singleShot(100, w, [w] { w->close(); }); });
    BalloonArgs a = ThreeButtons(nullptr);
    objMsg()->popUpBalloon(a);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &typing.window; }, 2000));
    EXPECT_TRUE(typing.KeepsTyping(QStringLiteral("d"), QStringLiteral("abcd")));
}

TEST_F(Balloon, ItIsShapedAsABalloonWithABlackFrame)
{
    BalloonArgs a;
    a.Message = QStringLiteral("提示");
    a.showClose = false;
    QPointer<fPop> f = Open(a);
    ASSERT_TRUE(f);
    const int w = f->width();
    const int h = f->height();
    EXPECT_EQ(w, 3360 / 15);
    EXPECT_TRUE(f->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(f->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(f->windowFlags() & Qt::Tool) << "kept out of the task bar";

    const QRegion shape = f->mask();
    const struct {
        QPoint at;
        bool inside;
    } points[] = {
        {{16, 0}, true},  {{15, 0}, false}, {{17, 0}, false}, {{34, 18}, true}, {{35, 18}, false},
        {{4, 19}, false}, {{5, 19}, true},  {{0, 24}, true},  {{w - 1, h / 2}, true}, {{w, h / 2}, false},
        {{4, h - 1}, false}, {{5, h - 1}, true},
    };
    for (const auto& p : points)
        EXPECT_EQ(shape.contains(p.at), p.inside) << p.at.x() << "," << p.at.y();

    const QImage img = f->grab().toImage();
    const QColor paleYellow(255, 255, 225);
    EXPECT_EQ(QColor(img.pixel(w / 2, h / 2 + 10)), paleYellow);
    for (const QPoint at : {QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, 19), QPoint(w / 2, h - 1),
                            QPoint(16, 8), QPoint(16 + 8, 8)})
        EXPECT_EQ(QColor(img.pixel(at)), QColor(Qt::black)) << at.x() << "," << at.y();
    EXPECT_EQ(QColor(img.pixel(18, 8)), paleYellow) << "inside the tail";
}

TEST_F(Balloon, ItStandsAtTheAnchorAndInsideTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCursor::setPos(100, 120);
    struct Case {
        const char* name;
        bool atMouse;
        int x, y;
        QPoint tip; // where the tail's tip points on the axes it is not held back on
        bool heldRight, heldDown;
    };
    const Case cases[] = {
        {"at the pointer", true, 300, 200, {100, 120}, false, false},
        {"at the coordinates", false, 300, 200, {300, 200}, false, false},
        {"one coordinate 0: at the pointer", false, 0, 200, {100, 120}, false, false},
        {"near the right edge", false, screen.width() - 5, 200, {0, 200}, true, false},
        {"near the bottom", false, 300, screen.height() - 5, {300, 0}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BalloonArgs a;
        a.Message = QStringLiteral("提示");
        a.PutAtCurrentMousePos = c.atMouse;
        a.XinPixels = c.x;
        a.YinPixels = c.y;
        QPointer<fPop> f = Open(a);
        ASSERT_TRUE(f);
        const QRect g = f->geometry();
        // 50 twips inside the right edge, 420 above the bottom.
        if (c.heldRight)
            EXPECT_EQ(g.right() + 1, screen.right() + 1 - 3);
        else
            EXPECT_EQ(g.left() + 16, c.tip.x());
        if (c.heldDown)
            EXPECT_EQ(g.bottom() + 1, screen.bottom() + 1 - 28);
        else
            EXPECT_EQ(g.top(), c.tip.y());
        delete f.data();
    }
}

// The close mark answers the mouse with its three pictures; the left button
// held over the balloon drags it along.
TEST_F(Balloon, TheCloseMarkLightsUpAndTheBalloonFollowsADrag)
{
    BalloonHost host;
    QPointer<fPop> f = Open(ThreeButtons(&host));
    ASSERT_TRUE(f);
    QLabel* x = f->imgX;
    const QPoint mid = x->rect().center();
    SendMouse(x, QEvent::MouseMove, mid, Qt::NoButton);
    EXPECT_EQ(f->CloseMarkState(), 1) << "under the mouse";
    SendMouse(x, QEvent::MouseButtonPress, mid, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(f->CloseMarkState(), 2) << "pressed";
    SendMouse(x, QEvent::MouseMove, mid + QPoint(1, 0), Qt::LeftButton);
    EXPECT_EQ(f->CloseMarkState(), 2) << "held";
    SendMouse(f, QEvent::MouseMove, QPoint(40, 40), Qt::NoButton);
    EXPECT_EQ(f->CloseMarkState(), 0) << "the mouse has left it";
    SendMouse(x, QEvent::MouseButtonRelease, QPoint(-30, -30), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(f->CloseMarkState(), 1);
    EXPECT_TRUE(f->isVisible()) << "released away from the mark";

    const QPoint start = f->pos();
    SendMouse(f, QEvent::MouseButtonPress, QPoint(60, 40), Qt::LeftButton, Qt::LeftButton);
    SendMouse(f, QEvent::MouseMove, QPoint(90, 60), Qt::LeftButton);
    SendMouse(f, QEvent::MouseButtonRelease, QPoint(90, 60), Qt::NoButton, Qt::LeftButton);
    if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {
        EXPECT_EQ(f->pos(), start + QPoint(30, 20));
    }
    EXPECT_TRUE(host.calls.isEmpty()) << "a click on the balloon answers nothing";
    EXPECT_TRUE(f->isVisible());

    QTest::mouseClick(x, Qt::LeftButton);
    EXPECT_TRUE(Released(f));
    EXPECT_TRUE(host.calls.isEmpty());
}
