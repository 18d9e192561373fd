// Confirming a cancellation (tab 10), with or without deleting the
// subscriber, and a card replacement (tab 9), which reprints the newest
// payment line on the new card and records the card fee.
#include "fYeWuConfirmSupport.h"

using namespace yewutest;
using namespace confirmtest;

namespace {

const QString kSerial = QStringLiteral("000001");
const QString kNumber = QStringLiteral("A0010001");

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

class Cancel : public ConfirmWindow {
protected:
    void SetUp() override
    {
        ConfirmWindow::SetUp();
        AddSubscriber(kSerial, kNumber, QStringLiteral("张三"), QStringLiteral("13900000001"), QStringLiteral("东街1号"));
        // Paid two months ahead, 5 parked on the record.
        AddTv(kSerial, QStringLiteral("普通"), 1, 1, QStringLiteral("2024-07-31"), 5.0);
        AddCharge(kNumber, QStringLiteral("2024-02-03"), 60);
        AddSubscriber(QStringLiteral("000002"), QStringLiteral("A0010002"), QStringLiteral("李四"));
        AddCharge(QStringLiteral("A0010002"), QStringLiteral("2024-02-03"), 20);
    }
    fYeWu* Loaded(int tab)
    {
        fYeWu* w = Open(tab);
        Load(w, kSerial);
        EXPECT_TRUE(w->YongHuLoaded());
        return w;
    }
    static Row Archive(const QString& number)
    {
        return ReadRow(QStringLiteral(R"(SELECT * FROM "销户资料" WHERE "用户编号" = ?)"), {number});
    }
};

}  // namespace

TEST_F(Cancel, KeepingTheSubscriberMarksTheServiceCancelledAndChargesTheCancellation)
{
    Documents documents;
    fYeWu* w = Loaded(10);
    EXPECT_EQ(w->lblYWjifeiSUM->text(), QStringLiteral("-20"));
    const Row subscriber = Subscriber(kSerial);
    const Row tv = Tv(kSerial);
    Desk desk;
    desk.deleteYes = false;
    ASSERT_GT(Confirm(w, desk), 0) << desk.Texts().join(QStringLiteral(" / ")).toStdString();

    // The papers print before the deletion question, which comes before the
    // final one.
    EXPECT_EQ(documents.Modes(), (std::vector<int>{3, 8, 5}));
    const platform::DialogRequest* removal = desk.Find(kDelete);
    ASSERT_NE(removal, nullptr);
    EXPECT_EQ(removal->text, QStringLiteral("删掉用户'张三'及其收费记录吗？\r\r如果您现在不删除此用户，可以通过点击菜单"
                                            "‘统计’-‘电视已销户查询’找到已销户，并且同时将其删除！"));
    EXPECT_EQ(removal->icon, platform::MsgIcon::Exclamation);
    EXPECT_TRUE(desk.Texts().indexOf(removal->text) < desk.Texts().indexOf(desk.Find(kFinal)->text));

    EXPECT_TRUE(SameRow(Archive(kNumber), {{s("用户编号"), kNumber}, {s("原用户"), s("张三")},
                                           {s("原地址"), s("东街1号")}, {s("销户日期"), kToday}}));
    EXPECT_TRUE(SameRow(Subscriber(kSerial), subscriber));
    // The arrears and the purge of cancelled subscribers find him by his
    // record; the parked 5 is settled with the cancellation.
    EXPECT_TRUE(SameRow(Tv(kSerial), With(tv, {{s("业务类型"), s("销户")}, {s("操作时间"), kToday},
                                               {s("报停状态"), true}, {s("暂挂费用"), 0}})));
    const std::vector<Row> charges = Charges(kNumber);
    ASSERT_EQ(charges.size(), 2u);
    const QString remark = charges[1].at(s("备注")).toString();
    EXPECT_TRUE(remark.startsWith(QStringLiteral("备注一")) && remark.contains(QStringLiteral("暂挂费用"))) << remark.toStdString();
    EXPECT_TRUE(SameRow(charges[1],
                        Charge({{s("收费编号"), w->Values().chargeNumber.toLongLong()}, {s("用户编号"), kNumber},
                                {s("用户区域"), s("城东")}, {s("用户级别"), s("普通")}, {s("业务类型"), s("电视销户")},
                                {s("业务费"), 15}, {s("维护费"), -40}, {s("付终端费"), 0}, {s("滞纳金"), 0},
                                {s("应收合计"), -20}, {s("优惠金额"), 0}, {s("实缴合计"), -20},
                                {s("服务期限"), s("2024-06-01至2024-07-31")}, {s("备注"), remark}})));
    // Its voucher printed the number of that row; the work order took a
    // number no service record carries.
    EXPECT_EQ(documents.Last(8)->items.value(2).toString(),
              QStringLiteral("%1").arg(charges[1].at(s("收费编号")).toLongLong(), 6, 10, QLatin1Char('0')));
    EXPECT_EQ(documents.Last(5)->items.value(0).toString(), QStringLiteral("100"));
    EXPECT_EQ(SystemValue("ShiGongDan").toInt(), 101);
    EXPECT_EQ(Count(R"(SELECT "缴费打印" FROM "PrintRecord" WHERE "流水号" = ?)", {kSerial}), 1);
    EXPECT_EQ(Count(R"(SELECT count(*) FROM "收费资料" WHERE "用户编号" = 'A0010002')"), 1);

    EXPECT_FALSE(w->HasYeWuZiLiao());
    EXPECT_FALSE(w->YongHuLoaded());
    EXPECT_FALSE(w->cmdOk->isEnabled());
}

// The deletion takes the subscriber's earlier charges with him; the money
// this cancellation moved stays in the day's takings, under the number its
// voucher printed, beside the archive row.
TEST_F(Cancel, DeletingTheSubscriberTakesEveryRowOfHisButTheArchiveAndTheCancellationsCharge)
{
    Documents documents;
    fYeWu* w = Loaded(10);
    Desk desk;
    desk.deleteYes = true;
    ASSERT_GT(Confirm(w, desk), 0) << desk.Texts().join(QStringLiteral(" / ")).toStdString();
    ASSERT_TRUE(desk.Asked(kDelete));

    EXPECT_TRUE(Subscriber(kSerial).empty());
    EXPECT_TRUE(Tv(kSerial).empty());
    const std::vector<Row> charges = Charges(kNumber);
    ASSERT_EQ(charges.size(), 1u);
    const QString remark = charges[0].at(s("备注")).toString();
    EXPECT_TRUE(SameRow(charges[0],
                        Charge({{s("收费编号"), w->Values().chargeNumber.toLongLong()}, {s("用户编号"), kNumber},
                                {s("用户区域"), s("城东")}, {s("用户级别"), s("普通")}, {s("业务类型"), s("电视销户")},
                                {s("业务费"), 15}, {s("维护费"), -40}, {s("付终端费"), 0}, {s("滞纳金"), 0},
                                {s("应收合计"), -20}, {s("优惠金额"), 0}, {s("实缴合计"), -20},
                                {s("服务期限"), s("2024-06-01至2024-07-31")}, {s("备注"), remark}})));
    EXPECT_EQ(documents.Last(8)->items.value(2).toString(),
              QStringLiteral("%1").arg(charges[0].at(s("收费编号")).toLongLong(), 6, 10, QLatin1Char('0')));
    EXPECT_TRUE(SameRow(Archive(kNumber), {{s("用户编号"), kNumber}, {s("原用户"), s("张三")},
                                           {s("原地址"), s("东街1号")}, {s("销户日期"), kToday}}));
    EXPECT_EQ(SystemValue("ShiGongDan").toInt(), 101);
    // Nobody else's rows.
    EXPECT_FALSE(Subscriber(QStringLiteral("000002")).empty());
    EXPECT_EQ(Count(R"(SELECT count(*) FROM "收费资料" WHERE "用户编号" = 'A0010002')"), 1);
    EXPECT_FALSE(w->HasYeWuZiLiao());
    EXPECT_FALSE(w->cmdOk->isEnabled());
}

// Without a work order printed, the cancellation's number is searched in
// its write and the counter moves on by one from its own value, not past
// the numbers the search skipped.
TEST_F(Cancel, WithoutAWorkOrderPrintedTheCounterMovesOnByOne)
{
    Exec(R"(UPDATE "电视资料" SET "施工单号" = '100' WHERE "流水号" = '000001')");
    AddTv(QStringLiteral("000002"), QStringLiteral("普通"), 1, 1);
    Exec(R"(UPDATE "电视资料" SET "施工单号" = '101' WHERE "流水号" = '000002')");
    for (bool deleteYes : {false, true}) {
        SCOPED_TRACE(deleteYes ? "subscriber deleted" : "subscriber kept");
        Exec(R"(UPDATE "System" SET "ShiGongDan" = 100)");
        Documents documents;
        fYeWu* w = Loaded(10);
        w->cekPrint->setChecked(false);
        Desk desk;
        desk.deleteYes = deleteYes;
        ASSERT_GT(Confirm(w, desk), 0) << desk.Texts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_TRUE(documents.printed.empty());
        EXPECT_EQ(SystemValue("ShiGongDan").toInt(), 101);
        delete w;
        if (!deleteYes) {
            // Back as he was, for the deletion.
            Exec(R"(UPDATE "电视资料" SET "业务类型" = NULL, "报停状态" = NULL WHERE "流水号" = '000001')");
            Exec(R"(DELETE FROM "销户资料")");
        }
    }
}

TEST_F(Cancel, NoToTheFinalQuestionKeepsEverythingAfterTheDeletionWasAnsweredYes)
{
    Documents documents;
    fYeWu* w = Loaded(10);
    const std::string before = Everything();
    Desk desk;
    desk.deleteYes = true;
    desk.finalYes = false;
    ASSERT_GT(Confirm(w, desk), 0);
    ASSERT_TRUE(desk.Asked(kDelete));
    const std::string after = Everything();
    // Only the work order's number, which went on paper, stays taken.
    EXPECT_EQ(SystemValue("ShiGongDan").toInt(), 101);
    Exec(R"(UPDATE "System" SET "ShiGongDan" = 100)");
    EXPECT_EQ(Everything(), before);
    EXPECT_NE(after, before);
    EXPECT_TRUE(w->YongHuLoaded());
    EXPECT_TRUE(w->HasYeWuZiLiao());
}

namespace {

class CardReplacement : public Cancel {
protected:
    void SetUp() override
    {
        Cancel::SetUp();
        // The newest payment, its automatic balance row of the same day, and
        // an older payment; the payment card stands at line 4.
        Exec(R"(INSERT INTO "收费资料" ("用户编号","业务类型","维护费","付终端费","滞纳金","应收合计","收费日期","服务期限","服务项目","操作员")
                VALUES ('A0010001','电视缴费',60,15,3,78,'2024-03-01','2024-04-01至2024-06-30','01','李会计'))");
        Exec(R"(INSERT INTO "收费资料" ("用户编号","业务类型","维护费","应收合计","实缴合计","收费日期","服务期限","服务项目","操作员","备注")
                VALUES ('A0010001','电视报停',50,50,0,'2024-03-01','2024-04-01至2024-06-30','01','李会计','记入暂挂费用的系统自动记录'))");
        Exec(R"(INSERT INTO "PrintRecord" ("流水号","业务打印","缴费打印") VALUES ('000001',2,4))");
    }
};

}  // namespace

TEST_F(CardReplacement, TheNewestPaymentIsReprintedOnTheNextLineAndTheCardFeeRecorded)
{
    Documents documents;
    fYeWu* w = Loaded(9);
    const long before = Count(R"(SELECT count(*) FROM "收费资料")");
    Desk desk;
    ASSERT_GT(Confirm(w, desk, 1), 0);
    EXPECT_EQ(desk.finals, 0);
    const platform::DialogRequest* reprint = desk.Find(QStringLiteral("请准备用户证"));
    ASSERT_NE(reprint, nullptr);
    EXPECT_EQ(reprint->text, QStringLiteral("请准备用户证,以补打上次的缴费记录,按下‘是’立即打印!"));
    EXPECT_EQ(reprint->icon, platform::MsgIcon::Exclamation);

    ASSERT_EQ(documents.Modes(), (std::vector<int>{1, 3}));
    const QVariantList line = documents.printed[1].items;
    ASSERT_EQ(line.size(), 6);
    EXPECT_EQ(Canon(line[0]), QStringLiteral("2024-03-01"));
    EXPECT_EQ(line[1].toString(), QStringLiteral("2024-04-01至2024-06-30"));
    EXPECT_EQ(line[2].toString(), QStringLiteral("01"));
    EXPECT_EQ(Canon(line[3]), QStringLiteral("78"));
    EXPECT_EQ(Canon(line[4]), QStringLiteral("3"));
    EXPECT_EQ(line[5].toString(), QStringLiteral("李会计"));

    EXPECT_EQ(Count(R"(SELECT count(*) FROM "收费资料")"), before + 1);
    const std::vector<Row> charges = Charges(kNumber);
    Row fee = charges.back();
    EXPECT_TRUE(SameRow(fee, Charge({{s("收费编号"), fee.at(s("收费编号"))}, {s("用户编号"), kNumber},
                                     {s("用户区域"), s("城东")}, {s("用户级别"), s("普通")},
                                     {s("业务类型"), s("电视补卡")}, {s("业务费"), 5}, {s("应收合计"), 5},
                                     {s("优惠金额"), 0}, {s("实缴合计"), 5}, {s("服务期限"), QString("")},
                                     {s("备注"), s("备注一")}})));
    EXPECT_TRUE(SameRow(ReadRow(QStringLiteral(R"(SELECT * FROM "PrintRecord" WHERE "流水号" = ?)"), {kSerial}),
                        {{s("流水号"), kSerial}, {s("业务打印"), 2}, {s("缴费打印"), 5}}));
    EXPECT_EQ(frame.panels.value(1), QStringLiteral("成功新增记录:张三"));
    EXPECT_FALSE(w->YongHuLoaded());
    EXPECT_FALSE(w->cmdOk->isEnabled());
}

// The newest payment of the day is reprinted, whatever the same day wrote
// after it that is no payment line: a transfer, a relocation, a forced stop
// or a card fee.
TEST_F(CardReplacement, ALaterRowOfTheSameDayThatIsNoPaymentIsPassedOver)
{
    Exec(R"(INSERT INTO "收费资料" ("用户编号","业务类型","维护费","付终端费","滞纳金","应收合计","收费日期","服务期限","服务项目","操作员")
            VALUES ('A0010001','电视缴费',54,0,0,54,'2024-05-10','2024-08-01至2024-10-31','01','管理员'))");
    for (const char* kind : {"电视过户", "电视迁移", "电视强停", "电视补卡"}) {
        SCOPED_TRACE(kind);
        Exec(R"(INSERT INTO "收费资料" ("用户编号","业务类型","维护费","业务费","应收合计","收费日期","服务期限","服务项目","操作员")
                VALUES ('A0010001',?,0,5,5,'2024-05-10','2024-11-01至2024-10-31','01','管理员'))",
             {QString::fromUtf8(kind)});
        Documents documents;
        fYeWu* w = Loaded(9);
        Desk desk;
        ASSERT_GT(Confirm(w, desk, 1), 0);
        ASSERT_EQ(documents.Modes(), (std::vector<int>{1, 3}));
        const QVariantList line = documents.printed[1].items;
        ASSERT_EQ(line.size(), 6);
        EXPECT_EQ(Canon(line[0]), QStringLiteral("2024-05-10"));
        EXPECT_EQ(line[1].toString(), QStringLiteral("2024-08-01至2024-10-31"));
        EXPECT_EQ(Canon(line[3]), QStringLiteral("54"));
        delete w;
    }
}

// No to the reprint, or nothing to reprint: the card alone, nothing written,
// the window kept.
TEST_F(CardReplacement, WithoutAReprintNothingIsWritten)
{
    for (bool charges : {true, false}) {
        SCOPED_TRACE(charges ? "answered No" : "no charge of the subscriber");
        if (!charges)
            Exec(R"(DELETE FROM "收费资料" WHERE "用户编号" = 'A0010001')");
        Documents documents;
        fYeWu* w = Loaded(9);
        const std::string before = Everything();
        Desk desk;
        desk.answerAll = true;
        if (charges) {
            desk.answerAll.reset();
            platform::SetDialogAnswerer([&](const platform::DialogRequest& r) {
                desk.asked.append(r);
                return platform::DialogAnswer{!r.text.startsWith(QStringLiteral("请准备用户证")), {}};
            });
        }
        w->cmdOk_Click();
        EXPECT_EQ(desk.Asked(QStringLiteral("请准备用户证")), charges);
        EXPECT_EQ(documents.Modes(), (std::vector<int>{1}));
        EXPECT_EQ(Everything(), before);
        EXPECT_TRUE(w->YongHuLoaded());
        EXPECT_TRUE(w->cmdOk->isEnabled());
        EXPECT_FALSE(frame.panels.value(1).startsWith(QStringLiteral("成功新增记录")));
        delete w;
    }
}

// While the payment line has no layout there is no reprint to hand over: the
// card replacement asks nothing about it and takes no card fee.
TEST_F(CardReplacement, WithoutThePaymentLineLayoutNoCardFeeIsTaken)
{
    Documents documents;
    basPrintTv::SetLayoutMissingForTests(3);
    fYeWu* w = Loaded(9);
    const std::string before = Everything();
    Desk desk;
    desk.answerAll = true;
    w->cmdOk_Click();
    EXPECT_FALSE(desk.Asked(QStringLiteral("请准备用户证")));
    EXPECT_EQ(documents.Modes(), (std::vector<int>{1}));
    EXPECT_EQ(Everything(), before);
    EXPECT_EQ(frame.panels.value(1), QStringLiteral("成功新增记录:张三"));
}
