// The list pop-up menu's 输出 and the result list's 导出 over a real list:
// the columns go out as the person arranged them on screen.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHeaderView>

#include "core/common/ListExport.h"
#include "core/common/ListFill.h"
#include "platform/Dialogs.h"
#include "support/SheetReadBack.h"
#include "support/TestEnv.h"
#include "widgets/ListView.h"

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A charge list whose amount column was dragged to the front and whose
// address column was hidden, with its subtotal row.
void arrange(ListView& lvw)
{
    for (const char* h : {"用户编号", "用户名称", "用户地址", "实缴金额"})
        lvw.AddColumn(QString::fromUtf8(h));
    const char* const rows[][4] = {{"00010005", "张建国", "幸福路1号", "320.10"}, {"00010006", "李红", "幸福路2号", "12.50"}};
    for (const auto& r : rows) {
        QTreeWidgetItem* row = lvw.AddRow(QString::fromUtf8(r[0]));
        for (int c = 1; c < 4; ++c)
            row->setText(c, QString::fromUtf8(r[c]));
    }
    AddListSubTotal(&lvw, 3, 0, 0);
    lvw.header()->moveSection(3, 0);
    lvw.setColumnHidden(2, true);
}

TEST(ExportList, WritesTheColumnsInTheOrderShownWithoutTheHiddenOnes)
{
    ListView lvw;
    arrange(lvw);
    const QString path = QDir(testenv::NewFolder()).filePath(QStringLiteral("收费.csv"));
    platform::ScriptedDialogs dialogs({path});
    EXPECT_EQ(modFunctions::ExportList(&lvw, QStringLiteral("收费统计")), path);
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_TRUE(dialogs.Requests()[0].proposed.endsWith(QStringLiteral("/收费统计.xlsx")));
    EXPECT_EQ(bytesOf(path), QByteArray("\xEF\xBB\xBF")
                                 + QStringLiteral("实缴金额,用户编号,用户名称\r\n"
                                                  "320.10,00010005,张建国\r\n"
                                                  "12.50,00010006,李红\r\n"
                                                  "332.60,列表小计：,\r\n")
                                       .toUtf8());
}

// A list of texts to a spreadsheet: a column is numbers only when every data
// row holds one, the amounts with two decimals in every row; the 列表小计 row
// neither makes nor breaks a column and keeps its texts.
TEST(ExportList, AListOfTextsHasNumbersWhereEveryDataRowHoldsOne)
{
    ListView lvw;
    for (const char* h : {"用户编号", "用户名称", "实缴金额", "月数"})
        lvw.AddColumn(QString::fromUtf8(h));
    const char* const rows[][4] = {
        {"1203", "张建国", "12.5", "3"}, {"0101", "李红", "-30", "12"}, {"0", "王五", "1234567.89", "0"}};
    for (const auto& r : rows) {
        QTreeWidgetItem* row = lvw.AddRow(QString::fromUtf8(r[0]));
        for (int c = 1; c < 4; ++c)
            row->setText(c, QString::fromUtf8(r[c]));
    }
    AddListSubTotal(&lvw, 2, 3, 3);
    const QString path = QDir(testenv::NewFolder()).filePath(QStringLiteral("收费.xlsx"));
    platform::ScriptedDialogs dialogs({path});
    ASSERT_EQ(modFunctions::ExportList(&lvw, QStringLiteral("收费统计")), path);
    const sheetread::Sheet sheet = sheetread::Read(path);
    ASSERT_EQ(sheet.error, QString());
    EXPECT_EQ(sheetread::Column(sheet, 0), (QStringList{"'1203", "'0101", "'0", "'列表小计："}));
    EXPECT_EQ(sheetread::Column(sheet, 1), (QStringList{"'张建国", "'李红", "'王五", ""}));
    EXPECT_EQ(sheetread::Column(sheet, 2), (QStringList{"12.5 [0.00]", "-30 [0.00]", "1234567.89 [0.00]", "1234550.39 [0.00]"}));
    EXPECT_EQ(sheetread::Column(sheet, 3), (QStringList{"3 [0]", "12 [0]", "0 [0]", "15 [0]"}));
}

TEST(ExportList, AFailureCarriesTheSuppliersHintAndNothingWithoutAList)
{
    ListView lvw;
    arrange(lvw);
    const QString path = QDir(testenv::NewFolder()).filePath(QStringLiteral("none/收费.xlsx"));
    platform::ScriptedDialogs dialogs({path});
    EXPECT_EQ(modFunctions::ExportList(&lvw, QStringLiteral("收费统计")), QString());
    ASSERT_EQ(dialogs.Requests().size(), 2);
    EXPECT_TRUE(dialogs.Requests()[1].text.endsWith(QStringLiteral("\n如有问题，请与程序供应商联系!")));
    EXPECT_FALSE(QFile::exists(path));

    platform::ScriptedDialogs none;
    EXPECT_EQ(modFunctions::ExportList(nullptr, QStringLiteral("收费统计")), QString());
    EXPECT_TRUE(none.Requests().isEmpty());
}

}  // namespace
