// The main window as the operator sees it at 1024 × 768: the help line
// following the mouse over the menus (an enabled item, a disabled one, 就绪
// once the menu is left with Esc), the CAPS and NUM panels following the
// keyboard's locks, and the window menu's three arrangements of two windows.
// With TUNVEX_SHOTS set to a folder, each state is saved there.
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include "business/fYeWu.h"
#include "platform/keys/LockKeys.h"
#include "queries/fPView.h"
#include "widgets/ListView.h"
#include "MenuSession.h"
#include "support/Notices.h"
#include "support/ScreenCheck.h"
#include "support/ScreensSuite.h"

namespace {

class MainScreens : public menutest::MenuSession {
protected:
    void SetUp() override
    {
        MenuSession::SetUp();
        w->setGeometry(0, 0, 1024, 768);
        w->showMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    void TearDown() override
    {
        delete fYeWu::Instance();
        delete fPView::Existing();
        MenuSession::TearDown();
    }
    // Opens a menu of the bar as a click on its caption does.
    QMenu* OpenMenu(QMenu* menu)
    {
        QMenuBar* bar = w->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
        return menu;
    }
    void HoverOn(QMenu* menu, QAction* a)
    {
        QTest::mouseMove(menu, menu->actionGeometry(a).center() + QPoint(0, 1));
        QTest::mouseMove(menu, menu->actionGeometry(a).center());
    }
    testenv::Notices notices;
};

}  // namespace

SCREENS_TEST_F(MainScreens, MainWindowHelpLineFollowsTheMenus)
{
    // The menus live in the window, so the help line works under any desktop.
    EXPECT_FALSE(w->menuBar()->isNativeMenuBar());
    QMenu* menu = OpenMenu(w->mnuSetting);
    HoverOn(menu, w->mnuBackUp);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->PanelText(1) == QStringLiteral("将数据备份起来，以防范数据万一丢掉后可以恢复"); }, 2000))
        << w->PanelText(1).toStdString();
    screencheck::ShotScreen(QStringLiteral("主窗口-帮助行-备份数据"));
    HoverOn(menu, w->mnuSetKuanDaiFeiYong);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return w->PanelText(1) == QStringLiteral(" 对不同级别的宽带用户执行不同的月租费收费标准 (无效)"); }, 2000))
        << w->PanelText(1).toStdString();
    screencheck::ShotScreen(QStringLiteral("主窗口-帮助行-宽带费用无效"));
    QTest::keyClick(menu, Qt::Key_Escape);
    if (menu->isVisible())
        menu->hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->PanelText(1) == QStringLiteral("就绪"); }, 2000));
    screencheck::ShotScreen(QStringLiteral("主窗口-帮助行-就绪"));
    // A name from the file shows as it is written, never as markup.
    w->SetPanelText(3, QStringLiteral("<b>x</b>"));
    EXPECT_EQ(w->Panel(3)->textFormat(), Qt::PlainText);
}

SCREENS_TEST_F(MainScreens, MainWindowLockKeyPanels)
{
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (QGuiApplication::platformName() != QLatin1String("xcb") || xdotool.isEmpty()) {
        // Nothing to read the locks from: both panels grey.
        w->ShowLockKeys();
        EXPECT_FALSE(w->Panel(6)->isEnabled());
        EXPECT_FALSE(w->Panel(7)->isEnabled());
        return;
    }
    const auto press = [&](const char* key) {
        EXPECT_EQ(QProcess::execute(xdotool, {QStringLiteral("key"), QString::fromLatin1(key)}), 0);
    };
    for (const auto& lock : {std::pair{"Caps_Lock", 6}, std::pair{"Num_Lock", 7}}) {
        SCOPED_TRACE(lock.first);
        const auto on = [&] {
            const platform::LockKeys k = platform::ReadLockKeys();
            return lock.second == 6 ? k.caps : k.num;
        };
        const bool was = on();
        press(lock.first);
        ASSERT_TRUE(QTest::qWaitFor([&] { return on() != was; }, 3000));
        // The clock's tick (at most a second) shows it, or the key's release.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->Panel(lock.second)->isEnabled() == !was; }, 2500));
        screencheck::ShotScreen(QStringLiteral("主窗口-%1-%2").arg(QString::fromLatin1(lock.first), !was ? QStringLiteral("开") : QStringLiteral("关")));
        press(lock.first);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->Panel(lock.second)->isEnabled() == was; }, 2500));
    }
}

SCREENS_TEST_F(MainScreens, MainWindowArrangesTwoWindows)
{
    // Two windows of the program: the business window and a result list.
    w->mnuYWDianShiShouFei->trigger();
    ASSERT_EQ(w->ShowQuery(QStringLiteral(R"(SELECT "编号","权限级别","姓名" FROM "SysUser")"), QStringLiteral("操作员列表"), 0,
                           0, 0, {}),
              1);
    const QList<QMdiSubWindow*> wins = w->MdiArea()->subWindowList();
    ASSERT_EQ(wins.size(), 2);
    const struct {
        QAction* item;
        const char* name;
    } ways[] = {{w->mnuWindowCascade, "重叠"}, {w->mnuWindowTileHorizontal, "水平排列"}, {w->mnuWindowTileVertical, "垂直排列"}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        way.item->trigger();
        QTest::qWait(50);
        const QRect area = w->MdiArea()->viewport()->rect();
        const QRect a = wins[0]->geometry(), b = wins[1]->geometry();
        if (way.item == w->mnuWindowCascade) {
            EXPECT_NE(a.topLeft(), b.topLeft());
        } else {
            // Each window has its strip, or keeps the least size its boxes
            // need, and the strips overlap only then.
            const bool stacked = way.item == w->mnuWindowTileHorizontal;
            int least = 0;
            for (QMdiSubWindow* s : wins) {
                EXPECT_GE(s->height(), s->minimumSizeHint().height());
                EXPECT_GE(s->width(), s->minimumSizeHint().width());
                EXPECT_TRUE(area.contains(s->geometry().topLeft()));
                least += stacked ? s->minimumSizeHint().height() : s->minimumSizeHint().width();
            }
            if (least <= (stacked ? area.height() : area.width())) {
                EXPECT_FALSE(a.intersects(b));
                EXPECT_TRUE(area.contains(a) && area.contains(b));
            }
            if (stacked)
                EXPECT_EQ(a.width(), area.width());
            else
                EXPECT_EQ(a.height(), area.height());
        }
        // Every button of the result list lies inside its window, and its
        // window inside the area: none is cut off.
        fPView* list = fPView::Existing();
        ASSERT_NE(list, nullptr);
        const QRect listInArea(list->mapTo(w->MdiArea()->viewport(), QPoint(0, 0)), list->size());
        for (QPushButton* b : list->findChildren<QPushButton*>()) {
            const QRect r(b->mapTo(list, QPoint(0, 0)), b->size());
            EXPECT_TRUE(b->isVisible()) << b->text().toStdString();
            EXPECT_TRUE(list->rect().contains(r)) << b->text().toStdString();
            EXPECT_TRUE(area.contains(r.translated(listInArea.topLeft()))) << b->text().toStdString();
            for (QPushButton* other : list->findChildren<QPushButton*>())
                if (other != b)
                    EXPECT_FALSE(r.intersects(QRect(other->mapTo(list, QPoint(0, 0)), other->size())));
        }
        EXPECT_GE(list->Lvw->height(), 40);
        screencheck::ShotScreen(QStringLiteral("主窗口-窗口-") + QString::fromUtf8(way.name));
    }
}
