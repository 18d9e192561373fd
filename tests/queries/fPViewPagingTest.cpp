// Paging through a result: the pages 下一页 and 上一页 show and the buttons
// they leave enabled, the page size asked for with 行数, and 全部.
#include "QueriesTestSupport.h"

#include "platform/Dialogs.h"
#include "support/Notices.h"

using querytest::ConnectedDb;
using querytest::kCharges;

namespace {

enum class Click { None, Next, Pre };

struct Step {
    Click click;
    const char* rows;   // "first-last" on show afterwards
    bool next, pre;     // enabled afterwards
};

struct PagingCase {
    const char* name;
    int rows;
    std::vector<Step> steps;   // the first step is the hand-over itself
};

class Paging : public ConnectedDb, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(Paging, PagesAndButtons)
{
    const PagingCase& c = GetParam();
    addCharges(c.rows);
    fPView* w = list(kCharges);
    ASSERT_NE(w, nullptr);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        SCOPED_TRACE(testing::Message() << "step " << i);
        if (s.click == Click::Next)
            w->cmdNext->click();
        else if (s.click == Click::Pre)
            w->cmdPre->click();
        EXPECT_EQ(shown(w), QString::fromUtf8(s.rows));
        EXPECT_EQ(w->cmdNext->isEnabled(), s.next);
        EXPECT_EQ(w->cmdPre->isEnabled(), s.pre);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ResultList, Paging,
    ::testing::Values(
        PagingCase{"ExactlyOnePage", 100, {{Click::None, "1-100", false, false}}},
        PagingCase{"TwoAndAHalfPages",
                   250,
                   {{Click::None, "1-100", true, false},
                    {Click::Next, "101-200", true, true},
                    {Click::Next, "201-250", false, true},
                    {Click::Pre, "101-200", true, true},
                    {Click::Pre, "1-100", true, true},
                    // No earlier page: 上一页 turns itself off and the list stays.
                    {Click::Pre, "1-100", true, false}}},
        PagingCase{"OneRowOver", 101, {{Click::None, "1-100", true, false}, {Click::Next, "101-101", false, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

// 行数 on the second page of 250 rows: what each entry does to the page size
// and the rows on show.
struct CountCase {
    const char* name;
    const char* entry;      // "<cancel>" cancels the box
    float pageSize;         // afterwards
    const char* rows;       // on show afterwards
    const char* notice;     // "" for none
};

class PageSizeEntry : public ConnectedDb, public ::testing::WithParamInterface<CountCase> {};

TEST_P(PageSizeEntry, ChangesThePageSizeOrNothing)
{
    const CountCase& c = GetParam();
    addCharges(250);
    fPView* w = list(kCharges);
    w->cmdNext->click();
    ASSERT_EQ(shown(w), QStringLiteral("101-200"));

    testenv::Notices notices;
    platform::ScriptedDialogs dialogs({QString::fromUtf8(c.entry)});
    w->cmdListCount->click();
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests()[0].kind, platform::DialogKind::Input);
    EXPECT_EQ(dialogs.Requests()[0].text, QStringLiteral("请输入列表数目:"));
    EXPECT_EQ(dialogs.Requests()[0].proposed, QStringLiteral("100"));

    EXPECT_FLOAT_EQ(w->PageSize(), c.pageSize);
    EXPECT_EQ(shown(w), QString::fromUtf8(c.rows));
    if (*c.notice) {
        EXPECT_TRUE(notices.Has(QString::fromUtf8(c.notice), sndWarning)) << notices.Texts().join('|').toStdString();
    } else {
        EXPECT_TRUE(notices.list.empty()) << notices.Texts().join('|').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(ResultList, PageSizeEntry,
                         ::testing::Values(CountCase{"One", "1", 100, "101-200", ""},
                                           CountCase{"Zero", "0", 100, "101-200", ""},
                                           CountCase{"NotANumber", "abc", 100, "101-200", ""},
                                           CountCase{"Cancel", "<cancel>", 100, "101-200", ""},
                                           CountCase{"Largest", "20000", 20000, "1-250", ""},
                                           CountCase{"TooLarge", "20001", 100, "101-200", "数值太大"},
                                           CountCase{"Fraction", "2.5", 2.5, "1-2", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// A fraction stays the page size: each page holds its whole part and the
// moves keep counting by it.
TEST_F(ConnectedDb, AFractionalPageSizeKeepsPaging)
{
    addCharges(7);
    fPView* w = list(kCharges);
    platform::ScriptedDialogs dialogs({QStringLiteral("2.5")});
    w->cmdListCount->click();
    ASSERT_EQ(shown(w), QStringLiteral("1-2"));
    w->cmdNext->click();
    EXPECT_EQ(shown(w), QStringLiteral("3-4"));
    w->cmdNext->click();
    EXPECT_EQ(shown(w), QStringLiteral("5-6"));
    w->cmdPre->click();
    EXPECT_EQ(shown(w), QStringLiteral("3-4"));
}

// 全部: every row on one page up to 20000, refused beyond.
TEST_F(ConnectedDb, AllRowsOnOnePageUpTo20000)
{
    addCharges(20001);
    fPView* w = list(kCharges);
    testenv::Notices notices;
    w->cmdAll->click();
    EXPECT_TRUE(notices.Has(QStringLiteral("列表内容太多"), sndWarning));
    EXPECT_EQ(shown(w), QStringLiteral("1-100"));
    EXPECT_FLOAT_EQ(w->PageSize(), 100);

    dbMain->Execute(QStringLiteral("DELETE FROM \"收费资料\" WHERE \"收费编号\" = 20001"));
    w = list(kCharges);
    notices.Restart();
    w->cmdAll->click();
    EXPECT_TRUE(notices.list.empty());
    EXPECT_EQ(shown(w), QStringLiteral("1-20000"));
    EXPECT_EQ(w->Lvw->RowCount(), 20000);
    EXPECT_FALSE(w->cmdNext->isEnabled());
}

}  // namespace
