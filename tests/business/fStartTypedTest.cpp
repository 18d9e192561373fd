// What the operator typed into the initial-entry window is what it stores:
// an area typed before the walk of the fields reaches the area box stays
// (only an empty box takes the last area stored, selected, so that an area
// typed over it replaces it), and a whole date typed
// into a date box, wherever the caret stood, is taken whole or refused,
// never mixed with the date it replaced.
#include "fStartTestSupport.h"
#include "support/Keyboard.h"

#include <QVariantMap>


using namespace starttest;
using testenv::Choose;
using testenv::Operate;
using testenv::TypeDate;
using testenv::TypeInto;

namespace {

using StartTyped = StartWindow;

QVariantMap Subscriber(const QString& serial) { return Row("用户资料", "流水号", serial); }

// Ctrl+A in a date box, then a text key by key.
void TypeOverWholeDate(QDateEdit* box, const QString& text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

// Keys typed into the box that has the focus, as they come: nothing is
// selected first, so what the box holds selected is replaced and the rest
// is kept.
void TypeHere(QWidget* w, const QString& text)
{
    QWidget* target = w->focusWidget();
    ASSERT_NE(target, nullptr);
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &release);
    }
}

// A click into a date box's text just before character `at` (the caret in
// a part of the date, nothing selected), then a text key by key.
void ClickAndType(QDateEdit* box, int at, const QString& text)
{
    testenv::ClickIntoDate(box, at);
    QTest::keyClicks(box, text);
}

}  // namespace

TEST_F(StartTyped, AnAreaTypedBeforeItsBoxIsReachedIsStoredAndOnlyAnEmptyBoxTakesTheLastArea)
{
    const struct {
        const char* name;
        const char* typed;    // into the area box before the presses; "" for nothing
        const char* shown;    // in the box when the walk stops there
        const char* over;     // typed key by key at that stop; "" for nothing
        const char* stored;
    } cases[] = {
        {"typed", "城西", "城西", "", "城西"},
        {"left empty", "", "城东", "", "城东"},
        {"typed over the area offered", "", "城东", "城西", "城西"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ScriptedDialogs none;   // no question on this path
        sngLiuShuiHao = 0;
        Exec(R"(DELETE FROM "用户资料")");
        Exec(R"(DELETE FROM "电视资料")");
        Exec(R"(UPDATE "小区代码" SET "最大编号" = 12 WHERE "小区代码" = '0101')");
        fStart* w = Open();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        const auto onTvTab = [&] { return w->CurrentTab() == fStart::TabTv; };
        const auto stored = [&] { return w->cmdOkTag == s("New"); };

        // The first subscriber lives in 城东: the area the next one is offered.
        TypeInto(w->txtBanHao, s("0101"));
        TypeInto(w->txtName, s("张三"));
        TypeInto(w->txtAddress, s("东街1号"));
        ASSERT_GT(Operate(w, {{w->cboQiYi, [&] { TypeInto(w->cboQiYi, s("城东")); }}}, onTvTab), 0);
        ASSERT_GT(Operate(w,
                          {{w->cboDSJiBue, [&] { Choose(w->cboDSJiBue, s("普通")); }},
                           {w->dtpYWjiaofei, [&] { TypeDate(w->dtpYWjiaofei, QDate(2024, 4, 15)); }}},
                          stored),
                  0);
        ASSERT_EQ(w->sQiYi, s("城东"));

        // The next one: his area typed first, then Enter after Enter.
        Enter(w);
        TypeInto(w->txtBanHao, s("0101"));
        TypeInto(w->txtName, s("李四"));
        TypeInto(w->txtAddress, s("西街2号"));
        if (*c.typed)
            TypeInto(w->cboQiYi, s(c.typed));
        bool stoppedAtArea = false;
        ASSERT_GT(Operate(w, {{w->cboQiYi, [&] {
                                   stoppedAtArea = true;
                                   EXPECT_EQ(w->cboQiYi->currentText(), s(c.shown));
                                   TypeHere(w, s(c.over));
                               }}},
                          onTvTab),
                  0);
        EXPECT_TRUE(stoppedAtArea);
        EXPECT_EQ(Subscriber(s("000002")).value(s("区域名称")), s(c.stored));
        delete w;
    }
}

TEST_F(StartTyped, CountsTypedBeforeTheWalkReachesThemAreStored)
{
    platform::ScriptedDialogs none;   // no question on this path
    AddSubscriber(s("000001"), s("01010001"), s("张三"));
    fStart* w = Open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->SelectTab(fStart::TabTv);
    TypeInto(w->txtLiuShuiHao, s("000001"));   // the sixth digit looks him up
    ASSERT_TRUE(w->bFind);

    // Both counts typed first, then Enter after Enter: each stops once at
    // its box, which keeps what was typed.
    TypeInto(w->txtDSzhongduan, s("3"));
    TypeInto(w->txtDSxuantong, s("2"));
    w->txtBeiZhu->setFocus();
    QStringList seen;
    const auto count = [&](QLineEdit* box) { return [&seen, box] { seen << box->text(); }; };
    ASSERT_GT(Operate(w, {{w->txtDSzhongduan, count(w->txtDSzhongduan)}, {w->txtDSxuantong, count(w->txtDSxuantong)}},
                      [&] { return w->cmdOkTag == s("New"); }),
              0);
    EXPECT_EQ(seen, QStringList({"3", "2"}));
    const QVariantMap tv = Row("电视资料", "流水号", s("000001"));
    EXPECT_EQ(tv.value(s("终端数量")).toInt(), 3);
    EXPECT_EQ(tv.value(s("选通数量")).toInt(), 2);
}

TEST_F(StartTyped, AWholeDateTypedIsTakenWholeInEveryDateBoxWhereverTheCaretStood)
{
    fStart* w = Open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    for (QDateEdit* box : {w->dtpkaihu, w->dtpBaoTing, w->dtpYWjiaofei, w->dtpDSEnd}) {
        SCOPED_TRACE(box->objectName().toStdString());
        // Those of the TV tab are open on it only; here they are all typed into.
        box->setEnabled(true);
        box->setDate(QDate(2027, 2, 28));
        TypeOverWholeDate(box, s("2026-09-30"));
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(box->date(), QDate(2026, 9, 30));
        EXPECT_EQ(box->text(), s("2026-09-30"));
        // Clicked into the day, the year selected, after Home: a whole date.
        ClickAndType(box, 9, s("2023-11-05"));
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(box->date(), QDate(2023, 11, 5));
        box->setFocus();
        box->setSelectedSection(QDateTimeEdit::YearSection);
        QTest::keyClicks(box, s("2021-07-15"));
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(box->date(), QDate(2021, 7, 15));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClicks(box, s("2020-03-05"));
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(box->date(), QDate(2020, 3, 5));
    }
    EXPECT_TRUE(notices.list.empty());
}

// The subscriber people met: clicked into the boxes and typed, opened on
// 2020-06-01 and paid to 2026-08-31; Enter stores the dates typed, not a
// year or a day of the dates the boxes showed.
TEST_F(StartTyped, DatesTypedAfterAClickIntoTheBoxAreTheDatesEnterStores)
{
    platform::ScriptedDialogs none;   // no question on this path
    fStart* w = Open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    TypeInto(w->txtBanHao, s("0101"));
    TypeInto(w->txtName, s("张三"));
    TypeInto(w->txtAddress, s("东街1号"));
    TypeInto(w->cboQiYi, s("城东"));
    ASSERT_GT(Operate(w, {{w->dtpkaihu, [&] { ClickAndType(w->dtpkaihu, 6, s("2020-06-01")); }}},
                      [&] { return w->CurrentTab() == fStart::TabTv; }),
              0);
    EXPECT_EQ(Subscriber(s("000001")).value(s("开户日期")), QDate(2020, 6, 1));

    ASSERT_GT(Operate(w,
                      {{w->cboDSJiBue, [&] { Choose(w->cboDSJiBue, s("普通")); }},
                       {w->dtpYWjiaofei, [&] {
                            w->dtpYWjiaofei->setFocus();
                            QTest::keyClick(w->dtpYWjiaofei, Qt::Key_Home);
                            QTest::keyClicks(w->dtpYWjiaofei, s("2024-04-15"));
                        }},
                       {w->dtpDSEnd, [&] { ClickAndType(w->dtpDSEnd, 9, s("2026-08-31")); }}},
                      [&] { return w->cmdOkTag == s("New"); }),
              0);
    const QVariantMap tv = Row("电视资料", "流水号", s("000001"));
    EXPECT_EQ(tv.value(s("缴费日期")), QDate(2024, 4, 15));
    EXPECT_EQ(tv.value(s("终止日期")), QDate(2026, 8, 31));
    EXPECT_TRUE(notices.list.size() == 1 && notices.list[0].text.startsWith(s("成功新增资料")))
        << notices.Texts().join(s("|")).toStdString();
}

TEST_F(StartTyped, AnOpeningDateThatIsNoDateStopsEnterAndTheDateTypedNextIsStored)
{
    platform::ScriptedDialogs none;   // no question on this path
    fStart* w = Open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    TypeInto(w->txtBanHao, s("0101"));
    TypeInto(w->txtName, s("张三"));
    TypeInto(w->txtAddress, s("东街1号"));
    TypeInto(w->cboQiYi, s("城东"));
    w->dtpkaihu->setDate(QDate(2027, 2, 28));
    for (int n = 0; n < 6 && !Focused(w, w->dtpkaihu); ++n)
        Enter(w);
    ASSERT_TRUE(Focused(w, w->dtpkaihu));

    // 30 February: Enter stops on the box with a notice; nothing is stored.
    TypeOverWholeDate(w->dtpkaihu, s("2023-02-30"));
    Enter(w);
    EXPECT_TRUE(Focused(w, w->dtpkaihu));
    EXPECT_EQ(w->dtpkaihu->date(), QDate(2027, 2, 28));
    EXPECT_TRUE(notices.HasStart(s("“2023-02-30”不是日期！")));
    EXPECT_TRUE(Subscriber(s("000001")).isEmpty());

    // The date typed again is the one stored.
    TypeOverWholeDate(w->dtpkaihu, s("2023-09-30"));
    for (int n = 0; n < 4 && w->CurrentTab() != fStart::TabTv; ++n)
        Enter(w);
    ASSERT_EQ(w->CurrentTab(), int(fStart::TabTv));
    EXPECT_EQ(Subscriber(s("000001")).value(s("开户日期")), QDate(2023, 9, 30));
}
