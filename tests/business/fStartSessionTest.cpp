// A whole initial entry at the keyboard, as an office does it on its first
// day: subscribers entered with the district's number proposed and with a
// number typed by hand, their TV service running, suspended and forcibly
// stopped, one left without TV data, one corrected with a new serial, the
// list of those without TV data, and the go-live; then, with the desk live,
// a discount code issued and used in a payment, and the period discount set
// up and applied to a payment. Every row written is read back field by field.
#include "fStartTestSupport.h"
#include "fYeWuConfirmSupport.h"
#include "support/Keyboard.h"

#include "business/fShiDuanYouHui.h"
#include "business/fShouQian.h"
#include "business/fYeWu.h"
#include <QRadioButton>

#include <QVariantMap>

#include <functional>
#include <set>
#include <vector>

using namespace starttest;
using testenv::At;
using testenv::Choose;
using testenv::Operate;
using testenv::TypeDate;
using testenv::TypeInto;

namespace {

using StartSession = StartWindow;


// A row as expected: every column named, Null as an invalid QVariant.
void ExpectRow(const QVariantMap& row, const QVariantMap& expected, const char* what)
{
    ASSERT_FALSE(row.isEmpty()) << what;
    EXPECT_EQ(row.keys(), expected.keys()) << what;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const QVariant got = row.value(it.key());
        if (it.value().typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(got.toDouble(), it.value().toDouble()) << what << " " << it.key().toStdString();
        else
            EXPECT_EQ(got, it.value()) << what << " " << it.key().toStdString()
                                       << " got " << got.toString().toStdString();
    }
}

void ClickTab(fStart* w, int tab)
{
    QTest::mouseClick(w->tbsOptions, Qt::LeftButton, {}, w->tbsOptions->tabRect(tab).center());
}

}  // namespace

TEST_F(StartSession, AnOfficeEntersItsSubscribersCorrectsOneAndGoesLive)
{
    platform::ScriptedDialogs answers;
    fStart* w = Open();
    // The operator works in the window: it is the active one.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_EQ(w->txtLiuShuiHao->text(), s("000001"));
    const auto onTvTab = [&] { return w->CurrentTab() == fStart::TabTv; };
    const auto stored = [&] { return w->cmdOkTag == s("New"); };
    const auto alertsSince = [&](size_t from) {
        QStringList texts;
        for (size_t i = from; i < notices.list.size(); ++i)
            texts << notices.list[i].text;
        return texts.join(QLatin1Char('|')).toStdString();
    };

    // ---- 1. 张三: the district 0101 proposes 01010012; running ----------------
    TypeInto(w->txtBanHao, s("0101"));
    ASSERT_EQ(w->txtBanHao->text(), s("01010012"));
    TypeInto(w->txtName, s("张三"));
    TypeInto(w->txtAddress, s("东街1号"));
    ASSERT_EQ(Operate(w,
                      {{w->txtDianHua, [&] { TypeInto(w->txtDianHua, s("13900000001")); }},
                       {w->txtShenFenZheng, [&] { TypeInto(w->txtShenFenZheng, s("110101199001010011")); }},
                       {w->dtpkaihu, [&] { TypeDate(w->dtpkaihu, QDate(2015, 3, 20)); }},
                       {w->cboQiYi, [&] { TypeInto(w->cboQiYi, s("城东")); }}},
                      onTvTab),
              6);
    size_t seen = notices.list.size();
    ASSERT_GT(Operate(w,
                      {{w->cboDSJiBue, [&] { Choose(w->cboDSJiBue, s("普通")); }},
                       {w->txtDSzhongduan, [&] { TypeInto(w->txtDSzhongduan, s("2")); }},
                       {w->dtpYWjiaofei, [&] { TypeDate(w->dtpYWjiaofei, QDate(2024, 4, 15)); }},
                       {w->txtBeiZhu, [&] { TypeInto(w->txtBeiZhu, s("老用户")); }}},
                      stored),
              0)
        << alertsSince(seen);
    EXPECT_EQ(w->lblYongHuShu->text(), s("1 户；"));

    // ---- 2. 李四: 01010013, stored without TV data ---------------------------
    Enter(w);   // the next subscriber
    ASSERT_EQ(w->txtLiuShuiHao->text(), s("000002"));
    ASSERT_EQ(w->txtBanHao->text(), s("010"));
    TypeInto(w->txtBanHao, s("0101"));
    ASSERT_EQ(w->txtBanHao->text(), s("01010013"));
    TypeInto(w->txtName, s("李四"));
    // The address is left empty: the last one stored is offered and kept;
    // the area visited takes the last one stored.
    ASSERT_GT(Operate(w,
                      {{w->txtYuanYongHu, [&] { TypeInto(w->txtYuanYongHu, s("李老四")); }},
                       {w->dtpkaihu, [&] { TypeDate(w->dtpkaihu, QDate(2018, 7, 1)); }}},
                      onTvTab),
              0);
    ClickTab(w, fStart::TabBase);
    ASSERT_EQ(w->CurrentTab(), int(fStart::TabBase));
    ASSERT_EQ(w->txtLiuShuiHao->text(), s("000003"));

    // ---- 3. 王五: district 0102 (no number yet) proposes 01020000; suspended -
    w->txtBanHao->setFocus();
    QTest::keyClick(w->txtBanHao, Qt::Key_End);
    QTest::keyClick(w->txtBanHao, '2');
    ASSERT_EQ(w->txtBanHao->text(), s("01020000"));
    TypeInto(w->txtName, s("王五"));
    TypeInto(w->txtAddress, s("西街3号"));
    ASSERT_GT(Operate(w, {{w->cboQiYi, [&] { TypeInto(w->cboQiYi, s("城西")); }}}, onTvTab), 0);
    answers.Add(s("Yes"));   // the stop date
    seen = notices.list.size();
    ASSERT_GT(Operate(w,
                      {{w->cboDSJiBue, [&] { Choose(w->cboDSJiBue, s("高级")); }},
                       {w->cboStatus, [&] { Choose(w->cboStatus, s("已报停")); }},
                       {w->dtpBaoTing, [&] { TypeDate(w->dtpBaoTing, QDate(2024, 3, 1)); }},
                       // Stopped, so paid no further than today: the end is asked for.
                       {w->dtpDSEnd, [&] { TypeDate(w->dtpDSEnd, QDate(2024, 2, 29)); }},
                       {w->dtpYWjiaofei, [&] { TypeDate(w->dtpYWjiaofei, QDate(2024, 1, 10)); }},
                       {w->txtBeiZhu, [&] { TypeInto(w->txtBeiZhu, s("报停户")); }}},
                      stored),
              0)
        << alertsSince(seen);
    EXPECT_TRUE(notices.Has(s("该用户已停，其服务期限不能超过今天！"), sndWarning));

    // ---- 4. 赵六: numbers typed by hand; forcibly stopped, 35.5 owed ----------
    bXiaoQiBanHao = false;
    Enter(w);
    ASSERT_EQ(w->txtLiuShuiHao->text(), s("000004"));
    TypeInto(w->txtBanHao, s("ZL-0100"));
    ASSERT_EQ(w->txtBanHao->text(), s("ZL-0100"));
    TypeInto(w->txtName, s("赵六"));
    TypeInto(w->txtAddress, s("北街4号"));
    ASSERT_GT(Operate(w, {{w->txtDianHua, [&] { TypeInto(w->txtDianHua, s("13800000004")); }}}, onTvTab), 0);
    answers.Add(s("Yes"));
    seen = notices.list.size();
    ASSERT_GT(Operate(w,
                      {{w->cboDSJiBue, [&] { Choose(w->cboDSJiBue, s("普通")); }},
                       {w->txtDSzhongduan, [&] { TypeInto(w->txtDSzhongduan, s("3")); }},
                       {w->txtDSxuantong, [&] { TypeInto(w->txtDSxuantong, s("2")); }},
                       {w->cboStatus, [&] { Choose(w->cboStatus, s("已强停")); }},
                       {w->dtpBaoTing, [&] { TypeDate(w->dtpBaoTing, QDate(2024, 2, 1)); }},
                       {w->dtpDSEnd, [&] { TypeDate(w->dtpDSEnd, QDate(2024, 1, 31)); }},
                       {w->dtpYWjiaofei, [&] { TypeDate(w->dtpYWjiaofei, QDate(2023, 12, 5)); }},
                       {w->txtQianFei, [&] { TypeInto(w->txtQianFei, s("35.5")); }}},
                      stored),
              0)
        << alertsSince(seen);
    EXPECT_EQ(w->lblYongHuShu->text(), s("4 户；1户未设置业务资料！"));
    EXPECT_TRUE(w->cmdView->isVisible());

    // What other windows keep under 王五's serial.
    Exec(R"(INSERT INTO "PrintRecord" ("流水号","业务打印","缴费打印") VALUES ('000003',2,5))");
    Exec(R"(INSERT INTO "youhui" ("授权码","用户流水号","优惠金额","备注","授权人") VALUES ('23456','000003',20,'老客户','管理员'))");

    // ---- 5. 王五 corrected: a new phone and the serial 000009 ---------------
    ClickTab(w, fStart::TabEdit);
    ASSERT_EQ(w->CurrentTab(), int(fStart::TabEdit));
    TypeInto(w->txtLiuShuiHao, s("000003"));
    ASSERT_TRUE(w->bFind);
    ASSERT_EQ(w->txtName->text(), s("王五"));
    TypeInto(w->txtDianHua, s("13700000003"));
    TypeInto(w->txtLiuShuiHao, s("9"));
    answers.Add(s("Yes"));   // four past the next serial
    answers.Add(s("Yes"));   // the serial changed
    seen = notices.list.size();
    Enter(w);
    EXPECT_TRUE(notices.Has(s("成功更新资料!  "), sndInfo)) << alertsSince(seen);
    EXPECT_EQ(w->txtLiuShuiHao->text(), s("000009"));

    // ---- 6. The subscribers without TV data --------------------------------
    frame.queryRows = 1;
    QTest::mouseClick(w->cmdView, Qt::LeftButton);
    ASSERT_EQ(frame.queries.size(), 1);
    EXPECT_EQ(frame.queries[0].title, s("未设置业务资料的用户"));
    {
        QString sql = frame.queries[0].sql;
        sql.chop(1);   // the statement as listed, without its ';'
        auto listed = dbMain->OpenRecordset(sql, dao::dbOpenSnapshot);
        ASSERT_FALSE(listed->Eof());
        EXPECT_EQ(listed->Value(0), s("000002"));
        listed->MoveNext();
        EXPECT_TRUE(listed->Eof());
    }
    EXPECT_TRUE(notices.HasStart(s("已将(由于失误或其它原因,仅录入了用户资料,)未设置业务资料的用户以列表显示")));

    // ---- 7. Go-live ----------------------------------------------------------
    answers.Add(s("Yes"));
    QTest::mouseClick(w->cmdStart, Qt::LeftButton);
    EXPECT_EQ(frame.frameClosed, 1);
    EXPECT_TRUE(QTest::qWaitFor([] { return fStart::Instance() == nullptr; }, 5000));

    // ---- The questions asked, in order ---------------------------------------
    const QStringList asked = [&] {
        QStringList t;
        for (const auto& r : answers.Requests())
            t << r.text;
        return t;
    }();
    EXPECT_EQ(asked,
              (QStringList{s("该用户的已报停,操作时间为'2024-03-01' (如果未停请将报停设置为默认2049年12月31日) "),
                           s("该用户的已强停,操作时间为'2024-02-01' (如果未停请将报停设置为默认2049年12月31日) "),
                           s("流水号大于现有最大流水号4位（即跳空），确实要更改吗？"),
                           s("用户的原流水号与现流水号不同，是否更改？"),
                           s("真的录入完所有用户的资料并设置好了其业务资料了吗? 选‘是’将退出本系统，并在下次启用本系统，‘否’继续录入资料！")}));
    ASSERT_EQ(answers.Requests().size(), 5);
    EXPECT_TRUE(answers.Requests()[2].defaultNo);

    // ---- Every row written ---------------------------------------------------
    // (The opening date stays from one subscriber to the next, as the
    // window keeps it; 李四's was typed.)
    const auto subscriber = [](const char* serial, const char* number, const char* name, const QVariant& phone,
                               const QVariant& id, const QVariant& former, const char* address, const char* area,
                               const QDate& opened, const QVariant& district) {
        return QVariantMap{{s("流水号"), s(serial)},   {s("用户编号"), s(number)}, {s("用户名称"), s(name)},
                           {s("电话号码"), phone},     {s("身份证号"), id},        {s("原用户名"), former},
                           {s("用户地址"), s(address)}, {s("区域名称"), s(area)},   {s("开户日期"), opened},
                           {s("小区名称"), district}};
    };
    const QString empty("");
    ExpectRow(Row("用户资料", "流水号", s("000001")),
              subscriber("000001", "01010012", "张三", s("13900000001"), s("110101199001010011"), empty, "东街1号",
                         "城东", QDate(2015, 3, 20), s("东一")),
              "张三");
    ExpectRow(Row("用户资料", "流水号", s("000002")),
              subscriber("000002", "01010013", "李四", empty, empty, s("李老四"), "东街1号", "城东", QDate(2018, 7, 1),
                         s("东一")),
              "李四");
    EXPECT_TRUE(Row("用户资料", "流水号", s("000003")).isEmpty());
    ExpectRow(Row("用户资料", "流水号", s("000009")),
              subscriber("000009", "01020000", "王五", s("13700000003"), empty, empty, "西街3号", "城西",
                         QDate(2018, 7, 1), s("东二")),
              "王五");
    ExpectRow(Row("用户资料", "流水号", s("000004")),
              subscriber("000004", "ZL-0100", "赵六", s("13800000004"), empty, empty, "北街4号", "城西",
                         QDate(2018, 7, 1), QVariant()),
              "赵六");
    EXPECT_EQ(Count(R"(SELECT COUNT(*) FROM "用户资料")"), 4);

    const auto tv = [](const char* serial, const char* level, int terminals, int xuantong, const QDate& paid,
                       const QDate& end, const QDate& done, const char* business, bool stopped, double owed,
                       const char* remark) {
        return QVariantMap{{s("流水号"), s(serial)},   {s("级别名称"), s(level)},  {s("终端数量"), terminals},
                           {s("选通数量"), xuantong},  {s("缴费日期"), paid},      {s("终止日期"), end},
                           {s("缴费月数"), QVariant()}, {s("操作时间"), done},      {s("业务类型"), s(business)},
                           {s("报停状态"), stopped},   {s("暂挂费用"), owed},      {s("施工单号"), QVariant()},
                           {s("备注"), s(remark)}};
    };
    ExpectRow(Row("电视资料", "流水号", s("000001")),
              tv("000001", "普通", 2, 1, QDate(2024, 4, 15), QDate(2024, 12, 31), QDate(2024, 4, 15), "开户", false, 0,
                 "老用户"),
              "张三's TV");
    ExpectRow(Row("电视资料", "流水号", s("000009")),
              tv("000009", "高级", 1, 1, QDate(2024, 1, 10), QDate(2024, 2, 29), QDate(2024, 3, 1), "报停", true, 0,
                 "报停户"),
              "王五's TV");
    ExpectRow(Row("电视资料", "流水号", s("000004")),
              tv("000004", "普通", 3, 2, QDate(2023, 12, 5), QDate(2024, 1, 31), QDate(2024, 2, 1), "强停", true, 35.5,
                 ""),
              "赵六's TV");
    EXPECT_EQ(Count(R"(SELECT COUNT(*) FROM "电视资料")"), 3);

    // The district counters: 0101 gave 12 and 13, 0102 gave 0.
    EXPECT_EQ(Value(R"(SELECT "最大编号" FROM "小区代码" WHERE "小区代码" = '0101')").toInt(), 14);
    EXPECT_EQ(Value(R"(SELECT "最大编号" FROM "小区代码" WHERE "小区代码" = '0102')").toInt(), 1);
    // The card counters and the discount code went with the serial.
    ExpectRow(Row("PrintRecord", "流水号", s("000009")),
              QVariantMap{{s("流水号"), s("000009")}, {s("业务打印"), 2}, {s("缴费打印"), 5}}, "PrintRecord");
    EXPECT_EQ(Count(R"(SELECT COUNT(*) FROM "PrintRecord")"), 1);
    const QVariantMap code = Row("youhui", "授权码", s("23456"));
    EXPECT_EQ(code.value(s("用户流水号")), s("000009"));
    EXPECT_EQ(code.value(s("优惠金额")), 20);
    EXPECT_EQ(code.value(s("备注")), s("老客户"));
    EXPECT_EQ(Value(R"(SELECT "Start" FROM "System")").toBool(), true);

    // ==== The desk is live: a discount code, then the period discount ========
    confirmtest::Desk desk;
    confirmtest::Documents documents;
    const auto charge = [](const confirmtest::Row& row, const char* column) {
        const auto it = row.find(s(column));
        return it == row.end() ? std::string("<none>") : confirmtest::Canon(it->second).toStdString();
    };

    // ---- 8. A code for 张三, issued from the keyboard ------------------------
    const long counter = Count(R"(SELECT "ShouQian" FROM "System")");
    const QString issuedCode = QStringLiteral("%1").arg(counter, 5, 10, QLatin1Char('0'));
    fShouQian::Show();
    fShouQian* codes = fShouQian::Instance();
    ASSERT_NE(codes, nullptr);
    QTest::keyClick(codes, Qt::Key_Return);   // 新增
    ASSERT_EQ(codes->txtShouQianMa->text(), issuedCode);
    TypeInto(codes->txtEnter, s("01010012"));
    QTest::keyClick(codes, Qt::Key_Return);   // looks 张三 up
    ASSERT_EQ(codes->lblName->text(), s("张三"));
    QTest::keyClick(codes, Qt::Key_Return);   // the amount is missing
    TypeInto(codes->txtYouHuiE, s("8"));
    codes->cmdOk->setFocus();
    QTest::keyClick(codes, Qt::Key_Return);   // the remark is missing
    TypeInto(codes->txtbeiZhu, s("困难户"));
    codes->cmdOk->setFocus();
    QTest::keyClick(codes, Qt::Key_Return);   // saved
    const QVariantMap issued = Row("youhui", "授权码", issuedCode);
    EXPECT_EQ(issued.value(s("用户流水号")), s("000001"));
    EXPECT_EQ(issued.value(s("优惠金额")).toDouble(), 8);
    EXPECT_EQ(issued.value(s("备注")), s("困难户"));
    EXPECT_EQ(issued.value(s("授权人")), s("管理员"));
    EXPECT_TRUE(issued.value(s("授权时间")).toDateTime().isValid());
    EXPECT_EQ(Count(R"(SELECT "ShouQian" FROM "System")"), counter + 1);
    EXPECT_EQ(Count(R"(SELECT COUNT(*) FROM "youhui")"), 2);
    delete codes;

    // ---- 9. 张三 pays three months with the code -----------------------------
    fYeWu::doSetOptions(2);
    fYeWu* desk1 = fYeWu::Instance();
    ASSERT_NE(desk1, nullptr);
    TypeInto(desk1->txtLiuShuiHao, s("000001"));
    ASSERT_TRUE(desk1->YongHuLoaded());
    TypeInto(desk1->txtYWMonth, s("3"));
    TypeInto(desk1->txtYWshouCanMa, issuedCode);
    EXPECT_EQ(desk1->txtYouHui->text().toDouble(), 8);
    ASSERT_GT(confirmtest::Confirm(desk1, desk), 0);
    std::vector<confirmtest::Row> paid = confirmtest::Charges(s("01010012"));
    ASSERT_EQ(paid.size(), 1u);
    // 普通 at 20 a month; of the two terminals one is enabled, so no
    // second-terminal fee.
    EXPECT_EQ(charge(paid[0], "业务类型"), "电视缴费");
    EXPECT_EQ(charge(paid[0], "维护费"), "60");
    EXPECT_EQ(charge(paid[0], "付终端费"), "0");
    EXPECT_EQ(charge(paid[0], "应收合计"), "60");
    EXPECT_EQ(charge(paid[0], "优惠金额"), "-8");
    EXPECT_EQ(charge(paid[0], "实缴合计"), "52");
    EXPECT_EQ(charge(paid[0], "服务期限"), "2025-01-01至2025-03-31");
    EXPECT_EQ(Value(R"(SELECT "终止日期" FROM "电视资料" WHERE "流水号" = '000001')").toDate(), QDate(2025, 3, 31));
    // The code is not used up.
    EXPECT_EQ(Count(R"(SELECT COUNT(*) FROM "youhui" WHERE "授权码" = ?)", {issuedCode}), 1);
    delete desk1;

    // ---- 10. The period discount: 6 months or more this year, 5 yuan off -----
    fShiDuanYouHui::Show();
    fShiDuanYouHui* period = fShiDuanYouHui::Instance();
    ASSERT_NE(period, nullptr);
    QTest::mouseClick(period->optYouHui[0], Qt::LeftButton, {}, QPoint(5, period->optYouHui[0]->height() / 2));
    ASSERT_TRUE(period->optYouHui[0]->isChecked());
    TypeDate(period->dtpDate1, QDate(2024, 1, 1));
    TypeDate(period->dtpDate2, QDate(2024, 12, 1));
    TypeInto(period->txtMonth, s("6"));
    TypeInto(period->cbo, s("5"));
    QTest::mouseClick(period->cmdOk, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([] { return fShiDuanYouHui::Instance() == nullptr || !fShiDuanYouHui::Instance()->isVisible(); }, 5000));
    const auto setting = [](const char* key) { return GetSetting(s("Kestrune"), s("System"), s(key)); };
    EXPECT_EQ(setting("isYouHui"), s("True"));
    EXPECT_EQ(setting("YouHuiDate1"), s("2024-01-01"));
    EXPECT_EQ(setting("YouHuiDate2"), s("2024-12-01"));
    EXPECT_EQ(setting("YouHuiMonth"), s("6"));
    EXPECT_EQ(setting("YouHuiE"), s("5"));
    delete fShiDuanYouHui::Instance();

    // ---- 11. 张三 pays five months (no discount), then six (5 yuan off) ------
    fYeWu::doSetOptions(2);   // a business window opened now reads the settings
    fYeWu* desk2 = fYeWu::Instance();
    ASSERT_NE(desk2, nullptr);
    TypeInto(desk2->txtLiuShuiHao, s("000001"));
    ASSERT_TRUE(desk2->YongHuLoaded());
    TypeInto(desk2->txtYWMonth, s("5"));
    EXPECT_EQ(desk2->txtYouHui->text(), QString());
    TypeInto(desk2->txtYWMonth, s("6"));
    EXPECT_EQ(desk2->txtYouHui->text().toDouble(), 5);
    ASSERT_GT(confirmtest::Confirm(desk2, desk), 0);
    paid = confirmtest::Charges(s("01010012"));
    ASSERT_EQ(paid.size(), 2u);
    EXPECT_EQ(charge(paid[1], "业务类型"), "电视缴费");
    EXPECT_EQ(charge(paid[1], "维护费"), "120");
    EXPECT_EQ(charge(paid[1], "付终端费"), "0");
    EXPECT_EQ(charge(paid[1], "应收合计"), "120");
    EXPECT_EQ(charge(paid[1], "优惠金额"), "-5");
    EXPECT_EQ(charge(paid[1], "实缴合计"), "115");
    EXPECT_EQ(charge(paid[1], "服务期限"), "2025-04-01至2025-09-30");
    EXPECT_EQ(Value(R"(SELECT "终止日期" FROM "电视资料" WHERE "流水号" = '000001')").toDate(), QDate(2025, 9, 30));
    EXPECT_EQ(Value(R"(SELECT "缴费月数" FROM "电视资料" WHERE "流水号" = '000001')").toInt(), 6);
    delete desk2;
}
