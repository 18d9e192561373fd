#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/Twips.h"
#include "support/Notices.h"
#include "support/TypingWindow.h"
#include "widgets/PictureBox.h"
#include "widgets/cMsg.h"
#include "widgets/RunEnd.h"
#include "widgets/fPopTip.h"

using platform::TwipsToPixelsX;
using platform::TwipsToPixelsY;

namespace {
// Every test starts with no notice on screen and records the notices accepted.
class Alert : public ::testing::Test {
protected:
    void SetUp() override
    {
        fPopTip::iTipCount = 0;
    }
    void TearDown() override
    {
        for (fPopTip* f : AllAlerts())
            delete f;
        SetAlertMainWindow(nullptr);
    }

    static QList<fPopTip*> AllAlerts()
    {
        QList<fPopTip*> out;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* f = qobject_cast<fPopTip*>(w))
                out.push_back(f);
        return out;
    }
    // The notices standing on screen, oldest first.
    static QList<fPopTip*> Visible()
    {
        QList<fPopTip*> out;
        for (fPopTip* f : AllAlerts())
            if (f->isVisible())
                out.push_back(f);
        std::sort(out.begin(), out.end(), [](fPopTip* a, fPopTip* b) {
            return a->property("seq").toInt() < b->property("seq").toInt();
        });
        return out;
    }
    // Shows a notice and tags its window so Visible() can order them.
    fPopTip* Show(const QString& text, int duration = 3000, int sound = sndInfo)
    {
        const auto before = AllAlerts();
        EXPECT_EQ(objMsg()->DisplayAlert(nullptr, text, duration, sound), QString());
        fPopTip* made = nullptr;
        for (fPopTip* f : AllAlerts())
            if (!before.contains(f) && f->isVisible()) {
                f->setProperty("seq", ++seq_);
                made = f;
            }
        return made;
    }
    static bool Released(const QPointer<fPopTip>& f)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return f.isNull();
    }
    // Runs the event loop until `done` or the deadline; the step timers tick
    // as fast as the loop turns, so this takes no longer than the slides do.
    // The deadline only ends a wait that would never end: a slide of a tall
    // notice takes seconds of its own on a loaded machine.
    static bool WaitUntil(const std::function<bool()>& done, int ms = 60000)
    {
        QDeadlineTimer deadline(ms);
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(ms);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return true;
    }
    static bool WaitGrown(fPopTip* f)
    {
        return WaitUntil([&] { return !f->IsGrowing(); });
    }

    testenv::Notices notices;

private:
    int seq_ = 0;
};

QString Chars(int n)
{
    return QString(n, QChar(0x5B57)); // 字
}
}

TEST_F(Alert, SlotsGoOneToFourAndThenOneAgain)
{
    std::vector<int> slotNumbers;
    std::vector<QRect> places;
    for (int i = 1; i <= 5; ++i) {
        fPopTip* f = Show(QStringLiteral("第%1条提示").arg(i));
        ASSERT_NE(f, nullptr);
        slotNumbers.push_back(f->Slot());
        places.push_back(f->geometry());
        EXPECT_TRUE(f->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(f->windowFlags() & Qt::FramelessWindowHint);
        // The call returns at once: the window starts 90 twips high and grows later.
        EXPECT_EQ(f->height(), TwipsToPixelsY(90));
        EXPECT_TRUE(f->IsGrowing());
    }
    EXPECT_EQ(slotNumbers, (std::vector<int>{1, 2, 3, 4, 1}));
    EXPECT_EQ(fPopTip::iTipCount, 1);
    // Each slot stands one notice height above the one before; the fifth lies
    // over the first.
    const int step = TwipsToPixelsY(fPopTip::kPicHeight);
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(places[i].top(), places[0].top() - i * step, 1) << i;
    EXPECT_EQ(places[4], places[0]);

    // Slot 1 grows to stand with its bottom 290 twips below the full-screen
    // client height, 200 twips in from the right of the work area.
    fPopTip* first = Visible().front();
    ASSERT_TRUE(WaitGrown(first));
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const int caption = first->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, first);
    EXPECT_NEAR(first->geometry().bottom() + 1,
                work.top() + work.height() - caption + TwipsToPixelsY(290), 1);
    EXPECT_NEAR(first->geometry().right() + 1, work.left() + work.width() - TwipsToPixelsX(200), 1);
    EXPECT_EQ(first->height(), TwipsToPixelsY(fPopTip::kPicHeight));
}

TEST_F(Alert, TheSlotCounterFallsBackOnlyWhenTheNewestCloses)
{
    fPopTip* a = Show(QStringLiteral("甲"));
    fPopTip* b = Show(QStringLiteral("乙"));
    ASSERT_TRUE(a && b);
    QTest::mouseClick(a->lblAlert, Qt::LeftButton);
    EXPECT_EQ(fPopTip::iTipCount, 2);
    fPopTip* c = Show(QStringLiteral("丙"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Slot(), 3);
    QTest::mouseClick(c->lblAlert, Qt::LeftButton);
    EXPECT_EQ(fPopTip::iTipCount, 0);
    fPopTip* d = Show(QStringLiteral("丁"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Slot(), 1);
    EXPECT_EQ(b->Slot(), 2);
}

TEST_F(Alert, TheSameTextTwiceInARowIsShownOnce)
{
    // An empty text equals the empty remembered text: nothing at all.
    EXPECT_EQ(Show(QString()), nullptr);
    EXPECT_TRUE(notices.list.empty());

    const QString text = QStringLiteral("保存成功!");
    QPointer<fPopTip> one = Show(text, 40);
    ASSERT_TRUE(one);
    EXPECT_EQ(Show(text), nullptr);
    EXPECT_EQ(Visible().size(), 1);
    EXPECT_EQ(notices.list.size(), 1u);
    EXPECT_EQ(fPopTip::iTipCount, 1);

    // Once its display time has run out and it has shrunk away, it shows again.
    ASSERT_TRUE(WaitUntil([&] { return Released(one); }));
    EXPECT_EQ(fPopTip::sTipText, QString());
    EXPECT_NE(Show(text), nullptr);
    EXPECT_EQ(notices.list.size(), 2u);

    // Another text in between replaces the remembered one.
    EXPECT_NE(Show(QStringLiteral("另一条")), nullptr);
    EXPECT_NE(Show(text), nullptr);
    EXPECT_EQ(notices.list.size(), 4u);
    EXPECT_EQ(notices.list.back().sound, sndInfo);
}

TEST_F(Alert, TheWidthStepsAtThirtySixtyAndNinetyCharacters)
{
    struct Case {
        QString text;
        double factor;
    };
    // Four blanks are put before the text unless it begins with two.
    const Case cases[] = {
        {Chars(26), 1.0},
        {Chars(27), 1.3},
        {Chars(56), 1.3},
        {Chars(57), 1.5},
        {Chars(86), 1.5},
        {Chars(87), 1.8},
        {QStringLiteral("  ") + Chars(28), 1.0},
        {QStringLiteral("  ") + Chars(29), 1.3},
        {QStringLiteral("  ") + Chars(59), 1.5},
        {QStringLiteral("  ") + Chars(89), 1.8},
        {QStringLiteral(" ") + Chars(26), 1.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        fPopTip* f = Show(c.text);
        ASSERT_NE(f, nullptr);
        const double widthTw = fPopTip::kPicWidth * c.factor;
        EXPECT_EQ(f->picBackground->width(), TwipsToPixelsX(widthTw));
        EXPECT_EQ(f->width(), f->picBackground->width());
        EXPECT_EQ(f->lblAlert->width(), TwipsToPixelsX(widthTw - 300));
        // The close mark keeps to the top right.
        EXPECT_EQ(f->Image1->x(), f->lblAlert->width());
        EXPECT_EQ(f->Image1->y(), TwipsToPixelsY(60));
        EXPECT_TRUE(f->lblAlert->text().startsWith(QStringLiteral("  ")));
        EXPECT_TRUE(f->lblAlert->text().endsWith(c.text));
    }
}

TEST_F(Alert, ALongTextThatWrapsMakesTheBackgroundTaller)
{
    fPopTip* shortOne = Show(QStringLiteral("短"));
    ASSERT_TRUE(shortOne);
    EXPECT_EQ(shortOne->picBackground->height(), TwipsToPixelsY(fPopTip::kPicHeight));

    fPopTip* f = Show(Chars(400));
    ASSERT_NE(f, nullptr);
    const int labelBottom = f->lblAlert->geometry().bottom() + 1;
    EXPECT_EQ(f->lblAlert->y(), TwipsToPixelsY(300));
    EXPECT_GT(labelBottom, TwipsToPixelsY(fPopTip::kPicHeight));
    EXPECT_NEAR(f->picBackground->height(), labelBottom + TwipsToPixelsY(200), 1);
    // The whole text fits in the label.
    EXPECT_GE(f->lblAlert->height(), f->lblAlert->heightForWidth(f->lblAlert->width()));
    // Its slot is lifted by its own, taller height, and it grows to that height.
    EXPECT_NEAR(f->geometry().top(), shortOne->geometry().top() - f->picBackground->height(), 1);
    ASSERT_TRUE(WaitGrown(f));
    EXPECT_EQ(f->height(), f->picBackground->height());
}

TEST_F(Alert, DurationZeroShowsOkAndStartsNoTimer)
{
    QPointer<fPopTip> f = Show(QStringLiteral("请按确定"), 0);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->cmdOk->isVisible());
    EXPECT_EQ(f->cmdOk->geometry(), platform::TwipsRect(720, 960, 855, 315));
    EXPECT_EQ(f->cmdOk->text(), QStringLiteral("确定"));
    ASSERT_TRUE(WaitGrown(f));
    EXPECT_FALSE(f->tmrAlert->isActive());
    EXPECT_TRUE(f->isVisible());

    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(Released(f));
    EXPECT_EQ(fPopTip::sTipText, QString());
    EXPECT_EQ(fPopTip::iTipCount, 0);

    // A notice with a display time shows no OK button and starts its timer
    // once it has grown.
    fPopTip* timed = Show(QStringLiteral("三秒"), 3000);
    ASSERT_TRUE(timed);
    EXPECT_FALSE(timed->cmdOk->isVisible());
    EXPECT_FALSE(timed->tmrAlert->isActive());
    ASSERT_TRUE(WaitGrown(timed));
    EXPECT_TRUE(timed->tmrAlert->isActive());
    EXPECT_EQ(timed->tmrAlert->interval(), 3000);
}

namespace {
// Records the window's geometry at every change of size.
class GeometryLog : public QObject {
public:
    std::vector<QRect> rects;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            rects.push_back(static_cast<QWidget*>(o)->geometry());
        return false;
    }
};
}

TEST_F(Alert, GrowingAndShrinkingGoOneStepPerTimerTick)
{
    QPointer<fPopTip> f = Show(QStringLiteral("步进"), 30);
    ASSERT_TRUE(f);
    GeometryLog log;
    f->installEventFilter(&log);
    const int start = f->height();
    const int bottom = f->geometry().bottom();
    const int target = f->picBackground->height();
    const int maxGrow = std::max(1, TwipsToPixelsY(10) + 1);
    ASSERT_EQ(start, TwipsToPixelsY(90));

    // Each pass through the event loop runs at most one step.
    for (int pass = 1; pass <= 5; ++pass) {
        QCoreApplication::processEvents();
        EXPECT_LE(f->height(), start + pass * maxGrow);
    }
    ASSERT_TRUE(WaitUntil([&] { return Released(f); }));
    EXPECT_EQ(fPopTip::iTipCount, 0);
    EXPECT_EQ(fPopTip::sTipText, QString());
    // A real window system reports sizes as it gets round to them, some late
    // and some merged; the offscreen one reports each as it is set.
    if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
        return;
    ASSERT_GT(log.rects.size(), 20u);

    // Up in small steps to the full height, then down in small steps to 120
    // twips; the bottom edge never moves.
    int prev = start;
    bool shrinking = false;
    int top = 0;
    for (const QRect& r : log.rects) {
        EXPECT_EQ(r.bottom(), bottom);
        const int d = r.height() - prev;
        EXPECT_NE(d, 0);
        if (!shrinking && d < 0) {
            shrinking = true;
            top = prev;
        }
        if (shrinking) {
            EXPECT_LT(d, 0);
            EXPECT_GE(d, -std::max(1, TwipsToPixelsY(5) + 1));
        } else {
            EXPECT_LE(d, maxGrow);
        }
        prev = r.height();
    }
    EXPECT_EQ(top, target);
    EXPECT_LE(prev, TwipsToPixelsY(120));
    EXPECT_GT(prev, TwipsToPixelsY(120) - 2);
}

TEST_F(Alert, ANoticeClosedByTheUserIsReleasedAndForgotten)
{
    struct Case {
        const char* how;
        std::function<void(fPopTip*)> close;
    };
    const Case cases[] = {
        {"close mark", [](fPopTip* f) { QTest::mouseClick(f->Image1, Qt::LeftButton); }},
        {"text", [](fPopTip* f) { QTest::mouseClick(f->lblAlert, Qt::LeftButton); }},
        {"background",
         [](fPopTip* f) { QTest::mouseClick(f->picBackground, Qt::LeftButton, {}, QPoint(5, 100)); }},
        {"double click", [](fPopTip* f) { QTest::mouseDClick(f->lblAlert, Qt::LeftButton); }},
        {"OK", [](fPopTip* f) { QTest::mouseClick(f->cmdOk, Qt::LeftButton); }},
        {"Enter", [](fPopTip* f) { QTest::keyClick(f, Qt::Key_Return); }},
        // Ended as a dialog is ended from outside.
        {"accept", [](fPopTip* f) { f->accept(); }},
        {"done", [](fPopTip* f) { f->done(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const QString text = QStringLiteral("关闭方式：") + QString::fromUtf8(c.how);
        QPointer<fPopTip> f = Show(text, 0);
        ASSERT_TRUE(f);
        ASSERT_EQ(fPopTip::iTipCount, 1);
        c.close(f);
        if (f) {
            EXPECT_FALSE(f->isVisible());
        }
        EXPECT_TRUE(Released(f));
        EXPECT_EQ(fPopTip::iTipCount, 0);
        // The text may be shown again at once.
        EXPECT_EQ(fPopTip::sTipText, QString());
        QPointer<fPopTip> again = Show(text, 0);
        ASSERT_TRUE(again);
        QTest::mouseClick(again->cmdOk, Qt::LeftButton);
        EXPECT_TRUE(Released(again));
    }
}

TEST_F(Alert, TheMouseUnderlinesTheTextAndLightsTheCloseMark)
{
    fPopTip* f = Show(QStringLiteral("指向"));
    ASSERT_TRUE(f);
    const auto move = [](QWidget* w) {
        QMouseEvent e(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    };
    const auto image = [](QLabel* l) { return l->pixmap().toImage(); };
    EXPECT_EQ(image(f->Image1), f->Image3.toImage());
    move(f->lblAlert);
    EXPECT_TRUE(f->lblAlert->font().underline());
    EXPECT_EQ(f->lblAlert->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    move(f->Image1);
    EXPECT_EQ(image(f->Image1), f->Image2.toImage());
    EXPECT_NE(f->Image2.toImage(), f->Image3.toImage());
    move(f->picBackground);
    EXPECT_FALSE(f->lblAlert->font().underline());
    EXPECT_EQ(f->lblAlert->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    EXPECT_EQ(image(f->Image1), f->Image3.toImage());
}

TEST_F(Alert, AFailureInsideDisplayIsShownAsAWarning)
{
    struct Case {
        int duration;
        int sound;
        QString inDescription;
    };
    const Case cases[] = {
        {3000, 999, QStringLiteral("999")},
        {-1, sndInfo, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        for (fPopTip* f : AllAlerts())
            delete f;
        notices.Restart();
        fPopTip::iTipCount = 0;

        const QString text = QStringLiteral("办理完毕");
        EXPECT_EQ(objMsg()->DisplayAlert(nullptr, text, c.duration, c.sound), QString());
        ASSERT_EQ(notices.list.size(), 2u);
        EXPECT_EQ(notices.list[0].text, text);
        EXPECT_EQ(notices.list[1].sound, sndWarning);
        EXPECT_FALSE(notices.list[1].text.isEmpty());
        EXPECT_TRUE(notices.list[1].text.contains(c.inDescription));
        // Only the report stands; the failed notice kept its slot.
        const auto v = Visible();
        ASSERT_EQ(v.size(), 1);
        EXPECT_TRUE(v[0]->lblAlert->text().endsWith(notices.list[1].text));
        EXPECT_EQ(v[0]->Slot(), 2);
        EXPECT_EQ(fPopTip::sTipText, notices.list[1].text);
    }
}

// While a modal dialog is open the notice is modal itself, owned by the main
// window, with its OK button centred 100 twips above its bottom, and the call
// returns only when the notice has closed, by the user or by its timer.
TEST_F(Alert, WhileAModalDialogIsOpenTheNoticeIsModalOverTheMainWindow)
{
    struct Case {
        int duration;
        bool userCloses;
    };
    const Case cases[] = {{3000, true}, {0, true}, {30, false}};
    QWidget mainWindow;
    mainWindow.resize(400, 300);
    mainWindow.show();
    SetAlertMainWindow(&mainWindow);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        QDialog dialog(&mainWindow);
        bool returned = false;
        bool checked = false;
        QString result = QStringLiteral("<not returned>");
        QTimer::singleShot(0, &dialog, [&] {
            // Inside the dialog's modal loop: look at the notice from inside
            // its own modal loop, then close it.
            QTimer::singleShot(0, [&] {
                EXPECT_FALSE(returned);
                const auto v = Visible();
                ASSERT_EQ(v.size(), 1);
                fPopTip* f = v[0];
                EXPECT_TRUE(f->isModal());
                EXPECT_EQ(QApplication::activeModalWidget(), f);
                EXPECT_EQ(f->parentWidget(), &mainWindow);
                EXPECT_TRUE(f->cmdOk->isVisible());
                if (c.userCloses) {
                    // Grown in the place of slot 1, as a modeless notice would be.
                    ASSERT_TRUE(WaitGrown(f));
                    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
                    const int caption = f->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, f);
                    EXPECT_NEAR(f->geometry().bottom() + 1,
                                work.top() + work.height() - caption + TwipsToPixelsY(290), 1);
                    EXPECT_EQ(f->height(), f->picBackground->height());
                }
                const QRect ok = f->cmdOk->geometry();
                const int height = f->picBackground->height();
                EXPECT_NEAR(ok.center().x() * 2 + 1, f->width(), 2);
                EXPECT_NEAR(ok.bottom() + 1, height - TwipsToPixelsY(100), 1);
                checked = true;
                if (c.userCloses)
                    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
            });
            result = objMsg()->DisplayAlert(&dialog, QStringLiteral("模态提示"), c.duration, sndInfo);
            returned = true;
            dialog.accept();
        });
        dialog.exec();
        EXPECT_TRUE(checked);
        EXPECT_TRUE(returned);
        EXPECT_EQ(result, QString());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(AllAlerts().isEmpty());
        EXPECT_EQ(fPopTip::iTipCount, 0);
        EXPECT_EQ(fPopTip::sTipText, QString());
    }

    // With no modal window open the notice is modeless and the call returns at once.
    fPopTip* f = Show(QStringLiteral("非模态"));
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->isModal());
    EXPECT_EQ(f->parentWidget(), nullptr);
}

// The OK button stands clear below the text, however long the text, and the
// whole text is shown: on a notice that waits for its button and on a notice
// shown modally while a dialog is open (the database upgrade notice at the
// login is one).
TEST_F(Alert, ALongTextLeavesTheOkButtonClearAndIsShownWhole)
{
    const QString upgrade =
        QStringLiteral("检测到您的数据库非7.35以上版本,系统稍候升级您的数据库。如果以后出现错误：请手动升级您的系统数据库!")
        + QLatin1Char('\n') + QStringLiteral("若其它机子联接了此数据库的系统，请退出后再按下确定！");
    struct Case {
        const char* name;
        QString text;
        bool modal;
    };
    const Case cases[] = {
        {"short", QStringLiteral("请按确定"), false},
        {"upgrade", upgrade, false},
        {"very long", Chars(300), false},
        {"short, modal", QStringLiteral("请按确定"), true},
        {"upgrade, modal", upgrade, true},
        {"very long, modal", Chars(300), true},
    };
    QWidget mainWindow;
    mainWindow.resize(400, 300);
    mainWindow.show();
    SetAlertMainWindow(&mainWindow);

    const auto check = [](fPopTip* f) {
        EXPECT_TRUE(f->cmdOk->isVisible());
        const QRect label = f->lblAlert->geometry();
        const QRect ok = f->cmdOk->geometry();
        EXPECT_FALSE(label.intersects(ok)) << "label " << label.bottom() << ", button " << ok.top();
        // The wrapped text fits inside its label, the label and the button
        // inside the background, and the grown window shows all of it.
        const QRect drawn = QFontMetrics(f->lblAlert->font())
                                .boundingRect(QRect(0, 0, label.width(), 100000),
                                              Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                                              f->lblAlert->text());
        EXPECT_LE(drawn.height(), label.height());
        EXPECT_LE(drawn.width(), label.width());
        const QRect background = f->picBackground->geometry();
        EXPECT_TRUE(background.contains(label));
        EXPECT_TRUE(background.contains(ok));
        ASSERT_TRUE(WaitGrown(f));
        EXPECT_EQ(f->height(), background.height());
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.modal) {
            QPointer<fPopTip> f = Show(c.text, 0);
            ASSERT_TRUE(f);
            check(f);
            QTest::mouseClick(f->cmdOk, Qt::LeftButton);
            EXPECT_TRUE(Released(f));
            continue;
        }
        QDialog dialog(&mainWindow);
        bool checked = false;
        QTimer::singleShot(0, &dialog, [&] {
            QTimer::singleShot(0, [&] {
                const auto v = Visible();
                ASSERT_EQ(v.size(), 1);
                check(v[0]);
                checked = true;
                QTest::mouseClick(v[0]->cmdOk, Qt::LeftButton);
            });
            objMsg()->DisplayAlert(&dialog, c.text, 3000, sndWarning);
            dialog.accept();
        });
        dialog.exec();
        EXPECT_TRUE(checked);
    }
}

// Notices come while the cashier types: the window being typed in keeps the
// keyboard, whether the notice goes by itself or waits for its OK button.
// (Run the test program on xcb under a window manager, e.g. openbox in
// xvfb-run, to see the manager's side; offscreen there is none.)
TEST_F(Alert, ANoticeLeavesTheKeyboardWithTheWindowBeingTyped)
{
    testenv::TypingWindow typing;
    ASSERT_TRUE(typing.Open());

    fPopTip* timed = Show(QStringLiteral("保存成功!"), 3000);
    fPopTip* waiting = Show(QStringLiteral("请按确定"), 0);
    ASSERT_TRUE(timed && waiting);
    for (fPopTip* f : {timed, waiting}) {
        // What the window manager is told: no input focus, shown unactivated.
        EXPECT_TRUE(f->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        EXPECT_TRUE(f->testAttribute(Qt::WA_ShowWithoutActivating));
        ASSERT_TRUE(WaitGrown(f));
    }
    // The offscreen platform activates every window it shows.
    if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
        return;
    QTest::qWait(50);
    EXPECT_TRUE(typing.KeepsTyping(QStringLiteral("abc"), QStringLiteral("abc")));
}

// The run ends with its last window only once no notice stands any more: the
// notice of the shutdown stands its time, or until it is clicked away, and a
// run without a notice ends with the window.
TEST_F(Alert, TheRunEndsOnlyOnceTheLastNoticeHasGone)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    widgets::EndRunWithLastWindow(*app);
    struct Case {
        const char* name;
        bool notice;
        bool clickedAway;
    };
    const Case cases[] = {{"no notice", false, false}, {"notice stands its time", true, false},
                          {"notice clicked away", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget mainWindow;
        mainWindow.show();
        QPointer<fPopTip> notice;
        bool noticeUpAtTheEnd = false;
        QElapsedTimer clock;
        QTimer::singleShot(0, [&] {
            // The clock starts before the notice, and its display timer is
            // made precise (a coarse one may end up to 5% early): the run
            // then lasts at least the notice's time however loaded the machine.
            clock.start();
            if (c.notice) {
                notice = Show(QStringLiteral("备份数据到：完成。按确定后您可以退出了。"), c.clickedAway ? 0 : 300);
                if (notice)
                    notice->tmrAlert->setTimerType(Qt::PreciseTimer);
            }
            mainWindow.close();
            if (c.clickedAway)
                QTimer::singleShot(50, [&] {
                    if (notice)
                        QTest::mouseClick(notice->cmdOk, Qt::LeftButton);
                });
        });
        // Should the rule fail to end the run, the test ends it.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
        guard.start(10000);
        QObject::connect(app, &QCoreApplication::aboutToQuit, [&] { noticeUpAtTheEnd = notice && notice->isVisible(); });
        EXPECT_EQ(QCoreApplication::exec(), 0);
        EXPECT_FALSE(noticeUpAtTheEnd);
        if (c.notice && !c.clickedAway) {
            EXPECT_GE(clock.elapsed(), 300);
        }
        QObject::disconnect(app, &QCoreApplication::aboutToQuit, nullptr, nullptr);
    }
}
