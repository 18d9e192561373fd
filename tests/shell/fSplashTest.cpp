// The splash window: what it shows, and that a click before its timer ends
// the start-up before anything else opens.
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/Twips.h"
#include "platform/settings/Settings.h"
#include "shell/Version.h"
#include "shell/fSplash.h"
#include "support/TestEnv.h"

TEST(Splash, ShowsVersionAndFirmAtTheTopLeft)
{
    // Settings are cleared before FirmName is saved and again at the end, so the firm name shown
    // comes from this test alone and does not carry into later tests.
    testenv::ClearSettings();
    SaveSetting(QStringLiteral("Kestrune"), QStringLiteral("System"), QStringLiteral("FirmName"),
                QStringLiteral("城西广电"));
    fSplash splash;
    splash.show();
    // Form_Load is called after show(), and every label, size and position check follows it.
    splash.Form_Load();
    EXPECT_EQ(shell::ProgramVersion().count(QLatin1Char('.')), 2);
    EXPECT_TRUE(shell::VersionLabel().startsWith(QStringLiteral("版本:")));
    EXPECT_EQ(splash.lblVer[0]->text(), shell::VersionLabel());
    EXPECT_EQ(splash.lblVer[1]->text(), shell::VersionLabel());
    // The shadow copy lies 15 twips left of and below the text.
    EXPECT_EQ(splash.lblVer[1]->x(), splash.lblVer[0]->x() - platform::TwipsToPixelsX(15));
    EXPECT_EQ(splash.lblVer[1]->y(), splash.lblVer[0]->y() + platform::TwipsToPixelsY(15));
    EXPECT_EQ(splash.lblTimes->text(), QStringLiteral("城西广电"));
    // The size is set in twips, 6675 × 4350, and each axis is converted on its own, so the
    // expected pixel size follows the screen's twips conversion rather than fixed pixels.
    EXPECT_EQ(splash.size(), QSize(platform::TwipsToPixelsX(6675), platform::TwipsToPixelsY(4350)));
    EXPECT_EQ(splash.pos(), QGuiApplication::primaryScreen()->geometry().topLeft());
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(fSplash::Instance(), &splash);
    testenv::ClearSettings();
}

TEST(Splash, TimerStartsTheProgramOnce)
{
    int loads = 0;
    // The constructor takes the start-up action; counting its calls shows whether and how often
    // the start-up ran.
    fSplash splash([&] { ++loads; });
    splash.show();
    splash.Form_Load();
    EXPECT_EQ(splash.Timer1.interval(), 500);
    // Right after Form_Load nothing has started, so the start waits for the 500 ms timer; QTRY
    // then polls for up to 5000 ms until it runs.
    EXPECT_EQ(loads, 0);
    QTRY_COMPARE_WITH_TIMEOUT(loads, 1, 5000);
    // A further firing changes nothing.
    splash.Timer1_Timer();
    EXPECT_EQ(loads, 1);
}

TEST(Splash, ClickOrKeyBeforeTheTimerEndsTheStart)
{
    // The same checks run once with a mouse click and once with a key, each on a fresh splash with
    // its own running timer.
    for (bool byKey : {false, true}) {
        int loads = 0;
        fSplash splash([&] { ++loads; });
        splash.show();
        splash.Form_Load();
        // The timer must still be running so the click or key lands before the start-up can fire;
        // otherwise loads could rightly be 1.
        ASSERT_TRUE(splash.Timer1.isActive());
        if (byKey)
            QTest::keyClick(&splash, Qt::Key_A);
        else
            QTest::mouseClick(&splash, Qt::LeftButton, {}, splash.lblTimes->geometry().center());
        EXPECT_FALSE(splash.isVisible()) << byKey;
        // The start-up can no longer begin.
        EXPECT_FALSE(splash.Timer1.isActive()) << byKey;
        // Instance() clears once the start is ended, just as it returns the live splash while it
        // stands.
        EXPECT_EQ(fSplash::Instance(), nullptr);
        EXPECT_EQ(loads, 0);
    }
}
