// The subscriber lists and the arrears list, run on the small file of
// SubscriberFixture.h and judged by the subscribers they find, in order.
#include "SubscriberFixture.h"

#include "queries/SubscriberQueries.h"

using namespace queries;

namespace {

// One entry for expectFound: a name shown on failure, the list whose statement is run, and the
// subscriber numbers it should find, joined by single spaces in the order found, with "" when it
// finds nobody.
struct Case {
    const char* name;
    SubscriberList list;
    const char* expected;   // subscriber numbers in list order
};

// Every test here runs on the small register that subqtest::Subscribers sets up, so the expected
// numbers below only hold for that data.
class SubscriberLists : public subqtest::Subscribers {
protected:
    // Each case's statement goes through the fixture's numbers(), and the result is joined with
    // spaces and compared as one string. EXPECT rather than ASSERT lets every case run, and the
    // case name marks which ones failed.
    void expectFound(std::initializer_list<Case> cases)
    {
        for (const Case& c : cases)
            EXPECT_EQ(numbers(c.list.statement).join(' ').toStdString(), c.expected) << c.name;
    }

    // Opens the list's own statement as a snapshot with its parameters and reads the field names
    // in recordset order. These are the positions that iListSUM and the other column indices point
    // to.
    QStringList fieldNames(const SubscriberList& list)
    {
        // The statement's parameters go in with its SQL, so the query that runs is the one the
        // list carries.
        auto rs = dbMain->OpenRecordset(list.statement.sql, dao::dbOpenSnapshot, list.statement.params);
        QStringList names;
        const dao::Fields fields = rs->Fields();
        for (int i = 0; i < fields.Count(); ++i)
            names << fields[i].Name();
        return names;
    }
};

}  // namespace

// Keyword search against search by opening date. The keyword helper always leaves the date check
// box clear, so the April period it passes must have no effect on what is found.
TEST_F(SubscriberLists, SubscriberQueryByKeywordsOrByOpeningDate)
{
    const Period march = days("2026-03-01", "2026-03-31");
    const Period april = days("2026-04-01", "2026-04-30");
    // TV records, date check box off, April as the period; name, former name and remark in that
    // order, each converted from UTF-8.
    const auto keywords = [&](const char* name, const char* oldName, const char* remark) {
        return UserFindList({true, false, april, QString::fromUtf8(name), QString::fromUtf8(oldName),
                             QString::fromUtf8(remark), {}});
    };
    // '?' and '*' are the operator's wildcards, while a '%' is matched as a literal character and
    // a quote is matched as itself.
    expectFound({
        {"no keyword: every subscriber with a TV record, by the number's value", keywords("", "", ""),
         "A3 3 4 9 10 0011x"},
        {"a quote in the name", keywords("'", "", ""), "9"},
        {"the name, not the former name", keywords("五", "", ""), "A3"},
        {"the former name", keywords("", "王", ""), "9"},
        {"a percent sign in the remark is literal", keywords("", "", "%"), "9"},
        {"the operator's wildcards in the name", keywords("李?四", "", ""), "9"},
        {"keywords together", keywords("张", "", "老"), "10"},
        {"the period is ignored without the check box", keywords("张", "", ""), "10"},
        {"by opening date: both ends, a time of day on the last day",
         UserFindList({true, true, march, {}, {}, {}, {}}), "3 4 9 10"},
        {"by opening date the keywords are ignored",
         UserFindList({true, true, march, QStringLiteral("张"), {}, {}, {}}), "3 4 9 10"},
        {"a level of the advanced part", UserFindList({true, false, march, {}, {}, {}, {"乙级", "", "", ""}}),
         "3 4 9"},
        {"broadband records", UserFindList({false, false, march, {}, {}, {}, {}}), "9 10"},
    });
}

// The onlyNew flag keeps only subscribers still at their opening. The same March gives "10 3 4 9"
// for TV, ordered by number as text, and "10 9" for broadband.
TEST_F(SubscriberLists, NewInstallationsOpenedInThePeriod)
{
    const auto opened = [](const char* from, const char* to, bool onlyNew, bool tv = true) {
        // The period covers whole days, so a time of day on the last day still falls inside it.
        return XinZhangList({tv, days(from, to), onlyNew, {}});
    };
    expectFound({
        {"only those still at their opening", opened("2026-03-01", "2026-03-31", true), "10"},
        {"everyone opened in March, by number as text", opened("2026-03-01", "2026-03-31", false), "10 3 4 9"},
        {"the first day", opened("2026-03-01", "2026-03-01", false), "10"},
        {"a time of day on the last day", opened("2026-03-31", "2026-03-31", false), "9"},
        {"no TV record, not listed", opened("2026-03-05", "2026-03-05", false), ""},
        {"a suspended subscriber opened in April", opened("2026-04-01", "2026-04-30", false), "A3"},
        {"broadband", opened("2026-03-01", "2026-03-31", false, false), "10 9"},
    });
}

// Each list is chosen by the subscriber's last business. The check box of the relocation list only
// has an effect on TV records.
TEST_F(SubscriberLists, RelocationsSuspensionsAndForcedStopsByTheirLastBusiness)
{
    // March is the default period; the single-day periods test the ends of the range.
    const Period march = days("2026-03-01", "2026-03-31");
    expectFound({
        {"last business a relocation", QianYiList({true, march, true, {}}), "3 9"},
        {"check box clear: a former name, not an empty one", QianYiList({true, march, false, {}}), "0011x 9"},
        {"relocated on the last day, with a time of day",
         QianYiList({true, days("2026-03-31", "2026-03-31"), true, {}}), "9"},
        {"broadband ignores the check box", QianYiList({false, march, false, {}}), "10"},
        {"no suspension in March", BaoTingList({true, march, {}}), ""},
        {"suspended on 1 April", BaoTingList({true, days("2026-04-01", "2026-04-01"), {}}), "A3"},
        {"forced stop in March", QiangTingList({true, march, {}}), "0011x"},
        {"forced stop before the period", QiangTingList({true, days("2026-03-16", "2026-03-31"), {}}), ""},
        {"forced stop, area of the advanced part", QiangTingList({true, march, {"", "东区", "", ""}}), ""},
    });
}

// Arrears against a cut-off day. With the far day 2030-01-01, every unstopped subscriber whose
// service has ended is in the list, so each advanced filter's effect shows alone against "10 3 4
// 9".
TEST_F(SubscriberLists, ArrearsAreTheUnstoppedWhoseServiceEndedBeforeTheDay)
{
    // The day is parsed as an ISO date. The advanced part defaults to empty, meaning no level,
    // area, district or address filter.
    const auto before = [](const char* day, Advanced advanced = {}, bool tv = true) {
        return QianFeiList({tv, QDate::fromString(QString::fromLatin1(day), Qt::ISODate), advanced});
    };
    expectFound({
        {"ended before the day; a Null stop state is not stopped", before("2026-03-10"), "10 3 9"},
        {"ended on the day, at any time of it, is not listed", before("2026-03-09"), "10"},
        {"a suspended or forced-stopped subscriber never", before("2030-01-01"), "10 3 4 9"},
        {"level", before("2030-01-01", {"甲级", "", "", ""}), "10"},
        {"the all texts name nothing", before("2030-01-01", {"所有级别", "所有区域", "所有小区", ""}), "10 3 4 9"},
        {"area", before("2030-01-01", {"", "西区", "", ""}), "9"},
        {"district", before("2030-01-01", {"", "", "北苑", ""}), "9"},
        {"a quote in the address keyword", before("2030-01-01", {"", "", "", "'1"}), "10"},
        {"an underscore in the address keyword is literal", before("2030-01-01", {"", "", "", "_"}), ""},
        {"a wildcard in the address keyword", before("2030-01-01", {"", "", "", "幸福路*号"}), "10 3 4"},
        {"broadband records without an end", before("2030-01-01", {}, false), ""},
    });
}

// What the result list reads from each list: its title, the column the
// subtotal row sums, and the column two places after 终止日期 that becomes
// "欠费额(月数)" on the lists whose title ends so.
TEST_F(SubscriberLists, EachListCarriesItsTitleSubtotalAndArrearsColumns)
{
    // One March period for every list; only the arrears lists take a single day.
    const Period p = days("2026-03-01", "2026-03-31");
    // For each list: its title, the field its subtotal sums, and the field two places after 终止日期.
    const struct {
        const char* name;
        SubscriberList list;
        const char* title;
        const char* summed;          // the field at iListSUM, "" for none
        const char* afterEnd;        // the field two after 终止日期
    } cases[] = {
        {"subscribers, TV", UserFindList({true, false, p, {}, {}, {}, {}}), "电视用户资料", "暂挂费用", "暂挂费用"},
        {"subscribers, broadband", UserFindList({false, false, p, {}, {}, {}, {}}), "宽带用户资料", "暂挂费用",
         "暂挂费用"},
        {"new installations", XinZhangList({true, p, true, {}}), "电视新装用户", "", "备注"},
        {"relocations, broadband", QianYiList({false, p, true, {}}), "宽带迁移用户", "", "暂挂费用"},
        {"suspensions", BaoTingList({true, p, {}}), "电视报停用户", "", "欠费"},
        {"forced stops, TV", QiangTingList({true, p, {}}), "电视强停用户", "", "暂挂费用"},
        {"forced stops, broadband", QiangTingList({false, p, {}}), "宽带强停用户", "", "暂挂费用"},
        {"arrears, TV", QianFeiList({true, QDate(2026, 3, 10), {}}), "电视欠费用户", "欠费", "欠费"},
        {"arrears, broadband", QianFeiList({false, QDate(2026, 3, 10), {}}), "宽带欠费用户", "欠费", "欠费"},
    };
    // SCOPED_TRACE tags each failure with the list's name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.list.title.toStdString(), c.title);
        const QStringList fields = fieldNames(c.list);
        // An iListSUM of 0 means nothing is summed and compares as "". QStringList::value gives an
        // empty string for an out-of-range index instead of failing.
        EXPECT_EQ(c.list.iListSUM == 0 ? std::string() : fields.value(c.list.iListSUM).toStdString(), c.summed);
        // No list sets the second or third sum column.
        EXPECT_EQ(c.list.iListSum1, 0);
        EXPECT_EQ(c.list.iListSum2, 0);
        const int end = int(fields.indexOf(QStringLiteral("终止日期")));
        // Stops here if 终止日期 is missing. Otherwise end would be -1, and end + 2 would quietly read
        // field 1.
        ASSERT_GE(end, 0);
        EXPECT_EQ(fields.value(end + 2).toStdString(), c.afterEnd);
        // Every list has to carry 状态, because the result list reads the status text from it.
        EXPECT_TRUE(fields.contains(QStringLiteral("状态")));
    }
}
