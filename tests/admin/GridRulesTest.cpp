// The grid editor's rules without a screen: the sources it reads, how a typed
// text becomes a stored value, the cells and rows the program protects, and
// the lines the model holds.
#include "admin/GridRules.h"

#include <gtest/gtest.h>

#include "admin/OperatorRules.h"

#include <functional>

using grid::Column;
using grid::Model;

namespace {

// Decodes a UTF-8 source literal, so each Chinese table name, column name and message below
// becomes the QString that the grid functions take and return.
QString U(const char* s)
{
    return QString::fromUtf8(s);
}

// ParseSource accepts either a bare table name or a one-table SELECT of plain column names. Both a
// bare name and SELECT * give an empty column list. Key words may be any case, and doubled blanks
// are dropped. A second table, a WHERE clause, an expression or a name with a blank inside gives
// an empty optional.
TEST(GridSource, TablesAndOneTableSelects)
{
    // table and columns are checked only when ok is true, so refused cases leave them empty.
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        const char* table;
        QStringList columns;
    };
    const Case cases[] = {
        {"table name", "小区代码", true, "小区代码", {}},
        {"select star", "SELECT * FROM 业务费用", true, "业务费用", {}},
        {"columns, blanks doubled", "SELECT  区域代码,区域名称,建设费用,单位,说明  FROM 区域代码", true, "区域代码",
         {U("区域代码"), U("区域名称"), U("建设费用"), U("单位"), U("说明")}},
        {"lower case key words", "select 编号, 姓名 from SysUser", true, "SysUser", {U("编号"), U("姓名")}},
        {"a join", "SELECT a FROM t1, t2", false, "", {}},
        {"a condition", "SELECT a FROM t WHERE b = 1", false, "", {}},
        {"an expression", "SELECT count(a) FROM t", false, "", {}},
        {"two words", "区域 代码", false, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = grid::ParseSource(U(c.text));
        // ASSERT_EQ returns from the whole test on the first case whose acceptance differs. That
        // keeps the dereferences below from ever touching an empty optional.
        ASSERT_EQ(s.has_value(), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(s->table, U(c.table));
        // The list must match in order and without the blanks, for example the five names of the
        // doubled-blank case exactly as listed.
        EXPECT_EQ(s->columns, c.columns);
    }
}

// ParseCell turns typed text into the value for the column's type. Empty text is always a valid
// Null, even in a required column, because the empty check belongs to FindFault. Text is kept
// untrimmed. A text's size counts characters: five characters fail a size of 4. Numbers allow
// surrounding blanks but no trailing letter. 40000 is refused for dbInteger. Dates are rewritten
// with two-digit month and day.
TEST(GridCell, TypedTextBecomesTheStoredValue)
{
    // The aggregate is name, type, size and required. Areas and Districts add a fifth flag, which
    // their comment calls holding each value once.
    const Column text{U("名称"), dao::dbText, 4, false};
    const Column required{U("代码"), dao::dbText, 10, true};
    const Column single{U("费用"), dao::dbSingle, 4, false};
    const Column integer{U("数量"), dao::dbInteger, 2, false};
    const Column flag{U("权限设置"), dao::dbBoolean, 1, false};
    const Column date{U("设置时间"), dao::dbDate, 8, false};
    struct Case {
        const char* name;
        Column column;
        const char* typed;
        bool ok;
        QVariant value;
    };
    const Case cases[] = {
        {"empty text is Null", text, "", true, QVariant()},
        {"text kept as typed", text, " 城东 ", true, U(" 城东 ")},
        {"text longer than its column", text, "一二三四五", false, {}},
        {"empty required column reads as Null", required, "", true, QVariant()},
        {"a fee", single, "12.5", true, 12.5},
        {"a fee with blanks", single, " 20 ", true, 20.0},
        {"letters in a fee", single, "abc", false, {}},
        {"a fee with a letter after it", single, "12a", false, {}},
        {"an empty fee is Null", single, "", true, QVariant()},
        {"a whole number", integer, "-7", true, qlonglong(-7)},
        {"a whole number out of range", integer, "40000", false, {}},
        {"a fraction for a whole number", integer, "1.5", false, {}},
        {"a check mark", flag, "1", true, 1},
        {"no check mark", flag, "0", true, 0},
        {"a date", date, "2024-5-9", true, U("2024-05-09")},
        {"no date", date, "9.5.2024", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const grid::Parsed p = grid::ParseCell(c.column, U(c.typed));
        EXPECT_EQ(p.ok, c.ok);
        if (c.ok) {
            // Validity and the string form are compared instead of the QVariants themselves, so
            // 12.5 as double, qlonglong(-7) and the int 1 match whatever numeric type ParseCell
            // chooses.
            EXPECT_EQ(p.value.isValid(), c.value.isValid());
            if (c.value.isValid())
                EXPECT_EQ(p.value.toString(), c.value.toString());
        }
    }
    // What the grid shows of stored values.
    EXPECT_EQ(grid::CellText(single, QVariant(float(0.1f))), U("0.1"));
    // A true boolean shows as "1", the same text that is typed for a check mark.
    EXPECT_EQ(grid::CellText(flag, QVariant(true)), U("1"));
    // A stored date shows in the same zero-padded form that ParseCell produces, so a shown date
    // read back parses unchanged.
    EXPECT_EQ(grid::CellText(date, QVariant(QDate(2024, 5, 9))), U("2024-05-09"));
    // A Null shows as an empty QString, which ParseCell turns back into Null.
    EXPECT_EQ(grid::CellText(text, QVariant()), QString());
}

// Every column is text of size 50 and not required, so the protection and model tests depend only
// on the table name and row values, never on type checks.
QList<Column> Columns(const QStringList& names)
{
    QList<Column> columns;
    for (const QString& n : names)
        columns.append({n, dao::dbText, 50, false});
    return columns;
}

// Protection follows the table name and the row's values. Fee levels with the three terminal codes
// lock code and name and refuse deletion. Built-in business items lock code and name, but item 11
// may still be deleted. The administrators' level locks only its name. An operator at that level
// is fully editable yet cannot be deleted.
TEST(GridProtection, NamesTheProgramLooksUpAndRowsItKeeps)
{
    struct Case {
        const char* name;
        const char* table;
        QStringList columns;
        QStringList row;
        QList<int> readOnly;     // columns that stay as they are
        const char* refusal;     // the delete guard's message, "" when the row may go
    };
    const QStringList fees{U("级别代码"), U("级别名称"), U("初装费")};
    const QStringList items{U("编号"), U("名称"), U("费用")};
    const QStringList levels{U("编号"), U("权限级别"), U("权限设置")};
    const QStringList users{U("编号"), U("权限级别"), U("姓名")};
    // The three refusals are compared verbatim with DeleteRefusal's result, punctuation included,
    // so any change to the messages must be made here too.
    const char* terminal = "不能删除修改此终端!终端参数设置了每个终端的增机费及每月每一个选通的维护费!";
    const char* builtIn = "不能删除此业务项目!此项目为内置业务项目!";
    const char* admin = "不能删除管理员！如果确实要删除此人员，请先将其级别更改为非管理员级别，然后再删除此人员。";
    const Case cases[] = {
        {"terminal level", "电视费用", fees, {U("终端"), U("终端"), U("0")}, {0, 1}, terminal},
        {"extra terminal level", "电视费用", fees, {U("付终端"), U("付终端"), U("0")}, {0, 1}, terminal},
        {"added terminals level", "电视费用", fees, {U("增机"), U("增机"), U("0")}, {0, 1}, terminal},
        {"an ordinary level", "电视费用", fees, {U("A"), U("普通"), U("100")}, {}, ""},
        {"a built-in business item", "业务费用", items, {U("03"), U("电视过户"), U("5")}, {0, 1}, builtIn},
        {"a broadband item", "业务费用", items, {U("06"), U("宽带报停"), U("0")}, {0, 1}, builtIn},
        {"the restore item: name kept, no guard", "业务费用", items, {U("11"), U("电视恢复"), U("0")}, {0, 1}, ""},
        {"the administrators' level", "权限设置", levels, {U("01"), U("管理员"), U("1")}, {1}, admin},
        {"another level", "权限设置", levels, {U("02"), U("收费员"), U("0")}, {}, ""},
        {"an operator at the administrators' level", "SysUser", users, {U("01"), U("管理员"), U("王五")}, {}, admin},
        {"an operator at another level", "SysUser", users, {U("02"), U("收费员"), U("王五")}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m(U(c.table), Columns(c.columns));
        m.AddLoaded(1, c.row);
        // Each column is checked both ways, so a column wrongly locked fails as surely as one left
        // open. The streamed col names the column.
        for (int col = 0; col < c.columns.size(); ++col)
            EXPECT_EQ(m.IsReadOnly(0, col), c.readOnly.contains(col)) << col;
        // DeleteRefusal works on a Row rather than a line and returns an empty string when the row
        // may go, which matches U("").
        EXPECT_EQ(grid::DeleteRefusal(m.Rows().at(0)), U(c.refusal));
    }
}

TEST(GridModel, SpareLinesBecomeNewRowsOnlyWithAValue)
{
    Model m(U("区域代码"), Columns({U("区域代码"), U("区域名称")}));
    m.AddLoaded(7, {U("01"), U("城东")});
    m.SetRowCount(11);
    EXPECT_FALSE(m.HasChanges());
    // A value typed into line 5 makes a new row; the lines before it stay empty.
    EXPECT_TRUE(m.SetCell(5, 1, U("城北")));
    EXPECT_EQ(m.NewLines(), QList<int>{5});
    EXPECT_TRUE(m.HasChanges());
    // Cleared again, it is no new row.
    m.SetCell(5, 1, QString());
    EXPECT_TRUE(m.NewLines().isEmpty());
    EXPECT_FALSE(m.HasChanges());
    // Past the line count nothing is taken.
    EXPECT_FALSE(m.SetCell(11, 0, U("x")));
    // A loaded cell changed and changed back is no change.
    m.SetCell(0, 1, U("城西"));
    // ChangedColumns compares each column with the value loaded. Here only column 1 differs, and
    // setting it back leaves none.
    EXPECT_EQ(m.Rows().at(0).ChangedColumns(), QList<int>{1});
    m.SetCell(0, 1, U("城东"));
    EXPECT_FALSE(m.HasChanges());
}

TEST(GridModel, FewerLinesHideRowsWithoutDeletingThem)
{
    Model m(U("区域代码"), Columns({U("区域代码"), U("区域名称")}));
    for (int i = 1; i <= 3; ++i)
        m.AddLoaded(i, {QString::number(i), U("区%1").arg(i)});
    m.SetRowCount(6);
    m.SetCell(4, 0, U("9"));
    m.SetRowCount(0);
    // Hiding lines is never deleting them: Deleted stays empty, so a smaller line count writes no
    // deletions.
    EXPECT_TRUE(m.Deleted().isEmpty());
    EXPECT_EQ(m.Rows().size(), 5);
    // A new row that is not shown is not written.
    EXPECT_TRUE(m.NewLines().isEmpty());
    m.SetRowCount(6);
    EXPECT_EQ(m.Cell(2, 1), U("区3"));
    EXPECT_EQ(m.NewLines(), QList<int>{4});
}

TEST(GridModel, DeletingABlockTakesItsRowsByIdentityPastTheGuard)
{
    Model m(U("电视费用"), Columns({U("级别代码"), U("级别名称")}));
    m.AddLoaded(10, {U("A"), U("普通")});
    m.AddLoaded(11, {U("终端"), U("终端")});
    m.AddLoaded(12, {U("A"), U("高级")});   // the same code as line 0: only identity tells them apart
    m.AddLoaded(13, {U("C"), U("特级")});
    m.SetRowCount(8);
    m.SetCell(5, 0, U("N"));

    // The returned list holds one message per refused row. Here that is the single terminal row.
    const QStringList refusals = m.DeleteLines(0, 5);
    EXPECT_EQ(refusals, QStringList{U("不能删除修改此终端!终端参数设置了每个终端的增机费及每月每一个选通的维护费!")});
    QList<qint64> gone;
    for (const grid::Row& r : m.Deleted())
        gone << r.id;
    EXPECT_EQ(gone, (QList<qint64>{10, 12, 13}));
    // What is left: the terminal row, then the new row typed (not deleted),
    // moved up with the lines.
    ASSERT_FALSE(m.Rows().isEmpty());
    EXPECT_EQ(m.Rows().at(0).id, 11);
    EXPECT_EQ(m.NewLines(), QList<int>{2});
    EXPECT_EQ(m.Cell(2, 0), U("N"));
    // Deleting removes rows but never lowers the line count, so eight lines remain.
    EXPECT_EQ(m.RowCount(), 8);
}

// The areas as the file holds them: code and name required and each held
// once, a fee; the districts' four-character code and their counter.
Model Areas()
{
    // The fee column is a single that may be Null. The code and name columns are required and
    // unique.
    Model m(U("区域代码"), {{U("区域代码"), dao::dbText, 10, true, true},
                            {U("区域名称"), dao::dbText, 50, true, true},
                            {U("建设费用"), dao::dbSingle, 4, false, false}});
    m.AddLoaded(1, {U("01"), U("城东"), U("150")});
    // The code is stored in lower case so the duplicate cases can show that "Q2" collides with it.
    m.AddLoaded(2, {U("q2"), U("城西"), U("80")});
    m.SetRowCount(12);
    return m;
}

Model Districts()
{
    // The code's size of 4 counts characters, so four Chinese characters fit and thirty letters do
    // not. The counter is dbLong, whose range the refusal text spells out as 32-bit.
    Model m(U("小区代码"), {{U("小区代码"), dao::dbText, 4, true, true},
                            {U("小区名称"), dao::dbText, 50, false, false},
                            {U("最大编号"), dao::dbLong, 4, false, false}});
    m.AddLoaded(1, {U("A001"), U("花园"), U("0")});
    m.SetRowCount(11);
    return m;
}

// This general text follows every duplicate message and stands alone when a refusal names no cell.
const char* const kGeneral =
    "与其它数据重复(代码及名称等不能重复,或不允许空值,或者该条记录不完整,输入已经无效!请逐行录入完整的数据";

TEST(GridFault, TheRefusalNamesTheCellAndWhy)
{
    using grid::Fault;
    struct Case {
        const char* name;
        // make builds a fresh model for every case, so one case's edits never reach the next.
        // Plain functions and lambdas both fit in std::function.
        std::function<Model()> make;
        std::function<void(Model&)> edit;
        Fault fault;
        int line;
        const char* column;
        QString text;
    };
    const auto newArea = [](const char* code, const char* name, const char* fee) {
        return [=](Model& m) {
            m.SetCell(3, 0, U(code));
            m.SetCell(3, 1, U(name));
            m.SetCell(3, 2, U(fee));
        };
    };
    const Case cases[] = {
        {"letters after a fee's digits", Areas, newArea("07", "城中", "12abc"), Fault::NotNumber, 3, "建设费用",
         U("第4行'建设费用'不是数字,请输入数字!")},
        {"a district code of 30 characters", Districts,
         [](Model& m) { m.SetCell(2, 0, QString(30, QLatin1Char('A'))); }, Fault::TooLong, 2, "小区代码",
         U("第3行'小区代码'太长,最多只能有4个字符!")},
        {"four Chinese characters fit four", Districts, [](Model& m) { m.SetCell(2, 0, U("东区一号")); },
         Fault::None, -1, "", QString()},
        {"a counter that is no whole number", Districts, [](Model& m) { m.SetCell(0, 2, U("1.5")); }, Fault::NotWhole,
         0, "最大编号", U("第1行'最大编号'不是整数,请输入整数!")},
        {"a counter too large", Districts, [](Model& m) { m.SetCell(0, 2, U("99999999999")); }, Fault::OutOfRange, 0,
         "最大编号", U("第1行'最大编号'超出范围,只能是-2147483648到2147483647的整数!")},
        {"a required name left empty", Areas, newArea("07", "", "5"), Fault::Empty, 3, "区域名称",
         U("第4行'区域名称'不能为空!")},
        {"a loaded name emptied", Areas, [](Model& m) { m.SetCell(1, 1, QString()); }, Fault::Empty, 1, "区域名称",
         U("第2行'区域名称'不能为空!")},
        {"a new row repeating a code", Areas, newArea("01", "城中", ""), Fault::Duplicate, 3, "区域代码",
         U("第4行'区域代码'的'01'") + U(kGeneral)},
        {"letter case does not make a code new", Areas, newArea("Q2", "城中", ""), Fault::Duplicate, 3, "区域代码",
         U("第4行'区域代码'的'Q2'") + U(kGeneral)},
        {"a loaded row changed to the code below it", Areas, [](Model& m) { m.SetCell(0, 0, U("Q2")); },
         Fault::Duplicate, 0, "区域代码", U("第1行'区域代码'的'Q2'") + U(kGeneral)},
        {"two new rows with one name: the second", Areas,
         [](Model& m) {
             m.SetCell(3, 0, U("07"));
             m.SetCell(3, 1, U("城中"));
             m.SetCell(5, 0, U("08"));
             m.SetCell(5, 1, U("城中"));
         },
         Fault::Duplicate, 5, "区域名称", U("第6行'区域名称'的'城中'") + U(kGeneral)},
        {"a deleted row's code is free", Areas,
         [](Model& m) {
             m.DeleteLines(0, 0);
             m.SetCell(3, 0, U("01"));
             m.SetCell(3, 1, U("城中"));
         },
         Fault::None, -1, "", QString()},
        {"codes swapped between rows", Areas,
         [](Model& m) {
             // After the first SetCell both rows briefly hold q2, but FindFault looks only at the
             // finished edits, so the swap passes.
             m.SetCell(0, 0, U("q2"));
             m.SetCell(1, 0, U("01"));
         },
         Fault::None, -1, "", QString()},
        {"a fee cleared is Null, not a fault", Areas, [](Model& m) { m.SetCell(0, 2, QString()); }, Fault::None, -1,
         "", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m = c.make();
        c.edit(m);
        const grid::CellFault f = grid::FindFault(m);
        EXPECT_EQ(f.fault, c.fault);
        if (c.fault == Fault::None)
            continue;
        EXPECT_EQ(f.line, c.line);
        // The column is compared by index, looked up from its name through the model's own
        // ColumnOf.
        EXPECT_EQ(f.column, m.ColumnOf(U(c.column)));
        EXPECT_EQ(grid::FaultText(m, f), c.text);
    }
    // A refusal the file made for a reason the rule did not foresee: the line
    // at least, with the general text.
    const Model m = Areas();
    // A fault with a line but no known kind still names the line, counted from 1, before the
    // general text.
    EXPECT_EQ(grid::FaultText(m, grid::CellFault{Fault::None, 2}), U("第3行") + U(kGeneral));
    // A default CellFault carries no line, so only the general text is left.
    EXPECT_EQ(grid::FaultText(m, grid::CellFault{}), U(kGeneral));
}

// In SysUser, an operator's name is trimmed and composed before it is stored and compared. A typed
// " 管理员 " therefore collides with the loaded administrator. An invisible character inside the
// name, a lone combining mark or a name of blanks only is refused. An ordinary blank inside is
// kept.
TEST(GridFault, OperatorsNamesAreStoredTrimmedAndSeenWhole)
{
    struct Case {
        const char* name;
        QString typed;
        grid::Fault fault;
        QString stored;   // the name written when there is no fault
        QString text;
    };
    const Case cases[] = {
        {"blanks around a new name", U(" 李四 "), grid::Fault::None, U("李四"), QString()},
        {"blanks around the administrator's name", U(" 管理员 "), grid::Fault::Duplicate, QString(),
         U("第3行'姓名'的'管理员'") + U(kGeneral)},
        {"an ideographic blank at the end", U("管理员\u3000"), grid::Fault::Duplicate, QString(),
         U("第3行'姓名'的'管理员'") + U(kGeneral)},
        {"a zero-width space inside", U("管\u200B理员"), grid::Fault::Invisible, QString(),
         U("第3行'姓名'含有看不见的字符(U+200B),请删去后再保存!")},
        {"a byte-order mark in front", QChar(0xFEFF) + U("李四"), grid::Fault::Invisible, QString(),
         U("第3行'姓名'含有看不见的字符(U+FEFF),请删去后再保存!")},
        {"an ideographic blank inside", U("张\u3000三"), grid::Fault::Invisible, QString(),
         U("第3行'姓名'含有看不见的字符(U+3000),请删去后再保存!")},
        {"a direction mark inside", U("张\u202E三"), grid::Fault::Invisible, QString(),
         U("第3行'姓名'含有看不见的字符(U+202E),请删去后再保存!")},
        {"a filler that draws nothing", U("张\u3164"), grid::Fault::Invisible, QString(),
         U("第3行'姓名'含有看不见的字符(U+3164),请删去后再保存!")},
        {"an accent after the administrator's name", U("管理员\u0301"), grid::Fault::LoneMark, QString(),
         U("第3行'姓名'含有单独的附加符号(U+0301),请删去后再保存!")},
        {"a letter and its accent typed apart", U("Jose\u0301"), grid::Fault::None, U("Jos\u00E9"), QString()},
        {"a plain blank inside", U("Li Si"), grid::Fault::None, U("Li Si"), QString()},
        {"blanks only", U("   "), grid::Fault::Empty, QString(), U("第3行'姓名'不能为空!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Number and name are required and unique. The level column is free text here.
        Model m(U("SysUser"), {{U("编号"), dao::dbText, 10, true, true},
                               {U("权限级别"), dao::dbText, 50, false, false},
                               {U("姓名"), dao::dbText, 50, true, true}});
        m.AddLoaded(1, {U("01"), U("管理员"), U("管理员")});
        m.AddLoaded(2, {U("02"), U("收费员"), U("张三")});
        m.SetRowCount(10);
        m.SetCell(2, 0, U("03"));
        m.SetCell(2, 1, U("收费员"));
        m.SetCell(2, 2, c.typed);
        const grid::CellFault f = grid::FindFault(m);
        EXPECT_EQ(f.fault, c.fault);
        if (c.fault == grid::Fault::None) {
            // Parse gives the value that would be written for a line and text, which is the
            // trimmed and composed name.
            EXPECT_EQ(m.Parse(2, m.Cell(2, 2)).value.toString(), c.stored);
            continue;
        }
        EXPECT_EQ(f.line, 2);
        EXPECT_EQ(f.column, 2);
        EXPECT_EQ(grid::FaultText(m, f), c.text);
    }
    // Only the operators' names: another table's text is kept as typed.
    EXPECT_EQ(Areas().Parse(1, U(" 城东 ")).value.toString(), U(" 城东 "));
}

// The one rule of an operator's name, which the grid and the import share:
// composed (NFC) and trimmed; refused for a character nobody sees or for a
// combining mark that composing leaves on its own.
TEST(OperatorNameRule, NamesAreComposedAndAMarkLeftOnItsOwnIsRefused)
{
    struct Case {
        const char* name;
        QString typed;
        QString stored;
        QString refusal;   // empty: accepted
    };
    const Case cases[] = {
        {"a plain name", U("管理员"), U("管理员"), QString()},
        {"blanks at the ends", U(" 李四\u3000"), U("李四"), QString()},
        {"an accent that composes", U("Jose\u0301"), U("Jos\u00E9"), QString()},
        {"a sign that has a composed twin", U("\u212Bsa"), U("\u00C5sa"), QString()},
        {"an accent after an ideograph", U("管理员\u0301"), U("管理员\u0301"), U("含有单独的附加符号(U+0301)")},
        {"an accent in front", U("\u0301管理员"), U("\u0301管理员"), U("含有单独的附加符号(U+0301)")},
        {"a second accent on a composed letter", U("e\u0301\u0301"), U("\u00E9\u0301"),
         U("含有单独的附加符号(U+0301)")},
        {"an enclosing circle", U("张三\u20DD"), U("张三\u20DD"), U("含有单独的附加符号(U+20DD)")},
        {"an accent after a blank", U("张 \u0308三"), U("张 \u0308三"), U("含有单独的附加符号(U+0308)")},
        {"a zero-width space", U("管理员\u200B"), U("管理员\u200B"), U("含有看不见的字符(U+200B)")},
        {"a direction mark in front", U("\u200E管理员"), U("\u200E管理员"), U("含有看不见的字符(U+200E)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ReadOperatorName is the rule itself, without a model, so these cases fix the behaviour
        // that the grid cases above rely on.
        const admin::OperatorName name = admin::ReadOperatorName(c.typed);
        EXPECT_EQ(name.stored, c.stored);
        EXPECT_EQ(name.Acceptable(), c.refusal.isEmpty());
        EXPECT_EQ(name.Refusal(), c.refusal);
    }
}

// A mark belongs to the letter before it in the scripts that write their
// vowels, tones and stacked consonants as marks: those names are stored, and
// a mark anywhere else, or an invisible joiner between the letters, still
// refuses the name.
TEST(OperatorNameRule, AMarkOnTheLetterBeforeItIsPartOfTheNameInEveryScriptThatWritesMarks)
{
    // A mark is accepted after a letter of a script that writes marks, in the canonical order that
    // composing gives, as the Arabic case shows. It is refused after a digit, a blank, a syllable
    // sign, a letter of another script, a Hangul syllable or a kana without a composed form. It is
    // also refused when the same mark repeats on one letter. Joiners and the combining grapheme
    // joiner count as invisible.
    struct Case {
        const char* name;
        QString typed;
        QString stored;
        QString refusal;   // empty: accepted
    };
    const Case cases[] = {
        {"Tibetan: a subjoined letter and a vowel sign", U("\u0F56\u0F40\u0FB2\u0F0B\u0F64\u0F72\u0F66"),
         U("\u0F56\u0F40\u0FB2\u0F0B\u0F64\u0F72\u0F66"), QString()},
        {"Thai: a vowel and a silencer stacked on one letter", U("\u0E2A\u0E21\u0E28\u0E31\u0E01\u0E14\u0E34\u0E4C"),
         U("\u0E2A\u0E21\u0E28\u0E31\u0E01\u0E14\u0E34\u0E4C"), QString()},
        {"Devanagari: a virama before a consonant, spacing vowel signs", U("\u092A\u094D\u0930\u093F\u092F\u093E"),
         U("\u092A\u094D\u0930\u093F\u092F\u093E"), QString()},
        {"Devanagari: a letter that composing splits into letter and nukta", U("\u095B\u094B\u092F\u093E"),
         U("\u091C\u093C\u094B\u092F\u093E"), QString()},
        {"Arabic: harakat, a shadda under a fatha put in their order", U("\u0645\u064F\u062D\u064E\u0645\u0651\u064E\u062F"),
         U("\u0645\u064F\u062D\u064E\u0645\u064E\u0651\u062F"), QString()},
        {"pinyin: a macron on a letter that has its circumflex", U("Zhe\u0302\u0304ng"), U("Zh\u00EA\u0304ng"),
         QString()},
        {"a Hangul syllable", U("\uAD00\uB9AC\u0301"), U("\uAD00\uB9AC\u0301"), U("含有单独的附加符号(U+0301)")},
        {"a kana with a voicing mark it has no letter for", U("\u3042\u3099"), U("\u3042\u3099"),
         U("含有单独的附加符号(U+3099)")},
        {"a mark after a digit", U("张三1\u0301"), U("张三1\u0301"), U("含有单独的附加符号(U+0301)")},
        {"a mark after a Tibetan syllable sign", U("\u0F40\u0F0B\u0F72"), U("\u0F40\u0F0B\u0F72"),
         U("含有单独的附加符号(U+0F72)")},
        {"a mark after a blank", U("Zh\u00EA \u0304ng"), U("Zh\u00EA \u0304ng"), U("含有单独的附加符号(U+0304)")},
        {"a mark in front", U("\u0304Zheng"), U("\u0304Zheng"), U("含有单独的附加符号(U+0304)")},
        {"a mark alone", U("\u0E34"), U("\u0E34"), U("含有单独的附加符号(U+0E34)")},
        {"a Thai vowel on a Latin letter", U("Ana\u0E34"), U("Ana\u0E34"), U("含有单独的附加符号(U+0E34)")},
        {"a Thai vowel twice on one letter", U("\u0E01\u0E34\u0E34"), U("\u0E01\u0E34\u0E34"),
         U("含有单独的附加符号(U+0E34)")},
        {"a shadda twice, a mark between", U("\u0645\u0651\u064E\u0651"), U("\u0645\u064E\u0651\u0651"),
         U("含有单独的附加符号(U+0651)")},
        {"a zero-width joiner in a Devanagari conjunct", U("\u0915\u094D\u200D\u0937"), U("\u0915\u094D\u200D\u0937"),
         U("含有看不见的字符(U+200D)")},
        {"a zero-width non-joiner between Arabic letters", U("\u0645\u200C\u0645"), U("\u0645\u200C\u0645"),
         U("含有看不见的字符(U+200C)")},
        {"a combining grapheme joiner after a letter", U("Zhe\u034F\u0304"), U("Zhe\u034F\u0304"),
         U("含有看不见的字符(U+034F)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same three checks as the first rule test: the stored text, whether it is accepted,
        // and the refusal text, which names the first offending code point.
        const admin::OperatorName name = admin::ReadOperatorName(c.typed);
        EXPECT_EQ(name.stored, c.stored);
        EXPECT_EQ(name.Acceptable(), c.refusal.isEmpty());
        EXPECT_EQ(name.Refusal(), c.refusal);
    }
}

}  // namespace
