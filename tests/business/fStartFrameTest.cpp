// The initial-entry window's frame: the controls as the operator meets them,
// the load, the tabs, the enabling, the clearing, the count, 查看 and 启用.
#include "fStartTestSupport.h"

#include <QMdiSubWindow>

using namespace starttest;

namespace {

using Start = StartWindow;

TEST_F(Start, OpensOnceWithItsCaptionTabsAndTips)
{
    fStart* w = Open();
    ASSERT_NE(w, nullptr);
    fStart::Show();
    EXPECT_EQ(fStart::Instance(), w);
    EXPECT_EQ(frame.children.size(), 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("敲回车新增资料(F3检索  F5新增  F12 确认 F9 取消 ESC 退出)"));

    const QStringList tabs = {QStringLiteral("基本资料(&Z)"), QStringLiteral("电视资料(&D)"), QStringLiteral("宽带资料(&A)"),
                              QStringLiteral("其它资料(&S)"), QStringLiteral("资料修改(&E)")};
    const QStringList tips = {QStringLiteral("录入用户身份信息"), QStringLiteral("设置用户的电视资料"),
                              QStringLiteral("设置用户的宽带资料,该功能待扩展"),
                              QStringLiteral("设置用户的其它资料,该功能待扩展"), QStringLiteral("用户基本资料及业务资料修改。")};
    ASSERT_EQ(w->tbsOptions->count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(w->tbsOptions->tabText(i), tabs[i]);
        EXPECT_EQ(w->tbsOptions->tabToolTip(i), tips[i]);
    }
    EXPECT_EQ(w->tbsOptions->currentIndex(), fStart::TabBase);

    // Every control is found by its name, as the form has it.
    for (const char* name : {"tbsOptions", "txtLiuShuiHao", "cmdFindLiuShuiHao", "txtBanHao", "cmdSetting", "txtName",
                             "txtShenFenZheng", "txtDianHua", "txtYuanYongHu", "dtpkaihu", "cboQiYi", "txtAddress",
                             "cboDSJiBue", "txtDSzhongduan", "txtDSxuantong", "cboStatus", "lblStatus", "dtpBaoTing",
                             "dtpYWjiaofei", "dtpDSEnd", "lblMonth", "txtQianFei", "txtBeiZhu", "lblYongHuShu",
                             "cmdView", "cmdStart", "cmdOk", "cmdCanCel", "lblTip", "lblTipEdit"})
        EXPECT_NE(w->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;

    EXPECT_EQ(w->cmdFindLiuShuiHao->toolTip(), QStringLiteral("按流水号检索用户"));
    EXPECT_EQ(w->cmdSetting->toolTip(), QStringLiteral("设定用户编号方法"));
    EXPECT_EQ(w->txtBanHao->toolTip(), QStringLiteral("支持手工编号及小区编号，两种编号方法可以系统设置中设置。"));
    EXPECT_EQ(w->cmdView->toolTip(), QStringLiteral("查看没有录入业务资料的用户。"));
    EXPECT_EQ(w->cmdStart->toolTip(), QStringLiteral("录入所有已登记的用户后，点此按扭。注意：您录入所有用户可能需要几周时间。"));
    EXPECT_TRUE(w->cmdOk->isDefault());
    EXPECT_EQ(w->cmdOk->text(), QStringLiteral("确认(&O)"));
    EXPECT_EQ(w->cmdCanCel->text(), QStringLiteral("放弃(&C)"));
    EXPECT_EQ(w->dtpBaoTing->displayFormat(), QStringLiteral("yyyy-MM-dd"));
    EXPECT_TRUE(w->dtpDSEnd->calendarPopup());
    EXPECT_EQ(w->cboStatus->count(), 3);
    EXPECT_EQ(w->cboStatus->itemText(2), QStringLiteral("已强停"));
    EXPECT_TRUE(w->lblTip->text().startsWith(QStringLiteral("    提示：1 流水号系统自动生成。\n2 编号缺省为")));
    EXPECT_TRUE(w->lblTipEdit->text().contains(QStringLiteral("\n\n2 功能按扭为：F3检索  F5新增  F12 确认 F9 取消 ESC 退出 \n\n")));
}

}  // namespace
