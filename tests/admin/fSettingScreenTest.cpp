// What a person sees of the settings dialog's four tabs and of the first-run
// wizard's steps 2 and 3: no text cut off, everything on a 1024×768 screen.
// With TUNVEX_SHOTS set the pictures are saved there.
#include <QGuiApplication>
#include <QScreen>

#include "admin/fSettingTestSupport.h"
#include "admin/fWizFistRun.h"
#include "support/ScreenCheck.h"
#include "support/ScreensSuite.h"

using namespace settingstest;

namespace {

// The fixture is reused, with one addition: clipped joins screencheck::Clipped's list with '|'
// into a single string. Comparing that string to "" then prints every clipped item on a failure.
class SettingsScreens : public SettingsDialog {
protected:
    std::string clipped(QWidget* window) { return screencheck::Clipped(window).join(QLatin1Char('|')).toStdString(); }
};

}  // namespace

SCREENS_TEST_F(SettingsScreens, SettingsDialogTabs)
{
    // A long title and a long backup path are set so that the boxes are measured holding long
    // text.
    SetSystemKey(QStringLiteral("Title"), QStringLiteral("城东有线电视收费系统"));
    SetSystemKey(QStringLiteral("BackUpPath"), QStringLiteral("/home/收费/备份"));
    fSetting* w = Open();
    w->MarkNumbering();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const char* const names[] = {"settings-1-系统设置", "settings-2-用户与收费", "settings-3-单据打印", "settings-4-报停月租"};
    for (int tab = 1; tab <= 4; ++tab) {
        SCOPED_TRACE(tab);
        w->SelectTab(tab);
        // Tab 3 is shown with list index 2, and tab 4 with the fee ticked, a level chosen and 12.5
        // filled in, so the widgets that only appear in those states get checked.
        if (tab == 3)
            w->cboFaPiao->setCurrentIndex(2);
        if (tab == 4) {
            w->cekBaoTingYeZu->setChecked(true);
            w->cboBaoTingYeZu->setCurrentIndex(1);
            w->txtBaoTingYeZu->setText(QStringLiteral("12.5"));
        }
        // Processing events lets the layout settle before any geometry is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(clipped(w), "");
        // The limit is the smaller of the available screen and 1024×768.
        EXPECT_LE(w->frameGeometry().width(), qMin(screen.width(), 1024));
        EXPECT_LE(w->frameGeometry().height(), qMin(screen.height(), 768));
        screencheck::Shot(w, QString::fromUtf8(names[tab - 1]));
    }
    // The day box stands inside its caption's blank, on the caption's line.
    w->SelectTab(2);
    QCoreApplication::processEvents();
    const QRect day = w->txtCalcdate->geometry();
    // The day box must be wider than "30" and lie between the top and the bottom of cekMonth's
    // height.
    EXPECT_GT(day.width(), w->txtCalcdate->fontMetrics().horizontalAdvance(QStringLiteral("30")));
    EXPECT_GE(day.top(), 0);
    EXPECT_LE(day.bottom(), w->cekMonth->height());
}

SCREENS_TEST_F(SettingsScreens, WizardStepsTwoAndThree)
{
    fWizFistRun wizard;
    wizard.show();
    // Names are indexed by step number, so entries 0 and 1 are never used.
    const char* const names[] = {"", "", "wizard-2-计费参数", "wizard-3-系统参数"};
    for (int step = 2; step <= 3; ++step) {
        SCOPED_TRACE(step);
        // cmdNav_Click(1) moves one step forward, and the assert stops the test if the wizard did
        // not reach the expected step.
        wizard.cmdNav_Click(1);
        ASSERT_EQ(wizard.Step(), step);
        QCoreApplication::processEvents();
        EXPECT_EQ(clipped(&wizard), "");
        EXPECT_LE(wizard.frameGeometry().bottom(), 768);
        screencheck::Shot(&wizard, QString::fromUtf8(names[step]));
    }
}
