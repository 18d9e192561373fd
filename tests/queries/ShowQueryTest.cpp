// The launcher: the right it asks for, the one window it reuses, what a new
// result resets and keeps, an empty result, a statement that fails, and the
// frame it shows the window in.
#include "QueriesTestSupport.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/Dialogs.h"
#include "support/FakeFrame.h"
#include "support/Notices.h"

using querytest::ConnectedDb;
using querytest::kCharges;

namespace {

TEST_F(ConnectedDb, WithoutTheRightNoWindowOpens)
{
    addCharges(3);
    dbMain->Execute(QStringLiteral("UPDATE \"权限设置\" SET \"业务查询\" = 0"));
    rQuanXian = dbMain->OpenRecordset("权限设置", dao::dbOpenSnapshot);
    testenv::Notices notices;
    EXPECT_EQ(list(kCharges), nullptr);
    EXPECT_TRUE(notices.Has(QStringLiteral("对不起，您无'业务查询'权限!请通过管理员为您设置该权限!"), sndError));
    EXPECT_EQ(notices.list.size(), 1u);
}

// The second result replaces the first in the same window: its title and
// count, every field shown again, the page size as the operator left it.
TEST_F(ConnectedDb, TwoResultsInOneWindow)
{
    testenv::FakeFrame frame;
    addCharges(250);
    fPView* first = list(kCharges, QStringLiteral("甲"));
    ASSERT_NE(first, nullptr);
    platform::ScriptedDialogs dialogs({QStringLiteral("50")});
    first->cmdListCount->click();
    // What the column picker does: a field hidden and the list rebuilt.
    first->bHideCol[1] = true;
    first->doListFill();
    ASSERT_EQ(first->Lvw->ColumnCount(), 1);

    fPView* second = list(QStringLiteral("SELECT * FROM \"收费资料\" WHERE \"收费编号\" > 200"), QStringLiteral("乙"));
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->windowTitle(), QStringLiteral("乙  总数: 50"));
    EXPECT_FLOAT_EQ(second->PageSize(), 50);
    EXPECT_EQ(second->Lvw->ColumnCount(), second->rFill->Fields().Count());
    EXPECT_EQ(second->bHideCol, QList<bool>(second->rFill->Fields().Count() + 1, false));
    EXPECT_EQ(shown(second), QStringLiteral("201-250"));
    EXPECT_EQ(frame.children, QList<QWidget*>{second});
    EXPECT_TRUE(second->isVisible());
}

// A value given with the statement is bound: a number with a quote in it is
// looked for as it stands and cannot change the statement.
TEST_F(ConnectedDb, ValuesAreBound)
{
    addCharges(3);
    dbMain->Execute(QStringLiteral("UPDATE \"收费资料\" SET \"用户编号\" = ? WHERE \"收费编号\" = 2"),
                    {QStringLiteral("A' OR ''='")});
    ShowQuery(QStringLiteral("SELECT * FROM \"收费资料\" WHERE \"用户编号\" = ?"), QStringLiteral("历史"), 0, 0, 0,
              {QStringLiteral("A' OR ''='")});
    fPView* w = fPView::Existing();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("历史  总数: 1"));
    EXPECT_EQ(shown(w), QStringLiteral("2-2"));
}

// An empty result keeps the headers, shows no rows and says 0.
TEST_F(ConnectedDb, AnEmptyResult)
{
    addCharges(3);
    fPView* w = list(kCharges, QStringLiteral("收费"));
    w = list(QStringLiteral("SELECT \"收费编号\" FROM \"收费资料\" WHERE 0"), QStringLiteral("无结果"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("无结果  总数: 0 "));
    EXPECT_EQ(w->Lvw->RowCount(), 0);
    EXPECT_EQ(headers(w->Lvw), (QStringList{"收费编号", "用户编号"}));
}

// A statement the engine refuses is reported; the window stays as it was.
TEST_F(ConnectedDb, AFailingStatementLeavesTheWindowAsItWas)
{
    addCharges(3);
    fPView* w = list(kCharges, QStringLiteral("收费"));
    testenv::Notices notices;
    EXPECT_EQ(list(QStringLiteral("SELECT * FROM \"没有的表\""), QStringLiteral("错")), w);
    ASSERT_EQ(notices.list.size(), 1u);
    EXPECT_TRUE(notices.list[0].text.endsWith(QStringLiteral("如有问题，请与程序供应商联系!")));
    EXPECT_EQ(notices.list[0].sound, sndWarning);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("收费  总数: 3"));
    EXPECT_EQ(shown(w), QStringLiteral("1-3"));
}

// Closing the window unloads it: the next result starts again at 100 a page.
TEST_F(ConnectedDb, AClosedWindowStartsAgain)
{
    addCharges(150);
    fPView* w = list(kCharges);
    platform::ScriptedDialogs dialogs({QStringLiteral("20")});
    w->cmdListCount->click();
    ASSERT_FLOAT_EQ(w->PageSize(), 20);
    delete w;
    w = list(kCharges);
    EXPECT_FLOAT_EQ(w->PageSize(), 100);
    EXPECT_EQ(shown(w), QStringLiteral("1-100"));
}

}  // namespace

namespace {

// A frame that holds its child windows in an MDI area, as the main window does.
class MdiFrame : public testenv::FakeFrame {
public:
    MdiFrame() { area.resize(900, 600); area.show(); }
    void ShowChild(QWidget* window, bool maximised) override
    {
        QMdiSubWindow* sub = nullptr;
        for (QMdiSubWindow* s : area.subWindowList())
            if (s->widget() == window)
                sub = s;
        if (!sub)
            sub = area.addSubWindow(window);
        if (maximised)
            sub->showMaximized();
        else
            sub->show();
        area.setActiveSubWindow(sub);
    }
    QMdiArea area;
};

// Inside the frame the window is a maximised child, and becoming the active
// child again makes its list the current one.
TEST_F(ConnectedDb, InsideTheFrameActivationMakesItTheCurrentList)
{
    MdiFrame frame;
    addCharges(3);
    fPView* w = list(kCharges, QStringLiteral("收费"));
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(objLvw, w->Lvw);

    ListView other;
    QMdiSubWindow* second = frame.area.addSubWindow(new QWidget);
    second->show();
    frame.area.setActiveSubWindow(second);
    objLvw = &other;
    frame.area.setActiveSubWindow(sub);
    EXPECT_EQ(objLvw, w->Lvw);
    EXPECT_EQ(w->Lvw->Tag.toString(), QStringLiteral("收费"));
    objLvw = nullptr;
}

}  // namespace
