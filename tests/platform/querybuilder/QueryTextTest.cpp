// The builder's statements: what each choice writes, that the written
// statement passes the guard and finds the rows meant, and what is refused.
#include <gtest/gtest.h>

#include "QueryBuilderTestSupport.h"

using namespace querybuilder;
using buildertest::BuilderDb;
using buildertest::daoErrorOf;

namespace {

// Values arrive as UTF-8 C strings so the case tables can write Chinese literals directly. The
// other Term fields keep their own initial values.
Term term(const char* field, Op op, const char* value = "")
{
    Term t;
    t.field = QString::fromUtf8(field);
    t.op = op;
    t.value = QString::fromUtf8(value);
    return t;
}

// This and the helpers below take the term by value and return a changed copy, so they nest, as in
// opening(negated(orNext(term(...))), 2).
Term negated(Term t)
{
    t.negate = true;
    return t;
}

// n is how many brackets open before this term; 2 gives the nested (( seen in a case below.
Term opening(Term t, int n = 1)
{
    t.open = n;
    return t;
}

Term closing(Term t, int n = 1)
{
    t.close = n;
    return t;
}

// The term is joined to the one after it with OR instead of AND, as the OR case shows.
Term orNext(Term t)
{
    t.orNext = true;
    return t;
}

// This order and these captions are what the builder's condition list shows; the screen tests
// choose operators by these captions.
TEST(QueryText, OperatorsAreOfferedInOrderWithTheirCaptions)
{
    QStringList captions;
    for (Op op : Operators())
        captions << Caption(op);
    EXPECT_EQ(captions.join(QLatin1Char(' ')), QStringLiteral("= <> < <= > >= 包含 开头是 为空 不为空"));
}

TEST_F(BuilderDb, EachChoiceWritesItsStatementAndFindsItsRows)
{
    // Each case is checked three ways: the exact condition text, that the full statement compiles,
    // and the rows it returns.
    const struct {
        const char* name;
        const char* source;
        QList<Term> terms;
        // The orders are field name and descending flag. In "order only", 件数 is 7, 3, 3, -2, NULL
        // for rows 4, 1, 5, 2, 3. The tie at 3 is broken by 编号 ascending, giving 1 before 5, and
        // the NULL comes last.
        QList<Order> orders;
        // The condition starts with a space so it can follow FROM directly; with no terms and no
        // orders it is empty, as in "nothing".
        QString condition;
        // The 编号 of the rows in the order returned. "Single as stored" matches row 1 only because
        // 10.1 is written as the Single's stored value, 10.100000381469727.
        QList<int> rows;
    } cases[] = {
        {"text equal", "资料", {term("名称", Op::Equal, "张三")}, {}, QStringLiteral(" WHERE \"名称\" = '张三'"), {1}},
        {"a quote in a text", "资料", {term("名称", Op::Equal, "O'Brien")}, {},
         QStringLiteral(" WHERE \"名称\" = 'O''Brien'"), {2}},
        {"text compared", "资料", {term("Ref", Op::Greater, "a")}, {}, QStringLiteral(" WHERE \"Ref\" > 'a'"), {1, 4}},
        {"a field named in another letter case", "资料", {term("REF", Op::Equal, "B2")}, {},
         QStringLiteral(" WHERE \"Ref\" = 'B2'"), {2}},
        {"Long not equal", "资料", {term("编号", Op::NotEqual, "1")}, {}, QStringLiteral(" WHERE \"编号\" <> 1"),
         {2, 3, 4, 5}},
        {"Currency less", "资料", {term("金额", Op::Less, " 12.50 ")}, {}, QStringLiteral(" WHERE \"金额\" < 12.5"),
         {2, 5}},
        {"Double at most", "资料", {term("比率", Op::LessEqual, "0.5")}, {}, QStringLiteral(" WHERE \"比率\" <= 0.5"),
         {1}},
        {"Integer above a negative", "资料", {term("件数", Op::Greater, "-2")}, {},
         QStringLiteral(" WHERE \"件数\" > -2"), {1, 4, 5}},
        {"Byte at least", "资料", {term("字节", Op::GreaterEqual, "255")}, {},
         QStringLiteral(" WHERE \"字节\" >= 255"), {2}},
        {"Single as stored", "资料", {term("单价", Op::Equal, "10.1")}, {},
         QStringLiteral(" WHERE \"单价\" = 10.100000381469727"), {1}},
        {"date with dashes", "资料", {term("日期", Op::Equal, "2024-01-31")}, {},
         QStringLiteral(" WHERE \"日期\" = '2024-01-31'"), {1}},
        {"date with slashes", "资料", {term("日期", Op::GreaterEqual, "2024/2/1")}, {},
         QStringLiteral(" WHERE \"日期\" >= '2024-02-01'"), {4}},
        {"date with dots", "资料", {term("日期", Op::Less, "2024.1.1")}, {},
         QStringLiteral(" WHERE \"日期\" < '2024-01-01'"), {2}},
        {"date and time from a day", "资料", {term("时间", Op::GreaterEqual, "2024-01-31")}, {},
         QStringLiteral(" WHERE \"时间\" >= '2024-01-31'"), {1}},
        {"Boolean 是", "资料", {term("停", Op::Equal, "是")}, {}, QStringLiteral(" WHERE \"停\" = 1"), {1, 4}},
        {"Boolean False", "资料", {term("停", Op::Equal, "false")}, {}, QStringLiteral(" WHERE \"停\" = 0"), {2, 5}},
        {"Boolean 0 not equal", "资料", {term("停", Op::NotEqual, "0")}, {}, QStringLiteral(" WHERE \"停\" <> 0"),
         {1, 4}},
        {"contains", "资料", {term("名称", Op::Contains, "三")}, {},
         QStringLiteral(" WHERE \"名称\" LIKE '%三%' ESCAPE '\\'"), {1}},
        {"contains a literal %", "资料", {term("备注", Op::Contains, "50%")}, {},
         QStringLiteral(" WHERE \"备注\" LIKE '%50\\%%' ESCAPE '\\'"), {1}},
        {"contains a literal _", "资料", {term("名称", Op::Contains, "_")}, {},
         QStringLiteral(" WHERE \"名称\" LIKE '%\\_%' ESCAPE '\\'"), {3}},
        {"contains a literal backslash", "资料", {term("备注", Op::Contains, "a\\b")}, {},
         QStringLiteral(" WHERE \"备注\" LIKE '%a\\\\b%' ESCAPE '\\'"), {3}},
        {"contains a quote", "资料", {term("名称", Op::Contains, "'B")}, {},
         QStringLiteral(" WHERE \"名称\" LIKE '%''B%' ESCAPE '\\'"), {2}},
        {"? is one character", "资料", {term("名称", Op::Contains, "张?")}, {},
         QStringLiteral(" WHERE \"名称\" LIKE '%张_%' ESCAPE '\\'"), {1}},
        {"* is any characters", "资料", {term("备注", Op::StartsWith, "50*扣")}, {},
         QStringLiteral(" WHERE \"备注\" LIKE '50%扣%' ESCAPE '\\'"), {1, 2}},
        {"starts with", "资料", {term("Ref", Op::StartsWith, "A")}, {},
         QStringLiteral(" WHERE \"Ref\" LIKE 'A%' ESCAPE '\\'"), {1, 4}},
        {"is null", "资料", {term("金额", Op::IsNull, "ignored")}, {}, QStringLiteral(" WHERE \"金额\" IS NULL"), {3}},
        {"is not null", "资料", {term("名称", Op::IsNotNull)}, {}, QStringLiteral(" WHERE \"名称\" IS NOT NULL"),
         {1, 2, 3, 4}},
        {"NOT wraps its term", "资料", {negated(term("停", Op::Equal, "1"))}, {},
         QStringLiteral(" WHERE NOT (\"停\" = 1)"), {2, 5}},
        {"AND in order", "资料", {term("停", Op::Equal, "1"), term("件数", Op::Greater, "5")}, {},
         QStringLiteral(" WHERE \"停\" = 1 AND \"件数\" > 5"), {4}},
        {"OR", "资料", {orNext(term("编号", Op::Equal, "1")), term("编号", Op::Equal, "3")}, {},
         QStringLiteral(" WHERE \"编号\" = 1 OR \"编号\" = 3"), {1, 3}},
        {"brackets around an OR",
         "资料",
         {opening(orNext(term("编号", Op::Equal, "1"))), closing(term("编号", Op::Equal, "2")),
          term("停", Op::Equal, "0")},
         {},
         QStringLiteral(" WHERE (\"编号\" = 1 OR \"编号\" = 2) AND \"停\" = 0"),
         {2}},
        {"NOT inside brackets, brackets nested",
         "资料",
         {opening(negated(orNext(term("停", Op::Equal, "是"))), 2), closing(term("金额", Op::IsNull)),
          closing(term("件数", Op::Less, "5"))},
         {},
         QStringLiteral(" WHERE ((NOT (\"停\" = 1) OR \"金额\" IS NULL) AND \"件数\" < 5)"),
         {2, 5}},
        {"order only", "资料", {}, {{QStringLiteral("件数"), true}, {QStringLiteral("编号"), false}},
         QStringLiteral(" ORDER BY \"件数\" DESC, \"编号\" ASC"), {4, 1, 5, 2, 3}},
        {"condition and order", "资料", {term("停", Op::IsNotNull)}, {{QStringLiteral("金额"), false}},
         QStringLiteral(" WHERE \"停\" IS NOT NULL ORDER BY \"金额\" ASC"), {2, 5, 1, 4}},
        {"nothing", "资料", {}, {}, QString(), {1, 2, 3, 4, 5}},
        {"a saved query as source", "大额", {term("名称", Op::Contains, "张")}, {{QStringLiteral("金额"), true}},
         QStringLiteral(" WHERE \"名称\" LIKE '%张%' ESCAPE '\\' ORDER BY \"金额\" DESC"), {1}},
        {"a saved query, its rows in order", "大额", {}, {{QStringLiteral("金额"), true}},
         QStringLiteral(" ORDER BY \"金额\" DESC"), {4, 1, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Source src = ReadSource(*db, QString::fromUtf8(c.source));
        const QString condition = BuildCondition(src, c.terms, c.orders);
        EXPECT_EQ(condition, c.condition);
        // Only 编号 and 名称 are selected; ids needs 编号, and a saved query such as 大额 has both.
        const QString sql = BuildSelect(src, {QStringLiteral("编号"), QStringLiteral("名称")}, condition);
        // Every table passes the predicate, so this checks only that the written statement
        // compiles.
        EXPECT_NO_THROW(db->CheckQuery(sql, anyTable)) << sql.toStdString();
        EXPECT_EQ(ids(sql), c.rows) << sql.toStdString();
    }
}

TEST_F(BuilderDb, TheWholeStatementNamesTheSourceAndItsFields)
{
    const Source table = ReadSource(*db, QStringLiteral("资料"));
    // ref is written as the source spells it, Ref, just as a field given as REF is matched in the
    // cases above.
    EXPECT_EQ(BuildSelect(table, {QStringLiteral("编号"), QStringLiteral("ref")}, QStringLiteral(" WHERE \"编号\" = 1")),
              QStringLiteral("SELECT \"编号\", \"Ref\" FROM \"资料\" WHERE \"编号\" = 1"));
    const Source saved = ReadSource(*db, QStringLiteral("大额"));
    EXPECT_TRUE(saved.savedQuery);
    // A saved query is embedded as a subquery named after itself, so conditions refer to its
    // columns by their own names.
    EXPECT_EQ(FromClause(saved),
              QStringLiteral("(SELECT \"编号\", \"名称\", \"金额\" FROM \"资料\" WHERE \"金额\" > 1) AS \"大额\""));
    // SelectList writes only the SELECT part, with no FROM.
    EXPECT_EQ(SelectList(saved, {QStringLiteral("名称")}), QStringLiteral("SELECT \"名称\""));
}

// The fields of a source and their types: a table's as declared, a saved
// query's as its statement gives them, a computed column as text; a saved
// statement ending in a semicolon or a comment is embedded whole.
TEST_F(BuilderDb, ReadsTheFieldsOfTablesAndSavedQueries)
{
    const Source table = ReadSource(*db, QStringLiteral("资料"));
    EXPECT_FALSE(table.savedQuery);
    // 资料 has 12 columns; indices 0, 7 and 9 are 编号, 日期 and 停.
    ASSERT_EQ(table.fields.size(), 12);
    EXPECT_EQ(table.fields.at(0).Name, QStringLiteral("编号"));
    EXPECT_EQ(table.fields.at(0).Type, dao::dbLong);
    EXPECT_EQ(table.fields.at(7).Type, dao::dbDate);
    EXPECT_EQ(table.fields.at(9).Type, dao::dbBoolean);

    db->CreateQueryDef(QStringLiteral("双倍"),
                       QStringLiteral("SELECT \"编号\", \"金额\" * 2 AS \"双倍金额\", \"日期\" FROM \"资料\"; -- 两倍\n"));
    const Source saved = ReadSource(*db, QStringLiteral("双倍"));
    EXPECT_TRUE(saved.savedQuery);
    QStringList names;
    for (const dao::FieldDef& f : saved.fields)
        names << f.Name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("编号"), QStringLiteral("双倍金额"), QStringLiteral("日期")}));
    EXPECT_EQ(saved.fields.at(0).Type, dao::dbLong);
    EXPECT_EQ(saved.fields.at(1).Type, dao::dbText);
    EXPECT_EQ(saved.fields.at(2).Type, dao::dbDate);
    // 2024/2/29 is written with slashes and matches row 4 through the saved query. This shows the
    // embedded statement still works after its semicolon and trailing comment.
    const QString sql = BuildSelect(saved, {QStringLiteral("编号")},
                                    BuildCondition(saved, {term("日期", Op::Equal, "2024/2/29")}, {}));
    EXPECT_NO_THROW(db->CheckQuery(sql, anyTable)) << sql.toStdString();
    EXPECT_EQ(ids(sql), QList<int>{4});

    // An unknown source is refused by ReadSource itself, before any statement is built.
    EXPECT_EQ(daoErrorOf([&] { ReadSource(*db, QStringLiteral("无此来源")); }), dao::errNoSuchTable);
    // A saved statement is compiled under the guard before it is opened.
    db->CreateQueryDef(QStringLiteral("表结构"), QStringLiteral("SELECT * FROM sqlite_master"));
    EXPECT_EQ(daoErrorOf([&] { ReadSource(*db, QStringLiteral("表结构")); }), 3112);
}

TEST_F(BuilderDb, RefusesWhatIsNotOfTheSourceOrOfTheFieldsType)
{
    // Names are accepted only when they match a field of the source, so a name carrying a quote
    // and SQL is an unknown field. Values must parse in the field's type, which refuses 1,5, inf,
    // a day-first date, mixed separators and 1 OR 1=1. Brackets must balance and must never close
    // before they open.
    const Source src = ReadSource(*db, QStringLiteral("资料"));
    const struct {
        const char* name;
        QList<Term> terms;
        QList<Order> orders;
        int number;
        QString words;   // a part of the text
    } cases[] = {
        {"unknown field", {term("密码", Op::Equal, "1")}, {}, 3265, QStringLiteral("'密码'")},
        {"a field spelt as SQL", {term("名称\" OR 1=1 --", Op::Equal, "1")}, {}, 3265, QString()},
        {"unknown sort field", {}, {{QStringLiteral("无此字段"), false}}, 3265, QStringLiteral("'无此字段'")},
        {"letters for a number", {term("金额", Op::Equal, "abc")}, {}, 3464, QStringLiteral("'abc'")},
        {"a comma in a number", {term("金额", Op::Equal, "1,5")}, {}, 3464, QString()},
        {"SQL for a number", {term("编号", Op::Equal, "1 OR 1=1")}, {}, 3464, QString()},
        {"infinity for a number", {term("比率", Op::Equal, "inf")}, {}, 3464, QString()},
        {"a day that does not exist", {term("日期", Op::Equal, "2023-02-29")}, {}, 3464, QStringLiteral("'2023-02-29'")},
        {"a date day first", {term("日期", Op::Equal, "31/01/2024")}, {}, 3464, QString()},
        {"separators mixed", {term("日期", Op::Equal, "2024-01/31")}, {}, 3464, QString()},
        {"not a Boolean", {term("停", Op::Equal, "也许")}, {}, 3464, QString()},
        {"a value missing", {term("名称", Op::Equal, "")}, {}, 3075, QStringLiteral("'名称'")},
        {"contains nothing", {term("名称", Op::Contains, "")}, {}, 3075, QString()},
        {"a bracket left open", {opening(term("编号", Op::Equal, "1"))}, {}, 3075, QStringLiteral("括号")},
        {"a bracket closed before it opens",
         {closing(term("编号", Op::Equal, "1")), opening(term("编号", Op::Equal, "2"))},
         {},
         3075,
         QStringLiteral("括号")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must throw a NumberedError; any other exception type escapes the loop and
        // fails the test.
        try {
            BuildCondition(src, c.terms, c.orders);
            // Reached only if BuildCondition returned normally. ADD_FAILURE records it and the
            // loop goes on to the next case.
            ADD_FAILURE() << "no refusal";
        } catch (const platform::NumberedError& e) {
            EXPECT_EQ(e.Number(), c.number);
            // contains with an empty words is always true, so those cases check only the number.
            EXPECT_TRUE(e.Description().contains(c.words)) << e.Description().toStdString();
        }
    }
    // SelectList refuses an unknown field even among known ones, and also an empty field list.
    EXPECT_THROW(SelectList(src, {QStringLiteral("编号"), QStringLiteral("密码")}), platform::NumberedError);
    EXPECT_THROW(SelectList(src, {}), platform::NumberedError);
}

}  // namespace
