// The status table's dialog and its two list windows: the choices at
// opening, a table of districts, a merged table, no matching district, an
// error, the dialog kept after a merge, and what the lists do on a double
// click, a column click and activation.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <functional>

#include "StatusTestSupport.h"
#include "core/common/ListExport.h"
#include "core/common/MainWindow.h"
#include "platform/Dialogs.h"
#include "queries/fLvw.h"
#include "queries/fYunYingZhangTai.h"
#include "support/FakeFrame.h"
#include "support/ModalHand.h"
#include "support/Notices.h"
#include "support/SheetReadBack.h"
#include "widgets/DateBox.h"
#include "widgets/ListView.h"

namespace {

using statustest::Tv;

class StatusWindows : public statustest::StatusDb {
protected:
    void SetUp() override
    {
        StatusDb::SetUp();
        main.setGeometry(0, 0, 1024, 768);
        SetMainWindow(&main);
        core::SetTodayForTests(QDate(2026, 5, 20));
        district(QStringLiteral("1101"), QStringLiteral("张三"));
        district(QStringLiteral("1102"), QStringLiteral("李四"));
        district(QStringLiteral("2201"));
        subscriber("11010001", "2025-01-01", Tv{"2026-12-31", 0, "缴费", "2026-02-01"});
        subscriber("11010002", "2026-03-01", Tv{"2026-03-31", 0, "开户", "2026-03-01"});
        subscriber("11020001", "2025-01-01", Tv{"2026-12-31", 1, "报停", "2026-04-01"});
        subscriber("22010001", "2025-01-01", Tv{"2026-12-31", 0, "缴费", "2026-02-01"});
        charge("11010001", "2026-02-01", 100, 80, -20);
        charge("11020001", "2026-02-01", 60, 60);
        charge("22010001", "2026-02-01", 30, 30);
    }
    void TearDown() override
    {
        delete fYunYingZhangTai::Kept();
        delete fLvw::Existing();
        delete fLvw2::Existing();
        objLvw = nullptr;
        SetMainWindow(nullptr);
        StatusDb::TearDown();
    }

    // The table of the districts `pattern` names, asked in the dialog `d`.
    static fLvw* tableOf(fYunYingZhangTai& d, const QString& pattern)
    {
        d.show();
        d.txtQiYi->setText(pattern);
        d.cmdOk->click();
        return fLvw::Existing();
    }

    static QStringList rows(const ListView* lvw)
    {
        QStringList out;
        for (int r = 0; r < lvw->RowCount(); ++r)
            out << querytest::ConnectedDb::row(lvw, r).join(QLatin1Char('|'));
        return out;
    }

    QWidget main;
    testenv::FakeFrame frame;
    testenv::Notices notices;
};

TEST_F(StatusWindows, TheDialogAsItOpens)
{
    fYunYingZhangTai d(&main);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("运营状态表"));
    EXPECT_TRUE(d.optXiaoQi[2]->isChecked());
    EXPECT_EQ(d.optXiaoQi[0]->text(), QStringLiteral("合并统计同类小区，确定合并的位数:"));
    EXPECT_EQ(d.optXiaoQi[1]->text(), QStringLiteral("合并统计所有小区;"));
    EXPECT_EQ(d.optXiaoQi[2]->text(), QStringLiteral("统计某个小区，请输入该小区的代码:"));
    EXPECT_TRUE(d.txtQiYi->text().isEmpty());
    EXPECT_TRUE(d.txtXiaoQi->text().isEmpty());
    EXPECT_EQ(d.dtpTimeStart->date(), QDate(2026, 1, 1));
    EXPECT_EQ(d.dtpEnd->date(), QDate(2026, 12, 31));
    EXPECT_FALSE(d.lblTip->isEnabled());
    EXPECT_TRUE(d.cmdOk->isDefault());
    EXPECT_EQ(d.Label4->text().split(QLatin1Char('\n')).size(), 12);
    EXPECT_TRUE(d.Label4->text().startsWith(QStringLiteral("总户数 (至截止日期止各小区的用户总数)\n新装户")));
}

// One row per district in fLvw, inside the frame, the list the current one
// under its title; the dialog goes.
TEST_F(StatusWindows, ATableOfDistricts)
{
    fYunYingZhangTai d(&main);
    fLvw* w = tableOf(d, QStringLiteral("11*"));
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.KeepAfterClose());
    EXPECT_TRUE(frame.children.contains(w));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("运营状态表"));
    EXPECT_EQ(querytest::ConnectedDb::headers(w->Lvw).join(QLatin1Char('|')),
              QStringLiteral("单位(小区)|总户数|新装户|报停户|强停户|欠费户|减免户|应收户|已收户|应收合计|实收合计|比率|责任人"));
    EXPECT_EQ(rows(w->Lvw), (QStringList{"1101|2|1|0|0|1|1|2|1|100|80|0.80|张三", "1102|1|0|1|0|0|0|0|0|60|60|1.00|李四"}));
    w->Form_Activate();
    EXPECT_EQ(objLvw, w->Lvw);
    EXPECT_EQ(w->Lvw->Tag.toString(), QStringLiteral("运营状态表"));
    EXPECT_EQ(fLvw2::Existing(), nullptr);
}

// The groups in fLvw2; the districts' window closes; the dialog stays, hidden.
TEST_F(StatusWindows, AMergedTable)
{
    fLvw::Instance()->ShowInFrame();   // a table of districts from before
    fYunYingZhangTai d(&main);
    d.show();
    d.optXiaoQi[0]->setChecked(true);
    d.txtXiaoQi->setText(QStringLiteral("1"));
    d.cmdOk->click();
    EXPECT_EQ(fLvw::Existing(), nullptr);
    fLvw2* w = fLvw2::Existing();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.KeepAfterClose());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("运营状态表--小区统计(相关操作请按下右键)"));
    EXPECT_EQ(rows(w->Lvw), (QStringList{"1|3|1|1|0|1|1|2|1|160|140|0.88|张三", "2|1|0|0|0|0|0|1|1|30|30|1.00|"}));
    w->Form_Activate();
    EXPECT_EQ(objLvw, w->Lvw);
    EXPECT_EQ(w->Lvw->Tag.toString(), QStringLiteral("运营状态表(小区统计)"));

    d.optXiaoQi[1]->setChecked(true);
    d.cmdOk->click();
    EXPECT_EQ(rows(w->Lvw), (QStringList{"所有小区|4|1|1|0|1|1|3|2|190|170|0.89|张三"}));
}

// No matching district: the notice, the dialog open with what was typed, the
// districts' window emptied down to its headers.
TEST_F(StatusWindows, NoMatchingDistrict)
{
    fLvw* old = fLvw::Instance();
    old->ShowTable({queries::StatusRow{}});
    fYunYingZhangTai d(&main);
    d.show();
    d.txtQiYi->setText(QStringLiteral("9*"));
    d.cmdOk->click();
    EXPECT_TRUE(notices.Has(QStringLiteral("没有符合条件的小区！"), sndWarning)) << notices.Texts().join('|').toStdString();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.txtQiYi->text(), QStringLiteral("9*"));
    ASSERT_EQ(fLvw::Existing(), old);
    EXPECT_EQ(old->Lvw->RowCount(), 0);
    EXPECT_EQ(old->Lvw->ColumnCount(), 13);
}

// A failure on the way is reported and the dialog stays open.
TEST_F(StatusWindows, AnErrorLeavesTheDialogOpen)
{
    dbMain->Execute(QStringLiteral(R"(DROP TABLE "电视资料")"));
    fYunYingZhangTai d(&main);
    d.show();
    d.txtQiYi->setText(QStringLiteral("1101"));
    d.cmdOk->click();
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(notices.list.size(), 1u);
    EXPECT_EQ(notices.list[0].sound, sndWarning);
    EXPECT_TRUE(notices.list[0].text.endsWith(QStringLiteral("如有问题，请与程序供应商联系!"))) << notices.list[0].text.toStdString();
    EXPECT_EQ(fLvw::Existing(), nullptr);
}

// Opened from the menu: after a merged table the next opening shows the same
// choices; after a table of districts, or 取消, it starts afresh.
TEST_F(StatusWindows, TheDialogKeptAfterAMerge)
{
    QStringList seen;
    // Each opening gets a hand of its own: the kept dialog comes up again.
    auto open = [&](std::function<void(fYunYingZhangTai*)> act) {
        testenv::ModalHand hand([&](QWidget* w) {
            auto* d = qobject_cast<fYunYingZhangTai*>(w);
            if (!d)
                return;
            seen << QStringLiteral("%1/%2/%3").arg(int(d->optXiaoQi[0]->isChecked())).arg(d->txtXiaoQi->text(), d->txtQiYi->text());
            QTimer::singleShot(0, d, [d, act] { act(d); });
        });
        fYunYingZhangTai::Open();
    };
    open([](fYunYingZhangTai* d) {
        d->optXiaoQi[0]->setChecked(true);
        d->txtXiaoQi->setText(QStringLiteral("2"));
        d->cmdOk->click();
    });
    ASSERT_NE(fYunYingZhangTai::Kept(), nullptr);
    ASSERT_NE(fLvw2::Existing(), nullptr);
    EXPECT_EQ(fLvw2::Existing()->Lvw->RowCount(), 2);
    open([](fYunYingZhangTai* d) {
        d->optXiaoQi[2]->setChecked(true);
        d->txtQiYi->setText(QStringLiteral("2201"));
        d->cmdOk->click();
    });
    EXPECT_EQ(fYunYingZhangTai::Kept(), nullptr);
    ASSERT_NE(fLvw::Existing(), nullptr);
    EXPECT_EQ(fLvw::Existing()->Lvw->Text(0, 0), QStringLiteral("2201"));
    EXPECT_NE(fLvw2::Existing(), nullptr);   // a table of districts leaves the groups' window alone
    open([](fYunYingZhangTai* d) { d->cmdCancel->click(); });
    EXPECT_EQ(seen, (QStringList{"0//", "1/2/", "0//"}));
    EXPECT_EQ(fYunYingZhangTai::Kept(), nullptr);
}

// The table exported to a spreadsheet: the districts' codes are texts even
// where every code reads as a number, the counts whole numbers, the sums and
// the ratio numbers with two decimals, the keepers texts.
TEST_F(StatusWindows, TheExportKeepsTheDistrictsCodesAsTexts)
{
    fYunYingZhangTai d(&main);
    fLvw* w = tableOf(d, QStringLiteral("11*"));
    ASSERT_NE(w, nullptr);
    const QString path = QDir(testenv::NewFolder(QStringLiteral("out"))).filePath(QStringLiteral("运营状态表.xlsx"));
    platform::ScriptedDialogs dialogs({path});
    ASSERT_EQ(modFunctions::ExportList(w->Lvw, QStringLiteral("运营状态表")), path);
    const sheetread::Sheet sheet = sheetread::Read(path);
    ASSERT_EQ(sheet.error, QString());
    EXPECT_EQ(sheetread::Column(sheet, 0), (QStringList{"'1101", "'1102"}));
    EXPECT_EQ(sheetread::Column(sheet, 1), (QStringList{"2 [0]", "1 [0]"}));
    EXPECT_EQ(sheetread::Column(sheet, 3), (QStringList{"0 [0]", "1 [0]"}));
    EXPECT_EQ(sheetread::Column(sheet, 9), (QStringList{"100 [0.00]", "60 [0.00]"}));
    EXPECT_EQ(sheetread::Column(sheet, 10), (QStringList{"80 [0.00]", "60 [0.00]"}));
    EXPECT_EQ(sheetread::Column(sheet, 11), (QStringList{"0.8 [0.00]", "1 [0.00]"}));
    EXPECT_EQ(sheetread::Column(sheet, 12), (QStringList{"'张三", "'李四"}));
}

// A double click shows the selected row, one line per column; a column
// click sorts by that column, the order turned round each time.
TEST_F(StatusWindows, DoubleClickAndColumnClick)
{
    fYunYingZhangTai d(&main);
    d.show();
    d.txtQiYi->setText(QStringLiteral("*"));
    d.cmdOk->click();
    fLvw* w = fLvw::Existing();
    ASSERT_NE(w, nullptr);
    w->Lvw_DblClick();
    EXPECT_TRUE(notices.list.empty());   // no row selected
    w->Lvw->setCurrentItem(w->Lvw->Row(0));
    w->Lvw_DblClick();
    ASSERT_EQ(notices.list.size(), 1u);
    EXPECT_EQ(notices.list[0].sound, sndInfo);
    EXPECT_EQ(notices.list[0].text,
              QStringLiteral("\n总户数 :  2\n新装户 :  1\n报停户 :  0\n强停户 :  0\n欠费户 :  1\n减免户 :  1\n应收户 :  2\n"
                             "已收户 :  1\n应收合计 :  100\n实收合计 :  80\n比率 :  0.80\n责任人 :  张三\n1101"));

    auto column = [&](int c) {
        QStringList texts;
        for (int r = 0; r < w->Lvw->RowCount(); ++r)
            texts << w->Lvw->Text(r, c);
        return texts.join(QLatin1Char(','));
    };
    w->Lvw_ColumnClick(12);
    const QStringList up = column(12).split(QLatin1Char(','));
    EXPECT_EQ(up.value(0), QString());   // the district without a keeper first
    w->Lvw_ColumnClick(12);
    QStringList down = column(12).split(QLatin1Char(','));
    std::reverse(down.begin(), down.end());
    EXPECT_EQ(down, up);
    w->Lvw_ColumnClick(9);
    EXPECT_EQ(column(9), QStringLiteral("30,60,100"));
    w->Lvw_ColumnClick(9);
    EXPECT_EQ(column(9), QStringLiteral("100,60,30"));
}

}  // namespace
