// The texts of the arrears column and of the stop state, as the result list
// and its 打印全部 both write them.
#include <gtest/gtest.h>

#include <QDateTime>

#include "core/common/VbConv.h"
#include "queries/ArrearsCells.h"

using namespace queries;

namespace {

// Months owed are counted up to this day. An end of 2024-03-31 leaves April, May and June, so 3 ×
// 20 gives "60(3)". An end of 2023-04-30 leaves May 2023 to June 2024, so 14 × 32.5 gives
// "455(14)".
const QDate kToday(2024, 6, 15);
// The null QVariant, used for every missing database value.
const QVariant kNull;

// One row of the arrears column. The rule's text comes from the row alone. The text the cell
// finally shows comes from weighing that rule text against the field's own stored value.
struct ArrearsCase {
    const char* name;
    ArrearsRow row;
    const char* field;   // the field two cells after 终止日期
    QVariant own;        // its stored value
    const char* rule;    // nullptr: the rule writes nothing
    const char* shown;
};

// A 缴费 row with both flags set; these are the flags the "level not found" and "nothing stored"
// cases clear. The stored value defaults to 0.
ArrearsRow owing(const QVariant& end, const QVariant& fee, const QVariant& stored = 0.0f)
{
    return ArrearsRow{end, QStringLiteral("缴费"), true, fee, true, stored};
}

TEST(ArrearsCells, TheArrearsColumn)
{
    const ArrearsCase cases[] = {
        {"three months at 20", owing(QDate(2024, 3, 31), 20.0f), "欠费", 0.0f, "60(3)", "60(3)"},
        {"one month at 12.5", owing(QDate(2024, 5, 31), 12.5f), "欠费", 0.0f, "12.5(1)", "12.5(1)"},
        {"fourteen months over a new year", owing(QDate(2023, 4, 30), 32.5f), "欠费", 0.0f, "455(14)", "455(14)"},
        {"an end with its time", owing(QDateTime(QDate(2024, 3, 31), QTime(12, 0)), 20.0f), "欠费", 0.0f, "60(3)",
         "60(3)"},
        {"paid past this month owes nothing: the stored value", owing(QDate(2024, 8, 31), 20.0f, 9.0f), "欠费", 9.0f,
         "0(0)", "9"},
        {"a level without a fee", owing(QDate(2024, 3, 31), kNull), "欠费", 7.0f, nullptr, "7"},
        {"a fee of 0", owing(QDate(2024, 3, 31), 0.0f, 5.0f), "欠费", 5.0f, "0(3)", "5"},
        {"no end date", owing(kNull, 20.0f), "欠费", 7.0f, nullptr, "7"},
        {"forced stop: the stored 欠费", {QDate(2024, 1, 31), QStringLiteral("强停"), true, 20.0f, true, 30.0f},
         "欠费", 30.0f, "30", "30"},
        {"level not found", {QDate(2024, 1, 31), QStringLiteral("缴费"), false, kNull, true, 12.5f}, "欠费", 12.5f,
         "12.5", "12.5"},
        {"level not found and nothing stored", {QDate(2024, 1, 31), kNull, false, kNull, false, kNull}, "欠费", kNull,
         nullptr, ""},
        {"forced-stop list: its own 暂挂费用", {QDate(2024, 1, 31), QStringLiteral("强停"), true, 20.0f, false, kNull},
         "暂挂费用", 30.0f, nullptr, "30"},
        {"another field there keeps its own value", owing(QDate(2024, 3, 31), 20.0f), "电话号码",
         QStringLiteral("5551234"), "60(3)", "5551234"},
    };
    for (const ArrearsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rule signals that it writes nothing with a null QString, not an empty one, so the
        // two are checked separately.
        const QString rule = ArrearsText(c.row, kToday);
        if (c.rule)
            EXPECT_EQ(rule, QString::fromUtf8(c.rule));
        else
            EXPECT_TRUE(rule.isNull()) << rule.toStdString();
        const QString field = QString::fromUtf8(c.field);
        // Float values are formatted as dbSingle and all others as dbText. The business value
        // passed is Null.
        const QString own = ValueText(c.own, c.own.typeId() == QMetaType::Float ? dao::dbSingle : dao::dbText, field, kNull);
        // The cases expect the rule's text only under 欠费, and only when its amount is not 0. In
        // every other case the field's own text stays, as "0(0)" against a stored 9 shows.
        EXPECT_EQ(ArrearsCell(rule, field, own), QString::fromUtf8(c.shown));
    }
    // The list's 列表小计 reads the amount in front of the months.
    EXPECT_EQ(vb::Val(QStringLiteral("455(14)")), 455);
    // The amount is read up to the bracket, so the month count in brackets does not enter the
    // subtotal.
    EXPECT_EQ(vb::Val(QStringLiteral("12.5(1)")), 12.5);
}

TEST(ArrearsCells, StopStatesAndValues)
{
    // A true 状态 reads 已强停 only with the business value 强停. With 报停, or with no business value at
    // all, a true state reads 已报停. A Null state reads as empty.
    const QString forced = QStringLiteral("强停"), suspended = QStringLiteral("报停");
    const struct {
        QVariant value;
        int type;
        const char* name;
        QVariant business;
        const char* shown;
    } cases[] = {
        {false, dao::dbBoolean, "状态", kNull, "未停"},
        {true, dao::dbBoolean, "状态", forced, "已强停"},
        {true, dao::dbBoolean, "报停状态", suspended, "已报停"},
        {true, dao::dbBoolean, "状态", kNull, "已报停"},   // a list without 业务类型
        {kNull, dao::dbBoolean, "状态", forced, ""},
        {true, dao::dbBoolean, "空号查询", kNull, "是"},
        {false, dao::dbBoolean, "空号查询", kNull, "否"},
        {QDate(2024, 3, 31), dao::dbDate, "终止日期", kNull, "2024-03-31"},
        {QDateTime(QDate(2024, 3, 31), QTime(18, 30)), dao::dbDate, "操作时间", kNull, "2024-03-31"},
        {12.5f, dao::dbSingle, "暂挂费用", kNull, "12.5"},
        {0.1f, dao::dbSingle, "暂挂费用", kNull, "0.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(ValueText(c.value, c.type, QString::fromUtf8(c.name), c.business), QString::fromUtf8(c.shown));
    }
    // By these cases, a title counts as an arrears list when it holds 欠费 or 强停. Titles with 报停,
    // and plain subscriber lists, do not count.
    EXPECT_TRUE(ArrearsTitle(QStringLiteral("电视欠费用户")));
    EXPECT_TRUE(ArrearsTitle(QStringLiteral("宽带强停用户")));
    EXPECT_FALSE(ArrearsTitle(QStringLiteral("电视用户资料")));
    EXPECT_FALSE(ArrearsTitle(QStringLiteral("电视报停用户")));
}

}  // namespace
