// The main window: its menus, toolbar and status bar as the operators know
// them, the commands that work now, the exit question and the help line.
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <vector>

#include "admin/sBeiFen.h"
#include "platform/Dialogs.h"
#include "platform/settings/Settings.h"
#include "shell/Version.h"
#include "core/common/AppError.h"
#include "core/common/basGlobal.h"
#include "shell/fAbout.h"
#include "shell/fMain.h"
#include "shell/picPic.h"
#include "support/ModalHand.h"
#include "support/Notices.h"
#include "support/TestEnv.h"
#include "support/Waits.h"
#include "widgets/cMsg.h"
#include "widgets/fPopTip.h"

namespace {

// "name|caption" of every entry of a menu, separators as "name|-" and
// submenus as "name|caption>".
QStringList Layout(const QMenu* m)
{
    // Each action becomes one string, so comparing whole lists checks order, captions, separators
    // and submenu markers in one assertion.
    QStringList out;
    for (const QAction* a : m->actions()) {
        // Separators have no text, so only their object name is kept. A renamed separator still
        // fails the layout check.
        if (a->isSeparator())
            out << a->objectName() + QStringLiteral("|-");
        else
            out << a->objectName() + QLatin1Char('|') + a->text() + (a->menu() ? QStringLiteral(">") : QString());
    }
    return out;
}

// QToolTip::hideText() lets the tip fade out later; the next check needs it gone now.
void HideToolTipNow()
{
    // The tip window is found by class name, because QTipLabel is a private Qt class that cannot
    // be named in a qobject_cast.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel"))
            w->hide();
}

QMenu* SubMenu(const fMain& w, const char* name)
{
    // findChild searches the whole tree, so it finds submenus such as mnuDianShi and mnuUserQuery
    // as well as the bar's menus. An unknown name gives nullptr, which the caller asserts on.
    return w.findChild<QMenu*>(QString::fromLatin1(name));
}

}  // namespace

TEST(MainWindow, MenuBarAndMenusAreLaidOutInOrder)
{
    fMain w;
    QStringList bar;
    for (const QAction* a : w.menuBar()->actions())
        bar << a->objectName() + QLatin1Char('|') + a->text();
    // Names and captions are checked together. The &-letter is part of the caption, so a changed
    // accelerator key fails here too.
    EXPECT_EQ(bar, QStringList({"mnuSetting|设置(&S)", "mnuGuanLi|查看(&V)", "mnuYeWu|业务(&Y)", "mnuTongJi|统计(&T)",
                                "mnuWindow|窗口(&W)", "mnuHelp|帮助(&H)"}));
    // The list pop-up menu is the window's, but never in the bar.
    ASSERT_NE(w.MnuPopMenu, nullptr);
    // MnuPopMenu is still a child of the window, so the loop below finds it by name. Its
    // menuAction must not appear among the bar's actions.
    EXPECT_FALSE(w.menuBar()->actions().contains(w.MnuPopMenu->menuAction()));

    // Each row pairs a menu's object name with its expected Layout() strings. Submenus are listed
    // as their own rows, after the menu that holds them.
    const struct {
        const char* menu;
        QStringList entries;
    } menus[] = {
        {"mnuSetting",
         {"mnuSetIn|导入数据(&I)", "mnua1|-", "mnuSetQiYiDaiMa|区域代码(&Q)", "mnuSetXiaoQiDaiMa|小区代码(&X)", "mnua|-",
          "mnuSetDianShiFeiYong|电视费用(&F)", "mnuSetKuanDaiFeiYong|宽带费用(&O)", "mnuSetYeWuFeiYong|业务费用(&W)",
          "am|-", "mnuSetKDYouHuESheZhi|电视滞纳金设置(&Y)", "mnuSetDSYouHuESheZhi|宽带优惠金额(&J)",
          "mnuSetShouQian|授权优惠(&S)", "mnuShiDuanYouHui|时段优惠(&H)", "mnuE|-",
          "mnuSetQianXianSheZhi|权限设置(&M)", "mnuSetRenYuanSheZhi|人员设置(&R)", "mnuSetMiMaSheZhi|密码设置(&A)",
          "mnuc|-", "mnuSetPrintSheZhi|打印设置(&P)", "mnuSetOptions|系统设置(&U)", "mnuBackUp|备份数据(&B)", "mnuu|-",
          "mnuExitSystem|退出系统(&E)"}},
        {"mnuGuanLi",
         {"mnuGLDSjiBueDaiMaBiao|电视级别代码(&D)", "mnuGLKDjiBueDaiMaBiao|宽带级别代码(&K)",
          "mnuGLQiYidaiMaBiao|区域代码表(&Q)", "mnuGLxiaoQiDaiMaBiao|小区代码表(&X)", "mnug1|-",
          "mnuGLcaozuoyuanBiao|操作员列表(&C)"}},
        {"mnuYeWu", {"mnuDianShi|电视业务>", "mnuD|-", "mnuKuanDai|宽带业务>", "c|-", "mnuYWqita|其它业务>"}},
        {"mnuDianShi",
         {"mnuYWDianShiKaiHu|电视开户", "mnuYWDianShiShouFei|电视收费", "mnuYWDianShiBaoTing|电视报停",
          "mnuYWDianShiFuJi|电视复机", "mnuYWDianShiQianYi|电视迁移", "mnuYWDianShiGeHu|电视过户",
          "mnuYWDianShiBianGeng|电视变更", "mnuYWDianShiZenJi|电视增机", "mnuYWdianShiKaZheng|电视补卡",
          "mnuYWDianShiXiaoHu|电视销户", "mnuYWDianShiDangAn|电视档案"}},
        {"mnuKuanDai",
         {"mnuYWKuanDaiKaiHu|宽带开户", "mnuYWkuanDaiShoufei|宽带收费", "mnuYWkuanDaiBaoTing|宽带报停",
          "mnuYWKuanDaiFuJi|宽带复机", "mnuYWkuanDaiQianYi|宽带迁移", "mnuYWkuanDaiGeHu|宽带过户",
          "mnuYWKuandaibianGeng|宽带变更", "mnuYWKuandaiZengJi|宽带增机", "mnuYWKuanDaiKaZheng|宽带补卡",
          "mnuYWkuanDaiXiaoHu|宽带销户", "mnuYWkuandaidangan|宽带档案"}},
        {"mnuYWqita", {"mnuYeWuKaiHu|业务开户"}},
        {"mnuTongJi",
         {"mnuTJDianShiXingZhangF|电视新装户查询", "mnuTJKandaiXinZhangF|宽带新装户查询", "mnujj|-",
          "mnuTJDianShibaoTingChaXun|电视报停户查询", "mnuTJKuanDaibaoTingChaXun|宽带报停户查询", "mnuj|-",
          "mnuTJDianShiQianHuF|电视迁移户查询", "mnuo|-", "mnuTJDianShiQiangTingF|电视强停户查询",
          "mnuTJKandaiQiangTingF|宽带强停户查询", "mnuB|-", "mnuTJDSqianFeichaXun|电视未停用户欠费查询(&Q)",
          "mnuTJKDSqianFeichaXun|宽带未停用户欠费查询(&W)", "mnui|-", "mnuXiaoHuFind|电视已销户查询",
          "mnuXiaoHukdFind|宽带已销户查询", "mnug|-", "mnuUserQuery|用户查询>", "mnuTjXiaoYiChaXun|-",
          "mnuTjQiYiShouFei|收费统计(&Y)", "mnuTjRiBao|每日收费记录(&R)", "mnuTjShouFei|按时间,人员统计收费(&T)",
          "mnuh|-", "mnuTjYouHui|优惠授权查询(&U)", "mnuKongHaoChaXun|空号查询(&H)", "mnuQuery|自定义查询(&Z)",
          "mnuf|-", "mnuRptJingYingZhuangTai|运营状态表(&J)"}},
        {"mnuUserQuery",
         {"mnuTjUserDSFind|电视用户查询(&D)", "mnuTjUserKDFind|宽带用户查询(&K)", "mnuTjUserFind|用户身份查询(&O)"}},
        {"mnuWindow",
         {"mnuWindowCascade|重叠(&C)", "mnuWindowTileHorizontal|水平排列(&H)", "mnuWindowTileVertical|垂直排列(&V)"}},
        {"mnuHelp",
         {"mnuHelpContents|目录(&C)", "mnuHelpSearch|搜索帮助在(&S)...", "mnuHelpBar1|-",
          "mnuHelpAbout|关于Kestrune(&A)..."}},
        {"MnuPopMenu",
         {"mnuForeColor|前景色 &F", "nnuBackColor|背景色 &B", "mnuFont|字体 &N", "a|-", "mnuLargeView|大图标(&G)",
          "mnuSmallView|小图标(&S)", "mnuList|列表(&L)", "mnuReport|报表(&R)", "mnuMulicSel|多行选择(&M)",
          "mnuPopFullRow|整行选择(&W)", "mnuPopGrid|网格行(&G)", "av|-", "mnuPreView|预览(&V)", "mnuPrint|打印(&P)",
          "mnuOut|输出(&O)"}},
    };
    // ASSERT stops at the first missing menu, because Layout would otherwise dereference a null
    // pointer.
    for (const auto& m : menus) {
        const QMenu* menu = SubMenu(w, m.menu);
        ASSERT_NE(menu, nullptr) << m.menu;
        EXPECT_EQ(Layout(menu), m.entries) << m.menu;
    }
}

TEST(MainWindow, ShortcutsAndIcons)
{
    fMain w;
    const struct {
        const char* item;
        const char* keys;
    } shortcuts[] = {
        {"mnuYWDianShiKaiHu", "Shift+F1"},   {"mnuYWDianShiShouFei", "Shift+F2"},
        {"mnuYWDianShiBaoTing", "Shift+F3"}, {"mnuYWDianShiFuJi", "Shift+F4"},
        {"mnuYWDianShiQianYi", "Shift+F5"},  {"mnuYWDianShiGeHu", "Shift+F6"},
        {"mnuYWDianShiBianGeng", "Shift+F7"}, {"mnuYWDianShiZenJi", "Shift+F8"},
        {"mnuYWdianShiKaZheng", "Shift+F9"}, {"mnuYWDianShiXiaoHu", "Shift+F11"},
        {"mnuYWDianShiDangAn", "Shift+F12"}, {"mnuYWKuanDaiKaiHu", "Ctrl+F1"},
        {"mnuYWkuanDaiXiaoHu", "Ctrl+F11"},  {"mnuYWkuandaidangan", "Ctrl+F12"},
        {"mnuTJDianShibaoTingChaXun", "Ctrl+T"}, {"mnuTJKuanDaibaoTingChaXun", "Ctrl+K"},
        {"mnuExitSystem", ""},               {"mnuTJDianShiXingZhangF", ""},
    };
    // PortableText gives the same key names whatever the locale. An empty expected string means
    // the item has no shortcut at all.
    for (const auto& s : shortcuts) {
        const QAction* a = w.Item(QString::fromLatin1(s.item));
        ASSERT_NE(a, nullptr) << s.item;
        EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), QString::fromLatin1(s.keys)) << s.item;
    }
    // Items with a picture, and one without.
    for (const char* name : {"mnuBackUp", "mnuSetShouQian", "mnuExitSystem", "mnuGLQiYidaiMaBiao", "mnuYWDianShiKaiHu",
                             "mnuTjShouFei", "mnuHelpContents", "mnuPopFullRow"})
        EXPECT_FALSE(w.Item(QString::fromLatin1(name))->icon().isNull()) << name;
    // mnuSetRenYuanSheZhi is the one item here that must have no icon.
    EXPECT_TRUE(w.Item(QStringLiteral("mnuSetRenYuanSheZhi"))->icon().isNull());
}

TEST(MainWindow, OnlyTheCommandsThatWorkAreEnabled)
{
    fMain w;
    const char* enabled[] = {"mnuExitSystem", "mnuWindowCascade", "mnuWindowTileHorizontal", "mnuWindowTileVertical",
                             "mnuHelpAbout", "mnuYWDianShiKaiHu", "mnuYWDianShiDangAn", "mnuSetIn",
                             "mnuSetQiYiDaiMa", "mnuSetXiaoQiDaiMa", "mnuSetDianShiFeiYong", "mnuSetYeWuFeiYong",
                             "mnuSetQianXianSheZhi", "mnuSetRenYuanSheZhi", "mnuSetMiMaSheZhi", "mnuSetOptions",
                             "mnuGLDSjiBueDaiMaBiao", "mnuGLQiYidaiMaBiao", "mnuGLxiaoQiDaiMaBiao",
                             "mnuGLcaozuoyuanBiao", "mnuTjUserFind", "mnuKongHaoChaXun", "mnuQuery", "mnuTjYouHui",
                             "mnuTJDianShiXingZhangF", "mnuTJDianShibaoTingChaXun", "mnuTJDianShiQianHuF",
                             "mnuTJDianShiQiangTingF", "mnuTJDSqianFeichaXun", "mnuTjUserDSFind", "mnuXiaoHuFind", "mnuTjRiBao",
                             "mnuTjQiYiShouFei", "mnuTjShouFei", "mnuRptJingYingZhuangTai"};
    // Item() is dereferenced without a null check, so a misspelt name here crashes rather than
    // fails.
    for (const char* name : enabled)
        EXPECT_TRUE(w.Item(QString::fromLatin1(name))->isEnabled()) << name;
    // The broadband line and the other items never offered.
    const char* neverOffered[] = {"mnuSetKuanDaiFeiYong", "mnuSetDSYouHuESheZhi", "mnuGLKDjiBueDaiMaBiao",
                                  "mnuKuanDai", "mnuYWqita", "mnuTJKandaiXinZhangF", "mnuTJKuanDaibaoTingChaXun",
                                  "mnuTJKandaiQiangTingF", "mnuTJKDSqianFeichaXun", "mnuXiaoHukdFind",
                                  "mnuTjUserKDFind"};
    // These broadband and other-business entries, the two submenus included, stay disabled even
    // though they appear in the menus.
    for (const char* name : neverOffered)
        EXPECT_FALSE(w.Item(QString::fromLatin1(name))->isEnabled()) << name;

    // The backup item and its button open the backup window over this one.
    ASSERT_TRUE(w.mnuBackUp->isEnabled());
    // TbrButton(3) is the 备份 button, checked again in ToolbarButtons.
    ASSERT_TRUE(w.TbrButton(3)->isEnabled());
    struct Opened {
        QWidget* parent;
        bool beiFen;
    };
    std::vector<Opened> opened;
    // Each modal widget that opens is passed to this hook. For an sBeiFen window it records the
    // parent and the value of bBeiFen at that moment. Every modal is then closed, so trigger()
    // returns.
    testenv::ModalHand hand([&](QWidget* modal) {
        if (auto* window = qobject_cast<sBeiFen*>(modal))
            opened.push_back({window->parentWidget(), bBeiFen});
        testenv::ModalHand::Closing(nullptr)(modal);
    });
    // bBeiFen is reset before each trigger. The toolbar's record can then be true only if that
    // path sets the flag itself.
    bBeiFen = false;
    w.mnuBackUp->trigger();
    bBeiFen = false;
    w.TbrButton(3)->trigger();
    // Two records mean both the menu item and button 3 opened an sBeiFen window, and no other path
    // did.
    ASSERT_EQ(opened.size(), 2u);
    for (const Opened& o : opened) {
        EXPECT_EQ(o.parent, &w);
        EXPECT_TRUE(o.beiFen);
    }
}

TEST(MainWindow, ToolbarButtons)
{
    fMain w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // There are 18 actions: 14 buttons, plus separators at positions 4, 9, 13 and 16.
    EXPECT_EQ(w.tbr->actions().size(), 18);
    EXPECT_EQ(w.tbr->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    const struct {
        int index;
        const char* caption;  // null: separator
        const char* tip;      // null: no tooltip at all
    } buttons[] = {
        {1, "授权", "操作员授权"}, {2, " 交接班 ", "更换操作员,或锁定系统"}, {3, "备份", "备份系统数据"},
        {4, nullptr, nullptr}, {5, "设置", "系统参数设置"}, {6, "区域", nullptr}, {7, "小区", nullptr},
        {8, "空号", nullptr}, {9, nullptr, nullptr}, {10, "电视", "电视开户，缴费等业务"}, {11, "宽带", "宽带业务"},
        {12, "其它", "其它业务"}, {13, nullptr, nullptr}, {14, "用户", "查看所有已登记的有线用户"},
        {15, "查询", "自定义查询"}, {16, nullptr, nullptr}, {17, "记录", "查看缴费记录"}, {18, "统计", "统计收费记录"},
    };
    for (const auto& b : buttons) {
        QAction* a = w.TbrButton(b.index);
        ASSERT_NE(a, nullptr) << b.index;
        // TbrButton is 1-based: TbrButton(1) is actions().at(0), and so on up to 18.
        EXPECT_EQ(a, w.tbr->actions().at(b.index - 1)) << b.index;
        EXPECT_EQ(a->isSeparator(), b.caption == nullptr) << b.index;
        if (!b.caption)
            continue;
        EXPECT_EQ(a->text(), QString::fromUtf8(b.caption)) << b.index;
        EXPECT_FALSE(a->icon().isNull()) << b.index;
        // What the operator sees when resting the mouse on the button.
        QWidget* button = w.tbr->widgetForAction(a);
        ASSERT_NE(button, nullptr);
        // A tip left over from the previous button would make isVisible report the old one, so it
        // is removed first.
        HideToolTipNow();
        const QPoint at = button->rect().center();
        // A synthetic ToolTip help event at the button's centre makes it show its tip at once,
        // with no hover delay.
        QHelpEvent help(QEvent::ToolTip, at, button->mapToGlobal(at));
        QApplication::sendEvent(button, &help);
        if (b.tip) {
            EXPECT_TRUE(QToolTip::isVisible()) << b.index;
            EXPECT_EQ(QToolTip::text(), QString::fromUtf8(b.tip)) << b.index;
        } else {
            // Buttons 6, 7 and 8 (区域, 小区, 空号) have no tooltip, so the help event must show
            // nothing.
            EXPECT_FALSE(QToolTip::isVisible()) << b.index;
        }
    }
    HideToolTipNow();
    // Buttons 11 and 12 are for later lines of business.
    EXPECT_TRUE(w.TbrButton(11)->isEnabled());
    EXPECT_TRUE(w.TbrButton(12)->isEnabled());
    // Button 10 opens the business window as its menu item does.
    EXPECT_TRUE(w.TbrButton(10)->isEnabled());
    // The administration buttons, the list tools and the statistics open
    // their windows.
    for (int index : {1, 2, 3, 5, 6, 7, 8, 14, 15, 17, 18})
        EXPECT_TRUE(w.TbrButton(index)->isEnabled()) << index;
}

TEST(MainWindow, BroadbandAndOtherButtonsOnlyAnnounce)
{
    fMain w;
    for (int index : {11, 12}) {
        testenv::Notices notices;
        // Top-level windows are counted before the trigger. Exactly one more, the notice, may
        // exist afterwards.
        const int windows = int(QApplication::topLevelWidgets().size());
        w.TbrButton(index)->trigger();
        // The notice for button 11 or 12 is caught by the Notices object made for that button's
        // turn of the loop.
        ASSERT_EQ(notices.list.size(), 1u) << index;
        EXPECT_EQ(notices.list[0].text, QStringLiteral("该功能尚待扩展!"));
        EXPECT_EQ(notices.list[0].sound, int(sndInfo));
        // Nothing but the notice itself opened.
        EXPECT_EQ(int(QApplication::topLevelWidgets().size()), windows + 1) << index;
        // No MDI child opens either. The window starts with none, so the count stays 0.
        EXPECT_EQ(w.MdiArea()->subWindowList().size(), 0);
    }
}

TEST(MainWindow, ExitQuestion)
{
    const struct {
        bool bUnload;
        const char* answer;  // null: no question expected
        bool closes;
    } cases[] = {
        {false, "No", false},
        {false, "Yes", true},
        {true, nullptr, true},
    };
    // Each case builds a fresh window. Closing one case's window cannot then affect the next.
    for (const auto& c : cases) {
        fMain w;
        w.bUnload = c.bUnload;
        w.show();
        // The scripted answer list holds one reply when a question is expected, and none
        // otherwise. Any unexpected question shows up in Requests().
        platform::ScriptedDialogs dialogs(c.answer ? QStringList{QString::fromLatin1(c.answer)} : QStringList{});
        w.mnuExitSystem->trigger();
        if (c.answer) {
            ASSERT_EQ(dialogs.Requests().size(), 1);
            EXPECT_EQ(dialogs.Requests()[0].kind, platform::DialogKind::YesNo);
            EXPECT_EQ(dialogs.Requests()[0].icon, platform::MsgIcon::Question);
            EXPECT_EQ(dialogs.Requests()[0].text, QStringLiteral("退出系统吗？"));
        } else {
            EXPECT_TRUE(dialogs.Requests().isEmpty());
        }
        // A window that closes is no longer visible. "No" keeps it open; "Yes", or bUnload already
        // set, closes it.
        EXPECT_EQ(w.isVisible(), !c.closes) << c.bUnload << (c.answer ? c.answer : "");
    }
}

// After an import or a restore the run ends, but only once the notice that
// says so has been read: it stands its time, or until the operator closes it.
TEST(MainWindow, TheRunEndsAfterARestoreOnlyOnceItsNoticeHasGone)
{
    const QString text = QStringLiteral("成功导入数据，请退出系统重新登陆！");
    // The run must end in both ways the notice can go: by its own 3000 ms timeout, or by the
    // operator's click.
    for (const bool operatorCloses : {false, true}) {
        SCOPED_TRACE(operatorCloses ? "closed by the operator" : "its time runs out");
        fMain w;
        w.show();
        testenv::Notices notices;
        // The notice is shown for 3000 ms with the information sound, before EndAfterRestore is
        // called.
        objMsg()->DisplayAlert(&w, text, 3000, sndInfo);
        QPointer<fPopTip> notice;
        // The matching visible fPopTip is found among the top-level widgets by the end of its
        // label text. The QPointer turns null once the notice is destroyed.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* tip = qobject_cast<fPopTip*>(t); tip && tip->isVisible() && tip->lblAlert->text().endsWith(text))
                notice = tip;
        ASSERT_TRUE(notice);
        bool standingWhenTheNoticeWent = false;
        // The handler records whether the main window was still visible when the notice was
        // destroyed. It proves the window outlives its notice.
        QObject::connect(notice, &QObject::destroyed, [&] { standingWhenTheNoticeWent = w.isVisible(); });

        // EndAfterRestore only prepares the end. bUnload is set, so no exit question is asked.
        // bEnter is cleared. The window is disabled but stays shown.
        w.EndAfterRestore();
        EXPECT_TRUE(w.bUnload);
        EXPECT_FALSE(w.bEnter);
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.isEnabled());
        // A click on the label closes the notice early. Without it, the notice's own 3000 ms run
        // out.
        if (operatorCloses)
            QTest::mouseClick(notice->lblAlert, Qt::LeftButton);

        // Ten seconds leaves room beyond the 3000 ms notice before the window must have closed.
        EXPECT_TRUE(testenv::WaitUntilClosed(&w, 10000));
        EXPECT_TRUE(notice.isNull());
        EXPECT_TRUE(standingWhenTheNoticeWent);
    }
}

TEST(MainWindow, ClosingClosesTheChildWindows)
{
    fMain w;
    // bUnload is set so closing asks no exit question, as the third ExitQuestion case shows.
    w.bUnload = true;
    w.show();
    auto* child = w.MdiArea()->addSubWindow(new QWidget);
    child->show();
    QPointer<QMdiSubWindow> guard(child);
    EXPECT_TRUE(w.close());
    // Deferred deletions are run now, so a child removed with deleteLater is gone. The check then
    // accepts a destroyed child or a hidden one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
}

TEST(MainWindow, StatusBarPanels)
{
    fMain w;
    // Panel texts are read by 1-based index: 1 help line, 2 operator label, 3 operator name (empty
    // at start), 4 date, 5 time, 6 CAPS, 7 NUM.
    EXPECT_EQ(w.PanelText(1), QStringLiteral("就绪"));
    EXPECT_EQ(w.PanelText(2), QStringLiteral("当前操作员:"));
    EXPECT_EQ(w.PanelText(3), QString());
    EXPECT_EQ(w.PanelText(4), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // Panel 5 must hold the time as two digits, a colon and two digits, such as 09:05.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$")).match(w.PanelText(5)).hasMatch())
        << w.PanelText(5).toStdString();
    EXPECT_EQ(w.PanelText(6), QStringLiteral("CAPS"));
    EXPECT_EQ(w.PanelText(7), QStringLiteral("NUM"));
    for (int i = 1; i <= 7; ++i) {
        ASSERT_NE(w.Panel(i), nullptr);
        EXPECT_EQ(w.Panel(i)->parentWidget(), w.StatusBAR) << i;
    }
    // Panel indices outside 1..7 give nullptr rather than failing.
    EXPECT_EQ(w.Panel(0), nullptr);
    EXPECT_EQ(w.Panel(8), nullptr);
    // The progress bar stands in the status bar, hidden until a list fills.
    ASSERT_NE(w.Prb, nullptr);
    EXPECT_EQ(w.Prb->parentWidget(), w.StatusBAR);
    EXPECT_TRUE(w.Prb->isHidden());
    EXPECT_EQ(w.Prb->maximum(), 100);

    w.SetPanelText(3, QStringLiteral("管理员"));
    EXPECT_EQ(w.PanelText(3), QStringLiteral("管理员"));
    // A Qt status message must not cover the panels.
    w.StatusBAR->showMessage(QStringLiteral("x"));
    w.show();
    // showMessage is called before the window is shown. Panel 1 must still be visible once it is
    // shown.
    EXPECT_TRUE(w.Panel(1)->isVisible());
}

TEST(MainWindow, MenuItemsWriteTheirHelpToPanelOne)
{
    fMain w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QMenu* menu = w.mnuSetting;
    // The menu is opened with popup() at a point near the window's corner, not through the menu
    // bar.
    menu->popup(w.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const struct {
        const char* item;
        const char* panel;
    } cases[] = {
        {"mnuBackUp", "将数据备份起来，以防范数据万一丢掉后可以恢复"},
        {"mnuSetKuanDaiFeiYong", " 对不同级别的宽带用户执行不同的月租费收费标准 (无效)"},
        {"mnuSetDSYouHuESheZhi", "设定电视优惠金额,以鼓励有线用户积极交费 (无效)"},
        {"mnuExitSystem", "退出系统"},  // no help text: its caption
    };
    for (const auto& c : cases) {
        QAction* a = w.Item(QString::fromLatin1(c.item));
        // Panel 1 is emptied before each item, so each check sees only what hovering that item
        // wrote.
        w.SetPanelText(1, QString());
        // Come from outside the menu, then onto the item, as a mouse does.
        QTest::mouseMove(menu, QPoint(menu->width() / 2, menu->height() + 40));
        QTest::mouseMove(menu, menu->actionGeometry(a).center());
        // Disabled items show their help with " (无效)" appended. An item with no help text shows
        // its caption.
        EXPECT_EQ(w.PanelText(1), QString::fromUtf8(c.panel)) << c.item;
    }
    menu->hide();
    // Hiding the menu puts 就绪 back into panel 1.
    EXPECT_EQ(w.PanelText(1), QStringLiteral("就绪"));
}

TEST(MainWindow, WindowArrangement)
{
    fMain w;
    w.resize(900, 700);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QRect area = w.MdiArea()->viewport()->rect();
    for (int n : {3, 4}) {
        // Windows from the previous round are deleted, so each round arranges exactly n windows.
        for (QMdiSubWindow* s : w.MdiArea()->subWindowList())
            delete s;
        for (int i = 0; i < n; ++i)
            w.MdiArea()->addSubWindow(new QWidget)->show();
        // The first window is maximised before tiling. Both tilings must undo that, as checked for
        // every window below.
        w.MdiArea()->subWindowList().first()->showMaximized();
        // 1 triggers the horizontal tiling item and 2 the vertical one.
        for (int how : {1, 2}) {
            how == 1 ? w.mnuWindowTileHorizontal->trigger() : w.mnuWindowTileVertical->trigger();
            const QList<QMdiSubWindow*> wins = w.MdiArea()->subWindowList();
            // The areas of all tiles are summed as qint64. The sum must equal the viewport's area,
            // and no two tiles may intersect, so together the tiles cover the viewport exactly.
            qint64 covered = 0;
            for (int i = 0; i < n; ++i) {
                const QRect r = wins[i]->geometry();
                EXPECT_FALSE(wins[i]->isMaximized());
                EXPECT_TRUE(area.contains(r)) << n << how << i;
                covered += qint64(r.width()) * r.height();
                for (int j = i + 1; j < n; ++j)
                    EXPECT_FALSE(r.intersects(wins[j]->geometry())) << n << how << i << j;
                // Three windows make strips across the whole area.
                if (n == 3) {
                    // With three windows, a horizontal tiling gives full-width strips and a
                    // vertical one full-height strips. With four windows no strip shape is
                    // checked.
                    if (how == 1)
                        EXPECT_EQ(r.width(), area.width());
                    else
                        EXPECT_EQ(r.height(), area.height());
                }
            }
            EXPECT_EQ(covered, qint64(area.width()) * area.height()) << n << how;
        }
    }
    w.mnuWindowCascade->trigger();
    const QList<QMdiSubWindow*> wins = w.MdiArea()->subWindowList();
    // A cascade gives each window its own left edge. A repeated left edge would shrink the set
    // below the number of windows.
    QSet<int> lefts;
    for (QMdiSubWindow* s : wins)
        lefts.insert(s->geometry().left());
    EXPECT_EQ(lefts.size(), wins.size());

    // The background picture stays maximised behind whatever is arranged.
    const QString picture = testenv::NewFolder() + QStringLiteral("/bg.png");
    QPixmap pm(20, 20);
    pm.fill(Qt::red);
    ASSERT_TRUE(pm.save(picture));
    ASSERT_TRUE(w.ShowBackgroundPicture(picture));
    // Each of Arrange's three modes, 0, 1 and 2, must leave the background picture maximised at
    // the bottom and no working window maximised.
    for (int how : {0, 1, 2}) {
        w.Arrange(how);
        EXPECT_TRUE(w.PicPicWindow()->isVisible()) << how;
        EXPECT_TRUE(w.PicPicWindow()->isMaximized()) << how;
        // In StackingOrder the list runs from back to front, so first() is the window at the
        // bottom.
        EXPECT_EQ(w.MdiArea()->subWindowList(QMdiArea::StackingOrder).first(), w.PicPicWindow()) << how;
        for (QMdiSubWindow* s : wins)
            EXPECT_FALSE(s->isMaximized()) << how;
    }
    // A click on the background does not bring it over the working windows.
    w.MdiArea()->setActiveSubWindow(w.PicPicWindow());
    // Activating the picture window would normally raise it. It must still be at the bottom of the
    // stacking order.
    EXPECT_EQ(w.MdiArea()->subWindowList(QMdiArea::StackingOrder).first(), w.PicPicWindow());
}

// A window whose rows need more height than its strip keeps the height its
// rows need (the strips overlap), so that its boxes never run over each other.
TEST(MainWindow, ArrangingNeverSqueezesAWindowsBoxes)
{
    fMain w;
    w.resize(900, 600);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Twelve line edits in a vertical layout give each window a minimum height that a strip of the
    // 600 px window may not offer.
    auto boxesWindow = [] {
        auto* win = new QWidget;
        auto* v = new QVBoxLayout(win);
        for (int i = 0; i < 12; ++i)
            v->addWidget(new QLineEdit(win));
        return win;
    };
    // The window counts are 2, 3 and 5; the more windows, the thinner each strip.
    for (int n : {2, 3, 5}) {
        for (QMdiSubWindow* s : w.MdiArea()->subWindowList())
            delete s;
        QList<QWidget*> windows;
        for (int i = 0; i < n; ++i) {
            windows << boxesWindow();
            w.MdiArea()->addSubWindow(windows.last())->show();
        }
        for (int how : {0, 1, 2}) {
            w.Arrange(how);
            // Pending events are processed so the layouts place the boxes before their geometry is
            // read.
            QCoreApplication::processEvents();
            for (QWidget* win : windows) {
                const QList<QLineEdit*> boxes = win->findChildren<QLineEdit*>();
                for (int i = 0; i < boxes.size(); ++i) {
                    // Each box keeps at least its minimum height and does not overlap the next one
                    // down. The window keeps its needed height even where strips then overlap.
                    EXPECT_GE(boxes[i]->height(), boxes[i]->minimumSizeHint().height()) << n << how << i;
                    if (i + 1 < boxes.size()) {
                        EXPECT_FALSE(boxes[i]->geometry().intersects(boxes[i + 1]->geometry())) << n << how << i;
                    }
                }
            }
        }
    }
}

TEST(MainWindow, AboutBoxOpensAndClosesOnAClick)
{
    SaveSetting(QStringLiteral("Kestrune"), QStringLiteral("System"), QStringLiteral("FirmName"),
                QStringLiteral("城东有线电视站"));
    fMain w;
    QString title, version, firm;
    bool closedByClick = false;
    // trigger() blocks while the About box runs modally. This zero-delay timer fires inside that
    // modal loop, reads the box and closes it.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<fAbout*>(QApplication::activeModalWidget());
        // With no fAbout as the active modal widget, the lambda returns and leaves the strings
        // empty, so the checks below fail.
        if (!box)
            return;
        title = box->windowTitle();
        version = box->lblVer->text();
        firm = box->lblReg->text();
        // A click on lblTitle[2] must close the box on its own. closedByClick records that, and
        // close() afterwards ends the modal loop in any case.
        QTest::mouseClick(box, Qt::LeftButton, {}, box->lblTitle[2]->geometry().center());
        closedByClick = !box->isVisible();
        box->close();
    });
    w.mnuHelpAbout->trigger();
    EXPECT_EQ(title, QStringLiteral("关于Kestrune"));
    // The version label must equal shell::VersionLabel(). The firm label must show the FirmName
    // saved above.
    EXPECT_EQ(version, shell::VersionLabel());
    EXPECT_EQ(firm, QStringLiteral("城东有线电视站"));
    EXPECT_TRUE(closedByClick);
    // The FirmName saved at the start is cleared, so later tests do not see it.
    testenv::ClearSettings();
}

TEST(MainWindow, CaptionAndBackgroundPictures)
{
    testenv::ClearSettings();
    // With no settings, the caption is the built-in title. Once Title and FirmName are saved, it
    // becomes "Title--FirmName".
    EXPECT_EQ(fMain::Caption(), QStringLiteral("Kestrune--有线电视收费系统"));
    SaveSetting(QStringLiteral("Kestrune"), QStringLiteral("System"), QStringLiteral("Title"), QStringLiteral("收费"));
    SaveSetting(QStringLiteral("Kestrune"), QStringLiteral("System"), QStringLiteral("FirmName"), QStringLiteral("某台"));
    EXPECT_EQ(fMain::Caption(), QStringLiteral("收费--某台"));

    const QString folder = testenv::NewFolder();
    const QString picture = folder + QStringLiteral("/bg.png");
    QPixmap pm(40, 30);
    pm.fill(Qt::darkCyan);
    ASSERT_TRUE(pm.save(picture));
    // A file with a picture's extension but text inside, so loading it as an image fails.
    QFile notAPicture(folder + QStringLiteral("/bad.jpg"));
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
    notAPicture.write("text");
    notAPicture.close();

    // PicPath is read from section App and ImgPath from section SYS. Among these cases, only a
    // valid PicPath shows the background window. A missing or unreadable path gives one error
    // notice, and a valid ImgPath alone gives neither.
    const struct {
        QString picPath;  // empty: unset
        QString imgPath;  // empty: unset
        bool childShown;
        bool notice;
    } cases[] = {
        {QString(), QString(), false, false},
        {picture, QString(), true, false},
        {folder + QStringLiteral("/missing.jpg"), folder + QStringLiteral("/missing.jpg"), false, true},
        {QString(), folder + QStringLiteral("/bad.jpg"), false, true},
        {QString(), picture, false, false},
    };
    for (const auto& c : cases) {
        // Settings are cleared for each case, so one case's keys cannot leak into the next.
        testenv::ClearSettings();
        if (!c.picPath.isEmpty())
            SaveSetting(QStringLiteral("Kestrune"), QStringLiteral("App"), QStringLiteral("PicPath"), c.picPath);
        if (!c.imgPath.isEmpty())
            SaveSetting(QStringLiteral("Kestrune"), QStringLiteral("SYS"), QStringLiteral("ImgPath"), c.imgPath);
        // The Notices object exists before the window is built and the pictures load, so it
        // catches the error notice.
        testenv::Notices notices;
        fMain w;
        w.show();
        w.LoadPictures();
        EXPECT_EQ(w.PicPicWindow() != nullptr && w.PicPicWindow()->isVisible(), c.childShown) << c.picPath.toStdString();
        if (c.childShown) {
            EXPECT_TRUE(w.PicPicWindow()->isMaximized());
            EXPECT_EQ(w.PicPicWindow()->windowTitle(), QStringLiteral("背景图片"));
            // The picture must keep the 40 × 30 size of the saved file.
            EXPECT_EQ(w.PicPic()->Picture().size(), QSize(40, 30));
        }
        if (c.notice) {
            ASSERT_EQ(notices.list.size(), 1u);
            EXPECT_EQ(notices.list[0].text, QStringLiteral("加载背景图片路径错误，请重新设置图片路径！"));
            EXPECT_EQ(notices.list[0].sound, int(sndError));
        } else {
            EXPECT_TRUE(notices.list.empty()) << c.imgPath.toStdString();
        }
    }
    // Settings saved by the last case are cleared before the next test.
    testenv::ClearSettings();
}
