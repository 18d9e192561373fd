// Confirming a new subscriber (tab 1) and the TV service of a subscriber who
// has none (tab 13): the records are stored at once, without a final
// question, and the documents print afterwards with the numbers stored.
#include "fYeWuConfirmSupport.h"

#include <QComboBox>

using namespace yewutest;
using namespace confirmtest;

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

class NewRecord : public ConfirmWindow {
protected:
    static void TypeInto(QWidget* box, const QString& text)
    {
        box->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(box))
            edit->selectAll();
        QTest::keyClicks(box, text);
    }
    // What the cashier fills in for the TV service: two terminals, both
    // enabled, paid for `months`.
    static void Service(fYeWu* w, const QString& months, const QString& remark)
    {
        w->cboDSJiBue->setEditText(QStringLiteral("普通"));
        w->txtDSzhongduan->setText(QStringLiteral("2"));
        w->txtDSxuantong->setText(QStringLiteral("2"));
        w->txtBeiZhu->setText(remark);
        TypeInto(w->txtYWMonth, months);
    }
    static Row PrintRecord(const QString& serial)
    {
        return ReadRow(QStringLiteral(R"(SELECT * FROM "PrintRecord" WHERE "流水号" = ?)"), {serial});
    }
};

}  // namespace

// Two terminals, two enabled, twelve months, the area's construction fee:
// the current month counts as the first one paid (the tenth, before the
// fifteenth).
TEST_F(NewRecord, OpeningAnAccountStoresSubscriberServiceAndChargeThenPrints)
{
    AddSubscriber(QStringLiteral("000001"), QStringLiteral("A0010001"), QStringLiteral("张三"));
    Documents documents;
    fYeWu* w = Open(1);
    ASSERT_EQ(w->txtLiuShuiHao->text(), QStringLiteral("000002"));
    w->txtBanHao->setText(QStringLiteral("A0010007"));
    w->txtName->setText(QStringLiteral("赵六"));
    w->txtDianHua->setText(QStringLiteral("13700000007"));
    w->txtShenFenZheng->setText(QStringLiteral("110101199505050077"));
    w->txtAddress->setText(QStringLiteral("南街7号"));
    w->cboQiYi->setEditText(QStringLiteral("城东"));
    Service(w, QStringLiteral("12"), QStringLiteral("新装"));
    EXPECT_EQ(w->lblYWjifeiSUM->text(), QStringLiteral("600"));

    Desk desk;
    ASSERT_GT(Confirm(w, desk), 0) << desk.Texts().join(QStringLiteral(" / ")).toStdString()
                                   << notices.Texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(desk.finals, 0);
    EXPECT_EQ(documents.Modes(), (std::vector<int>{1, 3, 8, 5}));

    const QString serial = QStringLiteral("000002");
    EXPECT_TRUE(SameRow(Subscriber(serial),
                        {{s("流水号"), serial}, {s("用户编号"), s("A0010007")}, {s("用户名称"), s("赵六")},
                         {s("电话号码"), s("13700000007")}, {s("原用户名"), QString("")},
                         {s("身份证号"), s("110101199505050077")}, {s("用户地址"), s("南街7号")},
                         {s("区域名称"), s("城东")}, {s("开户日期"), kToday}, {s("小区名称"), s("东一小区")}}));
    EXPECT_TRUE(SameRow(Tv(serial), {{s("流水号"), serial}, {s("级别名称"), s("普通")}, {s("终端数量"), 2},
                                      {s("选通数量"), 2}, {s("缴费日期"), kToday}, {s("终止日期"), QDate(2025, 4, 30)},
                                      {s("缴费月数"), 12}, {s("操作时间"), kToday}, {s("业务类型"), s("开户")},
                                      {s("报停状态"), QVariant()}, {s("暂挂费用"), QVariant()},
                                      {s("施工单号"), s("100")}, {s("备注"), s("新装")}}));
    const std::vector<Row> charges = Charges(QStringLiteral("A0010007"));
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_TRUE(SameRow(charges[0],
                        Charge({{s("收费编号"), w->Values().chargeNumber.toLongLong()}, {s("用户编号"), s("A0010007")},
                                {s("用户区域"), s("城东")}, {s("用户级别"), s("普通")}, {s("业务类型"), s("电视开户")},
                                {s("初装费"), 100}, {s("维护费"), 240}, {s("增机费"), 50}, {s("付终端费"), 60},
                                {s("建设费"), 150}, {s("应收合计"), 600}, {s("优惠金额"), 0}, {s("实缴合计"), 600},
                                {s("服务期限"), s("2024-05-01至2025-04-30")}, {s("备注"), s("新装")}})));
    // The voucher printed after the commit carries the stored charge's number.
    ASSERT_NE(documents.Last(8), nullptr);
    EXPECT_EQ(documents.Last(8)->items.value(2).toString(),
              QStringLiteral("%1").arg(charges[0].at(s("收费编号")).toLongLong(), 6, 10, QLatin1Char('0')));
    ASSERT_NE(documents.Last(5), nullptr);
    EXPECT_EQ(documents.Last(5)->items.value(0).toString(), QStringLiteral("100"));

    // The district hands out its next number, the serial moves on, the
    // work-order counter moved on once; the new cards start at their first
    // line, and the payment line printed after the commit moved its card on.
    EXPECT_EQ(Count(R"(SELECT "最大编号" FROM "小区代码" WHERE "小区代码" = 'A001')"), 8);
    EXPECT_EQ(sngLiuShuiHao, 3.0f);
    EXPECT_EQ(SystemValue("ShiGongDan").toInt(), 101);
    EXPECT_TRUE(SameRow(PrintRecord(serial), {{s("流水号"), serial}, {s("业务打印"), 0}, {s("缴费打印"), 1}}));

    EXPECT_EQ(frame.panels.value(1), QStringLiteral("成功新增记录:赵六"));
    EXPECT_TRUE(w->txtName->text().isEmpty());
    EXPECT_TRUE(w->txtBanHao->text().isEmpty());
    EXPECT_FALSE(w->cmdOk->isEnabled());
}

TEST_F(NewRecord, SettingUpTheServiceOfASubscriberWithoutOne)
{
    AddSubscriber(QStringLiteral("000003"), QStringLiteral("A0010003"), QStringLiteral("王二"),
                  QStringLiteral("13600000003"), QStringLiteral("西街3号"));
    const Row subscriber = Subscriber(QStringLiteral("000003"));
    Documents documents;
    fYeWu* w = Open(13);
    Load(w, QStringLiteral("000003"));
    ASSERT_TRUE(w->YongHuLoaded());
    Service(w, QStringLiteral("3"), QStringLiteral("补设"));
    EXPECT_EQ(w->lblYWjifeiSUM->text(), QStringLiteral("375"));

    Desk desk;
    ASSERT_GT(Confirm(w, desk), 0) << desk.Texts().join(QStringLiteral(" / ")).toStdString()
                                   << notices.Texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(desk.finals, 0);
    EXPECT_EQ(documents.Modes(), (std::vector<int>{1, 3, 8, 5}));

    const QString serial = QStringLiteral("000003");
    EXPECT_TRUE(SameRow(Subscriber(serial), subscriber));
    EXPECT_TRUE(SameRow(Tv(serial), {{s("流水号"), serial}, {s("级别名称"), s("普通")}, {s("终端数量"), 2},
                                      {s("选通数量"), 2}, {s("缴费日期"), kToday}, {s("终止日期"), QDate(2024, 7, 31)},
                                      {s("缴费月数"), 3}, {s("操作时间"), kToday}, {s("业务类型"), s("开户")},
                                      {s("报停状态"), QVariant()}, {s("暂挂费用"), QVariant()},
                                      {s("施工单号"), s("100")}, {s("备注"), s("补设")}}));
    const std::vector<Row> charges = Charges(QStringLiteral("A0010003"));
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_TRUE(SameRow(charges[0],
                        Charge({{s("收费编号"), w->Values().chargeNumber.toLongLong()}, {s("用户编号"), s("A0010003")},
                                {s("用户区域"), s("城东")}, {s("用户级别"), s("普通")}, {s("业务类型"), s("电视开户")},
                                {s("初装费"), 100}, {s("维护费"), 60}, {s("增机费"), 50}, {s("付终端费"), 15},
                                {s("建设费"), 150}, {s("应收合计"), 375}, {s("优惠金额"), 0}, {s("实缴合计"), 375},
                                {s("服务期限"), s("2024-05-01至2024-07-31")}, {s("备注"), s("补设")}})));
    EXPECT_EQ(SystemValue("ShiGongDan").toInt(), 101);
    EXPECT_EQ(Count(R"(SELECT "最大编号" FROM "小区代码" WHERE "小区代码" = 'A001')"), 7);
    EXPECT_TRUE(SameRow(PrintRecord(serial), {{s("流水号"), serial}, {s("业务打印"), 0}, {s("缴费打印"), 1}}));
    EXPECT_EQ(frame.panels.value(1), QStringLiteral("成功新增记录:王二"));
    EXPECT_FALSE(w->cmdOk->isEnabled());
}

// After a 设置 the window stands on the TV record it stored, as after loading
// a subscriber who has one: the next tab switch reads that record without
// an error.
TEST_F(NewRecord, TheTabSwitchAfterASetupReadsTheStoredRecord)
{
    AddSubscriber(QStringLiteral("000003"), QStringLiteral("A0010003"), QStringLiteral("王二"));
    Documents documents;
    fYeWu* w = Open(13);
    Load(w, QStringLiteral("000003"));
    ASSERT_TRUE(w->YongHuLoaded());
    ASSERT_FALSE(w->HasYeWuZiLiao());
    Service(w, QStringLiteral("3"), QStringLiteral("补设"));
    Desk desk;
    ASSERT_GT(Confirm(w, desk), 0) << notices.Texts().join(QStringLiteral(" / ")).toStdString();
    ASSERT_TRUE(Tv(QStringLiteral("000003")).size() > 0);
    EXPECT_TRUE(w->HasYeWuZiLiao());

    notices.Restart();
    w->tbsOptions->setCurrentIndex(1);
    EXPECT_EQ(w->YeWuOption(), 2);
    EXPECT_FALSE(notices.Has(QStringLiteral("没有当前记录!"), sndWarning))
        << notices.Texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(notices.list.empty()) << notices.Texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(w->lblShiGongDan->text(), QStringLiteral("100"));
}

// The service of a subscriber who has one already: the file keeps one TV
// record per subscriber and nothing of the press is written.
TEST_F(NewRecord, ASecondServiceIsRefusedAndNothingIsWritten)
{
    AddSubscriber(QStringLiteral("000001"), QStringLiteral("A0010001"), QStringLiteral("张三"));
    AddTv(QStringLiteral("000001"), QStringLiteral("普通"), 1, 1);
    Documents documents;
    fYeWu* w = Open(13);
    Load(w, QStringLiteral("000001"));
    ASSERT_TRUE(w->YongHuLoaded());
    Service(w, QStringLiteral("3"), QStringLiteral("再设"));
    const std::string before = Everything();

    Desk desk;
    Confirm(w, desk, 12);
    EXPECT_TRUE(notices.Has(QStringLiteral("由于号码重复等原因,导致不能更新记录!"), sndWarning))
        << notices.Texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Everything(), before);
    EXPECT_TRUE(documents.printed.empty());
    EXPECT_TRUE(w->YongHuLoaded());
    EXPECT_EQ(w->txtBeiZhu->text(), QStringLiteral("再设"));
    EXPECT_FALSE(frame.panels.value(1).startsWith(QStringLiteral("成功新增记录")));
}
