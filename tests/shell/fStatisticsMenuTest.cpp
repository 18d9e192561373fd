// The statistics menu's query dialogs and statistics from the main window:
// each item (and the toolbar button that repeats it) opens its dialog over
// the main window when the operator's level holds the item's right, and
// refuses with the standard notice, opening nothing, when it does not.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <gtest/gtest.h>

#include "MenuSession.h"
#include "queries/fViewMoney.h"
#include "support/ModalHand.h"
#include "support/Notices.h"
#include "widgets/cMsg.h"

namespace {

struct Command {
    const char* item;
    int button;  // the toolbar button that repeats it, 0 none
    const char* right;
    const char* caption;
};

const Command kCommands[] = {
    {"mnuTJDianShiXingZhangF", 0, "业务查询", "新装用户查询"},
    {"mnuTJDianShibaoTingChaXun", 0, "报停查询", "报停用户查询"},
    {"mnuTJDianShiQianHuF", 0, "业务查询", "电视迁移用户查询"},
    {"mnuTJDianShiQiangTingF", 0, "报停查询", "强停用户查询"},
    {"mnuTJDSqianFeichaXun", 0, "欠费查询", "未停用户欠费查询"},
    {"mnuTjUserDSFind", 14, "业务查询", "用户查询"},
    {"mnuXiaoHuFind", 0, "业务查询", "注销用户查询"},
    {"mnuTjQiYiShouFei", 0, "业务查询", "收费查询"},
    {"mnuTjShouFei", 18, "收费统计", "收费记录表"},
};

using StatisticsMenu = menutest::MenuSession;

// Triggers `action` and closes the modal dialogs it opens by their close
// box (收费查询 takes Esc for its statistics); the captions of those
// dialogs, in order.
QStringList OpenedBy(QAction* action)
{
    QStringList captions;
    testenv::ModalHand hand([&captions](QWidget* modal) {
        captions << modal->windowTitle();
        if (auto* d = qobject_cast<QDialog*>(modal))
            QMetaObject::invokeMethod(d, &QDialog::close, Qt::QueuedConnection);
    });
    action->trigger();
    QApplication::processEvents();
    return captions;
}

}  // namespace

TEST_F(StatisticsMenu, EachCommandOpensItsDialog)
{
    for (const Command& c : kCommands) {
        SCOPED_TRACE(c.item);
        QAction* item = w->Item(QString::fromLatin1(c.item));
        ASSERT_TRUE(item->isEnabled());
        EXPECT_EQ(OpenedBy(item), QStringList{QString::fromUtf8(c.caption)});
        if (c.button) {
            ASSERT_TRUE(w->TbrButton(c.button)->isEnabled());
            EXPECT_EQ(OpenedBy(w->TbrButton(c.button)), QStringList{QString::fromUtf8(c.caption)});
        }
    }
}

TEST_F(StatisticsMenu, AnOperatorWithoutTheRightGetsNothing)
{
    WithoutRights();
    for (const Command& c : kCommands) {
        SCOPED_TRACE(c.item);
        const QString refusal =
            QStringLiteral("对不起，您无'%1'权限!请通过管理员为您设置该权限!").arg(QString::fromUtf8(c.right));
        testenv::Notices notices;
        EXPECT_TRUE(OpenedBy(w->Item(QString::fromLatin1(c.item))).isEmpty());
        EXPECT_TRUE(notices.Has(refusal, sndError)) << notices.Texts().join(QLatin1Char('|')).toStdString();
        if (c.button) {
            notices.Restart();
            EXPECT_TRUE(OpenedBy(w->TbrButton(c.button)).isEmpty());
            EXPECT_TRUE(notices.Has(refusal, sndError));
        }
    }
}

// 每日收费记录 and its button 记录 open the one daily-charges window, modeless,
// and bring it forward when it stands; without 收费统计, nothing.
TEST_F(StatisticsMenu, TheDailyChargesWindowIsOneWindowBehindItsRight)
{
    const auto shown = [] {
        int n = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<fViewMoney*>(top) && top->isVisible())
                ++n;
        return n;
    };
    w->Item(QStringLiteral("mnuTjRiBao"))->trigger();
    w->TbrButton(17)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(shown(), 1);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<fViewMoney*>(top))
            delete top;

    WithoutRights();
    testenv::Notices notices;
    w->TbrButton(17)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(notices.Has(QStringLiteral("对不起，您无'收费统计'权限!请通过管理员为您设置该权限!"), sndError));
    EXPECT_EQ(shown(), 0);
}

// 运营状态表 is offered only while subscribers are numbered by district,
// following the setting whenever the menu opens; it warns that the table
// rests on that numbering, then opens the table's dialog.
TEST_F(StatisticsMenu, TheStatusTableFollowsTheNumberingAndWarnsFirst)
{
    QAction* item = w->Item(QStringLiteral("mnuRptJingYingZhuangTai"));
    for (const bool byDistrict : {false, true, false}) {
        bXiaoQiBanHao = byDistrict;
        Q_EMIT w->mnuTongJi->aboutToShow();
        EXPECT_EQ(item->isEnabled(), byDistrict);
    }
    bXiaoQiBanHao = true;
    Q_EMIT w->mnuTongJi->aboutToShow();
    testenv::Notices notices;
    EXPECT_EQ(OpenedBy(item), QStringList{QStringLiteral("运营状态表")});
    EXPECT_TRUE(notices.Has(QStringLiteral("如果用户编号方法不是所在小区代码(四位数)+该小区唯一编号组成,"
                                           "那么此状态表将不准确！"),
                            sndWarning));
}
