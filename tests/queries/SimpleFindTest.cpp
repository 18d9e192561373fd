// The rules of the simple find: which typed texts each field type takes,
// the statement and the value bound to it, and a field name the table does
// not have.
#include <gtest/gtest.h>

#include "queries/SimpleFind.h"

using queries::FindSession;

namespace {

// One row of the type table: a label printed when the row fails, the field type, the text the
// operator typed and the alert TypeRefusal must return.
struct TypeCase {
    const char* name;
    dao::DataType type;
    const char* text;
    const char* alert;   // "" when accepted
};

// Compared exactly with TypeRefusal's result after UTF-8 conversion, so their punctuation,
// full-width or not, has to stay exactly as written.
const char* const kBool = "只能是“0”（否)或“1”（是）。";
const char* const kWhole = "只能是整数!";
const char* const kNumber = "只能是数字！";
const char* const kDate = "只能是日期!";

TEST(SimpleFindRules, TypedTextAgainstTheFieldType)
{
    // The table draws each type's edge: a boolean takes only "0" or "1", not "01" or empty text;
    // an integer refuses "3.5"; long, currency and double take decimals, "1,000", "1e3" and
    // surrounding spaces but not a lone point; a date takes a month or a time of day but not a
    // year alone nor 2024-02-30; single, byte, text and memo take anything, even empty text.
    const TypeCase cases[] = {
        {"boolean 0", dao::dbBoolean, "0", ""},
        {"boolean 1", dao::dbBoolean, "1", ""},
        {"boolean 2", dao::dbBoolean, "2", kBool},
        {"boolean 是", dao::dbBoolean, "是", kBool},
        {"boolean empty", dao::dbBoolean, "", kBool},
        {"boolean 01", dao::dbBoolean, "01", kBool},
        {"integer 12", dao::dbInteger, "12", ""},
        {"integer -7", dao::dbInteger, "-7", ""},
        {"integer 3.5", dao::dbInteger, "3.5", kWhole},
        {"integer abc", dao::dbInteger, "abc", kWhole},
        {"integer empty", dao::dbInteger, "", kWhole},
        {"long 3.5", dao::dbLong, "3.5", ""},
        {"long 1,000", dao::dbLong, "1,000", ""},
        {"long 1e3", dao::dbLong, "1e3", ""},
        {"long 12a", dao::dbLong, "12a", kNumber},
        {"long empty", dao::dbLong, "", kNumber},
        {"currency 20.50", dao::dbCurrency, " 20.50 ", ""},
        {"currency 元", dao::dbCurrency, "20元", kNumber},
        {"double .5", dao::dbDouble, ".5", ""},
        {"double point alone", dao::dbDouble, ".", kNumber},
        {"date iso", dao::dbDate, "2024-05-01", ""},
        {"date slashes", dao::dbDate, "2024/5/1", ""},
        {"date chinese", dao::dbDate, "2024年5月1日", ""},
        {"date a month", dao::dbDate, "2024-05", ""},
        {"date with a time", dao::dbDate, "2024-05-01 08:30:00", ""},
        {"date 2月30", dao::dbDate, "2024-02-30", kDate},
        {"date a year alone", dao::dbDate, "2024", kDate},
        {"date abc", dao::dbDate, "abc", kDate},
        {"date empty", dao::dbDate, "", kDate},
        {"single takes anything", dao::dbSingle, "abc", ""},
        {"byte takes anything", dao::dbByte, "abc", ""},
        {"text takes anything", dao::dbText, "'%_", ""},
        {"memo takes anything", dao::dbMemo, "", ""},
    };
    // Converted to std::string so that a failure prints both texts; the streamed name says which
    // row failed.
    for (const TypeCase& c : cases)
        EXPECT_EQ(queries::TypeRefusal(c.type, QString::fromUtf8(c.text)).toStdString(), std::string(c.alert))
            << c.name;
}

// The fields of 用户资料 as a find session sees them. "Code" is spelled in mixed case so that a lookup
// with another case can be checked; 用户地址 is absent yet still appears in the expected ORDER BY, so
// that clause does not come from this list.
QList<dao::FieldDef> subscriberFields()
{
    QList<dao::FieldDef> fields;
    for (const auto& [name, type] : {std::pair{"用户编号", dao::dbText}, std::pair{"用户名称", dao::dbText},
                                     std::pair{"开户日期", dao::dbDate}, std::pair{"Code", dao::dbText}}) {
        dao::FieldDef f;
        f.Name = QString::fromUtf8(name);
        f.Type = type;
        fields << f;
    }
    return fields;
}

FindSession session(const QString& field, const QString& text)
{
    // Aggregate order: table, its fields, the chosen field, the typed text.
    return {QStringLiteral("用户资料"), subscriberFields(), field, text};
}

// The typed text is bound between the two wildcards: * and ? are the
// operator's wildcards, a quote, %, _, [, # and \ stand for themselves.
TEST(SimpleFindRules, StatementAndBoundValue)
{
    // The same statement for every text: the typed text only ever reaches the bound value. ESCAPE
    // '\' makes a backslash mark the next % or _ as literal; for example "50%" is bound as
    // "%50\%%".
    const QString sql = QStringLiteral(
        "SELECT * FROM \"用户资料\" WHERE CAST(\"用户名称\" AS TEXT) LIKE ? ESCAPE '\\' ORDER BY \"用户编号\", \"用户地址\"");
    const struct {
        const char* name;
        QString text;
        QString value;
    } cases[] = {
        {"a name part", QStringLiteral("小红"), QStringLiteral("%小红%")},
        {"a quote", QStringLiteral("O'Brien"), QStringLiteral("%O'Brien%")},
        {"a percent sign", QStringLiteral("50%"), QStringLiteral("%50\\%%")},
        {"an underscore", QStringLiteral("a_b"), QStringLiteral("%a\\_b%")},
        {"a backslash", QStringLiteral("a\\b"), QStringLiteral("%a\\\\b%")},
        {"empty: every non-Null row", QString(), QStringLiteral("%%")},
        {"? one character, # itself", QStringLiteral("和平街?#"), QStringLiteral("%和平街_#%")},
        {"* any run", QStringLiteral("a*b?c"), QStringLiteral("%a%b_c%")},
        {"a bracket", QStringLiteral("["), QStringLiteral("%[%")},
    };
    for (const auto& c : cases) {
        const auto st = queries::BuildFind(session(QStringLiteral("用户名称"), c.text));
        // ASSERT inside the loop ends the whole test at the first case that gives no statement.
        ASSERT_TRUE(st) << c.name;
        EXPECT_EQ(st->sql.toStdString(), sql.toStdString()) << c.name;
        EXPECT_EQ(st->params, QVariantList{c.value}) << c.name;
    }
}

// The field comes from the table's own names, spelled as the table spells
// it; anything else gives no statement and no check.
TEST(SimpleFindRules, OnlyTheTablesOwnFields)
{
    // "code" finds the field "Code", and the statement carries the table's spelling.
    const auto spelled = queries::BuildFind(session(QStringLiteral("code"), QStringLiteral("x")));
    ASSERT_TRUE(spelled);
    EXPECT_TRUE(spelled->sql.contains(QStringLiteral("CAST(\"Code\" AS TEXT)")));

    // Empty text, a mere prefix of a field name, a name carrying a quote and SQL, and an unknown
    // name: each gives no statement, and TypeRefusal returns an empty text, so no type check runs.
    for (const QString& name : {QString(), QStringLiteral("用户"), QStringLiteral("用户名称\" OR 1=1 --"),
                                QStringLiteral("没有的字段")}) {
        EXPECT_FALSE(queries::BuildFind(session(name, QStringLiteral("x")))) << name.toStdString();
        EXPECT_EQ(queries::TypeRefusal(session(name, QStringLiteral("abc"))), QString()) << name.toStdString();
    }
    // A field the table does have is still checked against its type through the session overload.
    EXPECT_EQ(queries::TypeRefusal(session(QStringLiteral("开户日期"), QStringLiteral("abc"))),
              QString::fromUtf8(kDate));
    // The title is the table name with 查询 appended.
    EXPECT_EQ(queries::FindTitle(QStringLiteral("用户资料")), QStringLiteral("用户资料查询"));
}

}  // namespace
