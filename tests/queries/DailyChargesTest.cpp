// The daily charges tree: its nodes for a given day, the charges each node
// lists, and the deletions with their log rows, through the rules and
// through the window.
#include "QueriesTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include "core/common/MainWindow.h"
#include "platform/Dialogs.h"
#include "platform/sound/AlertSound.h"
#include "queries/DailyCharges.h"
#include "queries/fViewMoney.h"
#include "support/Notices.h"
#include "support/ScreenCheck.h"
#include "support/ScreensSuite.h"

using querytest::ConnectedDb;
using queries::ChargeNode;

namespace {

// Today is fixed at 3 May 2024. The tree then holds the month node and the nodes for 1, 2 and 3
// May. The charges of 30 April and 2 June lie outside every day node.
const QDate kToday(2024, 5, 3);

// Five charges by 管理员 around early May, a 1024 × 768 main window, and Notices collecting every
// message the window shows.
class DailyCharges : public ConnectedDb {
protected:
    void SetUp() override
    {
        ConnectedDb::SetUp();
        // Set before any window opens, because the tree the window builds follows today: with 3
        // May it has three day nodes.
        core::SetTodayForTests(kToday);
        main.setGeometry(0, 0, 1024, 768);
        SetMainWindow(&main);
        // 收费编号, date, kind, discount as stored, paid.
        const struct {
            int id;
            const char* day;
            const char* kind;
            double discount;
            double paid;
        } rows[] = {
            {1, "2024-04-30", "缴费", -5, 100},   // last month: never touched
            {2, "2024-05-01", "电视开户", 10, 290},
            {3, "2024-05-01", "缴费", -2, 48},
            {4, "2024-05-03", "缴费", 0, 60},
            {5, "2024-06-02", "缴费", 0, 30},     // a later date still counts for the month
        };
        // Each charge's subscriber is "A" followed by its id, so rows stay apart; the dates go in
        // as text.
        for (const auto& r : rows)
            dbMain->Execute(QStringLiteral(R"(INSERT INTO "收费资料" ("收费编号","用户编号","业务类型","优惠金额",
                                              "实缴合计","收费日期","操作员") VALUES (?,?,?,?,?,?,'管理员'))"),
                            {r.id, QStringLiteral("A%1").arg(r.id), QString::fromUtf8(r.kind), r.discount, r.paid,
                             QString::fromLatin1(r.day)});
    }
    void TearDown() override
    {
        // fViewMoney keeps a single instance that Open reuses, so it is deleted here so that no
        // test finds the window of the one before.
        delete fViewMoney::Instance();
        SetMainWindow(nullptr);
        ConnectedDb::TearDown();
    }

    // Reads column 0 of every row as text, in the order the query returns them.
    static QStringList ids(const QString& sql, const QVariantList& params = {})
    {
        QStringList out;
        dao::RecordsetPtr rs = dbMain->OpenRecordset(sql, dao::dbOpenSnapshot, params);
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Value(0).toString();
        return out;
    }
    static QStringList charges() { return ids(R"(SELECT "收费编号" FROM "收费资料" ORDER BY 1)"); }
    // Each log row as operator|action, in insertion order (rowid).
    static QStringList logRows() { return ids(R"(SELECT "操作员" || '|' || "操作" FROM "上机日志" ORDER BY rowid)"); }
    static void breakTheLog()
    {
        // From here on every insert into 上机日志 aborts with 日志已满, so each deletion's log write
        // fails.
        dbMain->Execute(R"(CREATE TRIGGER "nolog" BEFORE INSERT ON "上机日志" BEGIN SELECT RAISE(ABORT, '日志已满'); END)");
    }

    // The operator `name` on a level that holds 权限设置 or not.
    static void logIn(const QString& name, bool rightsRight)
    {
        // Level 甲 gets 收费统计 and 业务查询, and 权限设置 set to rightsRight. Callers delete row 08 first,
        // since each call inserts it again.
        dbMain->Execute(R"(INSERT INTO "权限设置" ("编号","权限级别","权限设置","收费统计","业务查询") VALUES ('08','甲',?,1,1))",
                        {rightsRight});
        // The single SysUser row puts the operator on level 甲. Both recordsets are then reopened
        // so the rows just written are the ones read.
        dbMain->Execute(R"(DELETE FROM "SysUser")");
        dbMain->Execute(R"(INSERT INTO "SysUser" ("编号","权限级别","姓名") VALUES ('02','甲',?))", {name});
        rQuanXian = dbMain->OpenRecordset(QStringLiteral("权限设置"), dao::dbOpenSnapshot);
        rSysUser = dbMain->OpenRecordset(QStringLiteral("SysUser"), dao::dbOpenDynaset);
        // The name deletions are logged under from now on.
        sCaoZuoYuan = name;
    }

    fViewMoney* open()
    {
        fViewMoney::Open();
        return fViewMoney::Instance();
    }
    // While it exists, the month node is the only top-level item.
    static QTreeWidgetItem* month(fViewMoney* w) { return w->trvMoeny->topLevelItem(0); }

    QWidget main;
    testenv::Notices notices;
};

// DailyNodes(today) gives the month node, then one node per day from the 1st to today, with texts
// like "12月3日" (no leading zeros). 31 January gives 1 + 31 = 32 nodes, the last one dated the
// 31st.
TEST(DailyNodes, AMonthNodeThenOneNodePerDayUpToToday)
{
    const struct {
        const char* name;
        QDate today;
        QStringList texts;
    } cases[] = {
        {"firstOfTheMonth", QDate(2024, 3, 1), {"本月收费记录", "3月1日"}},
        {"thirdOfDecember", QDate(2024, 12, 3), {"本月收费记录", "12月1日", "12月2日", "12月3日"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList texts;
        for (const ChargeNode& n : queries::DailyNodes(c.today))
            texts << n.text;
        EXPECT_EQ(texts, c.texts);
        // Only the first node is checked for the month flag.
        EXPECT_TRUE(queries::DailyNodes(c.today).front().month);
    }
    const std::vector<ChargeNode> long31 = queries::DailyNodes(QDate(2024, 1, 31));
    ASSERT_EQ(long31.size(), 32u);
    EXPECT_EQ(long31.front().day, QDate(2024, 1, 1));
    EXPECT_EQ(long31.back().text, QStringLiteral("1月31日"));
    EXPECT_EQ(long31.back().day, QDate(2024, 1, 31));
}

// The month node lists from the 1st on with no end date, so id 5 of 2 June appears and id 1 of 30
// April does not. 2 May lists nothing.
TEST_F(DailyCharges, EachNodeListsItsChargesWithEveryDiscountNegative)
{
    const std::vector<ChargeNode> nodes = queries::DailyNodes(kToday);
    const struct {
        const char* name;
        int node;
        QStringList listed;
    } cases[] = {
        {"monthFromTheFirstOn", 0, {"2", "3", "4", "5"}},
        {"firstDay", 1, {"2", "3"}},
        {"dayWithoutCharges", 2, {}},
        {"today", 3, {"4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const queries::Statement st = queries::NodeStatement(nodes[std::size_t(c.node)]);
        EXPECT_EQ(ids(st.sql + QStringLiteral(" ORDER BY 1"), st.params), c.listed);
    }
    const queries::Statement st = queries::NodeStatement(nodes[1]);
    // Wraps the node's statement as a subquery to read 优惠金额 as it returns it. The 电视开户 discount
    // stored as 10 comes out as -10, and the -2 of a plain 缴费 stays -2.
    EXPECT_EQ(ids(QStringLiteral("SELECT \"优惠金额\" FROM (%1) ORDER BY \"收费编号\"").arg(st.sql), st.params),
              QStringList({"-10", "-2"}));
}

TEST_F(DailyCharges, ADeletionRemovesTheNodesChargesAndLogsThemInOneTransaction)
{
    const std::vector<ChargeNode> nodes = queries::DailyNodes(kToday);
    // Node 1 is 5月1日: ids 2 and 3 go. The log row carries the node text and the count.
    const queries::ChargeDeletion day = queries::DeleteCharges(*dbMain, &nodes[1], QStringLiteral("李会计"));
    ASSERT_TRUE(day.Done());
    EXPECT_EQ(day.count, 2);
    EXPECT_EQ(charges(), QStringList({"1", "4", "5"}));
    EXPECT_EQ(logRows(), QStringList({"李会计|删除收费记录:5月1日(2条)"}));

    // A null node means every charge, the April and June ones too. After the first deletion, ids
    // 1, 4 and 5 are left, so the count is 3.
    const queries::ChargeDeletion all = queries::DeleteCharges(*dbMain, nullptr, QStringLiteral("李会计"));
    ASSERT_TRUE(all.Done());
    EXPECT_EQ(all.count, 3);
    EXPECT_EQ(charges(), QStringList());
    EXPECT_EQ(logRows().last(), QStringLiteral("李会计|删除所有收费记录(3条)"));
}

TEST_F(DailyCharges, ADeletionWhoseLogRowFailsDeletesNothing)
{
    breakTheLog();
    const std::vector<ChargeNode> nodes = queries::DailyNodes(kToday);
    // The cast gives the initializer list one element type, const ChargeNode*, for the null "all"
    // case.
    for (const ChargeNode* node : {&nodes[0], &nodes[1], static_cast<const ChargeNode*>(nullptr)}) {
        SCOPED_TRACE(node ? node->text.toStdString() : "all");
        const queries::ChargeDeletion d = queries::DeleteCharges(*dbMain, node, sCaoZuoYuan);
        EXPECT_FALSE(d.Done());
        EXPECT_EQ(charges(), QStringList({"1", "2", "3", "4", "5"}));
    }
    EXPECT_EQ(logRows(), QStringList());
    // After the failed log row, no transaction is left open, and none of the three deletions
    // removed a charge.
    EXPECT_FALSE(wsMain->InTransaction());
}

TEST_F(DailyCharges, TheWindowOpensCollapsedWithTheMonthNodeAsItsNode)
{
    fViewMoney* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("每日统计"));
    EXPECT_FALSE(w->isModal());
    ASSERT_EQ(w->trvMoeny->topLevelItemCount(), 1);
    QTreeWidgetItem* m = month(w);
    EXPECT_EQ(m->text(0), QStringLiteral("本月收费记录"));
    ASSERT_EQ(m->childCount(), 3);
    EXPECT_EQ(m->child(2)->text(0), QStringLiteral("5月3日"));
    EXPECT_FALSE(m->isExpanded());
    EXPECT_TRUE(w->trvMoeny->selectedItems().isEmpty());
    // Without a click, the month node is the current node. 查看 and 删除 stay disabled until a node is
    // clicked; 删除全部 is enabled from the start.
    EXPECT_EQ(w->objNode(), m);
    EXPECT_FALSE(w->cmdView->isEnabled());
    EXPECT_FALSE(w->cmdDel->isEnabled());
    EXPECT_TRUE(w->cmdDelAll->isEnabled());

    // Opened again: the same window, brought forward.
    fViewMoney::Open();
    EXPECT_EQ(fViewMoney::Instance(), w);

    // cmdE expands the month node, which opens collapsed.
    w->cmdE->click();
    EXPECT_TRUE(m->isExpanded());
    // A click on a node makes it the node and enables 查看 and 删除.
    w->trvMoeny->scrollToItem(m->child(1));
    const QRect r = w->trvMoeny->visualItemRect(m->child(1));
    QTest::mouseClick(w->trvMoeny->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(w->objNode(), m->child(1));
    EXPECT_TRUE(w->cmdView->isEnabled());
    EXPECT_TRUE(w->cmdDel->isEnabled());
}

TEST_F(DailyCharges, OkWithNothingClickedListsTheMonthWithASubtotalRowAndCloses)
{
    fViewMoney* w = open();
    const QPointer<fViewMoney> alive(w);
    // OK with no node clicked lists the month node's charges (ids 2 to 5) and closes the window.
    w->cmdOk->click();
    fPView* list = fPView::Existing();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ListTitle(), QStringLiteral("本月收费记录"));
    ASSERT_EQ(list->Lvw->RowCount(), 5);   // four charges and "小计:"
    EXPECT_EQ(list->Lvw->Text(4, 0), QStringLiteral("小计:"));
    // The window may have deleted itself on closing, so a null pointer passes as well as a hidden
    // window.
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
}

TEST_F(DailyCharges, DeletingADayAsksFirstThenRemovesItsNodeAndSelectsTheMonth)
{
    fViewMoney* w = open();
    QTreeWidgetItem* m = month(w);

    {   // No: nothing happens.
        platform::ScriptedDialogs answers({"No"});
        // Calling the slot directly makes 5月1日 the current node without a mouse click.
        w->trvMoeny_NodeClick(m->child(0));
        w->cmdDel->click();
        ASSERT_EQ(answers.Requests().size(), 1);
        EXPECT_EQ(answers.Requests()[0].text, QStringLiteral("删除5月1日的收费记录吗?"));
        // The question defaults to No, and answering No leaves both the charges and the tree
        // untouched.
        EXPECT_TRUE(answers.Requests()[0].defaultNo);
        EXPECT_EQ(charges().size(), 5);
        EXPECT_EQ(m->childCount(), 3);
    }
    platform::ScriptedDialogs answers({"Yes"});
    // The node chosen before the No is still current, so this click asks again and now gets "Yes".
    w->cmdDel->click();
    EXPECT_TRUE(notices.Has(QStringLiteral("共有2条记录被删除!"), sndInfo));
    EXPECT_EQ(charges(), QStringList({"1", "4", "5"}));
    EXPECT_EQ(logRows(), QStringList({"管理员|删除收费记录:5月1日(2条)"}));
    // Only the deleted day's node goes. The month node then becomes current and selected, and 查看
    // and 删除 are disabled again.
    ASSERT_EQ(m->childCount(), 2);
    EXPECT_EQ(m->child(0)->text(0), QStringLiteral("5月2日"));
    EXPECT_EQ(w->objNode(), m);
    EXPECT_TRUE(m->isSelected());
    EXPECT_FALSE(w->cmdView->isEnabled());
    EXPECT_FALSE(w->cmdDel->isEnabled());
}

TEST_F(DailyCharges, DeletingTheMonthEmptiesTheTreeButNeverTouchesEarlierMonths)
{
    fViewMoney* w = open();
    platform::ScriptedDialogs answers({"Yes"});
    // Choosing the month node and deleting removes ids 2 to 5 (4 charges). The 30 April charge is
    // outside the month and remains.
    w->trvMoeny_NodeClick(month(w));
    w->cmdDel->click();
    EXPECT_TRUE(notices.Has(QStringLiteral("共有4条记录被删除!"), sndInfo));
    EXPECT_EQ(charges(), QStringList({"1"}));
    // With its node deleted, the tree is empty and there is no current node.
    EXPECT_EQ(w->trvMoeny->topLevelItemCount(), 0);
    EXPECT_EQ(w->objNode(), nullptr);
    EXPECT_FALSE(w->cmdView->isEnabled());
    EXPECT_FALSE(w->cmdDel->isEnabled());
}

TEST_F(DailyCharges, AFailedLogRowLeavesTheChargesAndTheNode)
{
    breakTheLog();
    fViewMoney* w = open();
    platform::ScriptedDialogs answers({"Yes"});
    w->trvMoeny_NodeClick(month(w)->child(0));
    // The log write fails inside the deletion, so the charges and the 5月1日 node both stay.
    w->cmdDel->click();
    EXPECT_EQ(charges().size(), 5);
    EXPECT_EQ(month(w)->childCount(), 3);
    // No "共有…" count notice appears, but the error still adds a notice.
    EXPECT_FALSE(notices.HasStart(QStringLiteral("共有")));
    EXPECT_FALSE(notices.list.empty());   // the error, through ShowErr
}

// Whether 删除全部 is allowed follows the level's 权限设置 flag, not the name 管理员: the administrator's
// name without the flag is refused, and another name with it is allowed.
TEST_F(DailyCharges, DeleteAllFollowsTheRightNotTheName)
{
    const struct {
        const char* name;
        const char* operatorName;
        bool right;
    } cases[] = {
        {"administratorsNameWithoutTheRight", "管理员", false},
        {"anotherNameWithTheRight", "李会计", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the level row left by the previous case, because logIn inserts it again.
        dbMain->Execute(R"(DELETE FROM "权限设置" WHERE "编号" = '08')");
        logIn(QString::fromUtf8(c.operatorName), c.right);
        // Starts each case with an empty notice list, so the checks see only this case's messages.
        notices.Restart();
        fViewMoney* w = open();
        platform::ScriptedDialogs answers({"Yes"});
        w->cmdDelAll->click();
        if (c.right) {
            ASSERT_EQ(answers.Requests().size(), 1);
            EXPECT_EQ(answers.Requests()[0].text, QStringLiteral("删除所有收费记录吗?"));
            EXPECT_TRUE(answers.Requests()[0].defaultNo);
            EXPECT_EQ(charges(), QStringList());
            EXPECT_TRUE(notices.Has(QStringLiteral("共有5条记录被删除!"), sndInfo));
            EXPECT_EQ(logRows().last(), QStringLiteral("李会计|删除所有收费记录(5条)"));
            // Deleting everything removes charges but keeps the tree as it was, unlike deleting
            // the month node.
            EXPECT_EQ(month(w)->childCount(), 3);   // the tree stays
        } else {
            EXPECT_TRUE(answers.Requests().isEmpty());
            EXPECT_TRUE(notices.Has(QStringLiteral("必须由系统管理员删除所有收费记录的权限!"), sndError));
            EXPECT_EQ(charges().size(), 5);
        }
    }
}

SCREENS_TEST_F(DailyCharges, DailyChargesTree)
{
    // With today on 31 May the tree has 31 day nodes, enough to check that the expanded tree
    // scrolls rather than clips.
    core::SetTodayForTests(QDate(2024, 5, 31));
    main.show();
    fViewMoney* w = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // A day of whole charges: fees, totals, the discount and the period.
    for (int i = 0; i < 3; ++i)
        dbMain->Execute(QStringLiteral(R"(INSERT INTO "收费资料" ("用户编号","用户区域","用户级别","业务类型","服务项目",
                                          "初装费","维护费","增机费","付终端费","建设费","业务费","滞纳金","应收合计",
                                          "优惠金额","实缴合计","收费日期","服务期限","操作员")
                                          VALUES (?,'城东新区','普通','缴费','01',0,?,0,0,0,0,0,?,-2,?,'2024-05-02',
                                          '2024-05-02至2024-08-01','管理员'))"),
                        {QStringLiteral("A00100%1").arg(i + 11), 22.0 * (i + 1), 22.0 * (i + 1), 22.0 * (i + 1) - 2});
    // The three charges on 2 May (22, 44 and 66 due, less 2 discount each) are added after the
    // window opened, so the tree is unchanged and only the list shows them.
    w->cmdE->click();
    w->trvMoeny->scrollToTop();
    w->trvMoeny_NodeClick(month(w)->child(1));
    // Selecting the node marks it in the picture as well as making it the current node.
    month(w)->child(1)->setSelected(true);
    EXPECT_EQ(screencheck::Clipped(w).join(QLatin1Char('|')).toStdString(), "");
    screencheck::Shot(w, QStringLiteral("fViewMoney-expanded"));

    w->cmdView->click();
    fPView* list = fPView::Existing();
    ASSERT_NE(list, nullptr);
    // Three charges of 2 May plus the "小计:" row.
    ASSERT_EQ(list->Lvw->RowCount(), 4);
    EXPECT_EQ(list->Lvw->Text(3, 0), QStringLiteral("小计:"));
    list->resize(1000, 400);
    list->show();
    screencheck::Shot(list, QStringLiteral("fViewMoney-day-list"));
    // Scrolled to the far right, so the second picture shows the columns the first one cut off.
    list->Lvw->horizontalScrollBar()->setValue(list->Lvw->horizontalScrollBar()->maximum());
    screencheck::Shot(list, QStringLiteral("fViewMoney-day-list-right"));
}

}  // namespace
