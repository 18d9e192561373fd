// The settings dialog as it opens and as its controls answer one another:
// the defaults of a new seat, the tabs, the rules between the boxes and the
// day box.
#include <QApplication>
#include <QFrame>
#include <QTimer>

#include "admin/AdminCommands.h"
#include "admin/fSettingTestSupport.h"
#include "platform/AppPath.h"
#include "core/common/EntryForm.h"
#include "support/ModalHand.h"
#include "widgets/cMsg.h"

using namespace settingstest;

namespace {

// No System key is stored here, because SetUp clears the settings. Each control therefore shows
// its built-in default, apart from those filled from the database file or from sDataPath.
TEST_F(SettingsDialog, ASeatWithoutKeysShowsTheDefaults)
{
    fSetting* w = Open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("系统设置"));
    EXPECT_EQ(w->txtTitle->text(), QStringLiteral("Kestrune"));
    // The default picture path is built on platform::AppPath(), so the expectation follows
    // wherever the tests run from.
    EXPECT_EQ(w->txtPicPath->text(), platform::AppPath() + QStringLiteral("/幻影.jpg"));
    EXPECT_EQ(w->txtPath->text(), QString());
    // With no BackUpPath key the backup path is empty, and it can only be filled through the
    // dialog, never typed.
    EXPECT_TRUE(w->txtPath->isReadOnly());
    EXPECT_EQ(w->lblPath->text(), sDataPath);
    EXPECT_EQ(w->txtCalcdate->text(), QStringLiteral("15"));
    EXPECT_EQ(w->cboFaPiao->currentIndex(), 1);
    EXPECT_EQ(w->txtBeiZhu->text(), QString());
    // The "99" comes from SetUp's UPDATE of the System table, not from a settings key, so this box
    // reads the open database.
    EXPECT_EQ(w->txtShiGongDan->text(), QStringLiteral("99"));
    // Each row pairs a check box with its default tick, and streaming objectName() names the box
    // that fails.
    const struct {
        QCheckBox* box;
        bool ticked;
    } boxes[] = {
        {w->cekAutoBackUp, false},  {w->cekXiaoQiBanHao, true}, {w->cekJianSheFei, true},
        {w->cekCanCelYouHui, false}, {w->cekMoneyEdit, true},   {w->cekMonth, true},
        {w->cekYeWuFei, false},     {w->cekPrintYongHu, true},  {w->cekPrintPengJu, true},
        {w->cekPrintJiLu, true},    {w->cekPrintPaiGongDan, true}, {w->cekBaoTingYeZu, false},
    };
    for (const auto& b : boxes)
        EXPECT_EQ(b.box->isChecked(), b.ticked) << b.box->objectName().toStdString();
    // The levels of the TV fees, without the built-in ones, none chosen.
    QStringList levels;
    // The list must equal the three 级别名称 rows SetUp inserts, in insert order. A name holding path
    // separators, or one spelt like the Title key, is listed as it stands.
    for (int i = 0; i < w->cboBaoTingYeZu->count(); ++i)
        levels << w->cboBaoTingYeZu->itemText(i);
    EXPECT_EQ(levels, QStringList({QStringLiteral("普通"), kOddLevel, QStringLiteral("Title")}));
    // An index of -1 means no level is chosen on open, and 保存 stays off until later input.
    EXPECT_EQ(w->cboBaoTingYeZu->currentIndex(), -1);
    EXPECT_FALSE(w->cmdSave->isEnabled());
    // Tab 1 on top; the others hidden and disabled.
    EXPECT_EQ(w->CurrentTab(), 1);
    // PicOptions is 0-based while CurrentTab() is 1-based, so page i belongs to tab i + 1. Only
    // page 0 is shown and enabled on open.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w->PicOptions[i]->isVisible(), i == 0) << i;
        EXPECT_EQ(w->PicOptions[i]->isEnabled(), i == 0) << i;
    }
    EXPECT_TRUE(w->cmdOk->isDefault());
    // Loading the defaults raises no notice at all.
    EXPECT_TRUE(notices.list.empty());
}

TEST_F(SettingsDialog, StoredValuesAreShownAndWhatCannotBeReadIsLeftAlone)
{
    SetSystemKey(QStringLiteral("Title"), QStringLiteral("城东有线"));
    // A stored index of 7 lies outside the combo's items. It leaves no selection (-1) rather than
    // being clamped.
    SetSystemKey(QStringLiteral("cboFaPiao"), QStringLiteral("7"));
    // A value that is not a number leaves the box unticked.
    SetSystemKey(QStringLiteral("cekPrintJiLu"), QStringLiteral("abc"));
    // "1" and "True" both read as ticked.
    SetSystemKey(QStringLiteral("AutoBackUp"), QStringLiteral("1"));
    SetSystemKey(QStringLiteral("CancelYouhui"), QStringLiteral("True"));
    SetSystemKey(QStringLiteral("BackUpPath"), QStringLiteral("/srv/备份"));
    fSetting* w = Open();
    EXPECT_EQ(w->txtTitle->text(), QStringLiteral("城东有线"));
    EXPECT_EQ(w->cboFaPiao->currentIndex(), -1);
    EXPECT_FALSE(w->cekPrintJiLu->isChecked());
    EXPECT_TRUE(w->cekAutoBackUp->isChecked());
    EXPECT_TRUE(w->cekCanCelYouHui->isChecked());
    // CancelYouhui ticked at load already disables cekMoneyEdit, the same rule
    // TheBoxesThatDependOnOthers drives by clicking.
    EXPECT_FALSE(w->cekMoneyEdit->isEnabled());
    EXPECT_EQ(w->txtPath->text(), QStringLiteral("/srv/备份"));

    // OK stores what is shown: no format chosen is "-1".
    w->cmdOk->click();
    // OK writes back what is on screen: no selection becomes "-1", the unreadable "abc" becomes
    // "0" and "True" becomes "1".
    EXPECT_EQ(SystemKey(QStringLiteral("cboFaPiao")), QStringLiteral("-1"));
    EXPECT_EQ(SystemKey(QStringLiteral("cekPrintJiLu")), QStringLiteral("0"));
    EXPECT_EQ(SystemKey(QStringLiteral("CancelYouhui")), QStringLiteral("1"));
}

TEST_F(SettingsDialog, TheBoxesThatDependOnOthers)
{
    fSetting* w = Open();
    // No discounts: the discount lock is off and keeps its state.
    w->SelectTab(2);
    // The lock box is unticked first so the test can tell that it keeps this state rather than
    // going back to ticked.
    w->cekMoneyEdit->setChecked(false);
    // click() emits clicked as well as toggled, as a mouse press would.
    w->cekCanCelYouHui->click();
    EXPECT_FALSE(w->cekMoneyEdit->isEnabled());
    EXPECT_FALSE(w->cekMoneyEdit->isChecked());
    w->cekCanCelYouHui->click();
    EXPECT_TRUE(w->cekMoneyEdit->isEnabled());
    EXPECT_FALSE(w->cekMoneyEdit->isChecked());

    // Format 2 prints no remark.
    w->SelectTab(3);
    // A disabled remark box is painted in the dialog's window colour, and an enabled one in white.
    const QColor grey = w->palette().color(QPalette::Window);
    // The walk goes up and back down, so moving into and out of position 2 is checked from both
    // neighbours.
    for (int position : {0, 1, 2, 3, 2, 1}) {
        SCOPED_TRACE(position);
        w->cboFaPiao->setCurrentIndex(position);
        const bool remark = position != 2;
        EXPECT_EQ(w->txtBeiZhu->isEnabled(), remark);
        EXPECT_EQ(w->lblBeiZhu->isEnabled(), remark);
        EXPECT_EQ(modFunctions::BackColor(w->txtBeiZhu), remark ? QColor(Qt::white) : grey);
    }

    // The suspension fee's controls follow their box; 保存 waits for a key.
    w->SelectTab(4);
    const QWidget* fee[] = {w->lblBaoTing, w->lblBaoTing2, w->cboBaoTingYeZu, w->txtBaoTingYeZu};
    // The box starts unticked (see the defaults test), so the guard skips the first click and each
    // later pass toggles once.
    for (bool on : {false, true, false, true}) {
        SCOPED_TRACE(on);
        if (w->cekBaoTingYeZu->isChecked() != on)
            w->cekBaoTingYeZu->click();
        for (const QWidget* c : fee)
            EXPECT_EQ(c->isEnabled(), on) << c->objectName().toStdString();
        // Toggling the box alone never enables 保存.
        EXPECT_FALSE(w->cmdSave->isEnabled());
    }
    // The level is chosen, never typed.
    QTest::keyClicks(w->cboBaoTingYeZu, QStringLiteral("T"));
    EXPECT_EQ(w->cboBaoTingYeZu->currentIndex(), -1);
    // The key press leaves the text empty, yet it enables 保存. So a keystroke in the box enables
    // it, not a change of its text.
    QTest::keyClick(w->txtBaoTingYeZu, Qt::Key_A);
    EXPECT_EQ(w->txtBaoTingYeZu->text(), QString());
    EXPECT_TRUE(w->cmdSave->isEnabled());
}

TEST_F(SettingsDialog, TheDayBoxRefusesADayAboveThirty)
{
    fSetting* w = Open();
    w->SelectTab(2);
    // Each case types a string into the day box and gives the text left shown and whether the
    // error notice sounds.
    struct Case {
        const char* typed;
        const char* shown;
        bool refused;
    } cases[] = {
        {"31", "15", true}, {"45", "15", true}, {"30", "30", false},
        {"0", "0", false},  {"abc", "abc", false}, {"-5", "-5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Clearing the notices for each case makes Has() reflect only that case's typing.
        notices.Restart();
        w->txtCalcdate->clear();
        QTest::keyClicks(w->txtCalcdate, QString::fromUtf8(c.typed));
        EXPECT_EQ(w->txtCalcdate->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(notices.Has(QStringLiteral("输入无效!"), sndError), c.refused);
    }
    // A stored day above thirty is corrected as it is shown.
    dlg.reset();
    notices.Restart();
    SetSystemKey(QStringLiteral("txtCalcdate"), QStringLiteral("40"));
    EXPECT_EQ(Open()->txtCalcdate->text(), QStringLiteral("15"));
    EXPECT_TRUE(notices.Has(QStringLiteral("输入无效!"), sndError));
}

TEST_F(SettingsDialog, CtrlTabWalksTheTabsRoundAndBack)
{
    fSetting* w = Open();
    // The focus is placed inside the dialog so the Ctrl+Tab key press has a widget to go to.
    w->txtTitle->setFocus();
    // From tab 1 the walk reaches 4 and then wraps to 1 before going on to 2.
    const int expected[] = {2, 3, 4, 1, 2};
    for (int tab : expected) {
        // If nothing inside the dialog holds focus, the dialog itself gets the key.
        QWidget* focus = w->focusWidget() ? w->focusWidget() : w;
        QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(w->CurrentTab(), tab);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(w->PicOptions[i]->isVisible(), i == tab - 1) << tab << " " << i;
    }
    const QStringList tips = {QStringLiteral("系统参数设置"), QStringLiteral("用户与收费参数设置"),
                              QStringLiteral("设置业务操作后需打印的单据"),
                              QStringLiteral("如果报停用户从报停次月至复通前每月需缴月租费，请在此设置")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w->tbsOptions->tabToolTip(i), tips[i]);
}

// The three ways in: the menu, the initial entry (tab 2, the numbering option
// in red) and the wizard (重设 and its hint disabled).
TEST_F(SettingsDialog, TheCallersWaysIn)
{
    // Each case pairs one way of opening with the tab, the colour of the numbering option and the
    // state of 重设 that the modal dialog must show.
    struct Case {
        const char* name;
        admin::SettingsOpening how;
        int tab;
        bool red;
        bool reset;
    } cases[] = {
        {"menu", {1, false, false}, 1, false, true},
        {"initial entry", {2, true, false}, 2, true, true},
        {"wizard", {1, false, true}, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int seen = 0;
        // The hand is called for each modal window and ignores any that is not the settings
        // dialog, such as a notice.
        testenv::ModalHand hand([&](QWidget* modal) {
            auto* w = qobject_cast<fSetting*>(modal);
            if (!w)
                return;
            ++seen;
            EXPECT_TRUE(w->isModal());
            EXPECT_EQ(w->CurrentTab(), c.tab);
            EXPECT_TRUE(w->PicOptions[c.tab - 1]->isVisible());
            EXPECT_EQ(w->cekXiaoQiBanHao->palette().color(QPalette::WindowText) == QColor(Qt::red), c.red);
            // Tab 1 may be behind; the buttons' own state counts.
            EXPECT_EQ(w->cmdStart->isEnabledTo(w->PicOptions[0]), c.reset);
            EXPECT_EQ(w->lblStartTip->isEnabledTo(w->PicOptions[0]), c.reset);
            // Escape is posted through a zero timer, so it is delivered from the running modal
            // loop and ends it as Cancelled.
            QTimer::singleShot(0, w, [w] { QTest::keyClick(w, Qt::Key_Escape); });
        });
        EXPECT_EQ(admin::ShowSettings(nullptr, c.how), admin::SettingsOutcome::Cancelled);
        EXPECT_EQ(seen, 1);
        // Escape writes nothing.
        EXPECT_EQ(SystemKey(QStringLiteral("Title")), kUnset);
    }
}

}  // namespace
