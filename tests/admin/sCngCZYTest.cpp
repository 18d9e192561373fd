// The hand-over window: the next operator takes the seat over with the
// right password, or nothing changes; the locked seat opens to any
// operator's password and to nothing else.
#include "admin/sCngCZY.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "admin/AdminCommands.h"
#include "core/common/OperationLog.h"
#include "core/common/Rights.h"
#include "fZiLiaoMiMaTestSupport.h"
#include "shell/fMain.h"
#include "support/FakeFrame.h"
#include "support/ModalHand.h"
#include "widgets/cMsg.h"

using namespace passtest;

namespace {

// Builds the exact text of a rights refusal, so a test can match the notice in full:
// refusal(QStringLiteral("人员设置")) gives 对不起，您无'人员设置'权限!请通过管理员为您设置该权限!.
QString refusal(const QString& right)
{
    return QStringLiteral("对不起，您无'") + right + QStringLiteral("'权限!请通过管理员为您设置该权限!");
}

// Every test here starts from the Operators fixture with the administrator logged in: sCaoZuoYuan
// is kAdmin and the current 编号 is "01", which the unchanged-state checks compare against.
class HandOverWindow : public Operators {
protected:
    std::unique_ptr<sCngCZY> Open()
    {
        // The window is parented to the fixture's main window, and Form_Load runs before show so
        // the operator list is filled when the window first appears.
        auto w = std::make_unique<sCngCZY>(main.get());
        w->Form_Load();
        w->show();
        return w;
    }

    // An operator chosen, the password typed and OK pressed.
    static void HandOver(sCngCZY* w, const QString& name, const QString& password)
    {
        Choose(w->CboCaoYuoYuan, name);
        // Focus and clear come before typing because keyClicks appends. Tests that call HandOver
        // twice on one window, such as "Yi-9" then "changed", would otherwise test the two
        // passwords joined together.
        w->TxtId->setFocus();
        w->TxtId->clear();
        QTest::keyClicks(w->TxtId, password);
        w->CmdOk->click();
    }

    // Reads the 编号 of the record rSysUser points at, so a test can tell which operator row is
    // current, not only the name shown.
    QString CurrentKey() { return rSysUser->Value(QStringLiteral("编号")).toString(); }

    // Records the status-bar panel texts the window writes. Tests read panel 3 for the current
    // operator's name and clear the panels before each case, so an empty list means nothing was
    // written.
    testenv::FakeFrame frame;
};

TEST_F(HandOverWindow, OpensWithTheOperatorsAndNothingChosen)
{
    auto w = Open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("更换操作员"));
    QStringList names;
    for (int i = 0; i < w->CboCaoYuoYuan->count(); ++i)
        names << w->CboCaoYuoYuan->itemText(i);
    EXPECT_EQ(names, (QStringList{kAdmin, kJia, kYi, kBing}));
    EXPECT_EQ(w->CboCaoYuoYuan->currentIndex(), -1);
    EXPECT_FALSE(w->CboCaoYuoYuan->isEditable());
    EXPECT_FALSE(w->CmdOk->isEnabled());
    EXPECT_TRUE(w->CmdOk->isDefault());
    EXPECT_EQ(w->cekLock->toolTip(), QStringLiteral("锁定系统后必须选中操作员输入密码后方可解开此系统"));
    // Asks the line edit's own style which echo character it uses, so the check holds on any
    // platform style.
    EXPECT_EQ(w->TxtId->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, w->TxtId), int('*'));
    // No close box and no system menu: the buttons are the only way out.
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    Choose(w->CboCaoYuoYuan, kJia);
    EXPECT_TRUE(w->CmdOk->isEnabled());
}

TEST_F(HandOverWindow, TheRightPasswordMakesTheOperatorCurrentEverywhere)
{
    struct Case {
        const char* name;
        QString op, password, key;
        bool plainBefore;   // the stored password was plain: the hash replaces it
    };
    // Keys follow the fixture's operator rows. A plain stored password is hashed on a successful
    // hand-over, while a stored hash is left as it was.
    const Case cases[] = {
        {"a plain password", kJia, "jia", "02", true},
        {"a hashed password", kYi, "Yi-9", "03", false},
        {"the operator already logged in, empty password", kAdmin, "", "01", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Passwords and the log are reset on every pass because the previous case has already
        // rehashed a plain password and written a 交接班 row.
        ResetPasswords();
        Exec(R"(DELETE FROM "上机日志")");
        LogIn(kAdmin);
        // Both the panels and the notices are cleared here, so the checks below see only what this
        // one hand-over produced.
        frame.panels.clear();
        notices.Restart();
        const QString storedBefore = Stored(c.op).toString();

        auto w = Open();
        HandOver(w.get(), c.op, c.password);

        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(admin::SeatLocked());
        EXPECT_EQ(sCaoZuoYuan, c.op);
        EXPECT_EQ(CurrentKey(), c.key);
        EXPECT_EQ(rSysUser->Value(QStringLiteral("姓名")).toString(), c.op);
        EXPECT_EQ(frame.panels.value(3), c.op);
        // One log row per hand-over, formatted as name/action/result: a hand-over to kJia gives
        // just one row ending in /交接班/True.
        EXPECT_EQ(LogRows(), QStringList{c.op + QStringLiteral("/交接班/True")});
        EXPECT_TRUE(notices.list.empty()) << notices.Texts().join(QLatin1Char('|')).toStdString();
        const QVariant stored = Stored(c.op);
        EXPECT_TRUE(OperatorPassword::IsHashed(stored.toString()));
        EXPECT_TRUE(OperatorPassword::Matches(stored, c.password));
        // Only a stored hash must stay byte for byte. A plain password becomes a new hash, so its
        // old text cannot match.
        if (!c.plainBefore) {
            EXPECT_EQ(stored.toString(), storedBefore);
        }
        // Later log rows carry the new operator.
        modFunctions::WriteLog(QStringLiteral("系统设置"), true);
        EXPECT_EQ(LogRows().last(), c.op + QStringLiteral("/系统设置/True"));
    }
}

TEST_F(HandOverWindow, AWrongPasswordKeepsEverything)
{
    struct Case {
        const char* name;
        QString op, password;
    };
    // The cases cover case sensitivity, an empty entry, a Null stored password and the empty
    // administrator password typed against. Each must give the one warning and no change.
    const Case cases[] = {
        {"plain, other case", kJia, "JIA"},
        {"plain, nothing typed", kJia, ""},
        {"hashed, wrong", kYi, "Yi-8"},
        {"Null, nothing typed", kBing, ""},
        {"Null, something typed", kBing, "x"},
        {"empty, something typed", kAdmin, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogIn(kAdmin);
        frame.panels.clear();
        notices.Restart();
        const QVariant storedBefore = Stored(c.op);

        auto w = Open();
        HandOver(w.get(), c.op, c.password);

        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(notices.list.size(), 1u);
        EXPECT_EQ(notices.list[0].text, QStringLiteral("口令不正确!"));
        EXPECT_EQ(notices.list[0].sound, sndWarning);
        EXPECT_EQ(w->focusWidget(), w->TxtId);
        // The whole typed password stays selected in the focused field, so the next keystrokes
        // replace it. With nothing typed the selection is empty.
        EXPECT_EQ(w->TxtId->selectedText(), c.password);
        EXPECT_EQ(sCaoZuoYuan, kAdmin);
        EXPECT_EQ(CurrentKey(), QStringLiteral("01"));
        EXPECT_TRUE(frame.panels.isEmpty());
        EXPECT_TRUE(LogRows().isEmpty());
        EXPECT_EQ(Stored(c.op), storedBefore);
        // Cancel closes and changes nothing.
        w->CmdCancle->click();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(sCaoZuoYuan, kAdmin);
    }
}

TEST_F(HandOverWindow, OperatorsOfOtherSeatsCountAsTheyStandNow)
{
    // Added at another seat after this one connected: listed and able to
    // take the seat over.
    Exec(R"(INSERT INTO "SysUser" ("编号","权限级别","姓名","Password") VALUES ('05','收费员','新员工','xin'))");
    auto w = Open();
    EXPECT_GE(w->CboCaoYuoYuan->findText(QStringLiteral("新员工")), 0);
    // Deleted at another seat after the list was filled: refused.
    Exec(R"(DELETE FROM "SysUser" WHERE "编号" = '02')");
    // Choosing an operator whose row is gone raises an error and disables OK, even though the name
    // is still in the list.
    Choose(w->CboCaoYuoYuan, kJia);
    EXPECT_TRUE(notices.Has(QStringLiteral("操作员 '收费员甲'已被删除!"), sndError));
    EXPECT_FALSE(w->CmdOk->isEnabled());

    HandOver(w.get(), QStringLiteral("新员工"), QStringLiteral("xin"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(sCaoZuoYuan, QStringLiteral("新员工"));
    EXPECT_EQ(CurrentKey(), QStringLiteral("05"));

    // A password changed at another seat after the choice is the one tested.
    LogIn(kAdmin);
    auto again = Open();
    Choose(again->CboCaoYuoYuan, kYi);
    // The password is changed only after the choice is made, so this shows the stored value is
    // read again when OK is pressed.
    Exec(R"(UPDATE "SysUser" SET "Password" = 'changed' WHERE "编号" = '03')");
    HandOver(again.get(), kYi, QStringLiteral("Yi-9"));
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(sCaoZuoYuan, kAdmin);
    HandOver(again.get(), kYi, QStringLiteral("changed"));
    EXPECT_FALSE(again->isVisible());
    EXPECT_EQ(sCaoZuoYuan, kYi);
}

TEST_F(HandOverWindow, TheNewOperatorsRightsAreTheOnesChecked)
{
    ASSERT_FALSE(modFunctions::NoRight(QStringLiteral("人员设置")));
    auto w = Open();
    HandOver(w.get(), kJia, QStringLiteral("jia"));
    ASSERT_EQ(sCaoZuoYuan, kJia);
    notices.Restart();
    EXPECT_TRUE(modFunctions::NoRight(QStringLiteral("人员设置")));
    EXPECT_TRUE(notices.Has(refusal(QStringLiteral("人员设置")), sndError));
    EXPECT_FALSE(modFunctions::NoRight(QStringLiteral("缴费业务")));

    // And back to the administrator.
    auto back = Open();
    HandOver(back.get(), kAdmin, QString());
    EXPECT_FALSE(modFunctions::NoRight(QStringLiteral("人员设置")));
}

TEST_F(HandOverWindow, TheUnlockedWindowCancelsByEscapeAndByTheWindowSystem)
{
    // All three exits go through the cancel path while the seat is unlocked. Each must close the
    // window without a log row or a change of operator.
    for (const char* way : {"Esc", "close", "取消"}) {
        SCOPED_TRACE(way);
        auto w = Open();
        Choose(w->CboCaoYuoYuan, kJia);
        w->TxtId->setText(QStringLiteral("jia"));
        const QString how = QString::fromUtf8(way);
        if (how == QStringLiteral("Esc"))
            QTest::keyClick(w->TxtId, Qt::Key_Escape);
        else if (how == QStringLiteral("close"))
            w->close();
        else
            w->CmdCancle->click();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(sCaoZuoYuan, kAdmin);
        EXPECT_TRUE(LogRows().isEmpty());
    }
}

TEST_F(HandOverWindow, TheLockedSeatOpensOnlyToAnOperatorsPassword)
{
    auto w = Open();
    EXPECT_FALSE(admin::SeatLocked());
    w->cekLock->click();
    EXPECT_TRUE(admin::SeatLocked());
    EXPECT_TRUE(w->cekLock->isChecked());
    // Once locked, both the lock box and Cancel are disabled, so a correct password is the only
    // way left out of the window.
    EXPECT_FALSE(w->cekLock->isEnabled());
    EXPECT_FALSE(w->CmdCancle->isEnabled());

    // Esc, the window system's close and a wrong password leave it locked.
    QTest::keyClick(w->TxtId, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    // close() returns false while the seat is locked, and the window stays shown.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    // This password differs from the right one only in letter case, which shows the comparison is
    // case-sensitive.
    HandOver(w.get(), kYi, QStringLiteral("yi-9"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(admin::SeatLocked());
    EXPECT_TRUE(notices.Has(QStringLiteral("口令不正确!"), sndWarning));
    EXPECT_EQ(sCaoZuoYuan, kAdmin);

    // Any operator's right password opens it and takes the seat.
    HandOver(w.get(), kYi, QStringLiteral("Yi-9"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(admin::SeatLocked());
    EXPECT_EQ(sCaoZuoYuan, kYi);
    EXPECT_EQ(frame.panels.value(3), kYi);
}

// The toolbar's command over the real main window: while the seat is locked
// the main window refuses to close; once opened, the command returns.
TEST_F(HandOverWindow, TheMainWindowStaysWhileTheSeatIsLocked)
{
    auto mainWindow = std::make_unique<fMain>();
    mainWindow->show();
    bool refused = false;
    // ModalHand runs this callback when a modal widget appears. Locking, trying to close the main
    // window and handing over all happen while ShowShiftHandOver is still waiting.
    testenv::ModalHand hand([&](QWidget* modal) {
        auto* w = qobject_cast<sCngCZY*>(modal);
        if (!w)
            return;
        w->cekLock->click();
        // The close must both return false and leave the main window shown for the refusal to
        // count.
        refused = !mainWindow->close() && mainWindow->isVisible();
        HandOver(w, kJia, QStringLiteral("jia"));
    });
    // Returns only after the callback's hand-over has closed the window, so the checks below see
    // the final state.
    admin::ShowShiftHandOver(mainWindow.get());
    EXPECT_TRUE(refused);
    EXPECT_FALSE(admin::SeatLocked());
    EXPECT_EQ(sCaoZuoYuan, kJia);
    EXPECT_EQ(mainWindow->PanelText(3), kJia);
    mainWindow->bUnload = true;   // the test's own end: no exit question
}

}  // namespace
