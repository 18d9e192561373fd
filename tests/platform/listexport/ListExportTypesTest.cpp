// What a spreadsheet makes of each column of an export: one type and one
// number format per column, decided by the list's fields or, for a list of
// texts, by every data row; subtotal rows as the list shows them. Read back
// by a spreadsheet reader of its own (openpyxl), not by our own reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/listexport/ListExport.h"
#include "support/SheetReadBack.h"
#include "support/TestEnv.h"

namespace {

using namespace platform::listexport;
using K = ColumnKind;

inline std::ostream& operator<<(std::ostream& os, const QStringList& list)
{
    return os << '[' << list.join(QStringLiteral(" ; ")).toStdString() << ']';
}

sheetread::Sheet written(const Table& table)
{
    const QString path = QDir(testenv::NewFolder()).filePath(QStringLiteral("列表.xlsx"));
    WriteTable(path, table, Format::Xlsx, QStringLiteral("列表"));
    return sheetread::Read(path);
}

QStringList utf8(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* t : texts)
        list << QString::fromUtf8(t);
    return list;
}

struct ColumnCase {
    const char* head;
    std::vector<const char*> read;   // what the reader takes each row for
};

void expectColumns(const Table& table, const std::vector<ColumnCase>& columns)
{
    const sheetread::Sheet sheet = written(table);
    ASSERT_EQ(sheet.error, QString());
    ASSERT_EQ(sheet.rows.size(), table.rows.size() + 1);
    for (int c = 0; c < int(columns.size()); ++c) {
        SCOPED_TRACE(columns[size_t(c)].head);
        const sheetread::Cell head = sheet.At(0, c);
        EXPECT_EQ(head.value.toString(), QString::fromUtf8(columns[size_t(c)].head));
        EXPECT_EQ(head.type, QStringLiteral("s"));
        EXPECT_TRUE(head.bold);
        QStringList expected;
        for (const char* cell : columns[size_t(c)].read)
            expected << QString::fromUtf8(cell);
        EXPECT_EQ(sheetread::Column(sheet, c), expected);
    }
}

// A list filled from fields: the field decides. Codes, subscribers' numbers,
// telephones, ID numbers, remarks and dates stay the texts shown whatever
// they read like; amounts are numbers with two decimals, counts whole
// numbers; the subtotal row keeps its texts and its sums are numbers of
// their column.
TEST(ListExportColumns, AFieldsColumnTakesOneTypeAndOneFormat)
{
    Table t;
    t.heads = utf8({"用户编号", "电话号码", "身份证号", "备注", "收费日期", "实缴合计", "缴费月数"});
    t.kinds = {K::Text, K::Text, K::Text, K::Text, K::Text, K::Amount, K::Count};
    t.rows = {
        utf8({"0101", "13812345678", "110105199001011234", "1.50", "2024-03-31", "12.5", "3"}),
        utf8({"1203", "057188886666", "123456789012345", "0", "2024-04-01", "-30", "12"}),
        utf8({"0", "+86 13900001111", "100000000000000", "=1+1", "", "1234567.89", "0"}),
        utf8({"100000000000000", "", "11010519900101123X", "已追缴暂挂费用", "2024-05-01", "", "1"}),
        utf8({"列表小计：", "总户数: 4", "列表户数:4", "", "", "1217.39", "16"}),
    };
    t.subtotals = {false, false, false, false, true};
    expectColumns(t, {
                         {"用户编号", {"'0101", "'1203", "'0", "'100000000000000", "'列表小计："}},
                         {"电话号码", {"'13812345678", "'057188886666", "'+86 13900001111", "", "'总户数: 4"}},
                         {"身份证号",
                          {"'110105199001011234", "'123456789012345", "'100000000000000", "'11010519900101123X",
                           "'列表户数:4"}},
                         {"备注", {"'1.50", "'0", "'=1+1", "'已追缴暂挂费用", ""}},
                         {"收费日期", {"'2024-03-31", "'2024-04-01", "", "'2024-05-01", ""}},
                         {"实缴合计", {"12.5 [0.00]", "-30 [0.00]", "1234567.89 [0.00]", "", "1217.39 [0.00]"}},
                         {"缴费月数", {"3 [0]", "12 [0]", "0 [0]", "1 [0]", "16 [0]"}},
                     });
}

// A list of texts (the statistics): a column is numbers only when every data
// row holds one; one code with a leading zero, a remark that is no number or
// a 16-digit number keeps the whole column text. The 合计 row neither makes
// nor breaks a column.
TEST(ListExportColumns, AListOfTextsHasNumbersOnlyWhereEveryDataRowHoldsOne)
{
    Table t;
    t.heads = utf8({"单位(小区)", "总户数", "应收合计", "比率", "责任人", "备注", "账号"});
    t.rows = {
        utf8({"0101", "12", "1234.5", "0.95", "张三", "1.50", "1234567890123456"}),
        utf8({"1203", "0", "0", "0", "", "x", "12"}),
        utf8({"11", "100000000000000", "-30", "1", "李四", "1.5", "7"}),
        utf8({"合计", "100000000000012", "1204.5", "", "", "", ""}),
    };
    t.subtotals = {false, false, false, true};
    expectColumns(t, {
                         {"单位(小区)", {"'0101", "'1203", "'11", "'合计"}},
                         {"总户数", {"12 [0]", "0 [0]", "100000000000000 [0]", "100000000000012 [0]"}},
                         {"应收合计", {"1234.5 [0.00]", "0 [0.00]", "-30 [0.00]", "1204.5 [0.00]"}},
                         {"比率", {"0.95 [0.00]", "0 [0.00]", "1 [0.00]", ""}},
                         {"责任人", {"'张三", "", "'李四", ""}},
                         {"备注", {"'1.50", "'x", "'1.5", ""}},
                         {"账号", {"'1234567890123456", "'12", "'7", ""}},
                     });
}

// A column of codes in which every code reads as a number: a list of texts
// has only the cells to go by, a list whose field says text keeps them texts.
TEST(ListExportColumns, OnlyAListOfTextsTurnsCodesThatReadAsNumbersIntoNumbers)
{
    Table t;
    t.heads = utf8({"用户编号"});
    t.rows = {utf8({"1203"}), utf8({"0"}), utf8({"100000000000000"})};
    expectColumns(t, {{"用户编号", {"1203 [0]", "0 [0]", "100000000000000 [0]"}}});
    t.kinds = {K::Text};
    expectColumns(t, {{"用户编号", {"'1203", "'0", "'100000000000000"}}});
}

// ------------------------------------------------------------------ rules

TEST(ListExportRules, FieldKindTakesMoneyAndCountsForNumbersAndEverythingElseForText)
{
    const struct {
        dao::DataType type;
        const char* name;
        bool autoNumber;
        bool calculated;
        ColumnKind kind;
    } cases[] = {
        {dao::dbSingle, "实缴合计", false, false, K::Amount},
        {dao::dbDouble, "暂挂费用", false, false, K::Amount},
        {dao::dbCurrency, "维护费", false, false, K::Amount},
        {dao::dbInteger, "缴费月数", false, false, K::Count},
        {dao::dbInteger, "终端数量", false, false, K::Count},
        {dao::dbByte, "次数", false, false, K::Count},
        {dao::dbLong, "收费编号", true, false, K::Text},     // an AutoNumber names its record
        {dao::dbLong, "最大编号", false, false, K::Text},    // a number given to a subscriber
        {dao::dbLong, "施工单号", false, false, K::Text},
        {dao::dbLong, "区域代码", false, false, K::Text},
        {dao::dbLong, "优惠金额", false, false, K::Amount},  // money kept in whole yuan
        {dao::dbInteger, "业务费", false, false, K::Amount},
        {dao::dbText, "用户编号", false, false, K::Text},
        {dao::dbText, "电话号码", false, false, K::Text},
        {dao::dbText, "身份证号", false, false, K::Text},
        {dao::dbMemo, "备注", false, false, K::Text},
        {dao::dbDate, "收费日期", false, false, K::Text},
        {dao::dbBoolean, "报停状态", false, false, K::Text},
        {dao::dbLongBinary, "图片", false, false, K::Text},
        {dao::dbDouble, "优惠额", false, true, K::Unknown},  // an expression: its cells say
        {dao::dbText, "合计", false, true, K::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FieldKind(c.type, QString::fromUtf8(c.name), c.autoNumber, c.calculated), c.kind);
    }
}

TEST(ListExportRules, WrittenKindJudgesTheDataRowsOfAColumn)
{
    const struct {
        const char* name;
        ColumnKind given;
        std::vector<const char*> cells;   // a leading '#' marks a subtotal row's cell
        ColumnKind written;
    } cases[] = {
        {"text whatever it reads like", K::Text, {"12", "0"}, K::Text},
        {"amounts", K::Amount, {"12.5", "-30", "", "1234567.89"}, K::Amount},
        {"whole amounts stay amounts", K::Amount, {"12", "30"}, K::Amount},
        {"a Single's power of ten", K::Amount, {"1E+15", "1.5E-05"}, K::Amount},
        {"counts", K::Count, {"3", "0"}, K::Count},
        {"an amount column showing a text", K::Amount, {"45(3)", "30"}, K::Text},
        {"a subtotal's text spoils nothing", K::Amount, {"12.5", "#总户数: 3"}, K::Amount},
        {"texts: whole numbers are counts", K::Unknown, {"12", "0", "-3"}, K::Count},
        {"texts: decimals make amounts", K::Unknown, {"12", "0.50"}, K::Amount},
        {"texts: a leading zero", K::Unknown, {"1203", "0101"}, K::Text},
        {"texts: sixteen digits", K::Unknown, {"1234567890123456"}, K::Text},
        {"texts: a power of ten is no plain number", K::Unknown, {"1E+15"}, K::Text},
        {"texts: blanks", K::Unknown, {" 12"}, K::Text},
        {"texts: nothing but empty cells", K::Unknown, {"", ""}, K::Text},
        {"texts: only a subtotal number", K::Unknown, {"", "#12.00"}, K::Text},
        {"texts: a subtotal's text", K::Unknown, {"5", "#合计"}, K::Count},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        t.heads = {QStringLiteral("列")};
        t.kinds = {c.given};
        for (const char* cell : c.cells) {
            const bool subtotal = cell[0] == '#';
            t.rows << QStringList{QString::fromUtf8(subtotal ? cell + 1 : cell)};
            t.subtotals << subtotal;
        }
        EXPECT_EQ(WrittenKind(t, 0), c.written);
    }
    // A table without kinds, and a column beyond them, is judged by its cells.
    Table bare{{QStringLiteral("a"), QStringLiteral("b")}, {{QStringLiteral("1"), QStringLiteral("0101")}}, {}, {}};
    EXPECT_EQ(WrittenKind(bare, 0), K::Count);
    EXPECT_EQ(WrittenKind(bare, 1), K::Text);
}

// A cell that begins with a tab or a carriage return is guarded as a formula
// is: a spreadsheet drops them and reads a formula after them.
TEST(ListExportCsv, LeadingTabsAndCarriageReturnsAreGuardedLikeFormulas)
{
    const struct {
        const char* cell;
        const char* written;
    } cases[] = {
        {"\t=1+1", "'\t=1+1"},
        {"\r=1+1", "\"'\r=1+1\""},
        {"\t", "'\t"},
        {"\r\n@sum", "\"'\r\n@sum\""},
        {"\t12", "'\t12"},
        {"a\tb", "a\tb"},
        {"=1+1", "'=1+1"},
        {"+86 138", "'+86 138"},
        {"@sum", "'@sum"},
        {"-12.5", "-12.5"},
        {"12\t", "12\t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.cell)));
        const QString path = QDir(testenv::NewFolder()).filePath(QStringLiteral("列表.csv"));
        WriteTable(path, Table{{QStringLiteral("备注")}, {{QString::fromUtf8(c.cell)}}, {}, {}}, Format::Csv, QString());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF") + "备注\r\n" + c.written + "\r\n");
    }
}

}  // namespace
