// The business window from the cashier's keyboard: Enter presses 确认 once a
// subscriber is loaded, a key's release that typed nothing never loads one,
// the search text is taken whole after a switch and after a confirmation,
// and the months and received boxes take only what they can count.
#include "fYeWuConfirmSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include "business/PayEntry.h"
#include "business/SubscriberSearch.h"
#include "support/Keyboard.h"
#include "support/ModalHand.h"

using namespace yewutest;
using namespace confirmtest;

namespace {

const QString kS1 = QStringLiteral("000001");
const QString kS2 = QStringLiteral("000002");

class Keys : public ConfirmWindow {
protected:
    void SetUp() override
    {
        ConfirmWindow::SetUp();
        AddSubscriber(kS1, QStringLiteral("A0010001"), QStringLiteral("张三"));
        AddTv(kS1, QStringLiteral("普通"), 1, 1);
        AddSubscriber(kS2, QStringLiteral("A0010002"), QStringLiteral("李四"));
        AddTv(kS2, QStringLiteral("普通"), 1, 1);
        SetSystem(QStringLiteral("PrintSet"), QStringLiteral("0"));
    }
    static long Charges(const QString& number)
    {
        return Count(R"(SELECT count(*) FROM "收费资料" WHERE "用户编号" = ?)", {number});
    }
    // A key pressed and released in the box that has the focus.
    static void Click(fYeWu* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(w->focusWidget(), key, mods);
    }
    // Enter after Enter, three months typed at the months box, until the
    // final question was answered; the presses it took (-1: never).
    static int EnterThrough(fYeWu* w, Desk& desk)
    {
        return testenv::Operate(
            w, {{w->txtYWMonth, [w] { QTest::keyClicks(w->txtYWMonth, QStringLiteral("3")); }}},
            [&desk] { return desk.finals > 0; });
    }
};

}  // namespace

TEST_F(Keys, EnterPressesConfirmOnceASubscriberIsLoaded)
{
    Desk desk;
    fYeWu* w = Open(2);
    // Nothing loaded: Enter searches for what the box holds.
    w->txtLiuShuiHao->setFocus();
    w->txtLiuShuiHao->setText(QStringLiteral("李四"));
    {
        testenv::ModalHand hand([](QWidget* modal) {
            if (auto* picker = qobject_cast<fPayFind*>(modal))
                QTimer::singleShot(0, picker, [picker] { picker->OKButton->click(); });
        });
        Click(w, Qt::Key_Return);
    }
    ASSERT_TRUE(w->YongHuLoaded());
    EXPECT_EQ(w->txtLiuShuiHao->text(), kS2);
    EXPECT_EQ(desk.finals, 0);

    // Loaded: from the search box on, each Enter is a press of 确认 that
    // walks the fields, up to the charge.
    EXPECT_GT(EnterThrough(w, desk), 0);
    EXPECT_EQ(desk.finals, 1);
    EXPECT_EQ(Charges(QStringLiteral("A0010002")), 1);
    EXPECT_FALSE(w->YongHuLoaded());

    // Enter on another button presses that button, not 确认.
    Load(w, kS1);
    ASSERT_TRUE(w->YongHuLoaded());
    w->cmdCancel->setFocus();
    Click(w, Qt::Key_Return);
    EXPECT_FALSE(w->YongHuLoaded());
    EXPECT_EQ(w->txtName->text(), QString());
    EXPECT_EQ(desk.finals, 1);
    EXPECT_EQ(Charges(QStringLiteral("A0010001")), 0);
}

TEST_F(Keys, AReleaseThatTypedNothingNeverLoadsASubscriber)
{
    Desk desk;
    fYeWu* w = Open(2);
    Load(w, kS1);
    ASSERT_TRUE(w->YongHuLoaded());
    // F9 drops the subscriber; his serial stays in the box.
    Click(w, Qt::Key_F9);
    ASSERT_FALSE(w->YongHuLoaded());
    w->txtLiuShuiHao->setFocus();
    ASSERT_EQ(w->txtLiuShuiHao->text(), kS1);

    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* selected;   // the selection the key leaves
    } keys[] = {
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "000001"},
        {"Shift+Home", Qt::Key_Home, Qt::ShiftModifier, "000001"},
        {"End", Qt::Key_End, Qt::NoModifier, ""},
        {"Shift", Qt::Key_Shift, Qt::ShiftModifier, ""},
        {"F4", Qt::Key_F4, Qt::NoModifier, ""},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, ""},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        w->txtLiuShuiHao->setCursorPosition(6);
        Click(w, k.key, k.mods);
        EXPECT_FALSE(w->YongHuLoaded());
        EXPECT_EQ(w->txtName->text(), QString());
        EXPECT_EQ(w->txtLiuShuiHao->selectedText(), QString::fromLatin1(k.selected));
        EXPECT_EQ(w->txtLiuShuiHao->text(), kS1);
    }
    // The release of a key whose press went elsewhere (a shortcut of the
    // main window): the box was not edited, nothing is looked up.
    QTest::keyRelease(w->txtLiuShuiHao, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_FALSE(w->YongHuLoaded());

    // An edit is looked up at its release, as before.
    w->txtLiuShuiHao->setCursorPosition(6);
    Click(w, Qt::Key_Backspace);
    EXPECT_FALSE(w->YongHuLoaded());
    QTest::keyClicks(w->txtLiuShuiHao, QStringLiteral("2"));
    EXPECT_TRUE(w->YongHuLoaded());
    EXPECT_EQ(w->txtName->text(), QStringLiteral("李四"));
}

TEST_F(Keys, AfterASwitchAndAfterAConfirmationTheNextSerialReplacesTheLast)
{
    Desk desk;
    fYeWu* w = Open(2);
    Load(w, kS1);
    ASSERT_TRUE(w->YongHuLoaded());

    // F2 to 报停: the subscriber stays, his serial is selected whole.
    Click(w, Qt::Key_F2);
    ASSERT_EQ(w->YeWuOption(), 3);
    EXPECT_EQ(w->focusWidget(), w->txtLiuShuiHao);
    EXPECT_EQ(w->txtLiuShuiHao->selectedText(), kS1);
    QTest::keyClicks(w->focusWidget(), kS2);
    EXPECT_EQ(w->txtLiuShuiHao->text(), kS2);
    ASSERT_TRUE(w->YongHuLoaded());
    EXPECT_EQ(w->txtName->text(), QStringLiteral("李四"));

    // A payment for 000002 on 缴费; then the next serial is typed.
    w->doSetOptions(2);
    EXPECT_EQ(w->txtLiuShuiHao->selectedText(), kS2);
    ASSERT_TRUE(w->YongHuLoaded());
    w->txtYWMonth->setFocus();
    QTest::keyClicks(w->txtYWMonth, QStringLiteral("1"));
    ASSERT_GT(Confirm(w, desk), 0);
    ASSERT_EQ(Charges(QStringLiteral("A0010002")), 1);
    EXPECT_EQ(w->focusWidget(), w->txtLiuShuiHao);
    EXPECT_EQ(w->txtLiuShuiHao->selectedText(), kS2);
    QTest::keyClicks(w->focusWidget(), kS1);
    EXPECT_EQ(w->txtLiuShuiHao->text(), kS1);
    ASSERT_TRUE(w->YongHuLoaded());
    EXPECT_EQ(w->txtName->text(), QStringLiteral("张三"));
}

TEST_F(Keys, TheMonthsBoxTakesAWholeNumberOnly)
{
    Desk desk;
    fYeWu* w = Open(2);
    Load(w, kS1);
    ASSERT_TRUE(w->YongHuLoaded());
    w->txtYWMonth->setFocus();

    // Typed: the "-" behind a digit is refused with the box's message.
    QTest::keyClicks(w->txtYWMonth, QStringLiteral("99-3"));
    EXPECT_TRUE(notices.Has(business::kMonthsNotWhole, 102));
    EXPECT_EQ(w->txtYWMonth->text(), QStringLiteral("993"));
    // In front it is a sign.
    w->txtYWMonth->clear();
    notices.Restart();
    QTest::keyClicks(w->txtYWMonth, QStringLiteral("-"));
    QTest::keyClicks(w->txtYWMonth, QStringLiteral("2"));
    EXPECT_EQ(w->txtYWMonth->text(), QStringLiteral("-2"));
    EXPECT_FALSE(notices.Has(business::kMonthsNotWhole, 102));

    // Pasted: nothing is charged for it, and 确认 stops at the box.
    w->txtYWMonth->clear();
    QApplication::clipboard()->setText(QStringLiteral("99-3"));
    QTest::keyClick(w->txtYWMonth, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(w->txtYWMonth->text(), QStringLiteral("99-3"));
    EXPECT_EQ(w->lblYWjifeiSUM->text(), QString());
    EXPECT_EQ(w->lblYWYingJiao->text(), business::kMonthsNotWhole);
    notices.Restart();
    for (int i = 0; i < 6; ++i)
        w->cmdOk_Click();
    EXPECT_EQ(desk.finals, 0);
    EXPECT_EQ(Charges(QStringLiteral("A0010001")), 0);
    EXPECT_TRUE(notices.Has(business::kMonthsNotWhole, 102));
    EXPECT_EQ(w->focusWidget(), w->txtYWMonth);
}

TEST_F(Keys, AnAmountReceivedBeyondTheMoneyRangeSaysSo)
{
    fYeWu* w = Open(2);
    Load(w, kS1);
    ASSERT_TRUE(w->YongHuLoaded());
    w->txtYWMonth->setFocus();
    QTest::keyClicks(w->txtYWMonth, QStringLiteral("3"));
    ASSERT_EQ(w->lblYWjifeiSUM->text(), QStringLiteral("60"));

    testenv::TypeInto(w->txtYWjiaolai, QStringLiteral("100"));
    EXPECT_EQ(w->lblYWZhaoShu->text(), QStringLiteral("40"));
    testenv::TypeInto(w->txtYWjiaolai, QStringLiteral("1000000000000000000"));
    EXPECT_EQ(w->lblYWZhaoShu->text(), business::kReceivedBeyondRange);
    testenv::TypeInto(w->txtYWjiaolai, QStringLiteral("60"));
    EXPECT_EQ(w->lblYWZhaoShu->text(), QStringLiteral("0"));
}

TEST_F(Keys, TheSearchBoxTakesNoMoreThanTheLongestSearchedField)
{
    fYeWu* w = Open(2);
    EXPECT_EQ(w->txtLiuShuiHao->maxLength(), business::kSearchMaxLength);
    // A NUL typed or pasted into the box finds nobody, where it found every
    // subscriber.
    {
        int shown = 0;
        testenv::ModalHand hand([&shown](QWidget* modal) {
            if (auto* picker = qobject_cast<fPayFind*>(modal)) {
                ++shown;
                QTimer::singleShot(0, picker, [picker] { picker->CancelButton->click(); });
            }
        });
        w->txtLiuShuiHao->setText(QString(QChar(0)));
        w->txtLiuShuiHao->setFocus();
        Click(w, Qt::Key_Return);
        EXPECT_EQ(shown, 0);
        EXPECT_FALSE(w->YongHuLoaded());
    }
}

// The area typed before the walk reaches it is the subscriber's: its first
// visit gives the box no other text.
TEST_F(Keys, AnAreaTypedOnTheOpeningTabIsNeverReplaced)
{
    Desk desk;
    fYeWu* w = Open(1);
    const auto open = [&](const QString& name, const QString& area) {
        // F5: the next new subscriber, his district's code typed.
        Click(w, Qt::Key_F5);
        const auto atName = [w, name, area] {
            testenv::TypeInto(w->txtName, name);
            // The area at once, before the walk comes to it.
            testenv::TypeInto(w->cboQiYi, area);
        };
        return testenv::Operate(w,
                                {{w->txtBanHao, [w] { testenv::TypeInto(w->txtBanHao, QStringLiteral("A001")); }},
                                 {w->txtName, atName},
                                 {w->txtAddress, [w] { testenv::TypeInto(w->txtAddress, QStringLiteral("人民路1号")); }},
                                 {w->cboDSJiBue, [w] {
                                      w->cboDSJiBue->setCurrentIndex(-1);
                                      testenv::Choose(w->cboDSJiBue, QStringLiteral("普通"));
                                  }}},
                                [name] {
                                    return Count(R"(SELECT count(*) FROM "用户资料" WHERE "用户名称" = ?)", {name}) > 0;
                                }, 40);
    };
    ASSERT_GT(open(QStringLiteral("王五"), QStringLiteral("城东")), 0);
    ASSERT_GT(open(QStringLiteral("赵六"), QStringLiteral("城西区")), 0);
    EXPECT_EQ(Count(R"(SELECT count(*) FROM "用户资料" WHERE "用户名称" = '王五' AND "区域名称" = '城东')"), 1);
    EXPECT_EQ(Count(R"(SELECT count(*) FROM "用户资料" WHERE "用户名称" = '赵六' AND "区域名称" = '城西区')"), 1);
}
