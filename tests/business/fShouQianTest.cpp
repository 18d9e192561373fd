// The discount-code window as an administrator works it: what it shows when
// it opens, a new code from the keyboard, a changed code, finding a code,
// and what it does when a row or the database does not play along.
#include "business/ShouQianRules.h"
#include "fShouQianTestSupport.h"
#include "platform/Dialogs.h"

using shouqiantest::ShouQianWindow;

namespace {

// The boxes a person reads: code, subscriber box, name, address, amount, remark.
QStringList Shown(fShouQian* w)
{
    return {w->txtShouQianMa->text(), w->txtEnter->text(), w->lblName->text(),
            w->lblAddress->text(),    w->txtYouHuiE->text(), w->txtbeiZhu->text()};
}

// Which of the three boxes take typing, and which buttons work.
struct State {
    bool boxes;
    bool ok, edit, find, cancel;
    bool operator==(const State&) const = default;
};
void PrintTo(const State& s, std::ostream* os)
{
    *os << "{boxes " << s.boxes << ", ok " << s.ok << ", edit " << s.edit << ", find " << s.find << ", cancel "
        << s.cancel << "}";
}
State StateOf(fShouQian* w)
{
    const bool boxes = w->txtEnter->isEnabled();
    EXPECT_EQ(w->txtYouHuiE->isEnabled(), boxes);
    EXPECT_EQ(w->txtbeiZhu->isEnabled(), boxes);
    EXPECT_FALSE(w->txtShouQianMa->isEnabled());
    return {boxes, w->cmdOk->isEnabled(), w->cmdEdit->isEnabled(), w->cmdFind->isEnabled(), w->cmdCancel->isEnabled()};
}
const State kBrowse{false, true, true, true, false};

}  // namespace

TEST_F(ShouQianWindow, OpensOverTheMainWindowOnTheNewestCode)
{
    fShouQian* w = Open();
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), main.get());
    EXPECT_FALSE(w->isModal());
    EXPECT_TRUE(w->isActiveWindow());
    EXPECT_LE((w->geometry().center() - main->geometry().center()).manhattanLength(), 40);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("授权优惠 共有: 2 条优惠记录!"));
    EXPECT_EQ(Shown(w), (QStringList{"00005", "000001", "张三", "人民路1号", "50", "经理批准"}));
    EXPECT_EQ(StateOf(w), kBrowse);
    EXPECT_EQ(w->cmdOk->text(), QStringLiteral("新增 &N"));
    EXPECT_EQ(w->cmdEdit->text(), QStringLiteral("修改 &E"));
    EXPECT_TRUE(notices.list.empty());

    // One window at a time: the menu item brings it forward.
    main->activateWindow();
    fShouQian::Show();
    EXPECT_EQ(fShouQian::Instance(), w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));

    // Closed, it goes; opened again, it loads afresh.
    w->close();
    ASSERT_TRUE(QTest::qWaitFor([] { return fShouQian::Instance() == nullptr; }));
    Exec(R"(DELETE FROM "youhui")");
    w = Open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("授权优惠 共有: 0 条优惠记录!"));
    EXPECT_EQ(StateOf(w), (State{false, true, false, false, false}));
    EXPECT_EQ(Shown(w), QStringList(6, QString()));
}

TEST_F(ShouQianWindow, NewCodeFromTheKeyboardSkipsTakenCodes)
{
    AddCode("00008", "000003", 10, "另一座位");
    fShouQian* w = Open();
    // Enter starts a new code: the next number is shown, the boxes are empty.
    Key(w, Qt::Key_Return);
    EXPECT_EQ(w->cmdOk->text(), QStringLiteral("保存 &O"));
    EXPECT_EQ(StateOf(w), (State{true, true, false, false, true}));
    EXPECT_EQ(Shown(w), (QStringList{"00007", "", "", "", "", ""}));
    EXPECT_EQ(w->focusWidget(), w->txtEnter);

    // The subscriber by number: the first Enter only looks it up.
    Type(w, QStringLiteral("A003"));
    Key(w, Qt::Key_Return);
    EXPECT_EQ(Shown(w).mid(1, 3), (QStringList{"A003", "王五", "人民路5号"}));
    EXPECT_TRUE(w->bFindUser);
    EXPECT_EQ(Count(R"(SELECT COUNT(*) FROM "youhui")"), 3);

    // The amount is asked for, then the remark, each time it is missing.
    Key(w, Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), w->txtYouHuiE);
    Type(w, QStringLiteral("1a.-5"));
    EXPECT_EQ(w->txtYouHuiE->text(), QStringLiteral("15"));
    for (int i = 0; i < 2; ++i) {
        w->cmdOk->setFocus();
        Key(w, Qt::Key_Return);
        EXPECT_EQ(w->focusWidget(), w->txtbeiZhu);
    }
    EXPECT_EQ(Count(R"(SELECT COUNT(*) FROM "youhui")"), 3);
    TypeChinese(w, QStringLiteral("局长同意"));
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    Key(w, Qt::Key_Return);

    // Stored under the first free number; the counter names the next one.
    EXPECT_EQ(Code("00009"), (QStringList{"000003", "15", "局长同意", "张会计"}));
    EXPECT_GE(Stamp("00009"), before);
    EXPECT_LE(Stamp("00009"), QDateTime::currentDateTime());
    EXPECT_EQ(Count(R"(SELECT "ShouQian" FROM "System")"), 10);
    EXPECT_EQ(Shown(w), (QStringList{"00009", "A003", "王五", "人民路5号", "15", "局长同意"}));
    EXPECT_EQ(StateOf(w), kBrowse);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("授权优惠 共有: 4 条优惠记录!"));
    EXPECT_TRUE(notices.list.empty());

    // The new row is the current one: 修改 changes it.
    w->cmdEdit->click();
    w->txtYouHuiE->setText(QStringLiteral("16"));
    w->cmdEdit->click();   // looks the subscriber up (the box changed when the row was shown)
    w->cmdEdit->click();
    EXPECT_EQ(Code("00009").mid(0, 2), (QStringList{"000003", "16"}));
    EXPECT_EQ(Code("00005").mid(0, 2), (QStringList{"000001", "50"}));
}

TEST_F(ShouQianWindow, EditRebindsTheCodeAndStampsTheEditor)
{
    fShouQian* w = Open();
    w->cmdEdit->click();
    EXPECT_EQ(w->cmdEdit->text(), QStringLiteral("保存 &E"));
    EXPECT_EQ(StateOf(w), (State{true, false, true, false, true}));
    EXPECT_EQ(w->focusWidget(), w->txtEnter);
    w->txtEnter->selectAll();
    Type(w, QStringLiteral("000002"));
    w->txtbeiZhu->setText(QStringLiteral("改给李四"));
    // Enter presses the button that has the focus; the default one is off.
    w->cmdEdit->setFocus();
    Key(w, Qt::Key_Return);
    EXPECT_EQ(w->lblName->text(), QStringLiteral("李四"));
    EXPECT_EQ(Code("00005"), (QStringList{"000001", "50", "经理批准", "老会计"}));
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    Key(w, Qt::Key_Return);
    EXPECT_EQ(Code("00005"), (QStringList{"000002", "50", "改给李四", "张会计"}));
    EXPECT_GE(Stamp("00005"), before);
    EXPECT_EQ(Count(R"(SELECT "ShouQian" FROM "System")"), 7);
    EXPECT_EQ(Count(R"(SELECT COUNT(*) FROM "youhui")"), 2);
    EXPECT_EQ(StateOf(w), kBrowse);
    EXPECT_EQ(w->txtShouQianMa->text(), QStringLiteral("00005"));
}

TEST_F(ShouQianWindow, FindShowsTheCodeOrKeepsTheRowOnScreen)
{
    fShouQian* w = Open();
    {
        platform::ScriptedDialogs answers({QStringLiteral("00007")});
        w->cmdFind->click();
        ASSERT_EQ(answers.Requests().size(), 1);
        EXPECT_EQ(answers.Requests()[0].text, QStringLiteral("输入要查找的授权码!"));
    }
    EXPECT_EQ(Shown(w), (QStringList{"00007", "000002", "李四", "解放路8号", "20", "旧码"}));
    {
        platform::ScriptedDialogs answers({QStringLiteral("12345"), QString(), QStringLiteral("<cancel>")});
        w->cmdFind->click();
        EXPECT_TRUE(notices.Has(QStringLiteral("没有找到授权记录!"), sndWarning));
        w->cmdFind->click();
        w->cmdFind->click();
        EXPECT_EQ(answers.Remaining(), 0);
    }
    EXPECT_EQ(notices.list.size(), 1u);
    EXPECT_EQ(Shown(w), (QStringList{"00007", "000002", "李四", "解放路8号", "20", "旧码"}));
    // The row on the screen is still the one 修改 changes.
    w->cmdEdit->click();
    w->txtYouHuiE->setText(QStringLiteral("25"));
    w->cmdEdit->click();
    w->cmdEdit->click();
    EXPECT_EQ(Code("00007").mid(0, 2), (QStringList{"000002", "25"}));
}

TEST_F(ShouQianWindow, CancelAndEscGoBackToTheRowShown)
{
    fShouQian* w = Open();
    // Esc in browse mode does nothing (取消 is off).
    Key(w, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    w->cmdOk->click();
    Type(w, QStringLiteral("A002"));
    Key(w, Qt::Key_Escape);
    EXPECT_EQ(StateOf(w), kBrowse);
    EXPECT_EQ(Shown(w), (QStringList{"00005", "000001", "张三", "人民路1号", "50", "经理批准"}));
    EXPECT_EQ(Count(R"(SELECT "ShouQian" FROM "System")"), 7);
    w->cmdOk->click();
    w->cmdCancel->click();
    EXPECT_EQ(StateOf(w), kBrowse);
    EXPECT_EQ(w->txtShouQianMa->text(), QStringLiteral("00005"));

    // A change dropped: the row as stored, nothing written.
    w->cmdEdit->click();
    w->txtYouHuiE->setText(QStringLiteral("99"));
    w->txtbeiZhu->setText(QStringLiteral("不改了"));
    Key(w, Qt::Key_Escape);
    EXPECT_EQ(StateOf(w), kBrowse);
    EXPECT_EQ(Shown(w), (QStringList{"00005", "000001", "张三", "人民路1号", "50", "经理批准"}));
    EXPECT_EQ(Code("00005"), (QStringList{"000001", "50", "经理批准", "老会计"}));
}

TEST_F(ShouQianWindow, RowWithEmptyFieldsShowsEmptyBoxes)
{
    // No subscriber, no amount; and a subscriber gone since.
    AddCode("00011", QVariant(), QVariant(), "空");
    AddCode("00012", QStringLiteral("999999"), 5, "户已不在");
    fShouQian* w = Open();
    EXPECT_EQ(Shown(w), (QStringList{"00012", "999999", "", "", "5", "户已不在"}));
    platform::ScriptedDialogs answers({QStringLiteral("00011")});
    w->cmdFind->click();
    EXPECT_EQ(Shown(w), (QStringList{"00011", "", "", "", "", "空"}));
    EXPECT_TRUE(notices.list.empty());
}

TEST_F(ShouQianWindow, DatabaseErrorsAreReportedAndTheWindowGoesBackToBrowsing)
{
    fShouQian* w = Open();
    w->cmdOk->click();
    w->txtEnter->setText(QStringLiteral("000003"));
    w->txtYouHuiE->setText(QStringLiteral("8"));
    w->txtbeiZhu->setText(QStringLiteral("试"));
    w->cmdOk->click();   // the look-up
    ASSERT_TRUE(w->bFindUser);
    // Another seat's administrator removed the System row meanwhile.
    Exec(R"(DELETE FROM "System")");
    w->cmdOk->click();
    EXPECT_TRUE(notices.Has(QStringLiteral("没有当前记录!"), sndWarning));
    EXPECT_EQ(StateOf(w), kBrowse);
    EXPECT_EQ(Count(R"(SELECT COUNT(*) FROM "youhui")"), 2);
}

TEST_F(ShouQianWindow, RecordsetsThatDidNotOpenAreReportedByEveryButton)
{
    Exec(R"(ALTER TABLE "youhui" RENAME TO "youhui_old")");
    Exec(R"(ALTER TABLE "用户资料" RENAME TO "用户资料_old")");
    fShouQian* w = Open();
    EXPECT_EQ(notices.list.size(), 2u);   // one for each table at the load
    EXPECT_EQ(w->windowTitle(), QStringLiteral("授权优惠 共有: 0 条优惠记录!"));
    platform::ScriptedDialogs answers({QStringLiteral("00005")});
    for (QPushButton* b : {w->cmdOk, w->cmdEdit, w->cmdFind}) {
        SCOPED_TRACE(b->objectName().toStdString());
        notices.Restart();
        b->setEnabled(true);
        b->click();
        ASSERT_EQ(notices.list.size(), 1u);
        EXPECT_TRUE(notices.list[0].text.contains(QStringLiteral("没有打开"))) << notices.list[0].text.toStdString();
    }
    EXPECT_EQ(answers.Remaining(), 1);   // Find asked nothing
    EXPECT_EQ(w->iStatus, 0);
    // 取消 still leads back to browsing.
    w->cmdCancel->setEnabled(true);
    w->cmdCancel->click();
    EXPECT_EQ(w->iStatus, 0);
}
