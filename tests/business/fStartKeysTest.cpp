// The initial-entry window from the keyboard: the function keys seen before
// the controls, the search chain and its look-up, the serial and number
// boxes, the status, the remaining months, the key filters, the focus
// highlight and the default address.
#include "fStartTestSupport.h"

#include <QClipboard>

#include <functional>

#include "core/common/EntryForm.h"

using namespace starttest;

namespace {

using InitialEntryKeys = StartWindow;

QString serial(int n)
{
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------------------
// The function keys

TEST_F(InitialEntryKeys, TheWindowTakesItsKeysBeforeTheFocusedBox)
{
    fStart* w = Open();
    w->SelectTab(fStart::TabBase);

    // F9 in the number box clears, and its release proposes no number.
    w->txtBanHao->setText(QStringLiteral("0101"));
    w->txtName->setText(QStringLiteral("张三"));
    Key(w->txtBanHao, Qt::Key_F9);
    EXPECT_EQ(w->txtName->text(), QString());
    EXPECT_EQ(w->txtBanHao->text(), QStringLiteral("0101"));

    // Ctrl+Tab: the next tab; the broadband tab hands back to the TV tab,
    // and after the edit tab comes the first.
    struct Step {
        fStart::Tab from, to;
    } const steps[] = {{fStart::TabBase, fStart::TabTv},
                       {fStart::TabTv, fStart::TabTv},
                       {fStart::TabEdit, fStart::TabBase}};
    for (const Step& s : steps) {
        w->SelectTab(s.from);
        Key(w->txtName, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(w->CurrentTab(), int(s.to)) << s.from;
    }

    // Enter on another button presses that one: here the go-live question.
    {
        platform::ScriptedDialogs dialogs({QStringLiteral("No")});
        w->cmdStart->setFocus();
        Key(w->cmdStart, Qt::Key_Return);
        EXPECT_EQ(dialogs.Requests().size(), 1);
    }

    // F12 only with the confirm button enabled; Esc closes the window.
    w->SelectTab(fStart::TabTv);
    ASSERT_FALSE(w->cmdOk->isEnabled());
    Key(w->txtName, Qt::Key_F12);
    EXPECT_EQ(w->CurrentTab(), int(fStart::TabTv));
    Key(w->txtName, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([] { return fStart::Instance() == nullptr; }, 5000));
}

// Esc closes the window at once while nothing typed would be lost; with a
// subscriber being typed or corrected it asks first: No lets it go and
// closes, Yes goes on with the confirmation, as Enter does, and Esc at the
// question leaves all as it was.
TEST_F(InitialEntryKeys, EscAsksBeforeItThrowsTypedDataAway)
{
    AddSubscriber(serial(1), QStringLiteral("01010001"), QStringLiteral("张三"));
    const auto lookUp = [](fStart* w) {
        w->SelectTab(fStart::TabEdit);
        w->txtLiuShuiHao->setText(serial(1));
        Key(w->txtLiuShuiHao, Qt::Key_F3);
        ASSERT_TRUE(w->bFind);
    };
    struct Case {
        const char* name;
        std::function<void(fStart*)> act;   // before Esc
        const char* answer;                 // "": no question
        bool closed;
    } const cases[] = {
        {"nothing typed", [](fStart*) {}, "", true},
        {"a subscriber looked up", lookUp, "", true},
        {"a new subscriber's name, No", [](fStart* w) { TypeChar(w->txtName, QStringLiteral("王")); }, "No", true},
        {"a new subscriber's name, Yes", [](fStart* w) { TypeChar(w->txtName, QStringLiteral("王")); }, "Yes", false},
        {"a new subscriber's name, Esc at the question",
         [](fStart* w) { TypeChar(w->txtName, QStringLiteral("王")); }, "<cancel>", false},
        {"a correction, No",
         [&](fStart* w) {
             lookUp(w);
             w->txtDianHua->setFocus();
             Type(w->txtDianHua, QStringLiteral("139"));
         },
         "No", true},
        {"a level chosen", [](fStart* w) {
             w->SelectTab(fStart::TabTv);
             w->cboDSJiBue->setEnabled(true);
             w->cboDSJiBue->setFocus();
             Key(w->cboDSJiBue, Qt::Key_Down);
         }, "No", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete fStart::Instance();
        fStart* w = Open();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        c.act(w);
        platform::ScriptedDialogs dialogs(*c.answer ? QStringList{QString::fromUtf8(c.answer)} : QStringList());
        Key(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
        if (*c.answer) {
            ASSERT_EQ(dialogs.Requests().size(), 1);
            EXPECT_EQ(dialogs.Requests()[0].text, QStringLiteral("提交所修改的资料吗？"));
        } else {
            EXPECT_TRUE(dialogs.Requests().isEmpty());
        }
        if (c.closed) {
            EXPECT_TRUE(QTest::qWaitFor([] { return fStart::Instance() == nullptr; }, 5000));
        } else {
            // Yes: the confirmation went on and stopped at the number;
            // unanswered: nothing happened. The name typed is still there,
            // nothing stored.
            ASSERT_EQ(fStart::Instance(), w);
            EXPECT_EQ(w->txtName->text(), QStringLiteral("王"));
            if (QString::fromUtf8(c.answer) == QStringLiteral("Yes")) {
                EXPECT_TRUE(w->txtBanHao->hasFocus());
            }
            EXPECT_EQ(Count(R"(SELECT count(*) FROM "用户资料")"), 1);
        }
    }
    EXPECT_EQ(Value(R"(SELECT "电话号码" FROM "用户资料" WHERE "流水号" = '000001')").toString(), QString());
}

TEST_F(InitialEntryKeys, F5StartsANewSubscriberOnTheTabShown)
{
    AddSubscriber(serial(1), QStringLiteral("01010001"), QStringLiteral("张三"));
    fStart* w = Open();
    w->SelectTab(fStart::TabTv);
    w->txtLiuShuiHao->setText(serial(1));
    w->txtBanHao->setText(QStringLiteral("01010001"));
    w->txtName->setText(QStringLiteral("张三"));
    w->bFind = true;
    Key(w->txtLiuShuiHao, Qt::Key_F5);
    EXPECT_EQ(w->CurrentTab(), int(fStart::TabTv));
    EXPECT_FALSE(w->bFind);
    EXPECT_EQ(w->txtName->text(), QString());
    EXPECT_EQ(w->txtBanHao->text(), QStringLiteral("010"));
    EXPECT_TRUE(w->cmdOk->isEnabled());
    EXPECT_TRUE(w->cmdCanCel->isEnabled());
    EXPECT_FALSE(w->txtLiuShuiHao->isEnabled());   // as for a new subscriber
    EXPECT_TRUE(w->dtpkaihu->isEnabled());
    EXPECT_FALSE(w->cboDSJiBue->isEnabled());
    EXPECT_EQ(w->focusWidget(), w->txtName);
}

// ---------------------------------------------------------------------------
// The search chain

TEST_F(InitialEntryKeys, EachStepOfTheSearchChainFindsByItsOwnField)
{
    // Each subscriber is found by one field only; the ones stored first
    // would be found by a look-up that matched anything.
    AddSubscriber(serial(1), QStringLiteral("01010001"), QStringLiteral("王五"), QStringLiteral("555"),
                  QStringLiteral("11"), QStringLiteral("城东大街1号"));
    AddSubscriber(serial(2), QStringLiteral("01010002"), QStringLiteral("张三"), QString(), QString(), QStringLiteral("东街"));
    AddSubscriber(serial(3), QStringLiteral("01010003"), QStringLiteral("张三丰"), QString(), QString(),
                  QStringLiteral("西街"));
    AddSubscriber(serial(4), QStringLiteral("01010004"), QStringLiteral("李四"), QStringLiteral("13900001111"));
    AddSubscriber(serial(5), QStringLiteral("01010005"), QStringLiteral("赵六"), QString(), QStringLiteral("430102199001011234"));
    AddSubscriber(serial(6), QStringLiteral("01010006"), QStringLiteral("钱七"), QString(), QString(),
                  QStringLiteral("幸福路8号"));
    AddSubscriber(serial(7), QStringLiteral("01010007"), QStringLiteral("满意100%店"));
    AddSubscriber(serial(8), QStringLiteral("01010008"), QStringLiteral("a_b"));

    struct Case {
        const char* name;
        const char *number, *serialBox, *person, *phone, *id, *address;
        int found;   // the serial found, 0 none
    } const cases[] = {
        {"number", "01010004", "", "", "", "", "", 4},
        {"serial", "", "000005", "", "", "", "", 5},
        {"name, exactly", "", "", "张三", "", "", "", 2},
        {"phone", "", "", "", "13900001111", "", "", 4},
        {"identity", "", "", "", "", "430102199001011234", "", 5},
        {"name, a part", "", "", "三丰", "", "", "", 3},
        {"address, a part", "", "", "", "", "", "幸福", 6},
        {"a per-cent sign is itself", "", "", "%", "", "", "", 7},
        {"a per-cent sign after a digit", "", "", "0%", "", "", "", 7},
        {"an underscore is itself", "", "", "_", "", "", "", 8},
        {"an underscore matches no other letter", "", "", "王_", "", "", "", 0},
        {"a phone part is not looked for", "", "", "", "1390000", "", "", 0},
        {"nothing typed", "", "", "", "", "", "", 0},
    };
    fStart* w = Open();
    w->SelectTab(fStart::TabEdit);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.Restart();
        w->ClearAllCtl();
        w->txtBanHao->setText(QString::fromUtf8(c.number));
        w->txtLiuShuiHao->setText(QString::fromUtf8(c.serialBox));
        w->txtName->setText(QString::fromUtf8(c.person));
        w->txtDianHua->setText(QString::fromUtf8(c.phone));
        w->txtShenFenZheng->setText(QString::fromUtf8(c.id));
        w->txtAddress->setText(QString::fromUtf8(c.address));
        Key(w->txtName, Qt::Key_F3);
        EXPECT_EQ(w->bFind, c.found != 0);
        if (c.found) {
            EXPECT_EQ(w->txtLiuShuiHao->text(), serial(c.found));
            EXPECT_TRUE(notices.list.empty());
        } else {
            EXPECT_TRUE(notices.Has(QStringLiteral("没有找到用户!请重新输入检索条件!"), sndWarning));
            EXPECT_EQ(w->txtName->text(), QString());   // cleared
            EXPECT_EQ(w->txtAddress->text(), QString());
        }
    }

    // An empty box finds a field that holds the empty text.
    AddSubscriber(serial(9), QStringLiteral("01010009"), QStringLiteral(""));
    w->ClearAllCtl();
    w->txtBanHao->clear();
    w->txtLiuShuiHao->clear();
    EXPECT_TRUE(w->SearchChain());
    EXPECT_EQ(w->txtLiuShuiHao->text(), serial(9));
}

// On the edit tab with one subscriber shown, the operator selects the serial
// (Ctrl+A), types another one over it and presses F3: the other subscriber
// is shown, whether the one shown is still loaded or was just corrected.
TEST_F(InitialEntryKeys, F3FindsTheSerialTypedOverTheSubscriberShown)
{
    AddSubscriber(serial(1), QStringLiteral("01010001"), QStringLiteral("张三"));
    AddSubscriber(serial(2), QStringLiteral("01010002"), QStringLiteral("李四"));
    fStart* w = Open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->SelectTab(fStart::TabEdit);
    for (bool loaded : {true, false}) {
        SCOPED_TRACE(loaded ? "loaded" : "just corrected");
        w->ClearAllCtl();
        w->txtBanHao->clear();
        w->txtLiuShuiHao->setText(serial(1));
        Key(w->txtLiuShuiHao, Qt::Key_F3);
        ASSERT_EQ(w->txtName->text(), QStringLiteral("张三"));
        // A stored correction leaves him on screen with nobody loaded.
        w->bFind = loaded;

        w->txtLiuShuiHao->setFocus();
        Key(w->txtLiuShuiHao, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(w->txtLiuShuiHao->selectedText(), serial(1));
        Type(w->txtLiuShuiHao, serial(2));
        EXPECT_EQ(w->txtLiuShuiHao->text(), serial(2));
        Key(w->txtLiuShuiHao, Qt::Key_F3);
        EXPECT_EQ(w->txtName->text(), QStringLiteral("李四"));
        EXPECT_EQ(w->txtBanHao->text(), QStringLiteral("01010002"));
        EXPECT_TRUE(w->bFind);
    }

    // The name typed over the one shown: the name is looked for, not the
    // number still on screen.
    w->ClearAllCtl();
    w->txtBanHao->clear();
    w->txtLiuShuiHao->setText(serial(1));
    Key(w->txtLiuShuiHao, Qt::Key_F3);
    ASSERT_EQ(w->txtName->text(), QStringLiteral("张三"));
    w->txtName->setFocus();
    w->txtName->selectAll();
    TypeChar(w->txtName, QStringLiteral("李"));
    Key(w->txtName, Qt::Key_F3);
    EXPECT_EQ(w->txtLiuShuiHao->text(), serial(2));
    EXPECT_EQ(w->txtName->text(), QStringLiteral("李四"));
}

TEST_F(InitialEntryKeys, FindYongHuComparesOnlyTheFieldsOfASubscriber)
{
    AddSubscriber(serial(1), QStringLiteral("01010001"), QStringLiteral("王五"));
    fStart* w = Open();
    EXPECT_TRUE(w->FindYongHu(QStringLiteral("用户名称"), QStringLiteral("王五")));
    EXPECT_TRUE(w->FindYongHu(QStringLiteral("用户名称"), QStringLiteral("五"), true));
    for (const char* column : {"Start", "用户名称\" OR 1=1 OR \"用户名称", "1=1 OR 用户名称", ""}) {
        w->bFind = true;
        EXPECT_FALSE(w->FindYongHu(QString::fromUtf8(column), QStringLiteral("王五"))) << column;
    }
}

TEST_F(InitialEntryKeys, MoreThanFiveHundredMatchesAreTooMany)
{
    fStart* w = Open();
    w->SelectTab(fStart::TabEdit);
    const QString alert = QStringLiteral("太多用户!");
    struct Case {
        int matches;
        bool tooMany;
    } const cases[] = {{500, false}, {501, true}};
    int added = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.matches);
        {
            dao::Transaction tx(*wsMain);
            for (; added < c.matches; ++added)
                AddSubscriber(serial(100 + added), QStringLiteral("0102%1").arg(added, 4, 10, QLatin1Char('0')),
                              QStringLiteral("同名"));
            tx.Commit();
        }
        notices.Restart();
        w->ClearAllCtl();
        w->txtBanHao->clear();
        w->txtLiuShuiHao->clear();
        w->txtName->setText(QStringLiteral("同名"));
        Key(w->txtName, Qt::Key_F3);
        EXPECT_TRUE(w->bFind);
        EXPECT_EQ(w->txtLiuShuiHao->text(), serial(100));   // still the first match
        EXPECT_EQ(notices.Has(alert, sndWarning), c.tooMany);
    }
}

// ---------------------------------------------------------------------------
// The serial box

TEST_F(InitialEntryKeys, TheSixthDigitOfTheSerialLooksTheSubscriberUp)
{
    AddSubscriber(serial(21), QStringLiteral("01010021"), QStringLiteral("张三"));
    fStart* w = Open();
    w->SelectTab(fStart::TabTv);
    w->txtLiuShuiHao->clear();
    w->txtName->setText(QStringLiteral("留着"));

    Type(w->txtLiuShuiHao, QStringLiteral("00002"));
    EXPECT_FALSE(w->bFind);
    EXPECT_EQ(w->txtName->text(), QStringLiteral("留着"));
    Type(w->txtLiuShuiHao, QStringLiteral("1"));
    EXPECT_TRUE(w->bFind);
    EXPECT_EQ(w->txtLiuShuiHao->text(), serial(21));
    // Loaded: further keys change nothing.
    Type(w->txtLiuShuiHao, QStringLiteral("5"));
    EXPECT_TRUE(w->bFind);
    EXPECT_EQ(w->txtLiuShuiHao->text(), QStringLiteral("0000215"));

    // A serial nobody has: cleared, the typed text kept, the caret at its end.
    w->bFind = false;
    w->txtLiuShuiHao->clear();
    w->txtName->setText(QStringLiteral("留着"));
    Type(w->txtLiuShuiHao, QStringLiteral("0a0b0099"));
    EXPECT_FALSE(w->bFind);
    EXPECT_EQ(w->txtName->text(), QString());
    EXPECT_EQ(w->txtLiuShuiHao->text(), QStringLiteral("000099"));
    EXPECT_EQ(w->txtLiuShuiHao->cursorPosition(), 6);

    // The keys that are no edit look nothing up.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space, Qt::Key_Left, Qt::Key_Up,
                        Qt::Key_Right, Qt::Key_Down, Qt::Key_Select}) {
        w->txtLiuShuiHao->setText(serial(21));
        w->txtLiuShuiHao_KeyUp(key);
        EXPECT_FALSE(w->bFind) << key;
    }
    w->txtLiuShuiHao_KeyUp(Qt::Key_Backspace);
    EXPECT_TRUE(w->bFind);
    // The button looks up what the box holds.
    w->bFind = false;
    w->cmdFindLiuShuiHao->click();
    EXPECT_TRUE(w->bFind);
}

// ---------------------------------------------------------------------------
// The number box

TEST_F(InitialEntryKeys, TheDistrictCodeBringsTheNextNumberOnTheFirstTab)
{
    const QString missing = QStringLiteral("没有找到小区代码'0199'");
    fStart* w = Open();
    w->SelectTab(fStart::TabBase);
    w->txtBanHao->clear();
    w->txtName->setText(QStringLiteral("张三"));

    Type(w->txtBanHao, QStringLiteral("0 1"));
    EXPECT_EQ(w->txtName->text(), QString());   // every key empties the subscriber
    EXPECT_EQ(w->txtBanHao->text(), QStringLiteral("01"));   // no blanks
    Type(w->txtBanHao, QStringLiteral("01"));
    EXPECT_EQ(w->txtBanHao->text(), QStringLiteral("01010012"));
    EXPECT_EQ(w->txtBanHao->cursorPosition(), 8);
    // Into the number part: nothing proposed.
    Type(w->txtBanHao, QStringLiteral("3"));
    EXPECT_EQ(w->txtBanHao->text(), QStringLiteral("010100123"));
    // Back to four characters with Backspace: nothing proposed.
    for (int i = 0; i < 5; ++i)
        Key(w->txtBanHao, Qt::Key_Backspace);
    EXPECT_EQ(w->txtBanHao->text(), QStringLiteral("0101"));
    // Left is an edit of the box (it clears), Up is not.
    w->txtName->setText(QStringLiteral("张三"));
    w->txtBanHao_KeyUp(Qt::Key_Up);
    EXPECT_EQ(w->txtName->text(), QStringLiteral("张三"));
    w->txtBanHao_KeyUp(Qt::Key_Left);
    EXPECT_EQ(w->txtName->text(), QString());

    // A district with no number stored yet starts at 0.
    w->txtBanHao->clear();
    Type(w->txtBanHao, QStringLiteral("0102"));
    EXPECT_EQ(w->txtBanHao->text(), QStringLiteral("01020000"));
    EXPECT_EQ(Value(R"(SELECT "最大编号" FROM "小区代码" WHERE "小区代码" = '0102')").toInt(), 0);

    // A district that is not there: the warning, nothing proposed.
    w->txtBanHao->clear();
    Type(w->txtBanHao, QStringLiteral("0199"));
    EXPECT_EQ(w->txtBanHao->text(), QStringLiteral("0199"));
    EXPECT_TRUE(notices.HasStart(missing));

    // Pasted blanks are dropped as typed ones are.
    w->txtBanHao->clear();
    QApplication::clipboard()->setText(QStringLiteral("01 01 "));
    w->txtBanHao->paste();
    EXPECT_EQ(w->txtBanHao->text(), QStringLiteral("0101"));

    // District numbering off: no proposal, no look-up, nothing cleared.
    bXiaoQiBanHao = false;
    w->txtBanHao->clear();
    w->txtName->setText(QStringLiteral("张三"));
    Type(w->txtBanHao, QStringLiteral("0101"));
    EXPECT_EQ(w->txtBanHao->text(), QStringLiteral("0101"));
    EXPECT_EQ(w->txtName->text(), QStringLiteral("张三"));
}

// Ctrl+A in the number box selects the number to be typed over, however its
// keys are let go: no key of it clears the subscriber typed or proposes.
TEST_F(InitialEntryKeys, CtrlAInTheNumberBoxSelectsItAndClearsNothing)
{
    fStart* w = Open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->SelectTab(fStart::TabBase);
    w->txtBanHao->clear();
    w->txtBanHao->setFocus();
    Type(w->txtBanHao, QStringLiteral("0101"));
    ASSERT_EQ(w->txtBanHao->text(), QStringLiteral("01010012"));
    TypeChar(w->txtName, QStringLiteral("王"));
    const std::function<void()> orders[] = {
        [&] { Key(w->txtBanHao, Qt::Key_A, Qt::ControlModifier); },
        [&] {
            // Ctrl let go before the A.
            QTest::keyPress(w->txtBanHao, Qt::Key_Control, Qt::ControlModifier);
            QTest::keyPress(w->txtBanHao, Qt::Key_A, Qt::ControlModifier);
            QTest::keyRelease(w->txtBanHao, Qt::Key_Control);
            QTest::keyRelease(w->txtBanHao, Qt::Key_A);
        },
    };
    for (const auto& selectAll : orders) {
        w->txtBanHao->setFocus();
        w->txtBanHao->setCursorPosition(0);
        selectAll();
        EXPECT_EQ(w->txtBanHao->selectedText(), QStringLiteral("01010012"));
        EXPECT_EQ(w->txtName->text(), QStringLiteral("王"));
    }
}

TEST_F(InitialEntryKeys, OnOtherTabsTheNumberLooksTheSubscriberUp)
{
    AddSubscriber(serial(3), QStringLiteral("01010003"), QStringLiteral("张三"));
    fStart* w = Open();
    for (fStart::Tab tab : {fStart::TabTv, fStart::TabEdit}) {
        SCOPED_TRACE(tab);
        w->SelectTab(tab);
        w->bFind = false;
        w->txtBanHao->clear();
        w->txtLiuShuiHao->clear();
        Type(w->txtBanHao, QStringLiteral("0101000"));
        EXPECT_FALSE(w->bFind);
        EXPECT_EQ(w->txtBanHao->text(), QStringLiteral("0101000"));   // no proposal here
        EXPECT_EQ(w->txtBanHao->cursorPosition(), 7);
        Type(w->txtBanHao, QStringLiteral("3"));
        EXPECT_TRUE(w->bFind);
        EXPECT_EQ(w->txtLiuShuiHao->text(), serial(3));
        // Loaded: further keys change nothing.
        w->txtName->setText(QStringLiteral("张三"));
        Key(w->txtBanHao, Qt::Key_Backspace);
        EXPECT_TRUE(w->bFind);
        EXPECT_EQ(w->txtName->text(), QStringLiteral("张三"));
    }
}

// ---------------------------------------------------------------------------
// Status, remaining months, filters, highlight, default address

TEST_F(InitialEntryKeys, TheStatusOpensTheStopDateAndTheArrears)
{
    fStart* w = Open();
    w->SelectTab(fStart::TabTv);
    const QColor white(Qt::white);
    const QColor form = w->palette().color(QPalette::Active, QPalette::Window);
    struct Case {
        int index;
        const char* label;
        bool stopDate, arrears;
    } const cases[] = {
        {2, "强停时间", true, true},
        {0, "报停时间", false, false},
        {1, "报停时间", true, false},
        {2, "强停时间", true, true},
    };
    w->txtQianFei->setText(QStringLiteral("35.5"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        w->cboStatus->setCurrentIndex(c.index);
        emit w->cboStatus->activated(c.index);
        EXPECT_EQ(w->lblStatus->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(w->lblStatus->isEnabled(), c.stopDate);
        EXPECT_EQ(w->dtpBaoTing->isEnabled(), c.stopDate);
        EXPECT_EQ(w->txtQianFei->isEnabled(), c.arrears);
        EXPECT_EQ(modFunctions::BackColor(w->txtQianFei), c.arrears ? white : form);
        EXPECT_EQ(w->txtQianFei->text(), QStringLiteral("35.5"));   // kept
    }
}

TEST_F(InitialEntryKeys, RemainingMonthsFollowTheServiceEnd)
{
    fStart* w = Open();
    w->SelectTab(fStart::TabTv);
    struct Case {
        int status;   // index in the list, -1 none
        QDate end;
        const char* shown;
        bool red;
    } const cases[] = {
        {0, {2024, 9, 30}, "4", false},
        {0, {2024, 4, 30}, "-1", true},
        {1, {2024, 9, 30}, "0", false},
        {-1, {2025, 9, 30}, "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        w->cboStatus->setCurrentIndex(c.status);
        w->dtpDSEnd->setDate(c.end);
        EXPECT_EQ(w->lblMonth->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(w->lblMonth->palette().color(QPalette::WindowText), c.red ? QColor(Qt::red) : QColor(Qt::black));
    }
}

TEST_F(InitialEntryKeys, KeyFiltersKeepWhatEachBoxTakes)
{
    fStart* w = Open();
    w->SelectTab(fStart::TabTv);
    struct Case {
        QWidget* box;
        const char* typed;
        const char* kept;
    } const cases[] = {
        {w->txtDSzhongduan, "1a 2", "12"},
        {w->txtDSxuantong, "x3.", "3"},
        {w->txtQianFei, "3a5.5x-", "35.5"},
    };
    for (const Case& c : cases) {
        auto* box = static_cast<QLineEdit*>(c.box);
        box->clear();
        Type(box, QString::fromUtf8(c.typed));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.kept)) << c.typed;
    }
    // The level is chosen from the list only: nothing typed reaches it.
    const int last = w->cboDSJiBue->count() - 1;
    w->cboDSJiBue->setCurrentIndex(last);
    Type(w->cboDSJiBue, QStringLiteral("ab"));
    TypeChar(w->cboDSJiBue, QStringLiteral("普"));
    Key(w->cboDSJiBue, Qt::Key_Backspace);
    Key(w->cboDSJiBue, Qt::Key_Delete);
    EXPECT_EQ(w->cboDSJiBue->currentText(), QStringLiteral("高级"));
}

TEST_F(InitialEntryKeys, TheFieldInUseIsHighlightedButNotTheSerial)
{
    fStart* w = Open();
    w->SelectTab(fStart::TabEdit);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const QColor green(0, 255, 0);
    for (QWidget* f : std::initializer_list<QWidget*>{w->txtName, w->cboQiYi, w->txtDSzhongduan, w->txtBeiZhu}) {
        const QColor before = modFunctions::BackColor(f);
        f->setFocus();
        EXPECT_EQ(modFunctions::BackColor(f), green) << f->objectName().toStdString();
        EXPECT_TRUE(f->font().bold());
        w->txtLiuShuiHao->setFocus();
        EXPECT_EQ(modFunctions::BackColor(f), before) << f->objectName().toStdString();
        EXPECT_FALSE(f->font().bold());
        EXPECT_NE(modFunctions::BackColor(w->txtLiuShuiHao), green);
    }
    w->dtpDSEnd->setFocus();
    EXPECT_TRUE(w->dtpDSEnd->font().bold());
}

TEST_F(InitialEntryKeys, AClickInAnEmptyAddressOffersTheLastOne)
{
    fStart* w = Open();
    w->sDiZhi = QStringLiteral("幸福路8号");
    w->SelectTab(fStart::TabBase);
    QTest::mouseClick(w->txtAddress, Qt::LeftButton);
    EXPECT_EQ(w->txtAddress->text(), QStringLiteral("幸福路8号"));
    w->txtAddress->setText(QStringLiteral("东街"));
    QTest::mouseClick(w->txtAddress, Qt::LeftButton);
    EXPECT_EQ(w->txtAddress->text(), QStringLiteral("东街"));
    w->txtAddress->clear();
    w->txtAddress->setEnabled(false);
    w->txtAddress_Click();
    EXPECT_EQ(w->txtAddress->text(), QString());
}

}  // namespace
