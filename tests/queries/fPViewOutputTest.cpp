// The result list's output buttons: 所选 hands the selected rows to the list
// printer as a table, 导出 hands the list to the export, 打印全部 stands
// ready, and the list pop-up menu acts on this list under its title.
#include "QueriesTestSupport.h"

#include <QDir>
#include <QPrinter>

#include "platform/Dialogs.h"
#include "platform/listprint/ListPrint.h"
#include "printing/modPrintOut.h"
#include "support/Notices.h"
#include "support/SheetReadBack.h"

using platform::ListPrint;
using querytest::ConnectedDb;

namespace {

const QString kFive = QStringLiteral(
    "SELECT \"收费编号\", \"用户编号\", \"业务类型\", \"实缴合计\", \"操作员\" FROM \"收费资料\" ORDER BY \"收费编号\"");
const QString kTitle = QStringLiteral("电视收费资料");

class ListOutput : public ConnectedDb {
protected:
    void SetUp() override
    {
        ConnectedDb::SetUp();
        rPrintSetup = dbMain->OpenRecordset(QStringLiteral("PrintSetup"), dao::dbOpenDynaset);
        ListPrint::SetDialogs({[this](QPrinter&) {
                                   ++prints;
                                   return false;
                               },
                               [this](QPrinter&, const std::function<void(QPrinter*)>&) { ++previews; }});
        for (int i = 1; i <= 5; ++i)
            dbMain->Execute(QStringLiteral("INSERT INTO \"收费资料\" (\"收费编号\", \"用户编号\", \"业务类型\", "
                                           "\"实缴合计\", \"操作员\") VALUES (?, ?, '缴费', ?, '管理员')"),
                            {i, QStringLiteral("A%1").arg(i), 10.5 * i});
    }
    void TearDown() override
    {
        ListPrint::SetDialogs({});
        rPrintSetup.reset();
        ConnectedDb::TearDown();
    }
    int prints = 0;
    int previews = 0;
};

// 所选: every heading, then the selected rows in list order, row text first,
// one cell per column; without a selection nothing reaches the printer.
TEST_F(ListOutput, SelectedRowsGoToThePreviewAsATable)
{
    fPView* w = list(kFive, kTitle);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cmdSet->toolTip(), QStringLiteral("预览所选项"));
    EXPECT_EQ(w->CmdToOut->toolTip(), QStringLiteral("导出到文件"));
    EXPECT_TRUE(w->cmdPrintAll->isEnabled());
    EXPECT_EQ(w->cmdPrintAll->toolTip(), QStringLiteral("打印查找到的所有记录"));
    w->Lvw->SetMultiSelect(true);
    for (int r : {3, 0, 4})
        w->Lvw->Row(r)->setSelected(true);

    w->cmdSet->click();
    ListPrint* lp = modPrintOut::objListPrint;
    ASSERT_NE(lp, nullptr);
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(lp->Preview());
    EXPECT_EQ(lp->Title(), kTitle);
    EXPECT_EQ(lp->Heads(), (QStringList{"收费编号", "用户编号", "业务类型", "实缴合计", "操作员"}));
    EXPECT_EQ(lp->Cells(), (QStringList{"1", "A1", "缴费", "10.5", "管理员",  //
                                        "4", "A4", "缴费", "42", "管理员",    //
                                        "5", "A5", "缴费", "52.5", "管理员"}));
    EXPECT_EQ(lp->Count(), 1);

    w->Lvw->clearSelection();
    testenv::Notices notices;
    w->cmdSet->click();
    EXPECT_EQ(notices.Texts(), QStringList{QStringLiteral("没有打印内容!")});
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(prints, 0);
}

// 导出 reaches the list export with the list as shown; whatever goes wrong
// there is said, and the window goes on.
TEST_F(ListOutput, ExportReachesTheListExport)
{
    fPView* w = list(kFive, kTitle);
    ASSERT_NE(w, nullptr);
    const QString path = QDir(testenv::NewFolder(QStringLiteral("out"))).filePath(QStringLiteral("列表.csv"));
    platform::ScriptedDialogs dialogs({path});
    testenv::Notices notices;
    w->CmdToOut->click();
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests()[0].kind, platform::DialogKind::SaveFile);
    EXPECT_TRUE(dialogs.Requests()[0].proposed.endsWith(kTitle + QStringLiteral(".xlsx")));
    EXPECT_TRUE(notices.list.empty());
    // The headings and the five rows as shown, under the BOM.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("收费编号,用户编号,业务类型,实缴合计,操作员"));
    EXPECT_EQ(w->Lvw->RowCount(), 5);
}

// 导出 to a spreadsheet: each column takes the type of its field, whatever a
// cell reads like. The charge's number, the subscriber's number, the
// telephone, the ID number, the date and the remark are the texts shown; the
// amount a number with two decimals in every row, the months whole numbers;
// the 列表小计 row keeps its texts and its sum is a number of its column.
TEST_F(ListOutput, TheSpreadsheetHasOneTypePerColumnAsItsFieldsSay)
{
    dbMain->Execute(QStringLiteral("DELETE FROM \"收费资料\""));
    const struct {
        const char* serial;
        const char* number;
        const char* phone;
        const char* id;
        double paid;
        int months;
        const char* remark;
    } rows[] = {
        {"000001", "0101", "13812345678", "110105199001011234", 12.5, 3, "1.50"},
        {"000002", "1203", "057188886666", "123456789012345", -30, 12, "0"},
        {"000003", "0", nullptr, "100000000000000", 320.1, 0, "=1+1"},
        {"000004", "100000000000000", "+86 13900001111", "11010519900101123X", 1234.5, 1, nullptr},
    };
    int charge = 0;
    for (const auto& r : rows) {
        const auto text = [](const char* t) { return t ? QVariant(QString::fromUtf8(t)) : QVariant(); };
        dbMain->Execute(QStringLiteral("INSERT INTO \"用户资料\" (\"流水号\", \"用户编号\", \"电话号码\", \"身份证号\") "
                                       "VALUES (?, ?, ?, ?)"),
                        {text(r.serial), text(r.number), text(r.phone), text(r.id)});
        dbMain->Execute(QStringLiteral("INSERT INTO \"电视资料\" (\"流水号\", \"缴费月数\") VALUES (?, ?)"),
                        {text(r.serial), r.months});
        dbMain->Execute(QStringLiteral("INSERT INTO \"收费资料\" (\"收费编号\", \"用户编号\", \"实缴合计\", \"收费日期\", "
                                       "\"备注\") VALUES (?, ?, ?, '2024-03-31', ?)"),
                        {++charge, text(r.number), r.paid, text(r.remark)});
    }
    fPView* w = list(QStringLiteral(R"(SELECT c."收费编号", c."用户编号", u."电话号码", u."身份证号", c."实缴合计",
 t."缴费月数", c."收费日期", c."备注" FROM "收费资料" c JOIN "用户资料" u ON u."用户编号" = c."用户编号"
 JOIN "电视资料" t ON t."流水号" = u."流水号" ORDER BY c."收费编号")"),
                     kTitle, 4);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Lvw->RowCount(), 5);

    const QString path = QDir(testenv::NewFolder(QStringLiteral("out"))).filePath(QStringLiteral("列表.xlsx"));
    platform::ScriptedDialogs dialogs({path});
    w->CmdToOut->click();
    const sheetread::Sheet sheet = sheetread::Read(path);
    ASSERT_EQ(sheet.error, QString());
    const std::vector<std::pair<const char*, QStringList>> columns = {
        {"收费编号", {"'1", "'2", "'3", "'4", "'列表小计："}},
        {"用户编号", {"'0101", "'1203", "'0", "'100000000000000", "'总户数: 4"}},
        {"电话号码", {"'13812345678", "'057188886666", "", "'+86 13900001111", "'列表户数:4"}},
        {"身份证号", {"'110105199001011234", "'123456789012345", "'100000000000000", "'11010519900101123X", ""}},
        {"实缴合计", {"12.5 [0.00]", "-30 [0.00]", "320.1 [0.00]", "1234.5 [0.00]", "1537.1 [0.00]"}},
        {"缴费月数", {"3 [0]", "12 [0]", "0 [0]", "1 [0]", ""}},
        {"收费日期", {"'2024-03-31", "'2024-03-31", "'2024-03-31", "'2024-03-31", ""}},
        {"备注", {"'1.50", "'0", "'=1+1", "", ""}},
    };
    for (int c = 0; c < int(columns.size()); ++c) {
        SCOPED_TRACE(columns[size_t(c)].first);
        EXPECT_EQ(sheet.At(0, c).value.toString(), QString::fromUtf8(columns[size_t(c)].first));
        EXPECT_EQ(sheetread::Column(sheet, c), columns[size_t(c)].second);
    }
}

// The list menu's commands act on the list under its title once it is the
// active list.
TEST_F(ListOutput, ActiveListIsTheCurrentListWithItsTitle)
{
    fPView* w = list(kFive, kTitle);
    ASSERT_NE(w, nullptr);
    objLvw = nullptr;
    w->Lvw_MouseDown(Qt::RightButton);
    EXPECT_EQ(objLvw, w->Lvw);
    EXPECT_EQ(w->Lvw->Tag.toString(), kTitle);
}

}  // namespace
