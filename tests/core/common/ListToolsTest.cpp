// Handing a list to the list pop-up menu: a right click makes it the current
// list, sets the menu's marks from it and pops the menu up at the pointer;
// the focus makes it current too; a list that goes away is never left as
// the current one.
#include <gtest/gtest.h>

#include <QAction>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "core/common/ListTools.h"
#include "core/common/basGlobal.h"
#include "support/FakeFrame.h"
#include "widgets/ListView.h"

namespace {

class MenuFrame : public testenv::FakeFrame {
public:
    MenuFrame()
    {
        grid = menu.addAction(QStringLiteral("网格行(&G)"));
        grid->setObjectName(QStringLiteral("mnuPopGrid"));
        grid->setCheckable(true);
    }
    ~MenuFrame() override { menu.hide(); }
    QMenu* ListPopupMenu() override { return &menu; }
    QMenu menu;
    QAction* grid = nullptr;
};

ListView* newList(QWidget* parent, bool grid)
{
    auto* lvw = new ListView(parent);
    lvw->AddColumn(QStringLiteral("编号"));
    lvw->AddRow(QStringLiteral("1"));
    lvw->SetGridLines(grid);
    lvw->setGeometry(0, 0, 300, 200);
    modFunctions::UseListMenu(lvw);
    return lvw;
}

TEST(UseListMenu, ARightClickMakesTheListCurrentAndPopsTheMenuUp)
{
    MenuFrame frame;
    QWidget window;
    window.resize(620, 220);
    ListView* a = newList(&window, true);
    ListView* b = newList(&window, false);
    b->move(310, 0);
    modFunctions::UseListMenu(b);   // handed over twice: still one menu per click
    window.show();
    QSignalSpy shown(&frame.menu, &QMenu::aboutToShow);
    objLvw = nullptr;

    QTest::mouseClick(a->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(objLvw, nullptr);   // only the right button
    EXPECT_FALSE(frame.menu.isVisible());

    const QPoint at(30, 12);
    QTest::mouseClick(a->viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(objLvw, a);
    EXPECT_TRUE(frame.menu.isVisible());
    EXPECT_TRUE(frame.grid->isChecked());
    EXPECT_EQ(frame.menu.geometry().topLeft(), a->viewport()->mapToGlobal(at));
    frame.menu.hide();

    QTest::mouseClick(b->viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(objLvw, b);
    EXPECT_FALSE(frame.grid->isChecked());
    EXPECT_EQ(shown.size(), 2);
    frame.menu.hide();

    // In an icon view just the same.
    a->SetView(ListView::SmallIcons);
    objLvw = nullptr;
    auto* icons = a->findChild<QListView*>(QStringLiteral("icons"));
    ASSERT_NE(icons, nullptr);
    QTest::mouseClick(icons->viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(objLvw, a);
    EXPECT_TRUE(frame.menu.isVisible());
    frame.menu.hide();
    objLvw = nullptr;
}

TEST(UseListMenu, TheFocusMakesTheListCurrentAndAClosedListIsForgotten)
{
    MenuFrame frame;
    QWidget window;
    QPointer<ListView> a = newList(&window, false);
    ListView* b = newList(&window, false);
    b->move(0, 210);
    window.resize(320, 420);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    b->SetView(ListView::LargeIcons);   // the focus goes to its icon view
    objLvw = nullptr;
    b->setFocus();
    EXPECT_EQ(objLvw, b);
    a->setFocus();
    EXPECT_EQ(objLvw, a.data());

    delete a.data();
    EXPECT_EQ(objLvw, nullptr);
    b->setFocus();
    ASSERT_EQ(objLvw, b);
    delete b;
    EXPECT_EQ(objLvw, nullptr);
}

}  // namespace
