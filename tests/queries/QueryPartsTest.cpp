// The period presets and the conditions the subscriber queries add from
// their advanced part, run on a tiny table so that a pattern or a bound is
// judged by the rows it finds rather than by its text.
#include <gtest/gtest.h>

#include <QStringList>

#include "core/db/Schema.h"
#include "platform/dao/Dao.h"
#include "queries/QueryParts.h"
#include "support/TestEnv.h"

using queries::Advanced;
using queries::Period;
using queries::PresetPeriod;
using queries::Statement;

namespace {

// Index 1 gives today's month, 2 its quarter and 3 its year, each from the first day to the last.
// For 2026-05-15 with index 2, the quarter runs from 2026-04-01 to 2026-06-30. For 2024-02-10 with
// index 1, the month ends on the 29th.
TEST(QueryPeriod, PresetsFollowTheCalendar)
{
    const struct {
        const char* today;
        int index;
        const char* start;
        const char* end;
    } cases[] = {
        {"2024-02-10", 1, "2024-02-01", "2024-02-29"},  // leap February
        {"2023-02-10", 1, "2023-02-01", "2023-02-28"},
        {"2026-12-31", 1, "2026-12-01", "2026-12-31"},
        {"2026-05-15", 2, "2026-04-01", "2026-06-30"},
        {"2026-10-01", 2, "2026-10-01", "2026-12-31"},
        {"2026-03-31", 2, "2026-01-01", "2026-03-31"},
        {"2026-11-30", 2, "2026-10-01", "2026-12-31"},
        {"2026-07-04", 3, "2026-01-01", "2026-12-31"},
    };
    for (const auto& c : cases) {
        const QDate today = QDate::fromString(QString::fromLatin1(c.today), Qt::ISODate);
        const std::optional<Period> p = PresetPeriod(c.index, today);
        ASSERT_TRUE(p.has_value()) << c.today << " #" << c.index;
        // DayText gives the same yyyy-MM-dd form the cases hold, so the strings compare directly.
        EXPECT_EQ(queries::DayText(p->start).toStdString(), c.start) << c.today << " #" << c.index;
        EXPECT_EQ(queries::DayText(p->end).toStdString(), c.end) << c.today << " #" << c.index;
    }
    // Indexes outside 1..3 give no period at all rather than a default one.
    EXPECT_FALSE(PresetPeriod(0, QDate(2026, 5, 1)).has_value());
    EXPECT_FALSE(PresetPeriod(4, QDate(2026, 5, 1)).has_value());
}

// A fixture of its own: an empty database with four subscribers, each with one TV row, and no
// operator logged in.
class QueryConditions : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = testenv::NewFolder("db") + "/tvdata.Dat";
        CreateEmptyDatabase(path, QStringLiteral("k"));
        ws = std::make_shared<dao::Workspace>();
        db = ws->OpenDatabase(path, QStringLiteral("k"));
        // The addresses carry a quote, a percent sign, an underscore and a star, so each keyword
        // case shows whether that character is taken literally. Row 2 opens at 18:30 on its day,
        // to test the period's last day.
        const char* rows[][6] = {
            // 流水号, 用户编号, 区域, 小区, 地址, 开户日期
            {"1", "A1", "东区", "花园", "幸福路'3号", "2026-03-01"},
            {"2", "A2", "东区", "花园", "幸福路100%", "2026-03-31 18:30:00"},
            {"3", "A3", "西区", "北苑", "长江路_5", "2026-04-01"},
            {"4", "A4", "西区", "北苑", "长江路*5", "2026-02-28"},
        };
        for (const auto& r : rows) {
            db->Execute(QStringLiteral("INSERT INTO \"用户资料\" (\"流水号\", \"用户编号\", \"区域名称\", \"小区名称\", "
                                       "\"用户地址\", \"开户日期\") VALUES (?, ?, ?, ?, ?, ?)"),
                        {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]),
                         QString::fromUtf8(r[3]), QString::fromUtf8(r[4]), QString::fromUtf8(r[5])});
            // Only 流水号 1 gets the level 甲级 and the others get 乙级, so choosing 甲级 finds A1 alone.
            db->Execute(QStringLiteral("INSERT INTO \"电视资料\" (\"流水号\", \"级别名称\") VALUES (?, ?)"),
                        {QString::fromUtf8(r[0]), QString::fromUtf8(r[0]) == "1" ? QStringLiteral("甲级")
                                                                                 : QStringLiteral("乙级")});
        }
    }
    void TearDown() override
    {
        db->Close();
        db.reset();
        ws.reset();
    }

    // Runs the statement with its bound parameters, ordered by 用户编号, so the found codes join into
    // a fixed text such as "A1 A2".
    QStringList found(const Statement& st)
    {
        QStringList numbers;
        auto rs = db->OpenRecordset(st.sql + QStringLiteral(" ORDER BY u.\"用户编号\""), dao::dbOpenSnapshot,
                                    st.params);
        for (; !rs->Eof(); rs->MoveNext())
            numbers << rs->Value(0).toString();
        return numbers;
    }

    // The join that the conditions narrow. Its TV table is aliased s, the alias passed to
    // AddCommonConditions.
    static Statement base()
    {
        return Statement{QStringLiteral("SELECT u.\"用户编号\" FROM \"用户资料\" u INNER JOIN \"电视资料\" s "
                                        "ON u.\"流水号\" = s.\"流水号\""),
                         {}};
    }

    std::shared_ptr<dao::Workspace> ws;
    std::shared_ptr<dao::Database> db;
};

// As the cases bear out, the choices are level, area, district and keyword. The 所有… texts and
// empty fields add nothing. A typed area absent from the data narrows to nothing, and text is
// compared untrimmed. In the keyword only * and ? are wildcards, so 幸福*% finds A2 through its
// literal 100%.
TEST_F(QueryConditions, AdvancedChoicesNarrowOnlyWhenTheyNameSomething)
{
    const struct {
        const char* name;
        Advanced choices;
        const char* expected;
    } cases[] = {
        {"nothing chosen", {}, "A1 A2 A3 A4"},
        {"the all texts", {"所有级别", "所有区域", "所有小区", ""}, "A1 A2 A3 A4"},
        {"level", {"甲级", "", "", ""}, "A1"},
        {"area", {"", "西区", "", ""}, "A3 A4"},
        {"district with area", {"", "东区", "花园", ""}, "A1 A2"},
        {"area typed, not in any list", {"", "南区", "", ""}, ""},
        {"quote in the keyword", {"", "", "", "路'3"}, "A1"},
        {"percent is literal", {"", "", "", "100%"}, "A2"},
        {"underscore is literal", {"", "", "", "_5"}, "A3"},
        {"star is any run", {"", "", "", "幸福*%"}, "A2"},
        {"question mark is one character", {"", "", "", "路?5"}, "A3 A4"},
        {"star typed finds a star too", {"", "", "", "*5"}, "A3 A4"},
        {"untrimmed text", {"", " 西区", "", ""}, ""},
    };
    for (const auto& c : cases) {
        Statement st = base();
        queries::AddCommonConditions(st, c.choices, QStringLiteral("s"));
        EXPECT_EQ(found(st).join(' ').toStdString(), c.expected) << c.name;
    }
}

// Both ends are whole days. An end of 2026-03-31 takes A2 at 18:30 that day, a start of 2026-03-02
// drops A1, and a start after the end finds nothing.
TEST_F(QueryConditions, PeriodTakesWholeDaysWithBothEnds)
{
    const struct {
        const char* start;
        const char* end;
        const char* expected;
    } cases[] = {
        {"2026-03-01", "2026-03-31", "A1 A2"},  // a time of day on the last day counts
        {"2026-03-02", "2026-03-31", "A2"},
        {"2026-03-31", "2026-04-01", "A2 A3"},
        {"2026-02-28", "2026-02-28", "A4"},
        {"2026-05-01", "2026-04-01", ""},
    };
    for (const auto& c : cases) {
        Statement st = base();
        queries::AddPeriod(st, QStringLiteral("u.\"开户日期\""),
                           Period{QDate::fromString(c.start, Qt::ISODate), QDate::fromString(c.end, Qt::ISODate)});
        EXPECT_EQ(found(st).join(' ').toStdString(), c.expected) << c.start << ".." << c.end;
    }
}

// WildcardPattern makes * any run and ? one character, while % and _ stay literal under the
// condition's ESCAPE '\\'. So A% and A_ find nothing. Lower-case a1 still finds A1.
TEST_F(QueryConditions, OperatorPatternsTakeStarAndQuestionMarkOnly)
{
    const struct {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"A*", "A1 A2 A3 A4"},
        {"A?", "A1 A2 A3 A4"},
        {"a1", "A1"},
        {"A%", ""},
        {"A_", ""},
    };
    for (const auto& c : cases) {
        Statement st = base();
        st.And(QStringLiteral("u.\"用户编号\" LIKE ? ESCAPE '\\'"), {queries::WildcardPattern(c.pattern)});
        EXPECT_EQ(found(st).join(' ').toStdString(), c.expected) << c.pattern;
    }
}

}  // namespace

namespace {

// ChargeColumns must list the same columns in the same order as SELECT *, with 优惠金额 always
// negative. A stored 5 comes out as -5, a stored -3 stays -3, and NULL stays null.
TEST_F(QueryConditions, ChargeListsShowTheWholeRowWithEveryDiscountNegative)
{
    db->Execute(QStringLiteral("INSERT INTO \"收费资料\" (\"用户编号\", \"业务类型\", \"优惠金额\") VALUES "
                               "('A1', '电视开户', 5), ('A1', '电视缴费', -3), ('A2', '电视缴费', NULL)"));
    // Read only for its field names, which are compared with those of ChargeColumns.
    auto all = db->OpenRecordset(QStringLiteral("SELECT * FROM \"收费资料\""), dao::dbOpenSnapshot);
    auto ours = db->OpenRecordset(QStringLiteral("SELECT ") + queries::ChargeColumns(QStringLiteral("c")) +
                                      QStringLiteral(" FROM \"收费资料\" c ORDER BY c.\"收费编号\""),
                                  dao::dbOpenSnapshot);
    const dao::Fields a = all->Fields(), o = ours->Fields();
    ASSERT_EQ(a.Count(), o.Count());
    for (int i = 0; i < a.Count(); ++i)
        EXPECT_EQ(a.Item(i).Name(), o.Item(i).Name()) << i;
    QStringList discounts;
    for (; !ours->Eof(); ours->MoveNext()) {
        const QVariant v = ours->Value(QStringLiteral("优惠金额"));
        // Null and invalid values both print as null, so a missing discount stays distinct from a
        // zero one.
        discounts << (v.isNull() || !v.isValid() ? QStringLiteral("null") : QString::number(v.toDouble()));
    }
    EXPECT_EQ(discounts.join(' ').toStdString(), "-5 -3 null");
}

}  // namespace
