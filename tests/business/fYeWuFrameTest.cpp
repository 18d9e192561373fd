// The business window's frame: what each tab locks and frees, what a refused
// right leaves, the keys, the discount switches, the print option and the
// window's coming and going.
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>

#include <functional>

#include "fYeWuTestSupport.h"
#include "platform/Dialogs.h"
#include "widgets/ListView.h"

using namespace yewutest;

namespace {

// What an operator can do with each group of fields.
enum class Box { Editable, ReadOnly, Disabled };

Box StateOf(QWidget* w)
{
    if (!w->isEnabled())
        return Box::Disabled;
    if (auto* le = qobject_cast<QLineEdit*>(w))
        return le->isReadOnly() ? Box::ReadOnly : Box::Editable;
    if (auto* cb = qobject_cast<QComboBox*>(w))
        return cb->lineEdit() && cb->lineEdit()->isReadOnly() ? Box::ReadOnly : Box::Editable;
    return Box::Editable;
}

// "E", "R" or "D" per field, in the order given.
QString States(std::initializer_list<QWidget*> fields)
{
    QString out;
    for (QWidget* f : fields)
        out += QLatin1Char("ERD"[int(StateOf(f))]);
    return out;
}

struct TabState {
    int tab;
    QString identity;   // txtBanHao, txtName, txtDianHua, txtShenFenZheng, txtAddress
    QString tv;         // cboQiYi, cboDSJiBue, txtDSzhongduan, txtDSxuantong
    QString payment;    // txtYWMonth, txtYWjiaolai, txtBeiZhu
    bool searchBox;     // txtLiuShuiHao enabled
};

QString Identity(fYeWu* w)
{
    return States({w->txtBanHao, w->txtName, w->txtDianHua, w->txtShenFenZheng, w->txtAddress});
}
QString Tv(fYeWu* w)
{
    return States({w->cboQiYi, w->cboDSJiBue, w->txtDSzhongduan, w->txtDSxuantong});
}
QString Payment(fYeWu* w)
{
    return States({w->txtYWMonth, w->txtYWjiaolai, w->txtBeiZhu});
}

}  // namespace

TEST_F(YeWuWindow, EachTabLocksAndFreesItsFields)
{
    AddSubscriber(QStringLiteral("000001"), QStringLiteral("A0010001"), QStringLiteral("张三"));
    AddTv(QStringLiteral("000001"), QStringLiteral("普通"), 1, 1);
    const TabState cases[] = {
        {1, "EEEEE", "EEEE", "EEE", false},  {2, "RRRRR", "DDDD", "EEE", true},
        {3, "RRRRR", "DDDD", "EEE", true},   {4, "RRRRR", "DDDD", "EEE", true},
        {5, "ERRRE", "EDDD", "EEE", true},   {6, "REEEE", "DDDD", "EEE", true},
        {7, "REEEE", "DEDD", "DDD", true},   {8, "RRRRR", "DDEE", "EEE", true},
        {9, "RRRRR", "DDDD", "DDD", true},   {10, "RRRRR", "DDDD", "EEE", true},
        {11, "RRRRR", "DDDD", "DDD", true},  {12, "RRRRR", "DDDD", "EEE", true},
        {13, "RRRRR", "DEEE", "EEE", true},
    };
    for (const TabState& c : cases) {
        SCOPED_TRACE(c.tab);
        // Every tab comes from one where everything was free.
        fYeWu* w = Open(1);
        Open(2);
        Load(w, QStringLiteral("000001"));
        ASSERT_TRUE(w->YongHuLoaded());
        Open(c.tab);
        EXPECT_EQ(w->YeWuOption(), c.tab);
        EXPECT_EQ(w->tbsOptions->currentIndex(), c.tab - 1);
        EXPECT_EQ(Identity(w), c.identity);
        EXPECT_EQ(Tv(w), c.tv);
        EXPECT_EQ(Payment(w), c.payment);
        EXPECT_EQ(w->txtLiuShuiHao->isEnabled(), c.searchBox);
        EXPECT_EQ(w->txtlblEnter->text(), c.tab == 1 ? QStringLiteral("流水号") : QStringLiteral("检索用户"));
        // Only tab 1 drops the subscriber; the others keep it on screen.
        EXPECT_EQ(w->YongHuLoaded(), c.tab != 1);
        EXPECT_EQ(w->txtName->text(), c.tab == 1 ? QString() : QStringLiteral("张三"));
        if (c.tab == 1) {
            EXPECT_EQ(w->txtLiuShuiHao->text(), QStringLiteral("000002"));
            EXPECT_TRUE(w->cmdOk->isEnabled());
        }
    }
    EXPECT_TRUE(notices.list.empty());
}

TEST_F(YeWuWindow, ARefusedRightLeavesTheFieldsOfTheTabBefore)
{
    AddSubscriber(QStringLiteral("000001"), QStringLiteral("A0010001"), QStringLiteral("张三"));
    AddTv(QStringLiteral("000001"), QStringLiteral("普通"), 1, 1);
    GrantOnly({QStringLiteral("缴费业务"), QStringLiteral("报停业务"), QStringLiteral("过户业务")});
    const auto refusal = [](const char* right) {
        return QStringLiteral("对不起，您无'") + QString::fromUtf8(right) + QStringLiteral("'权限!请通过管理员为您设置该权限!");
    };

    fYeWu* w = Open(6);
    Load(w, QStringLiteral("000001"));
    EXPECT_EQ(Identity(w), QStringLiteral("REEEE"));
    w->txtYWMonth->setText(QStringLiteral("3"));

    // 强停 goes with the right of 报停.
    Open(11);
    EXPECT_EQ(Payment(w), QStringLiteral("DDD"));
    EXPECT_EQ(Identity(w), QStringLiteral("RRRRR"));
    EXPECT_TRUE(notices.list.empty());

    // 恢复 goes with 复机, which this operator lacks: the fields stay as 强停
    // left them, the payment fields are empty all the same.
    Open(6);
    w->txtYWMonth->setText(QStringLiteral("3"));
    Open(12);
    EXPECT_TRUE(notices.Has(refusal("复机业务"), sndError));
    EXPECT_EQ(Identity(w), QStringLiteral("REEEE"));
    EXPECT_EQ(Payment(w), QStringLiteral("EEE"));
    EXPECT_EQ(w->txtYWMonth->text(), QString());
    EXPECT_TRUE(w->YongHuLoaded());

    // 开户 refused: the search box is off, nothing else of tab 1 happens.
    notices.Restart();
    Open(1);
    EXPECT_TRUE(notices.Has(refusal("开户业务"), sndError));
    EXPECT_FALSE(w->txtLiuShuiHao->isEnabled());
    EXPECT_EQ(w->txtName->text(), QStringLiteral("张三"));
    EXPECT_EQ(Identity(w), QStringLiteral("REEEE"));
    EXPECT_EQ(w->txtLiuShuiHao->text(), QStringLiteral("000001"));
}

TEST_F(YeWuWindow, SelectingTheSelectedTabRunsTheSwitchAgain)
{
    AddSubscriber(QStringLiteral("000001"), QStringLiteral("A0010001"), QStringLiteral("张三"));
    AddTv(QStringLiteral("000001"), QStringLiteral("普通"), 2, 2);
    fYeWu* w = Open(2);
    Load(w, QStringLiteral("000001"));
    w->txtYWMonth->setText(QStringLiteral("3"));
    w->txtDSzhongduan->setText(QStringLiteral("9"));
    Open(2);
    EXPECT_EQ(w->txtYWMonth->text(), QString());
    EXPECT_EQ(w->txtDSzhongduan->text(), QStringLiteral("2"));

    // After F9 nothing is loaded, yet a tab switch fills the TV fields again
    // from the record last loaded.
    Key(w->txtLiuShuiHao, Qt::Key_F9);
    EXPECT_FALSE(w->YongHuLoaded());
    EXPECT_EQ(w->cboDSJiBue->currentText(), QString());
    Open(3);
    EXPECT_EQ(w->cboDSJiBue->currentText(), QStringLiteral("普通"));
    EXPECT_EQ(w->txtDSzhongduan->text(), QStringLiteral("2"));
    EXPECT_EQ(w->txtName->text(), QString());
}

TEST_F(YeWuWindow, KeysOfTheWindow)
{
    AddSubscriber(QStringLiteral("000001"), QStringLiteral("A001'0001"), QStringLiteral("张三"));
    AddTv(QStringLiteral("000001"), QStringLiteral("普通"), 1, 1);
    fYeWu* w = Open(13);

    Key(w->txtLiuShuiHao, Qt::Key_F2);
    EXPECT_EQ(w->YeWuOption(), 1);
    Key(w->txtBanHao, Qt::Key_F2);
    EXPECT_EQ(w->YeWuOption(), 2);
    Key(w->txtLiuShuiHao, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(w->YeWuOption(), 3);
    Key(w->txtLiuShuiHao, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w->YeWuOption(), 3);

    // F8 and a double click with no number only go to the number box.
    Key(w->txtLiuShuiHao, Qt::Key_F8);
    QTest::mouseDClick(w->Lvw->viewport(), Qt::LeftButton);
    EXPECT_TRUE(frame.queries.isEmpty());

    Load(w, QStringLiteral("000001"));
    Key(w->txtLiuShuiHao, Qt::Key_F8);
    ASSERT_EQ(frame.queries.size(), 1);
    EXPECT_EQ(frame.queries[0].sql, QStringLiteral("SELECT * FROM 收费资料 WHERE 用户编号=? ORDER BY 收费日期 DESC,收费编号 DESC"));
    EXPECT_EQ(frame.queries[0].params, QVariantList{QStringLiteral("A001'0001")});
    EXPECT_EQ(frame.queries[0].title, QStringLiteral("A001'0001 历史缴费情况"));
    EXPECT_EQ(frame.queries[0].iListSUM, 0);

    // F12 confirms only while the button is on; with nothing loaded the
    // confirmation searches.
    Key(w->txtLiuShuiHao, Qt::Key_F9);
    w->txtLiuShuiHao->setText(QStringLiteral("000001"));
    w->cmdOk->setEnabled(false);
    Key(w->txtLiuShuiHao, Qt::Key_F12);
    EXPECT_FALSE(w->YongHuLoaded());
    w->cmdOk->setEnabled(true);
    Key(w->txtLiuShuiHao, Qt::Key_F12);
    EXPECT_TRUE(w->YongHuLoaded());

    // F9 abandons the subscriber.
    Key(w->txtLiuShuiHao, Qt::Key_F9);
    EXPECT_FALSE(w->YongHuLoaded());
    EXPECT_EQ(w->txtName->text(), QString());
    EXPECT_EQ(w->txtLiuShuiHao->text(), QStringLiteral("000001"));

    // F5 from another tab: tab 1 with the next serial.
    w->txtBanHao->setText(QStringLiteral("B0020005"));
    Key(w->txtLiuShuiHao, Qt::Key_F5);
    EXPECT_EQ(w->YeWuOption(), 1);
    EXPECT_EQ(w->txtLiuShuiHao->text(), QStringLiteral("000002"));
    EXPECT_EQ(w->txtBanHao->text(), QStringLiteral("B00"));
    // F5 on tab 1 keeps the district code typed so far.
    w->txtBanHao->setText(QStringLiteral("C0030007"));
    w->cmdOk->setEnabled(false);
    Key(w->txtBanHao, Qt::Key_F5);
    EXPECT_EQ(w->txtBanHao->text(), QStringLiteral("C00"));
    EXPECT_EQ(w->txtLiuShuiHao->text(), QStringLiteral("000002"));
    EXPECT_TRUE(w->cmdOk->isEnabled());
    EXPECT_TRUE(w->cmdCancel->isEnabled());

    // Esc closes the window.
    const QPointer<fYeWu> gone(w);
    Key(w->txtBanHao, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }, 5000));
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(fYeWu::Instance(), nullptr);
}

// Esc closes the window at once while no subscriber is being typed; with one
// being typed it asks first: No lets him go and closes, Yes goes on with the
// confirmation, as Enter does. A payment's boxes are typed again in a moment.
TEST_F(YeWuWindow, EscAsksBeforeItThrowsASubscriberBeingTypedAway)
{
    AddSubscriber(QStringLiteral("000001"), QStringLiteral("01010001"), QStringLiteral("张三"));
    AddTv(QStringLiteral("000001"), QStringLiteral("普通"), 1, 1);
    struct Case {
        const char* name;
        int tab;
        std::function<void(fYeWu*)> act;   // before Esc
        const char* answer;                // "": no question
        bool closed;
    } const cases[] = {
        {"nothing typed", 1, [](fYeWu*) {}, "", true},
        {"a name, No", 1, [](fYeWu* w) { TypeChar(w->txtName, QStringLiteral("王")); }, "No", true},
        {"a name, Yes", 1, [](fYeWu* w) { TypeChar(w->txtName, QStringLiteral("王")); }, "Yes", false},
        {"terminals", 1, [](fYeWu* w) { Type(w->txtDSzhongduan, QStringLiteral("2")); }, "No", true},
        {"a subscriber loaded, months typed", 2,
         [](fYeWu* w) {
             Load(w, QStringLiteral("000001"));
             ASSERT_TRUE(w->YongHuLoaded());
             Type(w->txtYWMonth, QStringLiteral("3"));
         },
         "", true},
        {"a new address on the relocation tab", 5,
         [](fYeWu* w) {
             Load(w, QStringLiteral("000001"));
             ASSERT_TRUE(w->YongHuLoaded());
             w->txtAddress->setFocus();
             Type(w->txtAddress, QStringLiteral("x"));
         },
         "No", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete fYeWu::Instance();
        fYeWu* w = Open(c.tab);
        ASSERT_NE(w, nullptr);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        c.act(w);
        platform::ScriptedDialogs dialogs(*c.answer ? QStringList{QString::fromUtf8(c.answer)} : QStringList());
        const QPointer<fYeWu> self(w);
        Key(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
        if (*c.answer) {
            ASSERT_EQ(dialogs.Requests().size(), 1);
            EXPECT_EQ(dialogs.Requests()[0].text, QStringLiteral("提交所修改的资料吗？"));
        } else {
            EXPECT_TRUE(dialogs.Requests().isEmpty());
        }
        if (c.closed) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return self.isNull(); }, 5000));
        } else {
            // The confirmation went on: it stopped at the empty number, the
            // name typed still there, nothing stored.
            ASSERT_FALSE(self.isNull());
            EXPECT_EQ(w->txtName->text(), QStringLiteral("王"));
            EXPECT_TRUE(w->txtBanHao->hasFocus());
            EXPECT_EQ(Count(R"(SELECT count(*) FROM "用户资料")"), 1);
        }
    }
}

TEST_F(YeWuWindow, TheDiscountSwitchesDecideTheCodeAndDiscountBoxes)
{
    struct Case {
        const char* moneyEdit;
        const char* cancelYouhui;
        bool codeOnNonPaymentTabs;   // the code box on tabs 7, 9 and 11
        bool discountOnPaymentTabs;  // the discount box on tab 2
        bool codeOnPaymentTabs;
    } cases[] = {
        {"1", "0", true, false, true},    // the defaults: discounts from codes only
        {"1", "1", false, false, false},
        {"0", "1", false, false, false},
        {"0", "0", false, true, true},    // typed discounts: both follow the payment fields
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.moneyEdit) + c.cancelYouhui);
        SetSystem(QStringLiteral("MoneyEdit"), QString::fromLatin1(c.moneyEdit));
        SetSystem(QStringLiteral("CancelYouhui"), QString::fromLatin1(c.cancelYouhui));
        fYeWu* w = Open(2);
        EXPECT_EQ(w->txtYouHui->isEnabled(), c.discountOnPaymentTabs);
        EXPECT_EQ(w->txtYWshouCanMa->isEnabled(), c.codeOnPaymentTabs);
        for (int tab : {7, 9, 11}) {
            Open(tab);
            EXPECT_EQ(w->txtYWshouCanMa->isEnabled(), c.codeOnNonPaymentTabs) << tab;
            EXPECT_FALSE(w->txtYouHui->isEnabled()) << tab;
        }
        delete w;
    }
}

TEST_F(YeWuWindow, ThePrintOptionIsKeptBetweenRuns)
{
    fYeWu* w = Open(2);
    EXPECT_TRUE(w->cekPrint->isChecked());
    EXPECT_TRUE(w->cbosetup->isEnabled());
    QStringList items;
    for (int i = 0; i < w->cbosetup->count(); ++i)
        items << w->cbosetup->itemText(i) + QLatin1Char('=') + w->cbosetup->itemData(i).toString();
    EXPECT_EQ(items, QStringList({"用户表=1", "业务记录=2", "收费记录=3", "收费凭证=4", "施工单=5"}));
    EXPECT_EQ(w->cbosetup->placeholderText(), QStringLiteral("打印设置"));

    w->cekPrint->click();
    EXPECT_FALSE(w->cbosetup->isEnabled());
    w->close();
    ASSERT_TRUE(QTest::qWaitFor([] { return fYeWu::Instance() == nullptr; }, 5000));
    EXPECT_EQ(GetSetting(QStringLiteral("Kestrune"), QStringLiteral("System"), QStringLiteral("PrintSet")),
              QStringLiteral("0"));

    // Unticked again, with the setup combo as it was made: enabled.
    w = Open(2);
    EXPECT_FALSE(w->cekPrint->isChecked());
    EXPECT_TRUE(w->cbosetup->isEnabled());
    w->cekPrint->click();
    EXPECT_TRUE(w->cbosetup->isEnabled());
}

TEST_F(YeWuWindow, WithoutFeeLevelsTheWindowDoesNotOpen)
{
    Exec(R"(DELETE FROM "电视费用")");
    SetSystem(QStringLiteral("PrintSet"), QStringLiteral("1"));
    fYeWu::doSetOptions(2);
    EXPECT_EQ(fYeWu::Instance(), nullptr);
    EXPECT_TRUE(frame.children.isEmpty());
    EXPECT_TRUE(notices.Has(QStringLiteral("请设置电视费用级别! (点击菜单‘设置’，‘电视费用’进入设置界面)"), sndWarning));
    // The half-loaded window leaves the print option alone.
    EXPECT_EQ(GetSetting(QStringLiteral("Kestrune"), QStringLiteral("System"), QStringLiteral("PrintSet")),
              QStringLiteral("1"));
}

// The first-run wizard connects before its second step sets the areas: the
// standing area recordset is opened on an empty table, and the areas come
// after it, as the grid editor's commit writes them. The uniform business
// fees likewise, set while the window is open.
TEST_F(YeWuWindow, AreasAndBusinessFeesAddedAfterTheConnectionAreRead)
{
    Exec(R"(DELETE FROM "区域代码")");
    Exec(R"(DELETE FROM "业务费用")");
    ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);
    rSysUser->FindFirst(QStringLiteral("\"姓名\" = ?"), {QStringLiteral("管理员")});
    Exec(R"(INSERT INTO "区域代码" ("区域代码","区域名称","建设费用") VALUES ('01','城东',150),('02','城西',80))");

    fYeWu* w = Open(1);
    ASSERT_NE(w, nullptr);
    QStringList areas;
    for (int i = 0; i < w->cboQiYi->count(); ++i)
        areas << w->cboQiYi->itemText(i);
    EXPECT_EQ(areas, QStringList({"城东", "城西"}));
    EXPECT_EQ(w->Values().fees.baoTingFei, 0);

    Exec(R"(INSERT INTO "业务费用" ("编号","名称","费用") VALUES ('01','电视报停',12),('02','电视迁移',30))");
    w->ReloadFeeTables();
    EXPECT_EQ(w->Values().fees.baoTingFei, 1200);
    EXPECT_EQ(w->Values().fees.qianYiFei, 3000);
}

TEST_F(YeWuWindow, CaptionsTabsAndLists)
{
    fYeWu* w = Open(2);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("切换F2 检索F3 新增F5 确认F12 历史缴费F8 取消F9 退出ESC 确认Enter"));
    ASSERT_EQ(frame.children.size(), 1);
    EXPECT_EQ(frame.children[0], w);
    QStringList tabs;
    for (int i = 0; i < w->tbsOptions->count(); ++i)
        tabs << w->tbsOptions->tabText(i);
    EXPECT_EQ(tabs, QStringList({"开户", "缴费", "报停", "复机", "迁移", "过户", "变更", "增机", "补卡", "销户", "强停",
                                 "恢复", "设置"}));
    EXPECT_EQ(w->tbsOptions->tabToolTip(8), QStringLiteral("补打一份《用户缴费证》"));
    EXPECT_EQ(w->cmdOk->text(), QStringLiteral("确认(&O)"));
    EXPECT_EQ(w->cmdCancel->text(), QStringLiteral("放弃(&C)"));
    EXPECT_FALSE(w->cmdDsYeWu->isEnabled());
    EXPECT_EQ(w->cmdKuandai->toolTip(), QStringLiteral("打开宽带业务界面"));
    EXPECT_EQ(frame.panels.value(1), QStringLiteral("就绪"));
    // Every level of the table, the built-in rows too; every area.
    QStringList levels;
    for (int i = 0; i < w->cboDSJiBue->count(); ++i)
        levels << w->cboDSJiBue->itemText(i);
    EXPECT_EQ(levels, QStringList({"终端", "增机", "付终端", "普通", "高级"}));
    EXPECT_EQ(w->cboQiYi->count(), 2);

    w->cmdOthers->click();
    EXPECT_TRUE(notices.Has(QStringLiteral("该功能尚待升级扩展！"), sndInfo));
    // A level is chosen, never typed.
    w->cboDSJiBue->setFocus();
    Type(w->cboDSJiBue, QStringLiteral("abc"));
    EXPECT_EQ(w->cboDSJiBue->currentText(), QString());
}
