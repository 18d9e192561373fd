// The statements of the charge lists, run on the small office: which charges
// the charge query and the period dialog's 记录 list for each choice, under
// which columns and titles.
#include "ChargesTestSupport.h"

#include <algorithm>

#include "queries/ChargeQuery.h"

using namespace chargetest;

namespace {

class ChargeLists : public ChargesDb {
protected:
    // The 收费编号 of the rows, in ascending order, joined by ",".
    QString ids(const queries::Statement& st)
    {
        const dao::RecordsetPtr rs = dbMain->OpenRecordset(st.sql, dao::dbOpenSnapshot, st.params);
        QList<int> found;
        if (!(rs->Bof() && rs->Eof()))
            for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
                found << rs->Value(QStringLiteral("收费编号")).toInt();
        std::sort(found.begin(), found.end());
        QStringList texts;
        for (int id : found)
            texts << QString::number(id);
        return texts.join(QLatin1Char(','));
    }

    static queries::ChargeChoices may()
    {
        queries::ChargeChoices c;
        c.period = kMay;
        c.service = QStringLiteral("电视业务");
        return c;
    }
};

// Each choice narrows the list as the operator means it; a charge whose
// subscriber is gone (6) never shows, broadband (4) only when asked for, and
// the days just outside the period (8, 9) never.
TEST_F(ChargeLists, TheChargeQueryNarrowsByEveryChoice)
{
    struct Case {
        const char* name;
        std::function<void(queries::ChargeChoices&)> choose;
        const char* ids;
        const char* title;
    };
    const Case cases[] = {
        {"nothing chosen: TV charges of every operator", [](auto&) {}, "1,2,3,5,7,10,11", "电视收费资料"},
        {"所有操作员", [](auto& c) { c.operatorName = QStringLiteral("所有操作员"); }, "1,2,3,5,7,10,11", "电视收费资料"},
        {"one operator", [](auto& c) { c.operatorName = kJia; }, "1,2", "电视收费资料"},
        {"a quote in the name, other letters stored", [](auto& c) { c.operatorName = kQuote; }, "11", "电视收费资料"},
        {"broadband", [](auto& c) { c.service = QStringLiteral("宽带业务"); }, "4", "宽带收费资料"},
        {"a district", [](auto& c) { c.district = QStringLiteral("小区乙"); }, "3,5,10,11", "电视收费资料"},
        {"所有小区", [](auto& c) { c.district = QStringLiteral("所有小区"); }, "1,2,3,5,7,10,11", "电视收费资料"},
        {"the subscriber's present area, not the charge's",
         [](auto& c) { c.area = QStringLiteral("城东"); }, "1,2,5,7,10", "电视收费资料"},
        {"所有区域", [](auto& c) { c.area = QStringLiteral("所有区域"); }, "1,2,3,5,7,10,11", "电视收费资料"},
        {"an area typed that is not in the list", [](auto& c) { c.area = QStringLiteral("南山"); }, "", "电视收费资料"},
        {"an address keyword with a quote", [](auto& c) { c.address = QStringLiteral("O'Neil"); }, "3,11", "电视收费资料"},
        {"a keyword inside the address", [](auto& c) { c.address = QStringLiteral("民路"); }, "5,10", "电视收费资料"},
        {"the engine's wildcard typed is a plain character", [](auto& c) { c.address = QStringLiteral("%"); }, "",
         "电视收费资料"},
        {"the operator's wildcards: ? one character, * any run",
         [](auto& c) { c.address = QStringLiteral("O?Neil*号"); }, "3,11", "电视收费资料"},
        {"everything at once",
         [](auto& c) {
             c.operatorName = kYi;
             c.district = QStringLiteral("小区乙");
             c.area = QStringLiteral("城西");
             c.address = QStringLiteral("Neil");
         },
         "3", "电视收费资料"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        queries::ChargeChoices choices = may();
        c.choose(choices);
        const std::optional<queries::ChargeList> list = queries::BuildChargeQuery(choices);
        ASSERT_TRUE(list.has_value());
        EXPECT_EQ(ids(list->statement), QString::fromUtf8(c.ids));
        EXPECT_EQ(list->Title(), QString::fromUtf8(c.title));
    }
}

// Without a service nothing is built.
TEST_F(ChargeLists, NoServiceBuildsNothing)
{
    queries::ChargeChoices c = may();
    c.service.clear();
    EXPECT_FALSE(queries::BuildChargeQuery(c).has_value());
}

// The seventeen columns in their order; the discount of the opening (stored
// positive) and of a payment (stored negative) both read negative.
TEST_F(ChargeLists, TheChargeQueryColumnsShowEveryDiscountNegative)
{
    const std::optional<queries::ChargeList> list = queries::BuildChargeQuery(may());
    ASSERT_TRUE(list.has_value());
    queries::Statement st = list->statement;
    st.Append(QStringLiteral(" ORDER BY c.\"收费编号\""));
    const dao::RecordsetPtr rs = dbMain->OpenRecordset(st.sql, dao::dbOpenSnapshot, st.params);
    QStringList names;
    for (int i = 0; i < rs->Fields().Count(); ++i)
        names << rs->Fields()[i].Name();
    EXPECT_EQ(names, (QStringList{"收费编号", "编号", "名称", "地址", "服务期限", "收费日期", "初装费", "维护费", "增机费",
                                  "付终端费", "业务费", "建设费", "应收额", "优惠额", "滞纳金", "实缴合计", "操作员"}));
    rs->MoveFirst();
    EXPECT_EQ(rs->Value(QStringLiteral("名称")).toString(), QStringLiteral("甲一"));
    EXPECT_DOUBLE_EQ(rs->Value(QStringLiteral("优惠额")).toDouble(), -5);
    rs->MoveNext();
    EXPECT_DOUBLE_EQ(rs->Value(QStringLiteral("优惠额")).toDouble(), -3);
    EXPECT_DOUBLE_EQ(rs->Value(QStringLiteral("应收额")).toDouble(), 62.5);
    // The stored values stay as they were.
    const dao::RecordsetPtr stored =
        dbMain->OpenRecordset(QStringLiteral("SELECT \"优惠金额\" FROM \"收费资料\" WHERE \"收费编号\" = 1"), dao::dbOpenSnapshot);
    EXPECT_DOUBLE_EQ(stored->Value(0).toDouble(), 5);
}

// 记录: every charge of the period, of one operator or of all, whether its
// subscriber is still there or not, every field of the table.
TEST_F(ChargeLists, TheRecordsOfThePeriod)
{
    const struct {
        const char* name;
        QString op;
        const char* ids;
        const char* title;
    } cases[] = {
        {"nothing chosen", QString(), "1,2,3,4,5,6,7,10,11", "操作员："},
        {"所有操作员", QStringLiteral("所有操作员"), "1,2,3,4,5,6,7,10,11", "操作员：所有操作员"},
        {"one operator", kJia, "1,2,6", "操作员：张三"},
        {"a quote in the name", kQuote, "11", "操作员：O'Brien"},
        {"an operator without charges", kIdle, "", "操作员：王五"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ids(queries::ChargeRecords(kMay, c.op)), QString::fromUtf8(c.ids));
        EXPECT_EQ(queries::ChargeRecordsTitle(c.op), QString::fromUtf8(c.title));
    }
    const queries::Statement one = queries::ChargeRecords({QDate(2024, 5, 1), QDate(2024, 5, 1)}, QString());
    const dao::RecordsetPtr rs = dbMain->OpenRecordset(one.sql, dao::dbOpenSnapshot, one.params);
    ASSERT_EQ(rs->Fields().Count(), 20);
    EXPECT_EQ(rs->Fields()[0].Name(), QStringLiteral("收费编号"));
    EXPECT_EQ(rs->Fields()[17].Name(), QStringLiteral("服务期限"));
    EXPECT_DOUBLE_EQ(rs->Value(QStringLiteral("优惠金额")).toDouble(), -5);
}

}  // namespace
