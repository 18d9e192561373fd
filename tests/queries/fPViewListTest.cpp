// What the result list shows: value texts, the arrears column, the subtotal
// rows, the order a column click gives, a row's details, and the list the
// main window's list commands then act on.
#include "QueriesTestSupport.h"

#include <QLabel>

#include "platform/Dialogs.h"
#include "support/Notices.h"

using querytest::ConnectedDb;
using querytest::kCharges;

namespace {

class ResultList : public ConnectedDb {
protected:
    // Subscribers with TV records, for the arrears list.
    void addSubscriber(const QString& serial, const QString& level, const QString& type, const QVariant& end,
                       const QVariant& stopped, const QVariant& pending)
    {
        dbMain->Execute(QStringLiteral("INSERT INTO \"用户资料\" (\"流水号\", \"用户编号\") VALUES (?, ?)"),
                        {serial, QStringLiteral("N") + serial});
        dbMain->Execute(QStringLiteral("INSERT INTO \"电视资料\" (\"流水号\", \"级别名称\", \"业务类型\", \"终止日期\", "
                                       "\"报停状态\", \"暂挂费用\") VALUES (?, ?, ?, ?, ?, ?)"),
                        {serial, level, type, end, stopped, pending});
    }
};

const QString kArrears = QStringLiteral(
    "SELECT u.\"用户编号\", t.\"级别名称\", t.\"业务类型\", t.\"终止日期\", t.\"报停状态\", t.\"暂挂费用\" AS \"欠费\" "
    "FROM \"用户资料\" u INNER JOIN \"电视资料\" t ON u.\"流水号\" = t.\"流水号\" ORDER BY u.\"流水号\"");

// Seen in June 2004, a level of 15 a month ended on 31 March: 45 for three
// months. A forced-stopped row and a level not found show what is stored;
// a row without an end date gets nothing computed.
TEST_F(ResultList, ArrearsColumnOnAnArrearsList)
{
    dbMain->Execute(QStringLiteral("INSERT INTO \"电视费用\" (\"级别代码\", \"级别名称\", \"维护费\") VALUES ('T9', '测试级', 15)"));
    rJiBue = dbMain->OpenRecordset(QStringLiteral("电视费用"), dao::dbOpenSnapshot);
    addSubscriber("000001", "测试级", "缴费", QDate(2004, 3, 31), false, 12.5);
    addSubscriber("000002", "测试级", "强停", QDate(2004, 1, 31), true, 30);
    addSubscriber("000003", "无此级", "缴费", QDate(2004, 3, 31), true, QVariant());
    addSubscriber("000004", "测试级", "缴费", QVariant(), QVariant(), 7);
    addSubscriber("000005", "测试级", "缴费", QDate(2004, 6, 30), false, 9);
    core::SetTodayForTests(QDate(2004, 6, 15));

    fPView* w = list(kArrears, QStringLiteral("电视欠费用户"));
    const ListView* lvw = w->Lvw;
    EXPECT_EQ(headers(lvw), (QStringList{"用户编号", "级别名称", "业务类型", "终止日期", "报停状态", "欠费额(月数)"}));
    EXPECT_EQ(row(lvw, 0), (QStringList{"N000001", "测试级", "缴费", "2004-03-31", "未停", "45(3)"}));
    EXPECT_EQ(row(lvw, 1), (QStringList{"N000002", "测试级", "强停", "2004-01-31", "已强停", "30"}));
    EXPECT_EQ(row(lvw, 2), (QStringList{"N000003", "无此级", "缴费", "2004-03-31", "已报停", ""}));
    EXPECT_EQ(row(lvw, 3), (QStringList{"N000004", "测试级", "缴费", "", "", "7"}));
    // Paid to this month: 0 months computed, so the stored value stands.
    EXPECT_EQ(row(lvw, 4), (QStringList{"N000005", "测试级", "缴费", "2004-06-30", "未停", "9"}));

    // Any other title: no arrears column, the stored values as they are.
    w = list(kArrears, QStringLiteral("电视用户资料"));
    EXPECT_EQ(w->Lvw->ColumnText(5), QStringLiteral("欠费"));
    EXPECT_EQ(row(w->Lvw, 0).last(), QStringLiteral("12.5"));
}

// Null empty, Booleans 是/否, dates "yyyy-mm-dd", Singles with their own
// digits; the row's own text is the value as it stands.
TEST_F(ResultList, ValueTexts)
{
    dbMain->Execute(QStringLiteral("INSERT INTO \"权限设置\" (\"编号\", \"权限级别\", \"业务查询\", \"空号查询\") "
                                   "VALUES ('09', '收费员', 0, NULL)"));
    dbMain->Execute(QStringLiteral("INSERT INTO \"收费资料\" (\"收费编号\", \"收费日期\", \"实缴合计\", \"备注\") "
                                   "VALUES (1, '2004-03-31', 320.1, NULL)"));
    fPView* w = list(QStringLiteral("SELECT \"权限级别\", \"业务查询\", \"空号查询\" FROM \"权限设置\" ORDER BY \"编号\""));
    EXPECT_EQ(row(w->Lvw, 0), (QStringList{"管理员", "是", "是"}));
    EXPECT_EQ(row(w->Lvw, 1), (QStringList{"收费员", "否", ""}));

    testenv::Notices notices;
    w = list(QStringLiteral("SELECT \"收费日期\", \"收费编号\", \"收费日期\" AS \"日期\", \"实缴合计\", \"备注\" FROM \"收费资料\""));
    EXPECT_TRUE(notices.list.empty()) << notices.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(row(w->Lvw, 0), (QStringList{"2004-03-31", "1", "2004-03-31", "320.1", ""}));

    // 状态 reads as 报停状态 does; without a field 业务类型 a stop is 已报停.
    dbMain->Execute(QStringLiteral("INSERT INTO \"电视资料\" (\"流水号\", \"业务类型\", \"报停状态\") VALUES "
                                   "('000001', '强停', 1), ('000002', '报停', 1), ('000003', '缴费', 0)"));
    w = list(QStringLiteral("SELECT \"流水号\", \"报停状态\" AS \"状态\", \"业务类型\" FROM \"电视资料\" ORDER BY 1"));
    EXPECT_EQ(row(w->Lvw, 0)[1], QStringLiteral("已强停"));
    EXPECT_EQ(row(w->Lvw, 1)[1], QStringLiteral("已报停"));
    EXPECT_EQ(row(w->Lvw, 2)[1], QStringLiteral("未停"));
    w = list(QStringLiteral("SELECT \"流水号\", \"报停状态\" AS \"状态\" FROM \"电视资料\" ORDER BY 1"));
    EXPECT_EQ(row(w->Lvw, 0)[1], QStringLiteral("已报停"));
}

// 列表小计： over the page: the total of sub-item iListSUM (and of the run
// iListSum1..iListSum2), then the count of the whole result and of the page.
TEST_F(ResultList, SubtotalRowUnderEachPage)
{
    const double lateFees[] = {1.5, 2.25, 0, 4, 8};
    for (int i = 0; i < 5; ++i)
        dbMain->Execute(QStringLiteral("INSERT INTO \"收费资料\" (\"收费编号\", \"维护费\", \"增机费\", \"滞纳金\") "
                                       "VALUES (?, ?, ?, ?)"),
                        {i + 1, 10 * (i + 1), i == 1 ? QVariant() : QVariant(1), lateFees[i]});
    fPView* w = list(QStringLiteral("SELECT * FROM \"收费资料\" ORDER BY \"收费编号\""), QStringLiteral("收费"), 12, 7, 8);
    platform::ScriptedDialogs dialogs({QStringLiteral("3")});
    w->cmdListCount->click();

    const ListView* lvw = w->Lvw;
    ASSERT_EQ(lvw->RowCount(), 4);
    const QStringList total = row(lvw, 3);
    EXPECT_EQ(total[0], QStringLiteral("列表小计："));
    EXPECT_EQ(total[1], QStringLiteral("总户数: 5"));
    EXPECT_EQ(total[2], QStringLiteral("列表户数:3"));
    EXPECT_EQ(total[7], QStringLiteral("60.00"));
    EXPECT_EQ(total[8], QStringLiteral("2.00"));
    EXPECT_EQ(total[12], QStringLiteral("3.75"));

    w->cmdNext->click();
    ASSERT_EQ(lvw->RowCount(), 3);
    EXPECT_EQ(row(lvw, 2)[2], QStringLiteral("列表户数:2"));
    EXPECT_EQ(row(lvw, 2)[12], QStringLiteral("12.00"));
}

// TongJi totals every number column but sub-item 1 (the subscriber number
// on the charge lists), one whose first row is empty too, and no text.
TEST_F(ResultList, TongJiLeavesSubItemOneEmpty)
{
    for (int i = 1; i <= 3; ++i)
        dbMain->Execute(QStringLiteral("INSERT INTO \"收费资料\" (\"收费编号\", \"用户编号\", \"实缴合计\", \"备注\", \"滞纳金\") "
                                       "VALUES (?, ?, ?, ?, ?)"),
                        {i, QString::number(1000 + i), 20.5 * i, QStringLiteral("备%1").arg(i),
                         i == 1 ? QVariant() : QVariant(2)});
    fPView* w = list(QStringLiteral("SELECT \"收费编号\", \"用户编号\", \"实缴合计\", \"备注\", \"滞纳金\" FROM \"收费资料\""));
    w->TongJi();
    ASSERT_EQ(w->Lvw->RowCount(), 4);
    EXPECT_EQ(row(w->Lvw, 3), (QStringList{"小计:", "", "123", "", "4"}));
}

// A click on a header sorts by that column's texts, the order alternating
// with every click whichever column is clicked.
TEST_F(ResultList, ColumnClickSortsAlternately)
{
    for (int i = 1; i <= 3; ++i)
        dbMain->Execute(QStringLiteral("INSERT INTO \"收费资料\" (\"收费编号\", \"用户编号\") VALUES (?, ?)"),
                        {i, QStringList{"B", "C", "A"}[i - 1]});
    fPView* w = list(kCharges);
    auto column = [&](int c) {
        QStringList texts;
        for (int r = 0; r < w->Lvw->RowCount(); ++r)
            texts << w->Lvw->Text(r, c);
        return texts.join(QString());
    };
    w->Lvw_ColumnClick(1);
    EXPECT_EQ(column(1), QStringLiteral("ABC"));
    w->Lvw_ColumnClick(0);
    EXPECT_EQ(column(0), QStringLiteral("321"));
    w->Lvw_ColumnClick(0);
    EXPECT_EQ(column(0), QStringLiteral("123"));
    w->Lvw_ColumnClick(1);
    EXPECT_EQ(column(1), QStringLiteral("CBA"));
}

// A double click shows the selected row, one line per column, as a notice.
TEST_F(ResultList, DoubleClickShowsTheRowsDetails)
{
    addCharges(2);
    fPView* w = list(kCharges);
    testenv::Notices notices;
    w->Lvw_DblClick();
    EXPECT_TRUE(notices.list.empty());   // no row selected
    w->Lvw->setCurrentItem(w->Lvw->Row(1));
    w->Lvw_DblClick();
    EXPECT_TRUE(notices.Has(QStringLiteral("\n用户编号 :  U2\n2"), sndInfo)) << notices.Texts().join('|').toStdString();
}

// The listed window is the one the main window's list commands act on,
// under its title; its caption carries the count.
TEST_F(ResultList, TheListedWindowIsTheCurrentList)
{
    addCharges(3);
    fPView* w = list(kCharges, QStringLiteral("收费资料"));
    EXPECT_EQ(objLvw, w->Lvw);
    EXPECT_EQ(w->Lvw->Tag.toString(), QStringLiteral("收费资料"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("收费资料  总数: 3"));
    EXPECT_EQ(w->LblTitle[0]->text(), QStringLiteral("收费资料"));
    EXPECT_EQ(w->LblTitle[1]->text(), QStringLiteral("收费资料"));
    objLvw = nullptr;
    delete w;
    EXPECT_EQ(fPView::Existing(), nullptr);
}

// Ten buttons in one row under the list, in their order, none overlapping;
// the list fills the width down to 200 twips and a button above the bottom.
TEST_F(ResultList, ButtonsInOneRowUnderTheList)
{
    addCharges(1);
    fPView* w = list(kCharges);
    w->resize(1000, 600);
    const QList<QPushButton*> order{w->cmdPrV, w->cmdPrint, w->cmdPrintAll, w->cmdSet, w->CmdToOut,
                                    w->cmdNext, w->cmdPre, w->cmdAll, w->cmdListCount, w->cmdListCol};
    const QStringList captions{"预览 &V", "打印 &P", "打印全部 &A", "所选 &S", "导出 &O",
                               "下一页 &N", "上一页 &O", "全部 &A", "行数 &R", "列表项 &L"};
    for (int i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i]->text(), captions[i]);
        EXPECT_EQ(order[i]->y(), order[0]->y());
        EXPECT_GT(order[i]->y(), w->Lvw->geometry().bottom());
        if (i > 0) {
            EXPECT_GT(order[i]->x(), order[i - 1]->geometry().right());
        }
    }
    EXPECT_EQ(w->Lvw->x(), 0);
    EXPECT_EQ(w->Lvw->width(), w->width());
    EXPECT_LE(w->cmdListCol->geometry().bottom(), w->height());
    // Every button works, 打印全部 with its tool tip.
    for (QPushButton* b : {w->cmdPrV, w->cmdPrint, w->cmdSet, w->CmdToOut, w->cmdAll, w->cmdListCol})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(w->cmdPrintAll->isEnabled());
    EXPECT_EQ(w->cmdPrintAll->toolTip(), QStringLiteral("打印查找到的所有记录"));
}

}  // namespace
