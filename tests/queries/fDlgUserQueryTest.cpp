// The subscriber query dialogs and the arrears query as an operator uses
// them: what they show when they open, the period buttons, 高级, and what
// 确定 and 取消 leave in the result list.
#include "SubscriberFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "queries/QueryForm.h"
#include "queries/fDlgUserBaoTingFind.h"
#include "queries/fDlgUserFind.h"
#include "queries/fDlgUserQianFeiFind.h"
#include "queries/fDlgUserQianYiFind.h"
#include "queries/fDlgUserQiangTingFind.h"
#include "queries/fDlgXinZhangFind.h"
#include "support/Keyboard.h"
#include "support/ModalHand.h"

namespace {

// One query dialog as the tests reach it. make builds the dialog for TV or broadband and runs
// Form_Load without showing it; open goes through the dialog's static Open, as the menu does.
struct Member {
    const char* name;
    std::function<std::unique_ptr<fDlgUserQueryFrame>(bool tv)> make;   // loaded, not shown
    std::function<void(bool tv)> open;                                  // the menu's way in
};

// The TV/broadband flag has a different name in each dialog class, so it is passed as a pointer to
// member. It is set before Form_Load so the load runs with it.
template <class Dialog, bool Dialog::*Flag>
Member member(const char* name)
{
    return Member{name,
                  [](bool tv) {
                      auto d = std::make_unique<Dialog>(nullptr);
                      d.get()->*Flag = tv;
                      d->Form_Load();
                      return std::unique_ptr<fDlgUserQueryFrame>(std::move(d));
                  },
                  [](bool tv) { Dialog::Open(tv); }};
}

// The six query dialogs; the loops over kMembers cover every one.
const Member kMembers[] = {
    member<fDlgUserFind, &fDlgUserFind::bDs>("fDlgUserFind"),
    member<fDlgXinZhangFind, &fDlgXinZhangFind::bDsBaoTing>("fDlgXinZhangFind"),
    member<fDlgUserQianYiFind, &fDlgUserQianYiFind::bDsBaoTing>("fDlgUserQianYiFind"),
    member<fDlgUserBaoTingFind, &fDlgUserBaoTingFind::bDsBaoTing>("fDlgUserBaoTingFind"),
    member<fDlgUserQiangTingFind, &fDlgUserQiangTingFind::bDsBaoTing>("fDlgUserQiangTingFind"),
    member<fDlgUserQianFeiFind, &fDlgUserQianFeiFind::bDsQianFei>("fDlgUserQianFeiFind"),
};

// A name with no entry throws, so a misspelled case fails loudly instead of testing nothing.
const Member& find(const char* name)
{
    for (const Member& m : kMembers)
        if (QLatin1String(m.name) == QLatin1String(name))
            return m;
    throw std::logic_error(name);
}

// The texts of a combo box, in order; an empty box gives an empty list.
QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

using SubscriberDialogs = subqtest::Subscribers;

TEST_F(SubscriberDialogs, EachOpensCollapsedWithTheLevelsAndNothingChosen)
{
    const struct {
        const char* member;
        const char* caption;
        const char* periodCaption;
        // "" means the dialog has no check box at all.
        const char* checkBox;   // "name=checked"
    } cases[] = {
        {"fDlgUserFind", "用户查询", "开户日期为", "cekKaiHuShiJian=0"},
        {"fDlgXinZhangFind", "新装用户查询", "新装的时间", "cekXinZhuang=1"},
        {"fDlgUserQianYiFind", "电视迁移用户查询", "办理迁移的时间", "cekQianQi=1"},
        {"fDlgUserBaoTingFind", "报停用户查询", "办理报停的时间", ""},
        {"fDlgUserQiangTingFind", "强停用户查询", "被强停的时间", ""},
        {"fDlgUserQianFeiFind", "未停用户欠费查询", "服务期限超出", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        // Clearing rJiBue first lets the check below show that this dialog's own load set it
        // again.
        rJiBue.reset();
        auto d = find(c.member).make(true);
        d->show();
        EXPECT_EQ(d->windowTitle().toStdString(), c.caption);
        EXPECT_EQ(d->FraPeriod->title().toStdString(), c.periodCaption);
        EXPECT_TRUE(d->Options[0]->isChecked());
        EXPECT_FALSE(d->Advanced->isVisible());
        EXPECT_TRUE(d->cmdAdvance->isEnabled());
        // Focus starts on 确定, yet no button is the default.
        EXPECT_EQ(d->focusWidget(), d->cmdOk);
        EXPECT_FALSE(d->cmdOk->isDefault() || d->cmdCancel->isDefault() || d->cmdAdvance->isDefault());
        // The built-in rows 终端, 增机 and 付终端 are not levels.
        EXPECT_EQ(items(d->Frame1->CboJiBue), (QStringList{"所有级别", "甲级", "乙级"}));
        // The levels are loaded but none is chosen: index -1, not the first row.
        EXPECT_EQ(d->Frame1->CboJiBue->currentIndex(), -1);
        EXPECT_EQ(items(d->Frame1->cboQiYi), QStringList{});
        EXPECT_TRUE(d->Frame1->cboQiYi->currentText().isEmpty());
        EXPECT_TRUE(d->Frame1->cboXiaoQi->currentText().isEmpty());
        EXPECT_NE(rJiBue, nullptr);   // left for the result list's arrears
        QString box;
        // The first QCheckBox child found is the one recorded; with none, box stays "" and matches
        // the empty cases.
        if (auto* check = d->findChild<QCheckBox*>())
            box = check->objectName() + (check->isChecked() ? QStringLiteral("=1") : QStringLiteral("=0"));
        EXPECT_EQ(box.toStdString(), c.checkBox);
    }
    // Broadband levels come from 宽带费用, which has none here.
    auto d = find("fDlgXinZhangFind").make(false);
    EXPECT_EQ(items(d->Frame1->CboJiBue), QStringList{"所有级别"});
}

TEST_F(SubscriberDialogs, PeriodButtonsSetTheDaysAndAnEditMeansCustom)
{
    // Mid-May 2026 makes the presets traced below: Options[2] gives the quarter, 1 April to 30
    // June, and Options[3] the year from 1 January.
    core::SetTodayForTests(QDate(2026, 5, 15));
    auto d = find("fDlgUserBaoTingFind").make(true);
    d->show();
    EXPECT_EQ(d->dtpTimeStart->date(), QDate(2026, 5, 15));
    EXPECT_EQ(d->dtpEnd->date(), QDate(2026, 5, 15));
    // A preset fills both days and locks the two edits.
    d->Options[2]->click();
    EXPECT_EQ(d->dtpTimeStart->date(), QDate(2026, 4, 1));
    EXPECT_EQ(d->dtpEnd->date(), QDate(2026, 6, 30));
    EXPECT_FALSE(d->dtpTimeStart->isEnabled());
    EXPECT_FALSE(d->dtpEnd->isEnabled());
    // Back on Options[0] the edits open again without resetting their days.
    d->Options[0]->click();
    EXPECT_TRUE(d->dtpTimeStart->isEnabled() && d->dtpEnd->isEnabled());
    EXPECT_EQ(d->dtpTimeStart->date(), QDate(2026, 4, 1));   // the preset's days stay as a start
    d->Options[3]->click();
    // An edit to a day while a preset is chosen switches the period to custom (Options[0]). The
    // preset's start stays, so Days gives 2026-01-01 to 2026-08-01.
    d->dtpEnd->setDate(QDate(2026, 8, 1));   // as the operator's edit arrives
    EXPECT_TRUE(d->Options[0]->isChecked());
    EXPECT_EQ(d->Days().start, QDate(2026, 1, 1));
    EXPECT_EQ(d->Days().end, QDate(2026, 8, 1));

    // The arrears query has an end only, shown with its time of day.
    core::SetTodayForTests(QDate(2024, 2, 10));
    auto q = find("fDlgUserQianFeiFind").make(true);
    q->show();
    // The arrears dialog has no start edit at all, so its pointer is null.
    EXPECT_EQ(q->dtpTimeStart, nullptr);
    EXPECT_EQ(q->dtpEnd->displayFormat(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // From 10 February 2024, the month ends on the 29th because 2024 is a leap year. The quarter,
    // Options[2], ends on 31 March.
    q->Options[1]->click();
    EXPECT_EQ(q->dtpEnd->date(), QDate(2024, 2, 29));
    q->Options[2]->click();
    EXPECT_EQ(q->dtpEnd->date(), QDate(2024, 3, 31));
    EXPECT_FALSE(q->dtpEnd->isEnabled());
}

TEST_F(SubscriberDialogs, AdvancedShowsTheOptionsOnceAndOnlyGrowsTheDialog)
{
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.name);
        auto d = m.make(true);
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        // The collapsed size is taken only after the window is exposed, so it is the size as
        // shown.
        const QSize collapsed = d->size();
        d->cmdAdvance->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(d->Advanced->isVisible());
        EXPECT_TRUE(d->Frame1->txtAddress->isVisible());
        // 高级 is disabled after one click, so it cannot expand the dialog twice.
        EXPECT_FALSE(d->cmdAdvance->isEnabled());
        EXPECT_GT(d->height(), collapsed.height());
        // Expanding adds height only; the width must stay as it was.
        EXPECT_EQ(d->width(), collapsed.width());
    }
}

TEST_F(SubscriberDialogs, SubscriberQueryShowsKeywordsOrDates)
{
    auto made = find("fDlgUserFind").make(true);
    // make returns the base class; the cast reaches the panels only fDlgUserFind has.
    auto* d = static_cast<fDlgUserFind*>(made.get());
    d->show();
    EXPECT_TRUE(d->FraYongHuZiLiao->isVisible());
    EXPECT_FALSE(d->FraKaiHuShiJian->isVisible());
    d->cekKaiHuShiJian->click();
    EXPECT_TRUE(d->FraKaiHuShiJian->isVisible());
    EXPECT_FALSE(d->FraYongHuZiLiao->isVisible());
    // Choice reports the query by opening date once the check box is on.
    EXPECT_TRUE(d->Choice().byOpening);
}

// 确定 through the menu's way in: the dialog closes and the list shows
// under its title; OK at once takes today as the period (the end's time of
// day dropped).
TEST_F(SubscriberDialogs, OkListsUnderTheTitleAndCancelListsNothing)
{
    const struct {
        const char* member;
        QDate today;
        // Runs inside the modal dialog once it is up; its clicks or keys end the dialog.
        std::function<void(fDlgUserQueryFrame*)> hand;
        const char* caption;   // of the result list, "" for none
    } cases[] = {
        {"fDlgUserFind", QDate(2026, 3, 1), [](fDlgUserQueryFrame* d) { d->cmdOk->click(); },
         "电视用户资料  总数: 6"},
        {"fDlgUserFind", QDate(2026, 3, 1),
         [](fDlgUserQueryFrame* d) {
             // A lone quote typed into 名称 still gives a list, of one row here.
             static_cast<fDlgUserFind*>(d)->txtMingCheng->setText(QStringLiteral("'"));
             d->cmdOk->click();
         },
         "电视用户资料  总数: 1"},
        {"fDlgXinZhangFind", QDate(2026, 3, 1),
         [](fDlgUserQueryFrame* d) { QTest::keyClick(d->cmdOk, Qt::Key_Return); }, "电视新装用户  总数: 1"},
        {"fDlgUserQianYiFind", QDate(2026, 3, 20), [](fDlgUserQueryFrame* d) { d->cmdOk->click(); },
         "电视迁移用户  总数: 1"},
        {"fDlgUserBaoTingFind", QDate(2026, 4, 1), [](fDlgUserQueryFrame* d) { d->cmdOk->click(); },
         "电视报停用户  总数: 1"},
        {"fDlgUserQiangTingFind", QDate(2026, 3, 15), [](fDlgUserQueryFrame* d) { d->cmdOk->click(); },
         "电视强停用户  总数: 1"},
        {"fDlgUserQianFeiFind", QDate(2026, 3, 10), [](fDlgUserQueryFrame* d) { d->cmdOk->click(); },
         "电视欠费用户  总数: 3"},
        {"fDlgUserQianFeiFind", QDate(2026, 3, 10),
         [](fDlgUserQueryFrame* d) {
             // The level box is inside the options panel, so 高级 comes first. 甲级 then narrows the
             // arrears from 3 rows to 1.
             d->cmdAdvance->click();
             d->Frame1->CboJiBue->setCurrentText(QStringLiteral("甲级"));
             d->cmdOk->click();
         },
         "电视欠费用户  总数: 1"},
        {"fDlgUserQianFeiFind", QDate(2026, 3, 10), [](fDlgUserQueryFrame* d) { d->cmdCancel->click(); }, ""},
        {"fDlgUserBaoTingFind", QDate(2026, 4, 1),
         [](fDlgUserQueryFrame* d) { QTest::keyClick(d, Qt::Key_Escape); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        SCOPED_TRACE(c.caption);
        // The list left by the previous case is deleted, so Existing shows only this case's list.
        // Deleting null does nothing.
        delete fPView::Existing();
        core::SetTodayForTests(c.today);
        bool handled = false;
        testenv::ModalHand hand([&](QWidget* w) {
            auto* d = qobject_cast<fDlgUserQueryFrame*>(w);
            // Any modal widget that is not a query dialog is left alone.
            if (!d)
                return;
            handled = true;
            c.hand(d);
        });
        // open returns only once the dialog has finished, so the checks below see its outcome.
        find(c.member).open(true);
        EXPECT_TRUE(handled);
        // Nothing modal may be left open after 确定, 取消 or Esc.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        fPView* list = fPView::Existing();
        EXPECT_EQ(list ? list->windowTitle().toStdString() : std::string(), c.caption);
        // rJiBue stays set after the query, for the result list's arrears.
        EXPECT_NE(rJiBue, nullptr);
    }
}

// A date typed into a period box after a click into it is the day the
// query takes when 确定 is clicked, whether the box shows the time of day
// (the arrears query) or not.
TEST_F(SubscriberDialogs, ADateTypedIntoThePeriodAfterAClickIsTheDayListed)
{
    const struct {
        const char* member;
        QDate today;
        // The typed text replaces the day after a click into that part of the end box.
        const char* typed;   // into the end box, clicked into its day
        const char* caption;
    } cases[] = {
        {"fDlgUserQianFeiFind", QDate(2026, 3, 10), "2026-02-28", "电视欠费用户  总数: 1"},
        {"fDlgUserQiangTingFind", QDate(2026, 3, 10), "2026-03-31", "电视强停用户  总数: 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        delete fPView::Existing();
        core::SetTodayForTests(c.today);
        bool handled = false;
        testenv::ModalHand hand([&](QWidget* w) {
            auto* d = qobject_cast<fDlgUserQueryFrame*>(w);
            if (!d)
                return;
            handled = true;
            // Keyboard input needs the dialog active. If it never becomes active, nothing is typed
            // and the caption check fails instead.
            d->activateWindow();
            if (QTest::qWaitForWindowActive(d)) {
                testenv::ClickIntoDate(d->dtpEnd, 9);
                QTest::keyClicks(d->dtpEnd, QString::fromLatin1(c.typed));
                QTest::mouseClick(d->cmdOk, Qt::LeftButton);
            }
            // A dialog still open is rejected from a zero-delay timer, after this handler returns,
            // so open can come back and the test does not hang.
            if (d->isVisible())
                QTimer::singleShot(0, d, [d] { d->reject(); });
        });
        find(c.member).open(true);
        EXPECT_TRUE(handled);
        fPView* list = fPView::Existing();
        EXPECT_EQ(list ? list->windowTitle().toStdString() : std::string(), c.caption);
    }
}

}  // namespace
