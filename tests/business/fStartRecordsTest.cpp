// The initial-entry window's record routines on a real database: what a
// stored subscriber and TV record show, the walk of the checks, and what the
// writes store, with the renumbering of a new subscriber that another seat
// got in ahead of.
#include "fStartTestSupport.h"

#include <QVariantMap>

#include <functional>

#include "business/StartRules.h"

using namespace starttest;
using business::kForcedStop;
using business::kNotStopped;
using business::kRunning;
using business::kSuspended;

namespace {

using StartRecords = StartWindow;

void VisitTvFields(fStart* w)
{
    for (QWidget* ctl : std::initializer_list<QWidget*>{w->txtDSzhongduan, w->txtDSxuantong, w->dtpBaoTing,
                                                        w->dtpYWjiaofei, w->dtpDSEnd, w->txtQianFei, w->txtBeiZhu,
                                                        w->cboStatus})
        ctl->setProperty("Tag", QStringLiteral("T"));
}

void SetTv(fStart* w, const char* level, const char* terminals, const char* xuantong, const QString& status,
           const QDate& stop, const QDate& paid, const QDate& end)
{
    w->cboDSJiBue->setCurrentIndex(w->cboDSJiBue->findText(s(level)));
    w->txtDSzhongduan->setText(s(terminals));
    w->txtDSxuantong->setText(s(xuantong));
    w->cboStatus->setCurrentIndex(w->cboStatus->findText(status));
    w->cboStatus_Click();
    w->dtpBaoTing->setDate(stop);
    w->dtpYWjiaofei->setDate(paid);
    w->dtpDSEnd->setDate(end);
}

}  // namespace

// ---------------------------------------------------------------------------
// Showing

TEST_F(StartRecords, AStoredSubscriberShowsWithTheStateOfItsTvRecord)
{
    platform::ScriptedDialogs none;   // no question on this path
    AddSubscriber(s("000001"), s("01010001"), s("张三"), s("13900000001"), s("110101"), s("东街1号"), s("城西"));
    AddTv(s("000001"), s("普通"), 2, 1, s("2024-12-31"));
    Exec(R"(UPDATE "电视资料" SET "暂挂费用" = 0 WHERE "流水号" = '000001')");
    AddSubscriber(s("000002"), s("01010002"), s("李四"));
    AddTv(s("000002"), s("高级"), 1, 1, s("2024-03-31"), s("报停"), s("2024-02-01"));
    AddSubscriber(s("000003"), s("01010003"), s("王五"));
    AddTv(s("000003"), s("普通"), 3, 2, s("2024-02-29"), s("强停"), s("2024-03-01"), 35.5);
    AddSubscriber(s("000004"), s("01010004"), s("赵六"));
    AddTv(s("000004"), s("普通"), 1, 1, s("2024-12-31"), s("开户"), QVariant(), 12.0);
    // Empty dates, a subscriber without an opening date, a record without a level.
    AddSubscriber(s("000005"), s("01010005"), s("孙七"));
    Exec(R"(UPDATE "用户资料" SET "开户日期" = NULL WHERE "流水号" = '000005')");
    Exec(R"(INSERT INTO "电视资料" ("流水号","终端数量","选通数量","报停状态") VALUES ('000005',1,1,0))");
    AddSubscriber(s("000006"), s("01010006"), s("周八"));

    fStart* w = Open();
    w->SelectTab(fStart::TabTv);
    struct Case {
        const char* serial;
        const char* level;
        const char* status;
        QDate stop, paid, end;
        const char* arrears;
        const char* months;   // remaining, as the record shows them
    } const cases[] = {
        {"000001", "普通", "未报停", QDate(2049, 12, 31), QDate(2024, 1, 5), QDate(2024, 12, 31), "0", "7"},
        {"000002", "高级", "已报停", QDate(2024, 2, 1), QDate(2024, 1, 5), QDate(2024, 3, 31), "", "0"},
        {"000003", "普通", "已强停", QDate(2024, 3, 1), QDate(2024, 1, 5), QDate(2024, 2, 29), "35.5", "0"},
        {"000004", "普通", "已强停", QDate(2049, 12, 31), QDate(2024, 1, 5), QDate(2024, 12, 31), "12", "0"},
        {"000005", "", "未报停", QDate(2049, 12, 31), QDate(2000, 1, 1), QDate(2024, 12, 31), "", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        w->bFind = false;
        Load(w, s(c.serial));
        EXPECT_TRUE(w->bFind);
        EXPECT_EQ(frame.panels.value(1), s("该用户已设置该项业务资料!"));
        EXPECT_EQ(w->cboDSJiBue->currentText(), s(c.level));
        EXPECT_EQ(w->cboStatus->currentText(), s(c.status));
        EXPECT_EQ(w->dtpBaoTing->date(), c.stop);
        EXPECT_EQ(w->dtpYWjiaofei->date(), c.paid);
        EXPECT_EQ(w->dtpDSEnd->date(), c.end);
        EXPECT_EQ(w->txtQianFei->text(), s(c.arrears));
        EXPECT_EQ(w->lblMonth->text(), s(c.months));
        // The stop date and the arrears box follow the status shown.
        EXPECT_EQ(w->dtpBaoTing->isEnabled(), s(c.status) != s("未报停"));
        EXPECT_EQ(w->txtQianFei->isEnabled(), s(c.status) == s("已强停"));
        EXPECT_TRUE(w->cmdOk->isEnabled());
    }
    Load(w, s("000001"));
    EXPECT_EQ(w->txtBanHao->text(), s("01010001"));
    EXPECT_EQ(w->txtName->text(), s("张三"));
    EXPECT_EQ(w->txtDianHua->text(), s("13900000001"));
    EXPECT_EQ(w->txtShenFenZheng->text(), s("110101"));
    EXPECT_EQ(w->txtYuanYongHu->text(), s("前户主"));
    EXPECT_EQ(w->txtAddress->text(), s("东街1号"));
    EXPECT_EQ(w->cboQiYi->currentText(), s("城西"));
    EXPECT_EQ(w->dtpkaihu->date(), QDate(2020, 3, 1));
    EXPECT_EQ(w->txtDSzhongduan->text(), s("2"));
    EXPECT_EQ(w->txtDSxuantong->text(), s("1"));
    EXPECT_EQ(w->txtBeiZhu->text(), s("老用户"));
    Load(w, s("000005"));
    EXPECT_EQ(w->dtpkaihu->date(), QDate(2000, 1, 1));

    // Without a TV record the TV fields are emptied.
    Load(w, s("000006"));
    EXPECT_TRUE(w->bFind);
    EXPECT_EQ(frame.panels.value(1), s("该用户仍未设置该项业务资料!"));
    EXPECT_EQ(w->cboDSJiBue->currentText(), QString());
    EXPECT_EQ(w->txtDSzhongduan->text(), QString());
    EXPECT_EQ(w->dtpBaoTing->date(), QDate(2049, 12, 31));

    // A subscriber another seat stored after the load is found all the same.
    AddSubscriber(s("000007"), s("01020001"), s("吴九"));
    Load(w, s("000007"));
    EXPECT_TRUE(w->bFind);
    EXPECT_EQ(w->txtName->text(), s("吴九"));

    // Nobody under the serial: cleared, not loaded.
    Load(w, s("000099"));
    EXPECT_FALSE(w->bFind);
    EXPECT_EQ(w->txtName->text(), QString());

    // On the first tab a stored subscriber is shown but not added again.
    w->SelectTab(fStart::TabBase);
    Load(w, s("000001"));
    EXPECT_TRUE(w->bFind);
    EXPECT_FALSE(w->cmdOk->isEnabled());
    EXPECT_FALSE(w->cmdCanCel->isEnabled());
}

// ---------------------------------------------------------------------------
// The walk of the checks

TEST_F(StartRecords, ANewSubscriberStopsOnceAtEachOptionalFieldThenPasses)
{
    platform::ScriptedDialogs none;   // no question on this path
    fStart* w = Open();
    w->SelectTab(fStart::TabBase);
    sngLiuShuiHao = 7;
    w->txtBanHao->clear();
    EXPECT_FALSE(w->CheckYongHu());
    EXPECT_EQ(w->txtLiuShuiHao->text(), s("000007"));
    EXPECT_TRUE(Focused(w, w->txtBanHao));

    // A district that does not exist stops with its warning.
    w->txtBanHao->setText(s("09990001"));
    EXPECT_FALSE(w->CheckYongHu());
    EXPECT_TRUE(notices.HasStart(s("没有找到小区代码'0999'")));

    w->txtBanHao->setText(s("01010012"));
    EXPECT_FALSE(w->CheckYongHu());
    EXPECT_TRUE(Focused(w, w->txtName));
    w->txtName->setText(s("张三"));
    w->txtAddress->setText(s("东街1号"));
    w->sQiYi = s("城西");
    // Phone, identity, former holder, opening date, area, whatever they hold.
    w->txtDianHua->setText(s("139"));
    for (QWidget* ctl : std::initializer_list<QWidget*>{w->txtDianHua, w->txtShenFenZheng, w->txtYuanYongHu,
                                                        w->dtpkaihu, w->cboQiYi}) {
        EXPECT_FALSE(w->CheckYongHu());
        EXPECT_TRUE(Focused(w, ctl)) << ctl->objectName().toStdString();
    }
    // The area stop offers the last area stored.
    EXPECT_EQ(w->cboQiYi->currentText(), s("城西"));
    EXPECT_TRUE(w->CheckYongHu());

    // An empty address takes the last one stored and stops once more.
    w->sDiZhi = s("西街9号");
    w->txtAddress->clear();
    EXPECT_FALSE(w->CheckYongHu());
    EXPECT_EQ(w->txtAddress->text(), s("西街9号"));
    EXPECT_TRUE(w->CheckYongHu());
}

TEST_F(StartRecords, TheTvFieldsAreWalkedOnceAndTheirRulesStopEveryPress)
{
    platform::ScriptedDialogs none;   // no question on this path
    AddSubscriber(s("000001"), s("01010001"), s("张三"));
    fStart* w = Open();
    w->SelectTab(fStart::TabTv);
    Load(w, s("000001"));
    w->iJiBue = w->cboDSJiBue->findText(s("高级"));

    // The walk of a running subscriber: the level proposed, the counts
    // offered as 1, the first status, then each date and the remark once.
    struct Stop {
        QWidget* at;
        std::function<void()> check;
    };
    const Stop walk[] = {
        {w->cboDSJiBue, [&] { EXPECT_EQ(w->cboDSJiBue->currentText(), s("高级")); }},
        {w->txtDSzhongduan, [&] { EXPECT_EQ(w->txtDSzhongduan->text(), s("1")); }},
        {w->txtDSxuantong, [&] { EXPECT_EQ(w->txtDSxuantong->text(), s("1")); }},
        {w->cboStatus, [&] { EXPECT_EQ(w->cboStatus->currentText(), s("未报停")); }},
        {w->dtpYWjiaofei, [] {}},
        {w->dtpDSEnd, [] {}},
        {w->txtBeiZhu, [] {}},
    };
    for (const Stop& stop : walk) {
        EXPECT_FALSE(w->CheckYeWu());
        EXPECT_TRUE(Focused(w, stop.at)) << stop.at->objectName().toStdString();
        stop.check();
    }
    EXPECT_TRUE(w->CheckYeWu());
    EXPECT_TRUE(notices.list.empty());

    // The rules, with every field visited.
    struct Case {
        const char* name;
        const char* terminals;
        const char* xuantong;
        QString status;
        QDate stop, paid, end;
        QWidget* at;
        const char* alert;
        const char* panel;
    } const cases[] = {
        {"选通 above the terminals", "2", "3", kRunning, kNotStopped, QDate(2024, 1, 10), QDate(2024, 12, 31),
         w->txtDSxuantong, "选通的数量不能大于终端!", ""},
        {"suspended without a stop date", "1", "1", kSuspended, kNotStopped, QDate(2024, 1, 10), QDate(2024, 4, 30),
         w->dtpBaoTing, "", "停机操作时间大于今天！"},
        {"suspended, paid beyond today", "1", "1", kSuspended, QDate(2024, 4, 1), QDate(2024, 1, 10), QDate(2024, 6, 30),
         w->dtpDSEnd, "该用户已停，其服务期限不能超过今天！", "该用户已停，其服务期限不能超过今天！"},
        {"paid after today", "1", "1", kRunning, kNotStopped, QDate(2024, 5, 11), QDate(2024, 12, 31), w->dtpYWjiaofei,
         "上次交费日期大于今天日期!", "上次交费日期大于今天日期!"},
        {"paid after the service end", "1", "1", kRunning, kNotStopped, QDate(2024, 5, 1), QDate(2024, 4, 30),
         w->dtpYWjiaofei, "上次交费日期大于期限日期!", "上次交费日期大于期限日期!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.Restart();
        frame.panels.clear();
        VisitTvFields(w);
        SetTv(w, "普通", c.terminals, c.xuantong, c.status, c.stop, c.paid, c.end);
        EXPECT_FALSE(w->CheckYeWu());
        EXPECT_FALSE(w->CheckYeWu());   // every press
        EXPECT_TRUE(Focused(w, c.at));
        if (*c.alert) {
            EXPECT_TRUE(notices.Has(s(c.alert), sndWarning));
        } else {
            EXPECT_TRUE(notices.list.empty());
        }
        EXPECT_EQ(frame.panels.value(1), s(c.panel));
    }
}

TEST_F(StartRecords, ARunningSubscriberWhoseServiceEndedIsAskedAboutOnce)
{
    AddSubscriber(s("000001"), s("01010001"), s("张三"));
    fStart* w = Open();
    w->SelectTab(fStart::TabTv);
    Load(w, s("000001"));
    VisitTvFields(w);
    w->cboStatus->setProperty("Tag", QString());
    SetTv(w, "普通", "1", "1", kRunning, kNotStopped, QDate(2024, 1, 10), QDate(2024, 4, 30));

    platform::ScriptedDialogs no({s("No")});
    EXPECT_FALSE(w->CheckYeWu());
    ASSERT_EQ(no.Requests().size(), 1);
    EXPECT_EQ(no.Requests()[0].text,
              s("未停机用户的最后服务期限确实是2024-04-30 吗？ 注意：如果是，您输入的服务期限内容表明此用户尚未交费，"
                "如果否，请重设设服务期限！"));
    EXPECT_EQ(no.Requests()[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_TRUE(Focused(w, w->dtpDSEnd));
    // Asked once per subscriber: the next press goes on.
    EXPECT_TRUE(w->CheckYeWu());
    EXPECT_EQ(no.Requests().size(), 1);
    EXPECT_EQ(w->lblMonth->text(), s("-1"));

    // After clearing, the next subscriber is asked again; Yes goes on.
    w->clearAllCtltag();
    VisitTvFields(w);
    w->cboStatus->setProperty("Tag", QString());
    platform::ScriptedDialogs yes({s("Yes")});
    EXPECT_TRUE(w->CheckYeWu());
    EXPECT_EQ(yes.Requests().size(), 1);
}

TEST_F(StartRecords, WithoutLevelsTheLevelCheckSaysSoAndWithoutASubscriberNothingIsChecked)
{
    platform::ScriptedDialogs none;   // no question on this path
    Exec(R"(DELETE FROM "电视费用")");
    AddSubscriber(s("000001"), s("01010001"), s("张三"));
    fStart* w = Open();
    w->SelectTab(fStart::TabTv);
    EXPECT_FALSE(w->CheckYeWu());   // nobody loaded on the TV tab: nothing shown
    EXPECT_TRUE(notices.list.empty());
    Load(w, s("000001"));
    EXPECT_FALSE(w->CheckYeWu());
    EXPECT_TRUE(notices.Has(s("您没有设置电视用户的级别！请点击‘设置’-‘电视费用’设置一个电视级别！"), sndWarning));
    EXPECT_TRUE(Focused(w, w->cboDSJiBue));
}

// ---------------------------------------------------------------------------
// The writes

TEST_F(StartRecords, TheTvRecordStoresTheStatusDatesAndArrears)
{
    platform::ScriptedDialogs none;   // no question on this path
    AddSubscriber(s("000001"), s("01010001"), s("张三"));
    AddSubscriber(s("000002"), s("01010002"), s("李四"));
    AddSubscriber(s("000003"), s("01010003"), s("王五"));
    AddTv(s("000003"), s("普通"), 1, 1, s("2024-02-29"), s("报停"), s("2024-02-01"), 12.0);
    fStart* w = Open();
    w->SelectTab(fStart::TabTv);
    struct Case {
        const char* serial;
        QString status;
        QDate stop;
        const char* arrears;
        const char* leiXing;
        bool baoTing;
        QDate caoZuo;
        double stored;
    } const cases[] = {
        {"000001", kForcedStop, QDate(2024, 3, 1), "35.5", "强停", true, QDate(2024, 3, 1), 35.5},
        {"000002", kRunning, kNotStopped, "35.5", "开户", false, QDate(2024, 1, 10), 0},
        // A stored suspension keeps the balance it holds.
        {"000003", kSuspended, QDate(2024, 2, 1), "35", "报停", true, QDate(2024, 2, 1), 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        Load(w, s(c.serial));
        SetTv(w, "高级", "3", "2", c.status, c.stop, QDate(2024, 1, 10), QDate(2024, 2, 29));
        w->txtQianFei->setText(s(c.arrears));
        w->txtBeiZhu->setText(s("初始"));
        w->rYeWu->Seek(QStringLiteral("="), {s(c.serial)});
        if (w->rYeWu->NoMatch())
            w->rYeWu->AddNew();
        else
            w->rYeWu->Edit();
        ASSERT_TRUE(w->DoUpdateYeWu());
        const QVariantMap tv = Row("电视资料", "流水号", s(c.serial));
        EXPECT_EQ(tv.value(s("级别名称")), s("高级"));
        EXPECT_EQ(tv.value(s("终端数量")), 3);
        EXPECT_EQ(tv.value(s("选通数量")), 2);
        EXPECT_EQ(tv.value(s("业务类型")), s(c.leiXing));
        EXPECT_EQ(tv.value(s("报停状态")), c.baoTing);
        EXPECT_EQ(tv.value(s("操作时间")), c.caoZuo);
        EXPECT_EQ(tv.value(s("缴费日期")), QDate(2024, 1, 10));
        EXPECT_EQ(tv.value(s("终止日期")), QDate(2024, 2, 29));
        EXPECT_FLOAT_EQ(tv.value(s("暂挂费用")).toFloat(), float(c.stored));
        EXPECT_EQ(tv.value(s("备注")), s("初始"));
        EXPECT_FALSE(tv.value(s("缴费月数")).isValid());
    }

    // A count box without a number: the conversion error is reported and
    // the row stays open; the next write stores that same row.
    AddSubscriber(s("000004"), s("01010004"), s("赵六"));
    Load(w, s("000004"));
    SetTv(w, "普通", "", "1", kRunning, kNotStopped, QDate(2024, 1, 10), QDate(2024, 12, 31));
    w->rYeWu->Seek(QStringLiteral("="), {s("000004")});
    w->rYeWu->AddNew();
    notices.Restart();
    EXPECT_FALSE(w->DoUpdateYeWu());
    EXPECT_TRUE(notices.HasStart(s("由于数据类型不同或转换错误")));
    EXPECT_EQ(w->rYeWu->EditMode(), dao::dbEditAdd);
    w->txtDSzhongduan->setText(s("1"));
    EXPECT_TRUE(w->DoUpdateYeWu());
    EXPECT_EQ(Count(R"(SELECT COUNT(*) FROM "电视资料" WHERE "流水号" = '000004')"), 1);
}

// Another seat took the serial, or the number and raised the district's
// counter, between the checks and the write: the serial moves on (with the
// alert), the number follows the counter (without), and the counter goes up
// with the stored subscriber.
TEST_F(StartRecords, ANewSubscriberIsRenumberedWhenAnotherSeatGotInFirst)
{
    platform::ScriptedDialogs none;   // no question on this path
    fStart* w = Open();
    w->SelectTab(fStart::TabBase);
    const auto add = [&](const QString& serial, const QString& number) {
        w->txtLiuShuiHao->setText(serial);
        w->txtBanHao->setText(number);
        w->txtName->setText(s("新户"));
        w->txtAddress->setText(s("东街"));
        w->rYongHu->AddNew();
        return w->doUpdateYongHuZiLiao();
    };
    const auto maxNo = [] { return Value(R"(SELECT "最大编号" FROM "小区代码" WHERE "小区代码" = '0101')").toInt(); };

    AddSubscriber(s("000001"), s("01020001"), s("别的座席"));
    sngLiuShuiHao = 1;
    ASSERT_TRUE(add(s("000001"), s("01010012")));
    EXPECT_EQ(w->txtLiuShuiHao->text(), s("000002"));
    EXPECT_EQ(sngLiuShuiHao, 2.0f);
    EXPECT_TRUE(notices.Has(s("联机操作或号码重复导致编号重新分配！"), sndInfo));
    EXPECT_EQ(Row("用户资料", "流水号", s("000002")).value(s("用户编号")), s("01010012"));
    EXPECT_EQ(Row("用户资料", "流水号", s("000002")).value(s("小区名称")), s("东一"));
    EXPECT_EQ(maxNo(), 13);

    notices.Restart();
    AddSubscriber(s("000009"), s("01010013"), s("别的座席"));
    Exec(R"(UPDATE "小区代码" SET "最大编号" = 14 WHERE "小区代码" = '0101')");
    ASSERT_TRUE(add(s("000003"), s("01010013")));
    EXPECT_EQ(w->txtBanHao->text(), s("01010014"));
    EXPECT_EQ(w->txtLiuShuiHao->text(), s("000003"));
    EXPECT_TRUE(notices.list.empty());
    EXPECT_EQ(Row("用户资料", "流水号", s("000003")).value(s("用户编号")), s("01010014"));
    EXPECT_EQ(maxNo(), 15);
}

TEST_F(StartRecords, ANewSubscriberThatCannotBeStoredStaysPendingAndNothingIsCounted)
{
    platform::ScriptedDialogs none;   // no question on this path
    fStart* w = Open();
    w->SelectTab(fStart::TabBase);
    for (int i = 1; i <= 20; ++i)
        AddSubscriber(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("0102%1").arg(i, 4, 10, QLatin1Char('0')),
                      s("占用"));
    const auto add = [&](const QString& serial, const QString& number) {
        w->txtLiuShuiHao->setText(serial);
        w->txtBanHao->setText(number);
        w->txtName->setText(s("新户"));
        w->txtAddress->setText(s("东街"));
        if (w->rYongHu->EditMode() == dao::dbEditNone)
            w->rYongHu->AddNew();
        return w->doUpdateYongHuZiLiao();
    };
    const long before = Count(R"(SELECT COUNT(*) FROM "用户资料")");

    // Twenty duplicates in one write: given up without a further message.
    sngLiuShuiHao = 1;
    EXPECT_FALSE(add(s("000001"), s("01010012")));
    // Nineteen times the serial moved on (an alert each, one shown at a time).
    EXPECT_EQ(sngLiuShuiHao, 20.0f);
    EXPECT_EQ(w->txtLiuShuiHao->text(), s("000020"));
    EXPECT_TRUE(notices.Has(s("联机操作或号码重复导致编号重新分配！"), sndInfo));
    EXPECT_EQ(w->rYongHu->EditMode(), dao::dbEditAdd);
    EXPECT_EQ(Value(R"(SELECT "最大编号" FROM "小区代码" WHERE "小区代码" = '0101')").toInt(), 12);

    // A district that is gone: nothing written.
    notices.Restart();
    EXPECT_FALSE(add(s("000021"), s("09990001")));
    EXPECT_TRUE(notices.HasStart(s("没有找到小区代码'0999'")));

    // Typed numbers: a number taken is refused without a retry.
    bXiaoQiBanHao = false;
    notices.Restart();
    EXPECT_FALSE(add(s("000021"), s("01020005")));
    ASSERT_EQ(notices.list.size(), 1u);
    EXPECT_TRUE(notices.Has(s("用户编号重复！"), sndWarning));
    EXPECT_TRUE(Focused(w, w->txtBanHao));
    EXPECT_EQ(w->txtBanHao->selectedText(), s("01020005"));
    EXPECT_EQ(Count(R"(SELECT COUNT(*) FROM "用户资料")"), before);

    // The same pending row is stored by the next write.
    EXPECT_TRUE(add(s("000021"), s("A-1")));
    EXPECT_EQ(Count(R"(SELECT COUNT(*) FROM "用户资料")"), before + 1);
    EXPECT_EQ(Row("用户资料", "流水号", s("000021")).value(s("用户编号")), s("A-1"));
    EXPECT_EQ(Value(R"(SELECT "最大编号" FROM "小区代码" WHERE "小区代码" = '0101')").toInt(), 12);
}
