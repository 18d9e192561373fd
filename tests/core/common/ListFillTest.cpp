// Filling a list in one pass (the charge history and other short lists), the
// subtotal row and the check marks of the list pop-up menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QProgressBar>

#include "core/common/AppError.h"
#include "core/common/ListFill.h"
#include "core/common/basGlobal.h"
#include "core/db/Schema.h"
#include "platform/dao/Dao.h"
#include "support/FakeFrame.h"
#include "support/TestEnv.h"
#include "widgets/ListView.h"

// Lets googletest show a QString in a failed expectation as its text in quotes, through
// toStdString, rather than as raw bytes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Gathers row r's texts from column 0 through ColumnCount() - 1, so one comparison checks the row
// text and every subitem together.
QStringList rowTexts(const ListView& lvw, int r)
{
    QStringList texts;
    for (int c = 0; c < lvw.ColumnCount(); ++c)
        texts << lvw.Text(r, c);
    return texts;
}

QStringList headers(const ListView& lvw)
{
    QStringList texts;
    for (int c = 0; c < lvw.ColumnCount(); ++c)
        texts << lvw.ColumnText(c);
    return texts;
}

// A frame with a progress bar and the list pop-up menu's three toggles.
class ListFrame : public testenv::FakeFrame {
public:
    // The bar spans 0 to 100 so a finished fill can be checked at 100; each toggle also gets its
    // name as its object name, which is what Checked compares.
    ListFrame()
    {
        bar.setRange(0, 100);
        for (const char* name : {"mnuMulicSel", "mnuPopFullRow", "mnuPopGrid"}) {
            QAction* a = menu.addAction(QLatin1String(name));
            a->setObjectName(QLatin1String(name));
            a->setCheckable(true);
        }
    }
    QProgressBar* ProgressBar() override { return &bar; }
    QMenu* ListPopupMenu() override { return &menu; }
    bool Checked(const char* name)
    {
        for (QAction* a : menu.actions())
            if (a->objectName() == QLatin1String(name))
                return a->isChecked();
        return false;
    }
    QProgressBar bar;
    QMenu menu;
};

// Each test gets a database of its own, made by CreateEmptyDatabase in a fresh folder and opened
// with the same key, so rows added here reach no other test.
class FillLvw : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = testenv::NewFolder("db") + "/tvdata.Dat";
        CreateEmptyDatabase(path, QStringLiteral("k"));
        db = ws.OpenDatabase(path, QStringLiteral("k"));
        // Three rows that reach each value text: the first has every field set and 报停状态 1, the
        // second has Nulls in the text, date and amount with 报停状态 0, the third has a Null 报停状态.
        db->Execute(QStringLiteral("INSERT INTO \"电视资料\" (\"流水号\", \"级别名称\", \"终止日期\", \"报停状态\", \"暂挂费用\") "
                                   "VALUES ('000001', '甲', '2004-03-31', 1, 12.5), ('000002', NULL, NULL, 0, NULL), "
                                   "('000003', '乙', '2005-01-01', NULL, 320.1)"));
    }
    dao::RecordsetPtr open(const QString& sql) { return db->OpenRecordset(sql, dao::dbOpenSnapshot); }

    dao::Workspace ws;
    dao::DatabasePtr db;
};

TEST_F(FillLvw, AnEmptyRecordsetLeavesNoColumns)
{
    ListView lvw;
    lvw.AddColumn(QStringLiteral("旧"));
    lvw.AddRow(QStringLiteral("旧行"));
    // WHERE 0 matches no row yet still names the fields; the fill must report false and clear the
    // column and row set up just above.
    auto rs = open(QStringLiteral("SELECT * FROM \"电视资料\" WHERE 0"));
    EXPECT_FALSE(FillLvwFromRs(*rs, &lvw));
    EXPECT_EQ(lvw.ColumnCount(), 0);
    EXPECT_EQ(lvw.RowCount(), 0);
}

// 报停状态 已停/未停, a Boolean named 性别 女/男, other Booleans 是/否, Null
// empty, dates and numbers as they stand; field 0 is shown even when hidden.
TEST_F(FillLvw, ValueTextsAndHiddenFields)
{
    ListFrame frame;
    frame.bar.setVisible(true);
    // One flag per selected field, seven in all: field 0 is flagged yet stays as the row text,
    // field 2 (藏) goes, so six headers remain.
    const QList<bool> hideCol{true, false, true, false, false, false, false};
    // 报停状态 is read twice, the second time named 性别 to reach the gender texts; 终止日期 is read twice
    // so the hidden copy can be told from the shown one.
    auto rs = open(QStringLiteral("SELECT \"流水号\", \"级别名称\", \"终止日期\" AS \"藏\", \"终止日期\", \"报停状态\", "
                                  "\"报停状态\" AS \"性别\", \"暂挂费用\" FROM \"电视资料\" ORDER BY \"流水号\""));
    rs->MoveNext();   // the filler starts from the first record whatever the position
    ListView lvw;
    EXPECT_TRUE(FillLvwFromRs(*rs, &lvw, hideCol));
    EXPECT_EQ(headers(lvw), (QStringList{"流水号", "级别名称", "终止日期", "报停状态", "性别", "暂挂费用"}));
    ASSERT_EQ(lvw.RowCount(), 3);
    // For 000001, 报停状态 1 reads 已停 and, named 性别, 女; the amount 12.5 keeps its text unpadded.
    EXPECT_EQ(rowTexts(lvw, 0), (QStringList{"000001", "甲", "2004-03-31", "已停", "女", "12.5"}));
    EXPECT_EQ(rowTexts(lvw, 1), (QStringList{"000002", "", "", "未停", "男", ""}));
    EXPECT_EQ(rowTexts(lvw, 2), (QStringList{"000003", "乙", "2005-01-01", "", "", "320.1"}));
    // After the last record the bar stands at its maximum and is hidden again, and status panel 1
    // is set back to 就绪.
    EXPECT_EQ(frame.bar.value(), 100);
    EXPECT_FALSE(frame.bar.isVisible());
    EXPECT_EQ(frame.panels.value(1), QStringLiteral("就绪"));

    // A second fill into the same list replaces the first one's columns and rows; the new
    // database's 管理员 row has 业务查询 true, shown as 是.
    auto rights = open(QStringLiteral("SELECT \"权限级别\", \"业务查询\" FROM \"权限设置\""));
    EXPECT_TRUE(FillLvwFromRs(*rights, &lvw));
    EXPECT_EQ(rowTexts(lvw, 0), (QStringList{"管理员", "是"}));
}

// The subtotal row adds up the leading numbers of every row already there.
TEST(AddListSubTotal, TotalsTheLeadingNumbersOfEveryRow)
{
    ListView lvw;
    for (const char* h : {"名", "金额", "甲", "乙"})
        lvw.AddColumn(QString::fromUtf8(h));
    AddListSubTotal(&lvw, 1, 0, 0);
    EXPECT_EQ(lvw.RowCount(), 0);   // nothing to total

    // Column 1 totals 12.50 + 7.5 + 0 = 20.00, a text with no leading number counting 0; column 2
    // takes 2 from 2元, so 1 + 2 + 3 = 6.00; column 3 gives 0 + 0 + 4.125, rounded to 4.13.
    const char* const amounts[][3] = {{"12.50", "1", "x"}, {"7.5", "2元", ""}, {"没有数字", "3", "4.125"}};
    for (const auto& a : amounts) {
        QTreeWidgetItem* row = lvw.AddRow(QStringLiteral("行"));
        for (int c = 0; c < 3; ++c)
            row->setText(c + 1, QString::fromUtf8(a[c]));
    }
    AddListSubTotal(&lvw, 1, 2, 3);
    ASSERT_EQ(lvw.RowCount(), 4);
    EXPECT_EQ(rowTexts(lvw, 3), (QStringList{"列表小计：", "20.00", "6.00", "4.13"}));
    // The earlier subtotal row now counts like any other row, so column 1 doubles to 40.00; a run
    // of 0 to 0 totals no extra columns and leaves them empty.
    AddListSubTotal(&lvw, 1, 0, 0);
    EXPECT_EQ(rowTexts(lvw, 4), (QStringList{"列表小计：", "40.00", "", ""}));

    // Column 0 holds the row text and 4 is past the last of the four columns; each must raise
    // AppError 380.
    for (int bad : {0, 4}) {
        try {
            AddListSubTotal(&lvw, bad, 0, 0);
            ADD_FAILURE() << "column " << bad << " accepted";
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number(), 380);
        }
    }
}

// Amounts add up in whole fen, each cell's leading number rounded to the
// fen as its text reads.
TEST(AddListSubTotal, AddsWholeFen)
{
    // Worked cases: three cells of 0.004 each round to 0.00 and total 0.00, where adding first
    // would give 0.012; 1.005 and 2.005 round to 1.01 and 2.01, giving 3.02; leading blanks are
    // skipped, so 5元 counts 5.
    const struct {
        const char* name;
        QStringList cells;
        const char* total;
    } cases[] = {
        {"tenths that binary fractions miss", {"0.1", "0.2"}, "0.30"},
        {"amounts and a word", {"12.50", "7.5", "没有数字"}, "20.00"},
        {"each cell rounded to the fen first", {"0.004", "0.004", "0.004"}, "0.00"},
        {"half a fen rounds away from zero", {"1.005", "2.005"}, "3.02"},
        {"leading numbers of texts", {"45(3)", "  5元", ""}, "50.00"},
        {"negative amounts", {"-3.10", "1"}, "-2.10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListView lvw;
        lvw.AddColumn(QStringLiteral("名"));
        lvw.AddColumn(QStringLiteral("金额"));
        for (const QString& cell : c.cells)
            lvw.AddRow(QStringLiteral("行"))->setText(1, cell);
        AddListSubTotal(&lvw, 1, 0, 0);
        ASSERT_EQ(lvw.RowCount(), c.cells.size() + 1);
        EXPECT_EQ(rowTexts(lvw, c.cells.size()), (QStringList{"列表小计：", QString::fromUtf8(c.total)}));
    }
}

// A column outside the list, the sum column or one of the run, is refused
// before any row is added.
TEST(AddListSubTotal, RefusesAColumnOutsideTheListAndAddsNothing)
{
    const struct {
        const char* name;
        int sum, from, to;
    } cases[] = {
        {"the row text", 0, 0, 0},
        {"past the last column", 3, 0, 0},
        {"a run past the last column", 1, 2, 3},
        {"a run from before the first", 1, -1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Three columns, 0 to 2, and one data row; each case must throw AppError 380 and leave
        // that single row in place.
        ListView lvw;
        for (const char* h : {"名", "甲", "乙"})
            lvw.AddColumn(QString::fromUtf8(h));
        lvw.AddRow(QStringLiteral("行"))->setText(1, QStringLiteral("1"));
        try {
            AddListSubTotal(&lvw, c.sum, c.from, c.to);
            ADD_FAILURE() << "accepted";
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number(), 380);
        }
        EXPECT_EQ(lvw.RowCount(), 1);
    }
}

TEST(SyncListMenu, MarksFollowTheCurrentList)
{
    ListFrame frame;
    ListView lvw;
    // objLvw is the global current list that SyncListMenu reads; it is cleared at the end so it
    // never points at the list destroyed when the test returns.
    objLvw = &lvw;
    lvw.SetMultiSelect(true);
    lvw.SetFullRowSelect(false);
    lvw.SetGridLines(true);
    SyncListMenu();
    EXPECT_TRUE(frame.Checked("mnuMulicSel"));
    EXPECT_FALSE(frame.Checked("mnuPopFullRow"));
    EXPECT_TRUE(frame.Checked("mnuPopGrid"));
    lvw.SetMultiSelect(false);
    lvw.SetFullRowSelect(true);
    SyncListMenu();
    EXPECT_FALSE(frame.Checked("mnuMulicSel"));
    EXPECT_TRUE(frame.Checked("mnuPopFullRow"));
    objLvw = nullptr;
}

}  // namespace
