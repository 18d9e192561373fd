// The grid editor as the settings menu opens it: the seven sources with
// their columns, titles, protected cells and drop-down list; the pop-up menu
// and its block commands; the spare lines; and a fee changed here as the
// business window next reads it.
#include <QComboBox>
#include <QMenu>

#include "GridTestSupport.h"
#include "admin/AdminCommands.h"
#include "business/fPayFind.h"
#include "core/common/Rights.h"
#include "business/fYeWu.h"
#include "platform/listprint/ListPrint.h"
#include "printing/modPrintOut.h"
#include "printing/fPrint.h"
#include "support/ModalHand.h"

using namespace gridtest;

namespace {

// What the opened editor showed, read while it was up.
struct Seen {
    // This counts every fZiLiaoSet that came up modal; each case requires exactly one.
    int opened = 0;
    QString title;
    QStringList columns;
    QStringList readOnly;   // "line name/column" of each cell that takes no typing
    QStringList list;       // the drop-down column's items
    int listColumn = 0;
    bool bNew = false;
    bool spare = false;     // lines follow the rows
    bool maximised = false;
};

// Reads the editor as it comes up, then lets it go with 放弃 (and closes
// the notices that come modal meanwhile).
std::function<void(QWidget*)> Reader(Seen& seen, const QString& nameColumn)
{
    // The callback is meant for a ModalHand and holds seen by reference, so seen must outlive the
    // hand.
    return [&seen, nameColumn](QWidget* modal) {
        auto* w = qobject_cast<fZiLiaoSet*>(modal);
        if (!w) {
            // Any other dialog, such as a notice, is rejected on the next event-loop turn so the
            // command can carry on.
            if (auto* d = qobject_cast<QDialog*>(modal))
                QTimer::singleShot(0, d, [d] { d->reject(); });
            return;
        }
        ++seen.opened;
        // The spare lines come with the window's activation.
        if (!w->bNew)
            QTest::qWaitFor([w] { return w->Grid->rowCount() > w->Model().Rows().size(); }, 2000);
        seen.title = w->Caption();
        seen.bNew = w->bNew;
        seen.listColumn = w->iEditCombolist;
        seen.maximised = w->isMaximized();
        for (const grid::Column& c : w->Model().Columns())
            seen.columns << c.name;
        const int names = w->Model().ColumnOf(nameColumn);
        // A cell counts as protected when it is neither editable nor checkable. It is recorded as
        // "<value in the name column>/<column>", e.g. "终端/级别代码".
        for (int line = 0; line < w->Model().Rows().size(); ++line)
            for (int c = 0; c < w->Model().Columns().size(); ++c)
                if (!(w->Grid->item(line, c)->flags() & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
                    seen.readOnly << w->Model().Cell(line, names) + QLatin1Char('/') + seen.columns.at(c);
        seen.spare = w->Grid->rowCount() > w->Model().Rows().size();
        // iEditCombolist counts from 1, with 0 meaning no drop-down column. The value 2 therefore
        // reads the list from column index 1.
        if (seen.listColumn > 0) {
            w->Grid->setCurrentCell(0, seen.listColumn - 1);
            // Opening the cell's editor creates the combo box named cboList under the grid, which
            // lets its items be read.
            w->Grid->editItem(w->Grid->item(0, seen.listColumn - 1));
            if (auto* combo = w->Grid->findChild<QComboBox*>(QStringLiteral("cboList")))
                for (int i = 0; i < combo->count(); ++i)
                    seen.list << combo->itemText(i);
        }
        // The cancel is queued so it runs inside the editor's own modal loop, after this callback
        // returns.
        QTimer::singleShot(0, w, [w] { w->cmdCancel->click(); });
    };
}

TEST_F(GridWindow, TheSevenSourcesOfTheSettingsMenu)
{
    OtherSeat(U(R"(INSERT INTO "小区代码" ("小区代码","小区名称","最大编号") VALUES ('A001','花园',0))"));
    // Code and name of each of the three built-in levels are expected to be protected in both 电视费用
    // views.
    const QStringList terminals{U("终端/级别代码"), U("终端/级别名称"), U("增机/级别代码"), U("增机/级别名称"),
                                U("付终端/级别代码"), U("付终端/级别名称")};
    QStringList items;
    // Twelve built-in business items, each with 编号 and 名称 protected, make 24 entries in the order
    // the grid shows them.
    for (const char* item : {"电视报停", "电视补卡", "电视过户", "电视迁移", "电视销户", "宽带报停", "宽带补卡", "宽带过户",
                             "宽带迁移", "宽带销户", "电视恢复", "电视复机"})
        items << U(item) + U("/编号") << U(item) + U("/名称");
    // The rights grid's columns are 编号 and 权限级别 followed by the 21 rights.
    QStringList rights{U("编号"), U("权限级别")};
    for (const char* r : {"业务查询", "空号查询", "权限设置", "优惠金设置", "报停查询", "欠费查询", "收费统计", "费用设置",
                          "区域设置", "人员设置", "开户业务", "缴费业务", "报停业务", "复机业务", "迁移业务", "过户业务",
                          "变更业务", "增机业务", "补卡业务", "销户业务", "用户设置"})
        rights << U(r);
    struct Case {
        const char* name;
        std::function<void(QWidget*)> command;
        bool uniformFees;
        const char* title;
        QStringList columns;
        const char* nameColumn;
        QStringList readOnly;
        QStringList list;
        int listColumn;
        bool bNew;
        const char* notice;
    };
    const Case cases[] = {
        {"区域代码", admin::SetQiYiDaiMa, true, "区域代码",
         {U("区域代码"), U("区域名称"), U("建设费用"), U("单位"), U("说明")}, "区域名称", {}, {}, 0, false, ""},
        {"小区代码", admin::SetXiaoQiDaiMa, true, "小区代码", {U("小区代码"), U("小区名称"), U("最大编号"), U("责任人")},
         "小区名称", {}, {}, 0, false, ""},
        {"电视费用", admin::SetDianShiFeiYong, true, "电视费用",
         {U("级别代码"), U("级别名称"), U("初装费"), U("维护费"), U("付终端初装费"), U("付终端维护费"), U("说明")},
         "级别名称", terminals, {}, 0, false, ""},
        {"业务费用, one table", admin::SetYeWuFeiYong, true, "业务费用", {U("编号"), U("名称"), U("费用")}, "名称", items,
         {}, 0, true, "您已在选项中设置了不同的电视级别的用户均执行相同的业务收费标准！"},
        {"业务费用, per level", admin::SetYeWuFeiYong, false, "电视费用",
         {U("级别代码"), U("级别名称"), U("迁移费"), U("报停费"), U("复机费"), U("过户费"), U("补卡费"), U("恢复费"),
          U("销户费")},
         "级别名称", terminals, {}, 0, true,
         "您已在选项中设置了不同的电视级别的用户均执行不同的业务收费标准，请设置不同级别的业务费标准！"},
        {"权限设置", admin::SetQuanXian, true, "权限设置", rights, "权限级别", {U("管理员/权限级别")}, {}, 0, false, ""},
        {"人员设置", admin::SetRenYuan, true, "人员设置", {U("编号"), U("权限级别"), U("姓名"), U("设置时间"), U("备注")},
         "姓名", {}, {U("管理员"), U("收费员")}, 2, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.Restart();
        // This flag decides what SetYeWuFeiYong opens: true gives the single 业务费用 table, false
        // gives the per-level 电视费用 view. Both open with fixed rows.
        bTongYiYeWuFei = c.uniformFees;
        Seen seen;
        {
            // The hand is in force only inside the braces, i.e. while the command runs.
            testenv::ModalHand hand(Reader(seen, U(c.nameColumn)));
            c.command(nullptr);
        }
        ASSERT_EQ(seen.opened, 1);
        EXPECT_EQ(seen.title, U(c.title));
        EXPECT_EQ(seen.columns, c.columns);
        EXPECT_EQ(seen.readOnly, c.readOnly);
        EXPECT_EQ(seen.listColumn, c.listColumn);
        EXPECT_EQ(seen.list, c.list);
        EXPECT_EQ(seen.bNew, c.bNew);
        // Spare lines follow the rows exactly when the rows are not fixed.
        EXPECT_EQ(seen.spare, !c.bNew);
        EXPECT_TRUE(seen.maximised);
        if (*c.notice)
            EXPECT_TRUE(notices.Has(U(c.notice), sndInfo));
    }
}

TEST_F(GridWindow, EachCommandNeedsItsRight)
{
    LogIn(U("张三"));   // 人员设置 and 业务查询 only
    struct Case {
        const char* name;
        std::function<void(QWidget*)> command;
        const char* right;
    };
    const Case cases[] = {
        {"区域代码", admin::SetQiYiDaiMa, "区域设置"}, {"小区代码", admin::SetXiaoQiDaiMa, "区域设置"},
        {"电视费用", admin::SetDianShiFeiYong, "费用设置"}, {"业务费用", admin::SetYeWuFeiYong, "费用设置"},
        {"权限设置", admin::SetQuanXian, "权限设置"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.Restart();
        int opened = 0;
        // Closing counts and closes any modal that comes up. The count must stay 0, because the
        // refusal notice comes before any window.
        testenv::ModalHand hand(testenv::ModalHand::Closing(&opened));
        c.command(nullptr);
        EXPECT_EQ(opened, 0);
        EXPECT_EQ(notices.Texts(),
                  QStringList{U("对不起，您无'") + U(c.right) + U("'权限!请通过管理员为您设置该权限!")});
    }
    // Manual numbering: the district grid only warns.
    LogIn(U("管理员"));
    // With manual numbering, the district command warns even an administrator and opens no grid.
    bXiaoQiBanHao = false;
    notices.Restart();
    int opened = 0;
    testenv::ModalHand hand(testenv::ModalHand::Closing(&opened));
    admin::SetXiaoQiDaiMa(nullptr);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(notices.Has(U("您的用户编号设置对于小区来说没有意义！提示：只有将用户编号方法为小区代码+该用户在小区中的唯一编号，设定小区才有意义！"),
                            sndWarning));
}

TEST_F(GridWindow, ARightChangedInTheRightsGridIsInForceAtOnce)
{
    // The cashiers get 区域设置; 张三 may open the area grid at once.
    testenv::ModalHand hand([](QWidget* modal) {
        auto* w = qobject_cast<fZiLiaoSet*>(modal);
        if (!w)
            return;
        // The cashiers' line gets 1 in its 区域设置 cell. The grid is committed with OK, and 张三 is
        // logged in afterwards with nothing else reloaded.
        Type(w, LineOf(w, U("权限级别"), U("收费员")), U("区域设置"), U("1"));
        QTimer::singleShot(0, w, [w] { w->cmdOk->click(); });
    });
    admin::SetQuanXian(nullptr);
    LogIn(U("张三"));
    EXPECT_TRUE(modFunctions::HasRight(U("区域设置")));
}

TEST_F(GridWindow, TheSeatsOperatorIsReadAfreshAfterTheOperatorsGrid)
{
    testenv::ModalHand hand([](QWidget* modal) {
        auto* w = qobject_cast<fZiLiaoSet*>(modal);
        if (!w)
            return;
        // The administrator's own line is renamed. After the commit, the operator name, status
        // panel 3 and rSysUser all carry the new name, and his rights stay in force.
        Type(w, LineOf(w, U("姓名"), U("管理员")), U("姓名"), U("老王"));
        QTimer::singleShot(0, w, [w] { w->cmdOk->click(); });
    });
    admin::SetRenYuan(nullptr);
    EXPECT_EQ(sCaoZuoYuan, U("老王"));
    EXPECT_EQ(frame.panels.value(3), U("老王"));
    EXPECT_EQ(rSysUser->Value(U("姓名")).toString(), U("老王"));
    EXPECT_TRUE(modFunctions::HasRight(U("权限设置")));
}

TEST_F(GridWindow, TheDeleteGuardKeepsTheBuiltInRows)
{
    struct Case {
        const char* name;
        QString source;
        const char* nameColumn;
        const char* row;
        const char* message;
    };
    const Case cases[] = {
        {"the terminal level", U("SELECT 级别代码,级别名称,初装费,维护费,付终端初装费,付终端维护费,说明 FROM 电视费用"), "级别名称",
         "终端", "不能删除修改此终端!终端参数设置了每个终端的增机费及每月每一个选通的维护费!"},
        {"the administrators' level", U("权限设置"), "权限级别", "管理员",
         "不能删除管理员！如果确实要删除此人员，请先将其级别更改为非管理员级别，然后再删除此人员。"},
        {"an operator at the administrators' level", kUsers, "姓名", "管理员",
         "不能删除管理员！如果确实要删除此人员，请先将其级别更改为非管理员级别，然后再删除此人员。"},
        {"a built-in business item", U("SELECT * FROM 业务费用"), "名称", "电视过户", "不能删除此业务项目!此项目为内置业务项目!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.Restart();
        fZiLiaoSet* w = Open(c.source, U("设置"));
        const int line = LineOf(w, U(c.nameColumn), U(c.row));
        ASSERT_GE(line, 0);
        const int rows = w->Model().Rows().size();
        // EnableBlock(true) makes the delete command available just as a block selection would, so
        // only the guard can refuse it.
        SelectLines(w, line, line);
        w->Menu()->EnableBlock(true);
        w->Menu()->mnuDelete->trigger();
        EXPECT_TRUE(notices.Has(U(c.message), sndError));
        // Nothing is removed from the grid and nothing is queued in Deleted for the commit.
        EXPECT_EQ(w->Model().Rows().size(), rows);
        EXPECT_TRUE(w->Model().Deleted().isEmpty());
        w->cmdCancel->click();
    }
    // The terminal level's fees stay editable.
    fZiLiaoSet* w = Open(U("SELECT 级别代码,级别名称,初装费,维护费,付终端初装费,付终端维护费,说明 FROM 电视费用"), U("电视费用"));
    // The terminal level's names are protected, but its fee cells still take typing and are
    // written.
    Type(w, LineOf(w, U("级别名称"), U("终端")), U("维护费"), U("3"));
    w->cmdOk->click();
    EXPECT_DOUBLE_EQ(Stored(U(R"(SELECT "维护费" FROM "电视费用" WHERE "级别名称" = '终端')")).toDouble(), 3);
    // With his level changed, the former administrator may go.
    OtherSeat(U(R"(INSERT INTO "SysUser" ("编号","权限级别","姓名") VALUES ('05','管理员','赵六'))"));
    w = Open(kUsers, U("人员设置"));
    const int zhao = LineOf(w, U("姓名"), U("赵六"));
    Type(w, zhao, U("权限级别"), U("收费员"));
    SelectLines(w, zhao, zhao);
    w->Menu()->EnableBlock(true);
    w->Menu()->mnuDelete->trigger();
    w->cmdOk->click();
    EXPECT_EQ(Count(U("SysUser"), U("\"姓名\" = '赵六'")), 0);
}

TEST_F(GridWindow, DeleteRecordsTakesTheRowsOfTheBlockByRowNumberClicks)
{
    // Together with 01 and 02, this gives five area rows.
    for (const char* code : {"03", "04", "05"})
        OtherSeat(U(R"(INSERT INTO "区域代码" ("区域代码","区域名称") VALUES (?,?))"), {U(code), U("区") + U(code)});
    fZiLiaoSet* w = Open(kAreas, U("区域代码"));
    // Row numbers 2 and 4 clicked, the second with Shift, as the operator selects lines 2 to 4.
    QHeaderView* rowsHead = w->Grid->verticalHeader();
    // Gives the centre of a line's row-number section, in the coordinates of the vertical header's
    // viewport.
    const auto at = [rowsHead](int line) {
        return QPoint(rowsHead->width() / 2, rowsHead->sectionViewportPosition(line) + rowsHead->sectionSize(line) / 2);
    };
    QTest::mouseClick(rowsHead->viewport(), Qt::LeftButton, Qt::NoModifier, at(1));
    ASSERT_TRUE(w->Menu()->mnuGrid->isVisible());
    w->Menu()->mnuGrid->hide();
    QTest::mouseClick(rowsHead->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(3));
    EXPECT_TRUE(w->Menu()->mnuGrid->isVisible());
    EXPECT_TRUE(w->Menu()->mnuDelete->isEnabled());
    w->Menu()->mnuDelete->trigger();
    w->Menu()->mnuGrid->hide();
    // Held until the commit.
    EXPECT_EQ(Count(U("区域代码")), 5);
    EXPECT_EQ(Shown(w, 1, U("区域代码")), U("05"));
    w->cmdOk->click();
    EXPECT_EQ(Stored(U(R"(SELECT group_concat("区域代码") FROM "区域代码")")).toString(), U("01,05"));
}

TEST_F(GridWindow, RemoveLinesTakesThemFromTheEndAndDeletesNothing)
{
    fZiLiaoSet* w = Open(kAreas, U("区域代码"));
    // The count includes the spare lines.
    const int lines = w->Grid->rowCount();
    SelectLines(w, 0, 1);
    w->Menu()->EnableBlock(true);
    // Removing takes two lines from the end of the grid, whichever lines are selected. The first
    // two rows therefore still show 城东 and 城西.
    w->Menu()->mnuRemove->trigger();
    EXPECT_EQ(w->Grid->rowCount(), lines - 2);
    EXPECT_EQ(w->txtRows->text(), QString::number(lines - 2));
    EXPECT_EQ(Shown(w, 0, U("区域名称")), U("城东"));
    EXPECT_EQ(Shown(w, 1, U("区域名称")), U("城西"));
    w->Menu()->mnuAddRow->trigger();
    EXPECT_EQ(w->Grid->rowCount(), lines - 1);
    // Fewer lines than rows: the rows are hidden, not deleted.
    w->txtRows->setText(U("abc"));
    w->txtRows_Change();
    EXPECT_EQ(w->Grid->rowCount(), 0);
    w->cmdOk->click();
    EXPECT_EQ(Count(U("区域代码")), 2);
}

TEST_F(GridWindow, ClearContentsEmptiesTheBlockButNotTheProtectedNames)
{
    fZiLiaoSet* w = Open(U("SELECT 级别代码,级别名称,初装费,维护费,付终端初装费,付终端维护费,说明 FROM 电视费用"), U("电视费用"));
    const int terminal = LineOf(w, U("级别名称"), U("终端"));
    const int normal = LineOf(w, U("级别名称"), U("普通"));
    w->Grid->clearSelection();
    // Columns 1 to 3 include the protected 级别名称, which must survive the clear, so the query below
    // still finds '终端' with both fees NULL.
    w->Grid->setRangeSelected(QTableWidgetSelectionRange(terminal, 1, terminal, 3), true);
    w->Menu()->EnableBlock(true);
    w->Menu()->mnuClear->trigger();
    w->Grid->clearSelection();
    w->Grid->setRangeSelected(QTableWidgetSelectionRange(normal, 4, normal, 5), true);
    w->Menu()->mnuClear->trigger();
    w->cmdOk->click();
    EXPECT_EQ(Count(U("电视费用"), U("\"级别名称\" = '终端' AND \"初装费\" IS NULL AND \"维护费\" IS NULL")), 1);
    EXPECT_EQ(Count(U("电视费用"), U("\"级别名称\" = '普通' AND \"付终端初装费\" IS NULL AND \"付终端维护费\" IS NULL")), 1);
}

TEST_F(GridWindow, TheMenuPopsUpOnlyOverAGridWithLooseRows)
{
    struct Case {
        const char* name;
        bool bNew;
    };
    // Here bNew means the rows are fixed: the menu and the block commands stay off.
    for (const Case c : {Case{"normal grid", false}, Case{"fixed rows", true}}) {
        SCOPED_TRACE(c.name);
        fZiLiaoSet* w = Open(U("SELECT * FROM 业务费用"), U("业务费用"), c.bNew);
        QTest::mouseClick(w->Grid->verticalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(5, w->Grid->verticalHeader()->sectionViewportPosition(0) + 3));
        EXPECT_EQ(w->Menu()->mnuGrid->isVisible(), !c.bNew);
        EXPECT_EQ(w->Menu()->mnuDelete->isEnabled(), !c.bNew);
        w->Menu()->mnuGrid->hide();
        // A click on one cell disables the block commands; a right click still pops up.
        const QRect cell = w->Grid->visualItemRect(w->Grid->item(1, 2));
        QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        EXPECT_FALSE(w->Menu()->mnuDelete->isEnabled());
        EXPECT_FALSE(w->Menu()->mnuClear->isEnabled());
        EXPECT_FALSE(w->Menu()->mnuRemove->isEnabled());
        EXPECT_TRUE(w->Menu()->mnuAddRow->isEnabled());
        w->Grid_RightClick(w->mapToGlobal(QPoint(50, 50)));
        EXPECT_EQ(w->Menu()->mnuGrid->isVisible(), !c.bNew);
        w->Menu()->mnuGrid->hide();
        // Activation: ten spare lines more, only where rows are loose.
        const int lines = w->Grid->rowCount();
        // Activating again adds ten more spare lines, but none to a grid with fixed rows.
        w->Form_Activate();
        EXPECT_EQ(w->Grid->rowCount(), lines + (c.bNew ? 0 : 10));
    }
}

TEST_F(GridWindow, PrintPreviewShowsTheGridWithItsSpareLines)
{
    int previews = 0;
    // The print dialog answers false, and the preview only counts how often it was asked for. The
    // dialogs are reset after the trigger.
    platform::ListPrint::SetDialogs({[](QPrinter&) { return false; },
                                     [&previews](QPrinter&, const std::function<void(QPrinter*)>&) { ++previews; }});
    fZiLiaoSet* w = Open(kAreas, U("区域代码"));
    // Four lines means the two stored rows and two spare lines. At five columns that makes 20
    // cells, 10 of them empty for the spare lines.
    w->SetRows(4);
    Type(w, 0, U("单位"), U("供电局"));   // as the grid stands, held or not
    w->Menu()->mnuPrintPrevw->trigger();
    platform::ListPrint::SetDialogs({});

    EXPECT_EQ(previews, 1);
    ASSERT_NE(modPrintOut::objListPrint, nullptr);
    EXPECT_TRUE(modPrintOut::objListPrint->Preview());
    EXPECT_EQ(modPrintOut::objListPrint->Title(), U("区域代码"));
    EXPECT_EQ(modPrintOut::objListPrint->Heads(), (QStringList{U("区域代码"), U("区域名称"), U("建设费用"), U("单位"), U("说明")}));
    QStringList cells{U("01"), U("城东"), U("150"), U("供电局"), QString(), U("02"), U("城西"), U("80"), QString(), QString()};
    for (int i = 0; i < 10; ++i)
        cells << QString();
    EXPECT_EQ(modPrintOut::objListPrint->Cells(), cells);
}

TEST_F(GridWindow, TheAreaGridWarnsWhileTheConstructionFeeIsOff)
{
    struct Case {
        const char* name;
        const char* caption;
        const char* setting;   // System\cekJianSheFei, "" unset
        bool tip;
    };
    // The tip shows only for the area caption when the setting is explicitly "0". An unset setting
    // and the district caption give no tip.
    const Case cases[] = {
        {"areas, fee off", "区域代码", "0", true},
        {"areas, fee on", "区域代码", "1", false},
        {"areas, never set", "区域代码", "", false},
        {"districts, fee off", "小区代码", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings are cleared so the "never set" case sees no value left over from an earlier
        // case.
        testenv::ClearSettings();
        if (*c.setting)
            SaveSetting(U("Kestrune"), U("System"), U("cekJianSheFei"), U(c.setting));
        // Every case opens the district source, so the tip follows the caption, not the source.
        fZiLiaoSet* w = Open(U("小区代码"), U(c.caption));
        w->Form_Activate();
        EXPECT_EQ(w->lblTip->isVisible(), c.tip);
        if (c.tip)
            EXPECT_EQ(w->lblTip->text(), U("注意: 在系统选项中已取消建设费！要收取建设费，请在系统设置中设置！"));
    }
}

TEST_F(GridWindow, AFeeChangedHereIsWhatTheBusinessWindowChargesNext)
{
    // With per-level business fees, 过户费 is read from the 电视费用 row of the chosen level.
    bTongYiYeWuFei = false;
    fZiLiaoSet* w = Open(U("SELECT 级别代码,级别名称,初装费,维护费,付终端初装费,付终端维护费,说明 FROM 电视费用"), U("电视费用"));
    Type(w, LineOf(w, U("级别名称"), U("普通")), U("维护费"), U("30"));
    w->cmdOk->click();
    // The per-level business-fee view opens with fixed rows, as SetYeWuFeiYong does.
    w = Open(U("SELECT 级别代码,级别名称,迁移费,报停费,复机费,过户费,补卡费,恢复费,销户费 FROM 电视费用"), U("电视费用"), true);
    Type(w, LineOf(w, U("级别名称"), U("普通")), U("过户费"), U("15"));
    w->cmdOk->click();

    fYeWu::doSetOptions(6);
    fYeWu* yewu = fYeWu::Instance();
    ASSERT_NE(yewu, nullptr);
    yewu->cboDSJiBue->setEditText(U("普通"));
    const business::YingJiaoInput input = yewu->GatherYingJiao();
    // The business window gathers each fee at a hundredfold: 30 stored becomes 3000 and 15 becomes
    // 1500.
    EXPECT_EQ(input.sngWeiHuFei, 3000);
    EXPECT_EQ(input.sngGuoHuFei, 1500);
    // The window instances created by the business window are deleted so they do not carry over
    // into later tests.
    delete fYeWu::Instance();
    delete fPayFind::Instance();
    delete fPrint::Instance();
}

}  // namespace
