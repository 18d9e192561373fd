// What a press of the confirm button finds before any field: the operator's
// right for the tab, the state of the TV service (强停, 销户, 报停状态) with its
// alerts and questions, the serial a cancellation loaded, and the end of the
// paid period with the months owed.
#include "fYeWuCheckSupport.h"

using namespace checktest;

// ---------------------------------------------------------------------------
// The state of the TV service

TEST_F(Checks, AStoppedOrCancelledServiceIsRefusedWithItsAlert)
{
    struct Case {
        int tab;
        const char* leiXing;
        QString alert;        // empty: the checks pass
        int sound;
    } cases[] = {
        {2, "强停", kAlertA, sndError},  {2, "销户", kAlertB, sndWarning},  {3, "强停", kAlertA, sndError},
        {3, "销户", kAlertB, sndWarning}, {4, "强停", kAlertA, sndError},  {5, "强停", kAlertA, sndError},
        {5, "销户", kAlertB, sndWarning}, {6, "强停", kAlertA, sndError},  {6, "销户", kAlertB, sndWarning},
        {7, "销户", kAlertB, sndWarning}, {7, "强停", QString(), 0},        {8, "强停", kAlertA, sndError},
        {8, "销户", kAlertB, sndWarning}, {10, "强停", kAlertA, sndError}, {10, "销户", kAlertB, sndWarning},
        {11, "销户", kAlertB, sndWarning}, {13, "强停", QString(), 0},   {4, "销户", kAlertB, sndWarning},
        {11, "强停", QStringLiteral("该用户已强停，不能继续！"), sndError},
        {12, "缴费", QStringLiteral("此用户强停后仍然有其它业务,不能执行复机操作！"), sndError},
        {12, "强停", QString(), 0},       {2, "缴费", QString(), 0},
    };
    AddTvSubscriber(QStringLiteral("000001"), QStringLiteral("A0010001"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tab) + " " + c.leiXing);
        // The state another seat left after the window loaded the subscriber.
        Exec(R"(UPDATE "电视资料" SET "业务类型" = NULL)");
        fYeWu* w = Loaded(c.tab);
        Exec(R"(UPDATE "电视资料" SET "业务类型" = ?)", {QString::fromUtf8(c.leiXing)});
        VisitAll(w);
        platform::ScriptedDialogs dialogs({"Yes", "Yes"});
        notices.Restart();
        EXPECT_EQ(Press(w), c.alert.isEmpty());
        if (c.alert.isEmpty()) {
            EXPECT_TRUE(notices.list.empty()) << notices.Texts().join('|').toStdString();
        } else {
            EXPECT_TRUE(notices.Has(c.alert, c.sound)) << notices.Texts().join('|').toStdString();
        }
        // A refusal asks nothing (tab 4 asks first whether to resume a
        // service that is not stopped).
        if (!c.alert.isEmpty() && c.tab != 4) {
            EXPECT_TRUE(dialogs.Requests().isEmpty());
        }
        delete w;
    }
}

TEST_F(Checks, TheSuspensionStateAsksBeforeGoingOn)
{
    const QString suspendAgain = QStringLiteral("此用户已报停,确实要进行报停操作吗？");
    const QString resumeRunning = QStringLiteral("此用户未报停,确实要进行复机操作吗？");
    const QString stopSuspended = QStringLiteral("此用户已报停,确实要进行强停操作吗？");
    const QString stopRunning = QStringLiteral("确认对当前用户的强停操作吗？");
    const QString restoreRunning = QStringLiteral("此用户未强停,确实要进行复机操作吗？");
    const QVariant null;
    struct Case {
        int tab;
        QVariant baoTing;
        const char* leiXing;
        const char* answer;
        QString question;   // empty: none asked
        bool passes;
    } cases[] = {
        {3, true, "缴费", "Yes", suspendAgain, true},     {3, true, "缴费", "No", suspendAgain, false},
        {3, null, "缴费", "No", QString(), true},         {3, false, "缴费", "No", QString(), true},
        {4, false, "缴费", "Yes", resumeRunning, true},   {4, false, "缴费", "No", resumeRunning, false},
        {4, null, "缴费", "No", QString(), true},         {4, true, "报停", "No", QString(), true},
        {11, true, "报停", "Yes", stopSuspended, true},   {11, null, "缴费", "Yes", stopRunning, true},
        {11, false, "缴费", "No", stopRunning, false},
        {12, false, "强停", "Yes", restoreRunning, true}, {12, false, "强停", "No", restoreRunning, false},
        {12, null, "强停", "No", QString(), true},        {12, true, "强停", "No", QString(), true},
    };
    AddTvSubscriber(QStringLiteral("000001"), QStringLiteral("A0010001"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tab) + " " + c.baoTing.toString().toStdString() + " " + c.answer);
        Exec(R"(UPDATE "电视资料" SET "业务类型" = ?, "报停状态" = ?)", {QString::fromUtf8(c.leiXing), c.baoTing});
        fYeWu* w = Loaded(c.tab);
        VisitAll(w);
        platform::ScriptedDialogs dialogs({QString::fromLatin1(c.answer)});
        notices.Restart();
        EXPECT_EQ(Press(w), c.passes);
        EXPECT_EQ(Asked(dialogs), c.question.isEmpty() ? QStringList() : QStringList{c.question});
        if (!dialogs.Requests().isEmpty()) {
            EXPECT_EQ(dialogs.Requests().front().icon, platform::MsgIcon::Question);
        }
        EXPECT_TRUE(notices.list.empty()) << notices.Texts().join('|').toStdString();
        delete w;
    }
}

TEST_F(Checks, ACancellationNeedsTheSerialItLoaded)
{
    AddTvSubscriber(QStringLiteral("000001"), QStringLiteral("A0010001"));
    AddTvSubscriber(QStringLiteral("000002"), QStringLiteral("A0010002"));
    fYeWu* w = Loaded(10);
    VisitAll(w);
    EXPECT_TRUE(Press(w));
    // The serial changed by other means than typing (nothing reloaded).
    w->txtLiuShuiHao->setText(QStringLiteral("000002"));
    EXPECT_FALSE(Press(w));
    EXPECT_TRUE(notices.Has(QStringLiteral("找不到该用户的业务资料,请重新按F3查找该用户!"), sndWarning));
}

// ---------------------------------------------------------------------------
// The end of the paid period

TEST_F(Checks, APastEndAsksToChargeTheMonthsOwed)
{
    struct Case {
        int tab;
        const char* end;
        const char* answer;
        bool stops;             // the press stops for the operator to see the months
        const char* months;     // in the months box afterwards
        const char* newEnd;     // the end shown afterwards
    } cases[] = {
        {5, "2024-03-31", "Yes", true, "2", "2024-05-31"},
        {5, "2024-03-31", "No", false, "", "2024-03-31"},
        // Earlier this month: asked all the same, 0 months. (强停 shows the
        // stored end; the other tabs have moved it to the month's end.)
        {11, "2024-05-05", "Yes", true, "0", "2024-05-31"},
        {6, "2023-12-31", "Yes", true, "5", "2024-05-31"},
        {3, "2024-03-31", "Yes", true, "2", "2024-05-31"},   // 报停: the months are not offered
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tab) + " " + c.end + " " + c.answer);
        const QString serial = QStringLiteral("00020%1").arg(++n);
        AddTvSubscriber(serial, QStringLiteral("A00120%1").arg(n), QVariant(), QVariant(), QString::fromUtf8(c.end));
        fYeWu* w = Loaded(c.tab, serial);
        VisitAll(w, QString());
        w->txtBeiZhu->setFocus();
        platform::ScriptedDialogs dialogs({QString::fromLatin1(c.answer)});
        EXPECT_EQ(Press(w), !c.stops);
        EXPECT_EQ(Asked(dialogs), QStringList{QStringLiteral("期限 ") + QString::fromUtf8(c.end)
                                              + QStringLiteral(" 小于系统今天日期 2024-05-10 ,续缴费吗！")});
        EXPECT_EQ(dialogs.Requests().front().icon, platform::MsgIcon::Exclamation);
        EXPECT_EQ(w->txtYWMonth->text(), QString::fromUtf8(c.months));
        EXPECT_EQ(w->dtpDSEnd->text(), QString::fromUtf8(c.newEnd));
        if (c.stops) {
            EXPECT_EQ(Focused(), c.tab == 3 ? QStringLiteral("txtBeiZhu") : QStringLiteral("txtYWMonth"));
            if (c.tab != 3) {
                EXPECT_EQ(w->txtYWMonth->selectedText(), QString::fromUtf8(c.months));
            }
            // The next press finds the period paid up and goes on without
            // the date question (强停 still asks its own).
            platform::ScriptedDialogs next({"Yes"});
            EXPECT_TRUE(Press(w));
            for (const QString& asked : Asked(next))
                EXPECT_FALSE(asked.startsWith(QStringLiteral("期限 "))) << asked.toStdString();
        }
        delete w;
    }
}

TEST_F(Checks, AMissingEndIsAskedForUntilADateOrCancel)
{
    AddTvSubscriber(QStringLiteral("000001"), QStringLiteral("A0010001"), QStringLiteral("缴费"), false, QVariant());
    const QString prompt = QStringLiteral(
        "由于原资料中此用户的服务期限（即月租终止日期）没有，请输入此用户的服务期限，格式为YYYY-MM-dd,例如： 2005-12-30");
    struct Case {
        QStringList answers;
        int inputs;          // input boxes shown
        bool dateTaken;      // the date check let the press go on to 强停's question
        const char* shownEnd;
        const char* months;
    } cases[] = {
        // Cancel ends the press; nothing asked after it.
        {{"<cancel>"}, 1, false, "", ""},
        {{"", "2024-13-40", "abc", "<cancel>"}, 4, false, "", ""},
        // A date not earlier than today: the charge counts from it, no question.
        {{"2024-07-31"}, 1, true, "2024-07-31", ""},
        // Two months back: the months owed, counted from the date given.
        {{"", "2024/3/31", "Yes"}, 2, false, "2024-05-31", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.join(',').toStdString());
        // 强停 computes nothing before the date check: the end stays empty.
        fYeWu* w = Loaded(11);
        ASSERT_EQ(w->dtpDSEnd->text(), QString());
        VisitAll(w, QString());
        platform::ScriptedDialogs dialogs(c.answers);
        dialogs.Add(QStringLiteral("No"));   // the question of 强停 itself
        EXPECT_EQ(Press(w), false);
        int inputs = 0;
        for (const platform::DialogRequest& r : dialogs.Requests())
            if (r.kind == platform::DialogKind::Input) {
                ++inputs;
                EXPECT_EQ(r.text, prompt);
                EXPECT_EQ(r.proposed, QString());
            }
        EXPECT_EQ(inputs, c.inputs);
        EXPECT_EQ(w->dtpDSEnd->text(), QString::fromUtf8(c.shownEnd));
        EXPECT_EQ(w->txtYWMonth->text(), QString::fromUtf8(c.months));
        if (c.dateTaken) {
            EXPECT_EQ(dialogs.Requests().back().text, QStringLiteral("确认对当前用户的强停操作吗？"));
        }
        if (*c.months) {
            EXPECT_EQ(Focused(), QStringLiteral("txtYWMonth"));
        }
        delete w;
    }
}

// ---------------------------------------------------------------------------
// Rights

TEST_F(Checks, ARefusedRightEndsThePressBeforeAnyCheck)
{
    AddTvSubscriber(QStringLiteral("000001"), QStringLiteral("A0010001"), QStringLiteral("强停"), true);
    GrantOnly({QStringLiteral("缴费业务"), QStringLiteral("补卡业务")});
    fYeWu* w = Loaded(2);
    struct Case {
        int tab;
        const char* right;   // refused; null: granted
    } cases[] = {{1, "开户业务"},  {3, "报停业务"},  {4, "复机业务"}, {10, "销户业务"},
                 {11, "报停业务"}, {12, "复机业务"}, {13, "用户设置"}, {9, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        OpenOn(c.tab);
        notices.Restart();
        platform::ScriptedDialogs dialogs;
        const bool passed = Press(w);
        if (c.right) {
            EXPECT_FALSE(passed);
            EXPECT_EQ(notices.Texts(), QStringList{QStringLiteral("对不起，您无'") + QString::fromUtf8(c.right)
                                                   + QStringLiteral("'权限!请通过管理员为您设置该权限!")});
            EXPECT_EQ(notices.list.front().sound, sndError);
            EXPECT_TRUE(dialogs.Requests().isEmpty());
            EXPECT_TRUE(w->txtBanHao->property("Tag").toString().isEmpty());
        } else {
            // 补卡 has no checks of its own, whatever the state.
            EXPECT_TRUE(passed);
            EXPECT_TRUE(notices.list.empty());
        }
    }
    // The granted tab still refuses the stopped service.
    OpenOn(2);
    notices.Restart();
    EXPECT_FALSE(Press(w));
    EXPECT_TRUE(notices.Has(kAlertA, sndError));
}
