// The walk of the confirm button through the fields of a transaction: each
// press that stops leaves the focus on the field to look at; required fields
// stop every press while empty, the others once. The subscriber number and
// serial of a new account, the terminal counts, the months and the payment
// boxes.
#include "fYeWuCheckSupport.h"

using namespace checktest;

// ---------------------------------------------------------------------------
// Opening an account

TEST_F(Checks, OpeningAnAccountWalksAnEmptyFormFieldByField)
{
    fYeWu* w = OpenOn(1);
    const float serial = sngLiuShuiHao;
    // (stops of the walk so far, what the operator fills in before going on)
    struct Leg {
        QStringList stops;
        std::function<void()> fill;
    } legs[] = {
        // Required fields stop every press while empty.
        {{"txtBanHao", "txtBanHao"}, [w] { w->txtBanHao->setText(QStringLiteral("A0010006")); }},
        {{"txtName", "txtName"}, [w] { w->txtName->setText(QStringLiteral("王五")); }},
        {{"txtDianHua", "txtShenFenZheng", "txtAddress", "txtAddress"},
         [w] { w->txtAddress->setText(QStringLiteral("西街2号")); }},
        {{"txtBeiZhu", "cboQiYi", "cboDSJiBue", "cboDSJiBue"},
         [w] { w->cboDSJiBue->setEditText(QStringLiteral("普通")); }},
        // Terminals and 选通 are offered with 1; with discounts from codes
        // only, the discount itself is never visited.
        {{"txtDSzhongduan", "txtDSxuantong", "txtYWMonth", "txtYWshouCanMa", "txtYWjiaolai"}, [] {}},
    };
    for (const Leg& leg : legs) {
        for (const QString& stop : leg.stops) {
            ASSERT_FALSE(Press(w)) << stop.toStdString();
            ASSERT_EQ(Focused(), stop);
        }
        leg.fill();
    }
    EXPECT_TRUE(Press(w));
    EXPECT_EQ(w->txtDSzhongduan->text(), QStringLiteral("1"));
    EXPECT_EQ(w->txtDSxuantong->text(), QStringLiteral("1"));
    EXPECT_EQ(w->lblkaihu->text(), QStringLiteral("2024-05-10"));
    EXPECT_EQ(w->txtLiuShuiHao->text(), ModDatabase::SerialText(serial));
    EXPECT_TRUE(notices.list.empty());
    // Once every field has been looked at, the next press goes on at once.
    EXPECT_TRUE(Press(w));
}

TEST_F(Checks, OpeningAnAccountTakesAFreeSerialAndRefusesANumberInUse)
{
    AddTvSubscriber(QStringLiteral("000001"), QStringLiteral("A0010001"));
    fYeWu* w = OpenOn(1);
    ASSERT_EQ(sngLiuShuiHao, 2.0f);
    w->txtName->setText(QStringLiteral("王五"));
    w->txtAddress->setText(QStringLiteral("西街2号"));
    w->cboDSJiBue->setEditText(QStringLiteral("普通"));
    w->txtDSzhongduan->setText(QStringLiteral("1"));
    w->txtDSxuantong->setText(QStringLiteral("1"));

    struct Case {
        const char* number;
        bool passes;
        const char* alert;      // with the focus back on the number
        int sound;
    } cases[] = {
        {"A0010001", false, "用户编号重复！请重设用户编号！", sndInfo},
        {"a0010001", false, "用户编号重复！请重设用户编号！", sndInfo},   // numbers compare without case
        {"B0010001", false, nullptr, 0},   // no such district: its own warning
        {"A001'0002", true, nullptr, 0},   // typed text reaches the look-ups bound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        notices.Restart();
        VisitAll(w);
        w->txtBanHao->setText(QString::fromUtf8(c.number));
        w->txtYWjiaolai->setFocus();
        EXPECT_EQ(Press(w), c.passes);
        if (c.alert) {
            EXPECT_TRUE(notices.Has(QString::fromUtf8(c.alert), c.sound)) << notices.Texts().join('|').toStdString();
            EXPECT_EQ(Focused(), QStringLiteral("txtBanHao"));
        } else if (!c.passes) {
            EXPECT_TRUE(notices.HasStart(QStringLiteral("没有找到小区代码'B001'")));
            EXPECT_EQ(Focused(), QStringLiteral("txtBanHao"));
        }
    }

    // Another seat has taken the next serials meanwhile: the press moves on
    // to the first free one and holds it.
    EXPECT_EQ(w->txtLiuShuiHao->text(), QStringLiteral("000002"));
    AddSubscriber(QStringLiteral("000002"), QStringLiteral("A0010002"), QStringLiteral("甲"));
    AddSubscriber(QStringLiteral("000003"), QStringLiteral("A0010003"), QStringLiteral("乙"));
    w->txtBanHao->setText(QStringLiteral("A0010009"));
    EXPECT_TRUE(Press(w));
    EXPECT_EQ(w->txtLiuShuiHao->text(), QStringLiteral("000004"));
    EXPECT_EQ(sngLiuShuiHao, 4.0f);
}

// ---------------------------------------------------------------------------
// Terminals, months and the payment boxes

TEST_F(Checks, TerminalCountsMustMakeSense)
{
    AddTvSubscriber(QStringLiteral("000001"), QStringLiteral("A0010001"));
    struct Case {
        const char* terminals;
        const char* xuantong;
        QStringList stops;          // presses until the counts pass
        const char* alert;          // shown at each of them
    } cases[] = {
        {"3", "4", {"txtDSxuantong", "txtDSxuantong"}, "选通数不能大于终端数!"},
        {"", "1", {"txtDSzhongduan"}, nullptr},   // offered once with 1, which passes
        {"0", "0", {"txtDSzhongduan", "txtDSxuantong"}, nullptr},
        {"2.5", "3", {"txtDSxuantong"}, "选通数不能大于终端数!"},   // 2.5 counts as 2 (a half to even)
        {"3.5", "4", {}, nullptr},                                  // 3.5 counts as 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.terminals) + "/" + c.xuantong);
        // 设置 is a tab where both counts are open to the operator.
        fYeWu* w = Loaded(13);
        notices.Restart();
        VisitAll(w);
        for (QLineEdit* box : {w->txtDSzhongduan, w->txtDSxuantong})
            box->setProperty("Tag", QString());
        // The boxes take digits only when typed; these texts stand for what
        // an older record may hold.
        w->txtDSzhongduan->setValidator(nullptr);
        w->txtDSzhongduan->setText(QString::fromUtf8(c.terminals));
        w->txtDSxuantong->setText(QString::fromUtf8(c.xuantong));
        const Walked walk = Walk(w, 4);
        EXPECT_TRUE(walk.passed == !c.alert);
        EXPECT_EQ(walk.stops.mid(0, c.stops.size()), c.stops);
        if (c.alert) {
            EXPECT_TRUE(notices.Has(QString::fromUtf8(c.alert), sndWarning));
            EXPECT_EQ(w->txtDSxuantong->selectedText(), w->txtDSxuantong->text());
        } else {
            EXPECT_TRUE(notices.list.empty()) << notices.Texts().join('|').toStdString();
        }
        delete w;
    }
}

TEST_F(Checks, AddingTerminalsLooksAtTheCountThenAtTheXuanTong)
{
    AddTvSubscriber(QStringLiteral("000001"), QStringLiteral("A0010001"), QVariant(), QVariant(),
                    QStringLiteral("2024-05-31"), 2);
    struct Case {
        const char* terminals;   // "" leaves the stored count
        QStringList stops;
    } cases[] = {
        // Unchanged: the count is shown selected first, then the 选通.
        {"", {"txtDSzhongduan", "txtDSxuantong", "txtYWMonth"}},
        // Changed: the 选通 at once, and once more as its own visit.
        {"3", {"txtDSxuantong", "txtDSxuantong", "txtYWMonth"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.terminals);
        fYeWu* w = Loaded(8);
        if (*c.terminals)
            w->txtDSzhongduan->setText(QString::fromUtf8(c.terminals));
        QStringList stops;
        for (int i = 0; i < c.stops.size(); ++i) {
            ASSERT_FALSE(Press(w));
            stops << Focused();
            if (i == 0 && !*c.terminals) {
                EXPECT_EQ(w->txtDSzhongduan->selectedText(), QStringLiteral("2"));
            }
        }
        EXPECT_EQ(stops, c.stops);
        EXPECT_EQ(w->txtDSzhongduan->property("Tag").toString(), QStringLiteral("T"));
        delete w;
    }
}

TEST_F(Checks, SuspendingAPeriodPaidIntoThisMonthTakesNoMonths)
{
    struct Case {
        int tab;
        const char* end;
        bool monthsOpen;   // the months box enabled and visited
    } cases[] = {
        {3, "2024-05-31", false}, {3, "2024-08-31", false}, {3, "2024-03-31", true},
        {10, "2024-05-31", false}, {10, "2024-04-30", true}, {2, "2024-05-31", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tab) + " " + c.end);
        const QString serial = QStringLiteral("00010%1").arg(++n);
        AddTvSubscriber(serial, QStringLiteral("A00110%1").arg(n), QVariant(), QVariant(), QString::fromUtf8(c.end));
        fYeWu* w = Loaded(c.tab, serial);
        EXPECT_FALSE(fYeWuProbe::CheckYeWu(w));
        EXPECT_EQ(w->txtYWMonth->isEnabled(), c.monthsOpen);
        EXPECT_EQ(Focused(), c.monthsOpen ? QStringLiteral("txtYWMonth") : QStringLiteral("txtYWshouCanMa"));
        delete w;
    }
}

TEST_F(Checks, APaymentWithoutMonthsIsRefusedAtEveryPress)
{
    AddTvSubscriber(QStringLiteral("000001"), QStringLiteral("A0010001"));
    for (int tab : {2, 4}) {
        SCOPED_TRACE(tab);
        fYeWu* w = Loaded(tab);
        notices.Restart();
        ASSERT_FALSE(Press(w));
        // Its one visit comes first, without a word.
        ASSERT_EQ(Focused(), QStringLiteral("txtYWMonth"));
        EXPECT_TRUE(notices.list.empty()) << notices.Texts().join('|').toStdString();
        for (const char* months : {"", "0", "0", "abc"}) {
            notices.Restart();
            w->txtYWMonth->setText(QString::fromUtf8(months));
            w->txtYWjiaolai->setFocus();
            EXPECT_FALSE(Press(w));
            EXPECT_TRUE(notices.Has(QStringLiteral("请录入缴费月数！"), sndWarning));
            EXPECT_EQ(Focused(), QStringLiteral("txtYWMonth"));
        }
        w->txtYWMonth->setText(QStringLiteral("2"));
        EXPECT_EQ(Walk(w).stops, (QStringList{"txtYWshouCanMa", "txtYWjiaolai"}));
        delete w;
    }
}

TEST_F(Checks, TheDiscountSwitchesDecideWhichPaymentBoxesAreVisited)
{
    AddTvSubscriber(QStringLiteral("000001"), QStringLiteral("A0010001"));
    struct Case {
        const char* moneyEdit;
        const char* cancelYouhui;
        QStringList stops;
    } cases[] = {
        {"1", "0", {"txtYWMonth", "txtYWshouCanMa", "txtYWjiaolai"}},
        {"0", "0", {"txtYWMonth", "txtYWshouCanMa", "txtYouHui", "txtYWjiaolai"}},
        {"1", "1", {"txtYWMonth", "txtYWjiaolai"}},
        {"0", "1", {"txtYWMonth", "txtYWjiaolai"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.moneyEdit) + c.cancelYouhui);
        SetSystem(QStringLiteral("MoneyEdit"), QString::fromLatin1(c.moneyEdit));
        SetSystem(QStringLiteral("CancelYouhui"), QString::fromLatin1(c.cancelYouhui));
        fYeWu* w = Loaded(6);
        for (QWidget* done : std::initializer_list<QWidget*>{w->txtName, w->txtDianHua, w->txtAddress,
                                                             w->txtShenFenZheng, w->txtBeiZhu})
            done->setProperty("Tag", QStringLiteral("T"));
        w->txtYWMonth->setText(QStringLiteral("1"));
        const Walked walk = Walk(w);
        EXPECT_TRUE(walk.passed);
        EXPECT_EQ(walk.stops, c.stops);
        delete w;
    }
}

TEST_F(Checks, WithoutASubscriberOrTvRecordThePressStops)
{
    AddSubscriber(QStringLiteral("000001"), QStringLiteral("A0010001"), QStringLiteral("张三"));
    // Nothing loaded: no tab but 1 says anything.
    for (int tab : {2, 3, 8, 10, 13}) {
        SCOPED_TRACE(tab);
        fYeWu* w = OpenOn(tab);
        notices.Restart();
        w->cmdCancel->setFocus();
        EXPECT_FALSE(Press(w));
        EXPECT_TRUE(notices.list.empty());
        EXPECT_EQ(w->YeWuOption(), tab);
    }
    // Loaded without a TV record (the load moved the window to 设置): tab 8
    // ends silently, tab 10 goes back to the search box, the others say why
    // and move to 设置.
    fYeWu* w = Loaded(13);
    for (int tab : {8, 10, 2, 12}) {
        SCOPED_TRACE(tab);
        OpenOn(tab);
        ASSERT_TRUE(w->YongHuLoaded());
        notices.Restart();
        w->txtBeiZhu->setFocus();
        EXPECT_FALSE(Press(w));
        const bool told = tab != 8 && tab != 10;
        EXPECT_EQ(notices.Has(QStringLiteral("该用户仍未设置有线电视资料!"), sndWarning), told);
        EXPECT_EQ(w->YeWuOption(), told ? 13 : tab);
        if (tab == 10) {
            EXPECT_EQ(Focused(), QStringLiteral("txtLiuShuiHao"));
        }
    }
}

TEST_F(Checks, ARelocationLooksAtNumberAddressAndArea)
{
    AddTvSubscriber(QStringLiteral("000001"), QStringLiteral("A0010001"));
    fYeWu* w = Loaded(5);
    // Without an area the move has nowhere to go, at every press.
    w->cboQiYi->setEditText(QString());
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(Press(w));
        EXPECT_EQ(Focused(), QStringLiteral("cboQiYi"));
    }
    w->cboQiYi->setEditText(QStringLiteral("城西"));
    const Walked walk = Walk(w);
    EXPECT_TRUE(walk.passed);
    EXPECT_EQ(walk.stops, (QStringList{"txtBanHao", "txtAddress", "cboQiYi", "txtYWMonth", "txtYWshouCanMa",
                                       "txtYWjiaolai"}));
    EXPECT_TRUE(notices.list.empty()) << notices.Texts().join('|').toStdString();

    // A new number in a district that does not exist, under district numbering only.
    w->txtBanHao->setText(QStringLiteral("B0010001"));
    EXPECT_FALSE(Press(w));
    EXPECT_TRUE(notices.HasStart(QStringLiteral("没有找到小区代码'B001'")));
    EXPECT_EQ(Focused(), QStringLiteral("txtBanHao"));
    bXiaoQiBanHao = false;
    EXPECT_TRUE(Press(w));
}

TEST_F(Checks, AChangeOfDetailsVisitsFiveFieldsOnce)
{
    AddTvSubscriber(QStringLiteral("000001"), QStringLiteral("A0010001"));
    fYeWu* w = Loaded(7);
    const Walked walk = Walk(w);
    EXPECT_TRUE(walk.passed);
    EXPECT_EQ(walk.stops, (QStringList{"txtName", "txtDianHua", "txtShenFenZheng", "txtAddress", "cboDSJiBue"}));
    // The marks stay: the press after goes straight on.
    EXPECT_TRUE(Press(w));
    // Selecting the tab again clears them.
    OpenOn(7);
    Load(w, QStringLiteral("000001"));
    EXPECT_FALSE(Press(w));
    EXPECT_EQ(Focused(), QStringLiteral("txtName"));
}
