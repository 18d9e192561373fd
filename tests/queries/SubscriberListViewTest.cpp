// The subscriber lists as the result list shows them: the arrears priced
// from the levels the dialog loaded, never below nothing, the subtotal row
// summing the amounts, and the status texts of lists with and without
// 业务类型.
#include "SubscriberFixture.h"

#include <QComboBox>

#include "queries/QueryForm.h"
#include "queries/SubscriberQueries.h"

using namespace queries;

namespace {

class SubscriberListView : public subqtest::Subscribers {
protected:
    // The list as the dialog hands it over, after its load opened the levels.
    fPView* show(const SubscriberList& l, bool tv = true)
    {
        QComboBox levels;
        LoadLevels(&levels, tv);
        ShowQuery(l.statement.sql, l.title, l.iListSUM, l.iListSum1, l.iListSum2, l.statement.params);
        return fPView::Existing();
    }

    // Column `column` of every data row, then of the subtotal row apart.
    static QStringList column(const fPView* w, int column)
    {
        QStringList texts;
        for (int r = 0; r < w->Lvw->RowCount(); ++r)
            texts << w->Lvw->Text(r, column);
        return texts;
    }
};

// The arrears list has no 业务类型: every row counts as not forced-stopped
// and is priced from its level.
TEST_F(SubscriberListView, ArrearsArePricedFromTheMonthsOwedAndNeverBelowNothing)
{
    const struct {
        const char* name;
        QDate today;
        const char* arrears;   // rows 10, 3, 9 and the subtotal row
    } cases[] = {
        {"three months on", QDate(2026, 6, 15), "75(5) 60(3) 60(3) 195.00"},
        {"in the end month: none owed, the stored amount shows", QDate(2026, 3, 20), "30(2)  5 35.00"},
        {"a period running past today: the stored amount, not a negative one", QDate(2026, 2, 15),
         "15(1)  5 20.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core::SetTodayForTests(c.today);
        fPView* w = show(QianFeiList({true, QDate(2026, 3, 10), {}}));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("电视欠费用户  总数: 3"));
        EXPECT_EQ(w->Lvw->ColumnText(5), QStringLiteral("欠费额(月数)"));
        EXPECT_EQ(column(w, 1).join(' ').toStdString(), "10 3 9 总户数: 3");
        EXPECT_EQ(column(w, 5).join(' ').toStdString(), c.arrears);
        EXPECT_EQ(w->Lvw->Text(3, 0), QStringLiteral("列表小计："));
        EXPECT_EQ(w->Lvw->Text(3, 2), QStringLiteral("列表户数:3"));
    }
}

TEST_F(SubscriberListView, StatusTextsAndTheForcedStopList)
{
    core::SetTodayForTests(QDate(2026, 6, 15));
    const Period march{QDate(2026, 3, 1), QDate(2026, 3, 31)};

    // Forced stops: the stored pending charges under the arrears heading.
    fPView* w = show(QiangTingList({true, march, {}}));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Lvw->ColumnText(5), QStringLiteral("欠费额(月数)"));
    EXPECT_EQ(w->Lvw->Text(0, 4), QStringLiteral("已强停"));
    EXPECT_EQ(w->Lvw->Text(0, 5), QStringLiteral("30"));

    // The new-installation list has no 业务类型: a forced-stopped
    // subscriber reads as suspended there.
    w = show(XinZhangList({true, {QDate(2026, 2, 1), QDate(2026, 4, 30)}, false, {}}));
    const QStringList numbers = column(w, 1);
    const QStringList states = column(w, int(headers(w->Lvw).indexOf(QStringLiteral("状态"))));
    EXPECT_EQ(numbers.join(' ').toStdString(), "0011x 10 3 4 9 A3");
    EXPECT_EQ(states.join(' ').toStdString(), "已报停 未停 未停 未停  已报停");

    // The suspension list tells the two apart by 业务类型.
    w = show(BaoTingList({true, {QDate(2026, 4, 1), QDate(2026, 4, 1)}, {}}));
    EXPECT_EQ(w->Lvw->Text(0, int(headers(w->Lvw).indexOf(QStringLiteral("状态")))), QStringLiteral("已报停"));
}

TEST_F(SubscriberListView, TheSubscriberListSubtotalsThePendingCharges)
{
    fPView* w = show(UserFindList({true, false, {}, {}, {}, {}, {}}));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Lvw->ColumnText(5), QStringLiteral("暂挂费用"));
    const int last = w->Lvw->RowCount() - 1;
    EXPECT_EQ(w->Lvw->Text(last, 0), QStringLiteral("列表小计："));
    EXPECT_EQ(w->Lvw->Text(last, 5), QStringLiteral("47.00"));
    EXPECT_EQ(w->Lvw->Text(last, 1), QStringLiteral("总户数: 6"));
    EXPECT_EQ(w->Lvw->Text(last, 2), QStringLiteral("列表户数:6"));
}

}  // namespace
