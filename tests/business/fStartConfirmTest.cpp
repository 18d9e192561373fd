// The confirmation of the initial-entry window, pressed with Enter as the
// operator presses it: a new subscriber on the first tab, his TV data on the
// TV tab and the next one after it, a correction on the edit tab with its
// checks, its questions and a serial change, and the rows a failed write
// leaves open.
#include "fStartTestSupport.h"

#include <QVariantMap>

#include <functional>

#include "business/StartRules.h"

using namespace starttest;

namespace {

using StartConfirm = StartWindow;

QVariantMap Subscriber(const QString& serial) { return Row("用户资料", "流水号", serial); }
QVariantMap Tv(const QString& serial) { return Row("电视资料", "流水号", serial); }

// Enter until `done` (at most `limit` presses); the presses it took.
int EnterUntil(fStart* w, const std::function<bool()>& done, int limit = 15)
{
    for (int n = 1; n <= limit; ++n) {
        Enter(w);
        if (done())
            return n;
    }
    return -1;
}

// A subscriber looked up on the current tab by his serial, typed in full.
void LookUp(fStart* w, const QString& serial)
{
    w->bFind = false;
    w->txtLiuShuiHao->clear();
    QTest::keyClicks(w->txtLiuShuiHao, serial);
}

void SetStatus(fStart* w, const QString& status)
{
    w->cboStatus->setCurrentIndex(w->cboStatus->findText(status));
    w->cboStatus_Click();
}

}  // namespace

// ---------------------------------------------------------------------------
// The first tab

TEST_F(StartConfirm, TheFirstTabStoresANewSubscriberAndLeadsToHisTvData)
{
    platform::ScriptedDialogs none;   // no question on this path
    fStart* w = Open();
    w->SelectTab(fStart::TabBase);
    ASSERT_EQ(w->txtLiuShuiHao->text(), s("000001"));
    w->txtBanHao->clear();
    QTest::keyClicks(w->txtBanHao, s("0101"));
    ASSERT_EQ(w->txtBanHao->text(), s("01010012"));
    w->txtName->setText(s("张三"));
    w->txtAddress->setText(s("东街1号"));
    w->txtDianHua->setText(s("13900000001"));
    w->dtpkaihu->setDate(QDate(2019, 6, 1));
    w->cboQiYi->setEditText(s("城东"));

    // Phone, identity, former holder, opening date and area are looked at
    // once; the sixth press stores.
    EXPECT_EQ(EnterUntil(w, [&] { return w->CurrentTab() == fStart::TabTv; }), 6);
    const QVariantMap row = Subscriber(s("000001"));
    EXPECT_EQ(row.value(s("用户编号")), s("01010012"));
    EXPECT_EQ(row.value(s("用户名称")), s("张三"));
    EXPECT_EQ(row.value(s("电话号码")), s("13900000001"));
    EXPECT_EQ(row.value(s("身份证号")), QString(""));
    EXPECT_EQ(row.value(s("原用户名")), QString(""));
    EXPECT_EQ(row.value(s("用户地址")), s("东街1号"));
    EXPECT_EQ(row.value(s("区域名称")), s("城东"));
    EXPECT_EQ(row.value(s("开户日期")), QDate(2019, 6, 1));
    EXPECT_EQ(row.value(s("小区名称")), s("东一"));
    EXPECT_EQ(Value(R"(SELECT "最大编号" FROM "小区代码" WHERE "小区代码" = '0101')").toInt(), 13);
    EXPECT_EQ(sngLiuShuiHao, 2.0f);
    EXPECT_EQ(Count(R"(SELECT COUNT(*) FROM "电视资料")"), 0);
    // The TV tab shows him, his record still empty, and proposes a level.
    EXPECT_TRUE(w->bFind);
    EXPECT_EQ(w->txtName->text(), s("张三"));
    EXPECT_TRUE(w->cmdOk->isEnabled());
    EXPECT_EQ(w->cboDSJiBue->currentIndex(), 0);
    EXPECT_TRUE(Focused(w, w->cboDSJiBue));
}

TEST_F(StartConfirm, ANumberTakenIsRefusedAndSerialsOtherSeatsTookAreSkipped)
{
    platform::ScriptedDialogs none;   // no question on this path
    AddSubscriber(s("000001"), s("01010012"), s("已有"));
    fStart* w = Open();
    w->SelectTab(fStart::TabBase);
    ASSERT_EQ(w->txtLiuShuiHao->text(), s("000002"));
    // Everything looked at already.
    for (QWidget* ctl : std::initializer_list<QWidget*>{w->txtDianHua, w->txtShenFenZheng, w->txtYuanYongHu, w->dtpkaihu,
                                                        w->cboQiYi})
        ctl->setProperty("Tag", QStringLiteral("T"));
    w->txtBanHao->setText(s("01010012"));
    w->txtName->setText(s("李四"));
    w->txtAddress->setText(s("东街2号"));
    Enter(w);
    EXPECT_TRUE(notices.Has(s("用户编号重复！请重设用户编号！"), sndInfo));
    EXPECT_EQ(Count(R"(SELECT COUNT(*) FROM "用户资料")"), 1);
    EXPECT_EQ(w->CurrentTab(), int(fStart::TabBase));

    // Another seat stores 000002 and 000003 meanwhile.
    AddSubscriber(s("000002"), s("01020001"), s("别的座席"));
    AddSubscriber(s("000003"), s("01020002"), s("别的座席"));
    w->txtBanHao->setText(s("01010013"));
    Enter(w);
    EXPECT_EQ(Subscriber(s("000004")).value(s("用户名称")), s("李四"));
    EXPECT_EQ(sngLiuShuiHao, 5.0f);
}

// ---------------------------------------------------------------------------
// The TV tab

TEST_F(StartConfirm, TheTvTabStoresUnderTheSubscriberLookedUpThenStartsTheNextOne)
{
    AddSubscriber(s("000001"), s("01010001"), s("张三"), QString(), QString(), s("东街1号"), s("城西"));
    AddSubscriber(s("000002"), s("01010002"), s("李四"));
    fStart* w = Open();
    w->SelectTab(fStart::TabTv);
    LookUp(w, s("000001"));
    ASSERT_TRUE(w->bFind);
    w->cboDSJiBue->setCurrentIndex(w->cboDSJiBue->findText(s("高级")));
    w->txtDSzhongduan->setText(s("2"));
    w->txtDSxuantong->setText(s("1"));
    SetStatus(w, business::kSuspended);
    w->dtpBaoTing->setDate(QDate(2024, 4, 1));
    w->dtpYWjiaofei->setDate(QDate(2024, 1, 10));
    w->dtpDSEnd->setDate(QDate(2024, 3, 31));
    w->txtBeiZhu->setText(s("老户"));
    // The serial box is given another serial after the look-up.
    w->txtLiuShuiHao->setText(s("000002"));

    // The stop date asks; No puts "not stopped" back and stores nothing.
    platform::ScriptedDialogs answers({s("No")});
    const QString question = s("该用户的已报停,操作时间为'2024-04-01' (如果未停请将报停设置为默认2049年12月31日) ");
    const auto asked = [&] { return !answers.Requests().isEmpty(); };
    EXPECT_GT(EnterUntil(w, asked), 0);
    EXPECT_EQ(answers.Requests().last().text, question);
    EXPECT_EQ(answers.Requests().last().icon, platform::MsgIcon::None);
    EXPECT_EQ(w->dtpBaoTing->date(), QDate(2049, 12, 31));
    EXPECT_EQ(Count(R"(SELECT COUNT(*) FROM "电视资料")"), 0);

    w->dtpBaoTing->setDate(QDate(2024, 4, 1));
    answers.Add(s("Yes"));
    Enter(w);
    EXPECT_EQ(answers.Requests().size(), 2);
    const QVariantMap tv = Tv(s("000001"));
    EXPECT_EQ(tv.value(s("级别名称")), s("高级"));
    EXPECT_EQ(tv.value(s("业务类型")), s("报停"));
    EXPECT_EQ(tv.value(s("报停状态")), true);
    EXPECT_EQ(tv.value(s("操作时间")), QDate(2024, 4, 1));
    EXPECT_EQ(tv.value(s("暂挂费用")).toDouble(), 0.0);
    EXPECT_TRUE(Tv(s("000002")).isEmpty());
    EXPECT_EQ(w->txtLiuShuiHao->text(), s("000001"));

    EXPECT_TRUE(notices.Has(s("成功新增资料! 回车继续新增！ "), sndInfo));
    EXPECT_EQ(frame.panels.value(1), s("成功新增,回车继续!"));
    EXPECT_EQ(w->cmdOkTag, s("New"));
    EXPECT_EQ(w->CurrentTab(), int(fStart::TabBase));
    EXPECT_FALSE(w->bFind);
    EXPECT_EQ(w->txtName->text(), s("张三"));   // still on screen
    EXPECT_TRUE(Focused(w, w->cmdOk));
    EXPECT_EQ(w->sDiZhi, s("东街1号"));
    EXPECT_EQ(w->sQiYi, s("城西"));
    EXPECT_EQ(w->iJiBue, w->cboDSJiBue->findText(s("高级")));
    EXPECT_EQ(w->lblYongHuShu->text(), s("2 户；1户未设置业务资料！"));

    // The next Enter starts the next subscriber.
    Enter(w);
    EXPECT_EQ(w->cmdOkTag, QString());
    EXPECT_EQ(w->txtLiuShuiHao->text(), s("000003"));
    EXPECT_EQ(w->txtBanHao->text(), s("010"));
    EXPECT_EQ(w->txtName->text(), QString());
    EXPECT_EQ(w->dtpBaoTing->date(), QDate(2049, 12, 31));
    EXPECT_TRUE(Focused(w, w->txtBanHao));

    // A record stored again is rewritten under the same words.
    notices.Restart();
    w->SelectTab(fStart::TabTv);
    LookUp(w, s("000001"));
    SetStatus(w, business::kRunning);
    w->dtpBaoTing->setDate(QDate(2049, 12, 31));
    w->dtpDSEnd->setDate(QDate(2024, 12, 31));
    EXPECT_GT(EnterUntil(w, [&] { return notices.Has(s("成功新增资料! 回车继续新增！ "), sndInfo); }), 0);
    EXPECT_EQ(Count(R"(SELECT COUNT(*) FROM "电视资料")"), 1);
    EXPECT_EQ(Tv(s("000001")).value(s("业务类型")), s("开户"));
    EXPECT_EQ(Tv(s("000001")).value(s("报停状态")), false);
}

// ---------------------------------------------------------------------------
// The edit tab

class StartEdit : public StartWindow {
protected:
    void SetUp() override
    {
        StartWindow::SetUp();
        AddSubscriber(s("000005"), s("01010005"), s("张三"), s("139"), s("110"), s("东街5号"));
        AddTv(s("000005"), s("普通"), 2, 2, s("2024-04-30"), s("报停"), s("2024-04-01"));
        AddSubscriber(s("000007"), s("01010007"), s("李四"));
        Exec(R"(INSERT INTO "PrintRecord" ("流水号","业务打印","缴费打印") VALUES ('000005',3,4))");
        Exec(R"(INSERT INTO "youhui" ("授权码","用户流水号","优惠金额","备注") VALUES ('12345','000005',10,'a'),('54321','000005',5,'b'))");
    }

    fStart* Edit()
    {
        fStart* w = Open();
        w->SelectTab(fStart::TabEdit);
        LookUp(w, s("000005"));
        return w;
    }

    // Every row the subscriber has, to compare before and after.
    static QList<QVariantMap> Rows(const QString& serial)
    {
        return {Subscriber(serial), Tv(serial), Row("PrintRecord", "流水号", serial), Row("youhui", "用户流水号", serial)};
    }
};

TEST_F(StartEdit, ACorrectionStopsAtTheFaultsOfItsFieldsWithoutAskingOrWriting)
{
    fStart* w = Edit();
    ASSERT_TRUE(w->bFind);
    const QList<QVariantMap> before = Rows(s("000005"));
    struct Case {
        const char* name;
        std::function<void()> change;
        QWidget* at;
        const char* alert;
        const char* panel;
    } const cases[] = {
        {"name empty", [&] { w->txtName->clear(); }, w->txtName, "", ""},
        {"number empty", [&] { w->txtBanHao->clear(); }, w->txtBanHao, "", ""},
        {"address empty", [&] { w->txtAddress->clear(); }, w->txtAddress, "", ""},
        {"terminals empty", [&] { w->txtDSzhongduan->clear(); }, w->txtDSzhongduan, "", ""},
        {"选通 above the terminals", [&] { w->txtDSxuantong->setText(s("3")); }, w->txtDSxuantong,
         "选通的数量不能大于终端!", ""},
        {"suspended without a stop date", [&] { w->dtpBaoTing->setDate(QDate(2049, 12, 31)); }, w->dtpBaoTing, "",
         "停机操作时间大于今天！"},
        {"paid after the service end", [&] { w->dtpYWjiaofei->setDate(QDate(2024, 5, 1)); }, w->dtpYWjiaofei,
         "上次交费日期大于期限日期!", "上次交费日期大于期限日期!"},
    };
    platform::ScriptedDialogs none;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LookUp(w, s("000005"));
        ASSERT_TRUE(w->bFind);
        notices.Restart();
        frame.panels.clear();
        c.change();
        Enter(w);
        EXPECT_TRUE(Focused(w, c.at));
        if (*c.alert)
            EXPECT_TRUE(notices.Has(s(c.alert), sndWarning));
        else
            EXPECT_TRUE(notices.list.empty());
        EXPECT_EQ(frame.panels.value(1), s(c.panel));
        EXPECT_TRUE(w->bFind);
    }
    EXPECT_TRUE(none.Requests().isEmpty());
    EXPECT_EQ(Rows(s("000005")), before);
}

TEST_F(StartEdit, ASerialFarAheadIsQuestionedWithNoAsTheDefault)
{
    fStart* w = Edit();
    ASSERT_EQ(sngLiuShuiHao, 8.0f);
    const QList<QVariantMap> before = Rows(s("000005"));
    platform::ScriptedDialogs answers({s("No")});
    w->txtLiuShuiHao->setText(s("000011"));
    Enter(w);
    ASSERT_EQ(answers.Requests().size(), 1);
    EXPECT_EQ(answers.Requests()[0].text, s("流水号大于现有最大流水号3位（即跳空），确实要更改吗？"));
    EXPECT_EQ(answers.Requests()[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_TRUE(answers.Requests()[0].defaultNo);
    EXPECT_EQ(Rows(s("000005")), before);

    // Two ahead is no gap: only the change itself is asked, and No keeps
    // the serial while the rest is corrected.
    w->txtLiuShuiHao->setText(s("000010"));
    w->txtName->setText(s("张三丰"));
    answers.Add(s("No"));
    Enter(w);
    ASSERT_EQ(answers.Requests().size(), 2);
    EXPECT_EQ(answers.Requests()[1].text, s("用户的原流水号与现流水号不同，是否更改？"));
    EXPECT_EQ(answers.Requests()[1].icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(w->txtLiuShuiHao->text(), s("000005"));
    EXPECT_EQ(Subscriber(s("000005")).value(s("用户名称")), s("张三丰"));
    EXPECT_TRUE(Subscriber(s("000010")).isEmpty());
    EXPECT_TRUE(notices.Has(s("成功更新资料!  "), sndInfo));
    EXPECT_FALSE(w->bFind);
}

TEST_F(StartEdit, AChangedSerialTakesTheRowsOfTheSubscriberAlongOrChangesNothing)
{
    fStart* w = Edit();
    const QList<QVariantMap> before = Rows(s("000005"));

    // A serial another subscriber has: refused by the error reporter after
    // the one question, and every row stays.
    platform::ScriptedDialogs answers({s("Yes")});
    w->txtLiuShuiHao->setText(s("7"));
    Enter(w);
    EXPECT_EQ(answers.Requests().size(), 1);
    EXPECT_TRUE(notices.HasStart(s("由于号码重复等原因,导致不能更新记录!")));
    EXPECT_EQ(Rows(s("000005")), before);
    EXPECT_EQ(Subscriber(s("000007")).value(s("用户名称")), s("李四"));

    // A free one, typed short: written as six digits, the TV record, the
    // card counters and the discount codes follow.
    LookUp(w, s("000005"));
    answers.Add(s("Yes"));
    w->txtLiuShuiHao->setText(s("6"));
    w->txtQianFei->setText(s("35"));
    Enter(w);
    EXPECT_TRUE(notices.Has(s("成功更新资料!  "), sndInfo));
    EXPECT_EQ(w->txtLiuShuiHao->text(), s("000006"));
    EXPECT_TRUE(Subscriber(s("000005")).isEmpty());
    EXPECT_TRUE(Tv(s("000005")).isEmpty());
    EXPECT_EQ(Subscriber(s("000006")).value(s("用户编号")), s("01010005"));
    const QVariantMap tv = Tv(s("000006"));
    EXPECT_EQ(tv.value(s("业务类型")), s("报停"));
    EXPECT_EQ(tv.value(s("操作时间")), QDate(2024, 4, 1));
    // A suspension keeps what it holds (nothing): the arrears box is not its.
    EXPECT_FALSE(tv.value(s("暂挂费用")).isValid());
    EXPECT_EQ(Row("PrintRecord", "流水号", s("000006")).value(s("缴费打印")), 4);
    EXPECT_EQ(Count(R"(SELECT COUNT(*) FROM "youhui" WHERE "用户流水号" = '000006')"), 2);
    EXPECT_EQ(Count(R"(SELECT COUNT(*) FROM "youhui" WHERE "用户流水号" = '000005')"), 0);

    // A number another subscriber has is refused the same way.
    LookUp(w, s("000006"));
    notices.Restart();
    w->txtBanHao->setText(s("01010007"));
    Enter(w);
    EXPECT_TRUE(notices.HasStart(s("由于号码重复等原因,导致不能更新记录!")));
    EXPECT_EQ(Subscriber(s("000006")).value(s("用户编号")), s("01010005"));
}

TEST_F(StartEdit, ASubscriberWithoutTvDataIsCorrectedAndSentToTheTvTab)
{
    platform::ScriptedDialogs none;   // no question on this path
    fStart* w = Open();
    w->SelectTab(fStart::TabEdit);
    LookUp(w, s("000007"));
    ASSERT_TRUE(w->bFind);
    // TV fields that would not pass do not matter without a record.
    w->txtDSxuantong->setText(s("9"));
    w->txtAddress->setText(s("西街7号"));
    Enter(w);
    EXPECT_EQ(Subscriber(s("000007")).value(s("用户地址")), s("西街7号"));
    EXPECT_TRUE(notices.Has(s("该用户仍未设置业务资料！"), sndWarning));
    EXPECT_EQ(w->CurrentTab(), int(fStart::TabTv));
    EXPECT_TRUE(Tv(s("000007")).isEmpty());
}

// A correction refused (its number is taken) leaves its row open; the next
// new subscriber must not be written into it.
TEST_F(StartEdit, ANewSubscriberNeverLandsInTheRowOfAFailedCorrection)
{
    platform::ScriptedDialogs none;
    fStart* w = Edit();
    w->txtBanHao->setText(s("01010007"));
    w->txtName->setText(s("改错了"));
    Enter(w);
    ASSERT_TRUE(notices.HasStart(s("由于号码重复等原因,导致不能更新记录!")));
    ASSERT_EQ(w->rYongHu->EditMode(), dao::dbEditInProgress);

    QTest::keyClick(w->txtName, Qt::Key_F5);
    w->SelectTab(fStart::TabBase);
    for (QWidget* ctl : std::initializer_list<QWidget*>{w->txtDianHua, w->txtShenFenZheng, w->txtYuanYongHu, w->dtpkaihu,
                                                        w->cboQiYi})
        ctl->setProperty("Tag", QStringLiteral("T"));
    w->txtBanHao->setText(s("01010012"));
    w->txtName->setText(s("新户"));
    w->txtAddress->setText(s("北街"));
    Enter(w);
    ASSERT_EQ(w->CurrentTab(), int(fStart::TabTv));
    EXPECT_EQ(Subscriber(s("000008")).value(s("用户名称")), s("新户"));
    const QVariantMap old = Subscriber(s("000005"));
    EXPECT_EQ(old.value(s("用户名称")), s("张三"));
    EXPECT_EQ(old.value(s("用户编号")), s("01010005"));
    EXPECT_EQ(Count(R"(SELECT COUNT(*) FROM "用户资料")"), 3);
    EXPECT_TRUE(none.Requests().isEmpty());
}

TEST_F(StartEdit, APressWithTheTablesUnopenedReportsAndDoesNothing)
{
    Exec(R"(DROP TABLE "电视资料")");
    fStart* w = Open();
    for (int tab : {int(fStart::TabBase), int(fStart::TabEdit)}) {
        notices.Restart();
        w->tbsOptions->blockSignals(true);
        w->tbsOptions->setCurrentIndex(tab);
        w->tbsOptions->blockSignals(false);
        w->bFind = true;
        w->txtBanHao->setText(s("01010012"));
        w->txtName->setText(s("新户"));
        w->txtAddress->setText(s("北街"));
        w->cmdOk_Click();
        ASSERT_EQ(notices.list.size(), 1u) << tab;
        EXPECT_TRUE(notices.list[0].text.startsWith(s("初始录入的数据没有打开!")));
    }
    EXPECT_EQ(Count(R"(SELECT COUNT(*) FROM "用户资料")"), 2);
}
