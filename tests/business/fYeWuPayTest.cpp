// The charge in the business window: what it hands the fee rule, that what
// it shows is the rule's answer for the boxes as they are now, after every
// change of months, level, area, terminals, code, discount or amount received,
// and the payment boxes' own filters, warnings and discounts.
#include <QClipboard>
#include <QComboBox>

#include "fYeWuTestSupport.h"

using namespace yewutest;
using business::DiscountSource;

namespace {

// The window shows what the rule gives for its boxes as they stand.
void ExpectShowsTheRuleNow(fYeWu* w)
{
    const business::YingJiaoResult r = business::CalcYingJiao(w->GatherYingJiao());
    ASSERT_TRUE(r.valid) << r.reason.toStdString();
    EXPECT_EQ(w->lblYWjifeiSUM->text(), r.totalText);
    EXPECT_EQ(w->lblYWYingJiao->text(), r.breakdown);
    EXPECT_EQ(w->dtpDSEnd->text(), r.newEnd.toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(w->lblYWZhaoShu->text(), r.changeText);
    EXPECT_EQ(w->YingJiao().totalText, r.totalText);
}

class Pay : public YeWuWindow {
protected:
    void SetUp() override
    {
        YeWuWindow::SetUp();
        AddSubscriber(QStringLiteral("000001"), QStringLiteral("A0010001"), QStringLiteral("张三"));
        AddTv(QStringLiteral("000001"), QStringLiteral("普通"), 1, 1, QStringLiteral("2024-05-31"), -30.0);
        AddSubscriber(QStringLiteral("000002"), QStringLiteral("A0010002"), QStringLiteral("李四"));
        AddTv(QStringLiteral("000002"), QStringLiteral("普通"), 1, 1);
        Exec(R"(INSERT INTO "youhui" ("授权码","用户流水号","优惠金额","备注") VALUES ('01234','000001',5,'x'),('09999','000002',7,'y'))");
    }
    fYeWu* OpenLoaded(int tab)
    {
        fYeWu* w = Open(tab);
        Load(w, QStringLiteral("000001"));
        EXPECT_TRUE(w->YongHuLoaded());
        return w;
    }
    static void Retype(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        Key(box, Qt::Key_Backspace);
        Type(box, text);
    }
};

}  // namespace

TEST_F(Pay, TheFeeFollowsMonthsReceivedAndCode)
{
    fYeWu* w = OpenLoaded(2);
    Retype(w->txtYWMonth, QStringLiteral("3"));
    // Paid to the end of this month, 维护费 20, one 选通.
    EXPECT_EQ(w->lblYWjifeiSUM->text(), QStringLiteral("60"));
    EXPECT_EQ(w->lblYWYingJiao->text(), QStringLiteral(" 维护费：60 其它终端: 0 滞纳金：0"));
    EXPECT_EQ(w->dtpDSEnd->text(), QStringLiteral("2024-08-31"));
    ExpectShowsTheRuleNow(w);

    Retype(w->txtYWjiaolai, QStringLiteral("100"));
    EXPECT_EQ(w->lblYWZhaoShu->text(), QStringLiteral("40"));
    EXPECT_TRUE(w->lblYWZhaoShu->styleSheet().isEmpty());
    Retype(w->txtYWjiaolai, QStringLiteral("0"));
    EXPECT_EQ(w->lblYWZhaoShu->text(), QStringLiteral("-60"));
    EXPECT_TRUE(w->lblYWZhaoShu->styleSheet().contains(QStringLiteral("#ff0000")));

    // The code issued for this subscriber gives its amount.
    Retype(w->txtYWshouCanMa, QStringLiteral("01234"));
    EXPECT_EQ(w->txtYouHui->text(), QStringLiteral("5"));
    EXPECT_EQ(w->YouHuiSource(), DiscountSource::Code);
    EXPECT_EQ(w->lblYWZhaoShu->text(), QStringLiteral("-55"));
    ExpectShowsTheRuleNow(w);
    // Another subscriber's code, and a code without its leading zero, give none.
    for (const char* code : {"09999", "1234"}) {
        Retype(w->txtYWshouCanMa, QString::fromLatin1(code));
        EXPECT_EQ(w->txtYouHui->text(), QString()) << code;
        EXPECT_EQ(w->YouHuiSource(), DiscountSource::None);
        EXPECT_EQ(w->lblYWZhaoShu->text(), QStringLiteral("-60"));
    }
    EXPECT_TRUE(notices.list.empty());
}

TEST_F(Pay, TheFeeFollowsLevelAreaTerminalsAndTypedDiscount)
{
    SetSystem(QStringLiteral("MoneyEdit"), QStringLiteral("0"));
    fYeWu* w = OpenLoaded(13);
    Retype(w->txtYWMonth, QStringLiteral("3"));
    const QString before = w->lblYWjifeiSUM->text();
    ExpectShowsTheRuleNow(w);

    // A level chosen from the list takes its fees and recomputes.
    w->cboDSJiBue->setCurrentIndex(w->cboDSJiBue->findText(QStringLiteral("高级")));
    EXPECT_EQ(w->GatherYingJiao().sngWeiHuFei, 2500);
    EXPECT_NE(w->lblYWjifeiSUM->text(), before);
    ExpectShowsTheRuleNow(w);

    Retype(w->txtDSxuantong, QStringLiteral("2"));
    EXPECT_EQ(w->GatherYingJiao().enabled.text, QStringLiteral("2"));
    EXPECT_TRUE(w->lblYWYingJiao->text().contains(QStringLiteral(" 其它终端: 24")));
    ExpectShowsTheRuleNow(w);
    Retype(w->txtDSzhongduan, QStringLiteral("3"));
    ExpectShowsTheRuleNow(w);

    // An area the table does not know costs no construction fee.
    w->cboQiYi->setEditText(QStringLiteral("城西"));
    EXPECT_EQ(w->Values().construction, 8000);
    ExpectShowsTheRuleNow(w);
    w->cboQiYi->setEditText(QStringLiteral("城"));
    EXPECT_EQ(w->Values().construction, 0);
    ExpectShowsTheRuleNow(w);

    Retype(w->txtYouHui, QStringLiteral("2.5"));
    EXPECT_EQ(w->YouHuiSource(), DiscountSource::Typed);
    ExpectShowsTheRuleNow(w);
    EXPECT_TRUE(notices.list.empty());
}

TEST_F(Pay, AFormulaThatReplacesACodesAmountIsSaid)
{
    Exec(R"(UPDATE "电视费用" SET "优惠额计算方式" = 'J*0.1' WHERE "级别名称" = '普通')");
    fYeWu* w = OpenLoaded(2);
    Retype(w->txtYWMonth, QStringLiteral("3"));
    EXPECT_EQ(w->YouHuiSource(), DiscountSource::Formula);
    EXPECT_TRUE(notices.list.empty());

    Retype(w->txtYWshouCanMa, QStringLiteral("01234"));
    EXPECT_EQ(w->YouHuiSource(), DiscountSource::Formula);
    EXPECT_EQ(w->txtYouHui->text(), w->YingJiao().discountText.value_or(QStringLiteral("?")));
    ASSERT_EQ(notices.list.size(), 1u);
    EXPECT_FALSE(notices.list[0].text.isEmpty());
    EXPECT_EQ(notices.list[0].sound, sndWarning);

    // Once said, a further change keeps quiet.
    Retype(w->txtYWMonth, QStringLiteral("4"));
    EXPECT_EQ(notices.list.size(), 1u);
}

// A discount the program puts in the box (a code's amount, a formula's) is
// bounded by the charge instead of making the charge impossible.
TEST_F(Pay, ACodeOrAFormulaBeyondTheChargeIsBoundedNotRefused)
{
    Exec(R"(INSERT INTO "youhui" ("授权码","用户流水号","优惠金额","备注") VALUES ('05000','000001',50,'z'))");
    fYeWu* w = OpenLoaded(2);
    Retype(w->txtYWMonth, QStringLiteral("1"));
    Retype(w->txtYWshouCanMa, QStringLiteral("05000"));
    EXPECT_EQ(w->lblYWjifeiSUM->text(), QStringLiteral("20"));
    EXPECT_EQ(w->txtYouHui->text(), QStringLiteral("20"));
    EXPECT_EQ(w->YouHuiSource(), DiscountSource::Code);
    EXPECT_TRUE(w->YingJiao().valid);
    ExpectShowsTheRuleNow(w);
    // A longer payment takes the code's whole amount (typed over the count,
    // which never goes through an empty box and a charge of nothing).
    w->txtYWMonth->setFocus();
    w->txtYWMonth->selectAll();
    Type(w->txtYWMonth, QStringLiteral("3"));
    EXPECT_EQ(w->txtYouHui->text(), QStringLiteral("50"));
    EXPECT_EQ(w->YingJiao().discount, 5000);
    ExpectShowsTheRuleNow(w);

    // A level whose formula gives less than nothing on one month.
    Exec(R"(UPDATE "电视费用" SET "优惠额计算方式" = '-3' WHERE "级别名称" = '普通')");
    w->ReloadFeeTables();
    Retype(w->txtYWMonth, QStringLiteral("1"));
    EXPECT_TRUE(w->YingJiao().valid) << w->YingJiao().reason.toStdString();
    EXPECT_EQ(w->txtYouHui->text(), QStringLiteral("0.00"));
    ExpectShowsTheRuleNow(w);
}

TEST_F(Pay, AnInvalidChargeShowsWhyAndNoAmounts)
{
    fYeWu* w = OpenLoaded(2);
    Retype(w->txtYWjiaolai, QStringLiteral("100"));
    Retype(w->txtYWMonth, QStringLiteral("-1"));
    EXPECT_FALSE(w->YingJiao().valid);
    EXPECT_FALSE(w->YingJiao().reason.isEmpty());
    EXPECT_EQ(w->lblYWYingJiao->text(), w->YingJiao().reason);
    EXPECT_TRUE(w->lblYWYingJiao->styleSheet().contains(QStringLiteral("#ff0000")));
    EXPECT_EQ(w->lblYWjifeiSUM->text(), QString());
    EXPECT_EQ(w->lblYWZhaoShu->text(), QString());
    EXPECT_EQ(w->dtpDSEnd->text(), QStringLiteral("2024-05-31"));

    Retype(w->txtYWMonth, QStringLiteral("2"));
    EXPECT_EQ(w->lblYWjifeiSUM->text(), QStringLiteral("40"));
    EXPECT_TRUE(w->lblYWYingJiao->styleSheet().isEmpty());
    EXPECT_EQ(w->lblYWZhaoShu->text(), QStringLiteral("60"));
}

TEST_F(Pay, TheMonthsBoxTakesDigitsAndMinusAndWarnsAboveAHundred)
{
    const QString tooMany = QStringLiteral("缴费太多了?");
    fYeWu* w = OpenLoaded(2);
    Retype(w->txtYWMonth, QStringLiteral("1a2"));
    TypeChar(w->txtYWMonth, QStringLiteral("。"));
    EXPECT_EQ(w->txtYWMonth->text(), QStringLiteral("12"));
    // A paste goes through the same filter as the keys.
    QApplication::clipboard()->setText(QStringLiteral("3x"));
    w->txtYWMonth->paste();
    EXPECT_EQ(w->txtYWMonth->text(), QStringLiteral("123"));

    Retype(w->txtYWMonth, QStringLiteral("100"));
    Type(w->txtYWMonth, QStringLiteral("0"));
    EXPECT_FALSE(notices.Has(tooMany, sndWarning));
    Type(w->txtYWMonth, QStringLiteral("0"));
    EXPECT_TRUE(notices.Has(tooMany, sndWarning));
    EXPECT_EQ(w->txtYWMonth->text(), QStringLiteral("10000"));
    notices.Restart();
    Key(w->txtYWMonth, Qt::Key_Backspace);
    Type(w->txtYWMonth, QStringLiteral("x"));
    EXPECT_TRUE(notices.list.empty());
}

TEST_F(Pay, ThePeriodDiscountComesWithTheMonthsAndTakesACodesPlace)
{
    SetSystem(QStringLiteral("isYouHui"), QStringLiteral("1"));
    SetSystem(QStringLiteral("YouHuiDate1"), QStringLiteral("2024-01-01"));
    SetSystem(QStringLiteral("YouHuiDate2"), QStringLiteral("2024-12-01"));
    SetSystem(QStringLiteral("YouHuiMonth"), QStringLiteral("12"));
    SetSystem(QStringLiteral("YouHuiE"), QStringLiteral("12"));
    fYeWu* w = OpenLoaded(2);
    Retype(w->txtYWMonth, QStringLiteral("12"));
    EXPECT_EQ(w->txtYouHui->text(), QStringLiteral("12"));
    EXPECT_EQ(w->YouHuiSource(), DiscountSource::Period);
    ExpectShowsTheRuleNow(w);

    Retype(w->txtYWshouCanMa, QStringLiteral("01234"));
    EXPECT_EQ(w->YouHuiSource(), DiscountSource::Code);
    Type(w->txtYWMonth, QStringLiteral("1"));   // 121 months
    EXPECT_EQ(w->txtYouHui->text(), QStringLiteral("12"));
    EXPECT_EQ(notices.list.size(), 1u);
    Retype(w->txtYWMonth, QStringLiteral("11"));
    EXPECT_EQ(w->txtYouHui->text(), QString());

    // On the first day of the period there is none.
    delete w;
    SetSystem(QStringLiteral("YouHuiDate1"), QStringLiteral("2024-05-10"));
    w = OpenLoaded(2);
    Retype(w->txtYWMonth, QStringLiteral("12"));
    EXPECT_EQ(w->txtYouHui->text(), QString());
}

TEST_F(Pay, APeriodSettingThatCannotBeReadCountsAsItsDefault)
{
    // What an older seat or a hand-edited file may leave: the window still
    // loads, and neither gives every payment the discount.
    struct Case {
        const char* months;
        const char* amount;
        const char* typed;
        const char* discount;
    } cases[] = {
        {"abc", "12", "11", ""},   // 12 months, as when nothing is stored
        {"abc", "12", "12", "12"},
        {"0", "12", "1", ""},
        {"1.5", "12", "1", ""},
        {"12", "abc", "12", "0.1"},
        {"12", "-1", "12", "0.1"},
        {"12", "0.5", "12", "0.5"},
    };
    SetSystem(QStringLiteral("isYouHui"), QStringLiteral("True"));
    SetSystem(QStringLiteral("YouHuiDate1"), QStringLiteral("2024-01-01"));
    SetSystem(QStringLiteral("YouHuiDate2"), QStringLiteral("2024-12-01"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.months) + " / " + c.amount + " / " + c.typed);
        SetSystem(QStringLiteral("YouHuiMonth"), QString::fromUtf8(c.months));
        SetSystem(QStringLiteral("YouHuiE"), QString::fromUtf8(c.amount));
        fYeWu* w = OpenLoaded(2);
        Retype(w->txtYWMonth, QString::fromUtf8(c.typed));
        EXPECT_EQ(w->txtYouHui->text(), QString::fromUtf8(c.discount));
        ExpectShowsTheRuleNow(w);
        delete w;
    }
}

TEST_F(Pay, TheRuleIsGivenTheSettingsAndFeesInForceNow)
{
    bTongYiYeWuFei = false;
    Exec(R"(UPDATE "业务费用" SET "费用" = 11 WHERE "名称" = '电视报停')");
    Exec(R"(UPDATE "电视费用" SET "报停费" = 9, "迁移费" = 4 WHERE "级别名称" = '高级')");
    Exec(R"(INSERT INTO "电视费用" ("级别代码","级别名称","初装费","维护费","付终端初装费","付终端维护费","迁移费")
            VALUES ('C','特/级\',1,2,3,4,7))");
    SaveSetting(QStringLiteral("Kestrune"), QStringLiteral("System"), QStringLiteral("特/级\\"), QStringLiteral("3.5"));

    // Nothing loaded: the charge starts today, with no record behind it.
    fYeWu* w = Open(13);
    business::YingJiaoInput in = w->GatherYingJiao();
    EXPECT_EQ(in.tab, 13);
    EXPECT_EQ(in.today, kToday);
    EXPECT_FALSE(in.hasTvRecord);
    EXPECT_EQ(in.dateEnd, kToday);
    EXPECT_TRUE(in.cekMonth);
    EXPECT_EQ(in.txtCalcdate.text, QStringLiteral("15"));
    SetSystem(QStringLiteral("cekMonth"), QStringLiteral("0"));
    SetSystem(QStringLiteral("txtCalcdate"), QStringLiteral("1"));
    in = w->GatherYingJiao();
    EXPECT_FALSE(in.cekMonth);
    EXPECT_EQ(in.txtCalcdate.text, QStringLiteral("1"));

    struct Level {
        const char* name;
        double baoTing, qianYi, weiHu;
        const char* suspended;
    } levels[] = {
        {"高级", 9, 4, 25, ""},
        {"特/级\\", 11, 7, 2, "3.5"},   // no 报停费 of its own: the uniform one
        {"普通", 11, 0, 20, ""},
        {"无此级别", 11, 0, 0, ""},     // a level that is gone charges nothing
    };
    for (const Level& l : levels) {
        SCOPED_TRACE(l.name);
        w->cboDSJiBue->setEditText(QString::fromUtf8(l.name));
        in = w->GatherYingJiao();
        EXPECT_EQ(in.sngBaoTingFei, business::ToFen(l.baoTing));
        EXPECT_EQ(in.sngQianYiFei, business::ToFen(l.qianYi));
        EXPECT_EQ(in.sngWeiHuFei, business::ToFen(l.weiHu));
        EXPECT_EQ(in.suspendedMonthlyFee.text, QString::fromLatin1(l.suspended));
    }

    // Loaded: the record as stored, its pending charges included.
    Open(2);
    Load(w, QStringLiteral("000001"));
    in = w->GatherYingJiao();
    EXPECT_TRUE(in.hasTvRecord);
    EXPECT_EQ(in.dateEnd, QDate(2024, 5, 31));
    ASSERT_TRUE(in.storedEnd.has_value());
    EXPECT_EQ(*in.storedEnd, QDate(2024, 5, 31));
    ASSERT_TRUE(in.zanGuaFei.has_value());
    EXPECT_EQ(*in.zanGuaFei, -3000);
    EXPECT_EQ(in.iOldXuanTong, 1);
    EXPECT_EQ(in.sngJianSheFei, 15000);
    EXPECT_EQ(in.sngOldJianSheFei, 0);
}

TEST_F(Pay, MonthsGivenBackAreTheRulesOnlyWhileTheyApply)
{
    // Paid to the end of August: at suspension the months after May go back.
    AddSubscriber(QStringLiteral("000003"), QStringLiteral("A0010003"), QStringLiteral("王五"));
    AddTv(QStringLiteral("000003"), QStringLiteral("普通"), 1, 1, QStringLiteral("2024-08-31"));
    fYeWu* w = Open(3);
    Load(w, QStringLiteral("000003"));
    EXPECT_EQ(w->txtYWMonth->text(), QStringLiteral("-3"));
    EXPECT_FALSE(w->txtYWMonth->isEnabled());

    // Another subscriber through the number box (nothing is cleared on the
    // way): the box is the operator's again, empty.
    w->txtBanHao->setText(QStringLiteral("A0010001"));
    Key(w->txtBanHao, Qt::Key_End);
    ASSERT_EQ(w->txtName->text(), QStringLiteral("张三"));
    EXPECT_EQ(w->txtYWMonth->text(), QString());
    EXPECT_TRUE(w->txtYWMonth->isEnabled());

    // And through the search box, which clears first.
    Load(w, QStringLiteral("000003"));
    EXPECT_FALSE(w->txtYWMonth->isEnabled());
    Load(w, QStringLiteral("000002"));
    EXPECT_EQ(w->txtYWMonth->text(), QString());
    EXPECT_TRUE(w->txtYWMonth->isEnabled());
}

TEST_F(Pay, AFormulaTheEvaluatorRefusesIsReportedAndCountsAsNothing)
{
    Exec(R"(UPDATE "电视费用" SET "优惠额计算方式" = 'J*' WHERE "级别名称" = '普通')");
    fYeWu* w = OpenLoaded(2);
    Retype(w->txtYWMonth, QStringLiteral("3"));
    ASSERT_FALSE(w->YingJiao().formulaErrors.isEmpty());
    EXPECT_TRUE(notices.HasStart(w->YingJiao().formulaErrors.first()));
    EXPECT_EQ(w->lblYWjifeiSUM->text(), QStringLiteral("60"));
}
