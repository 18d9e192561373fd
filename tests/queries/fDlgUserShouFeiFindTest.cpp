// The charge query dialog on the small office, offscreen: its lists as they
// load, the expansion that also takes 统计 away, Esc asking the statistics'
// question and Esc leaving it, the list with its "小计:" row, and the
// per-area table that the list printer's preview gets.
#include "ChargesTestSupport.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

#include "platform/Dialogs.h"
#include "queries/fDlgUserShouFeiFind.h"
#include "support/ModalHand.h"
#include "support/Notices.h"

using namespace chargetest;

namespace {

QStringList items(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

class ChargeQueryDialog : public ChargeWindows {
protected:
    std::unique_ptr<fDlgUserShouFeiFind> open()
    {
        auto w = std::make_unique<fDlgUserShouFeiFind>(&main);
        w->Form_Load();
        w->show();
        return w;
    }
    static void May(fDlgUserShouFeiFind* w) { w->Options[1]->click(); }
};

TEST_F(ChargeQueryDialog, LoadsItsListsWithNothingChosen)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("收费查询"));
    EXPECT_EQ(items(w->cbo), Operators() + QStringList{"所有操作员"});
    EXPECT_EQ(items(w->cboQiYi), QStringList{"所有区域"} + Areas());
    EXPECT_EQ(items(w->CboJiBue), (QStringList{"所有小区", "小区甲", "小区乙"}));
    EXPECT_EQ(items(w->cboYeWu), (QStringList{"电视业务", "宽带业务"}));
    EXPECT_EQ(w->cboYeWu->currentText(), QStringLiteral("电视业务"));
    for (const QComboBox* c : {w->cbo, w->CboJiBue})
        EXPECT_EQ(c->currentText(), QString()) << c->objectName().toStdString();
    EXPECT_EQ(w->cboQiYi->currentText(), QString());
    EXPECT_FALSE(w->cbo->isEditable());
    EXPECT_FALSE(w->CboJiBue->isEditable());
    EXPECT_TRUE(w->cboQiYi->isEditable());
    // The dates of the day, the period 自定义; the options out of sight.
    EXPECT_TRUE(w->Options[0]->isChecked());
    EXPECT_EQ(w->dtpTimeStart->date(), QDate(2024, 5, 15));
    EXPECT_EQ(w->dtpEnd->date(), QDate(2024, 5, 15));
    EXPECT_FALSE(w->fraMore->isVisible());
    EXPECT_TRUE(w->cmdTongJi->isEnabled());
    EXPECT_TRUE(w->cmdAdvance->isEnabled());
}

// 高级 shows the options once and takes 统计 away; Esc then does nothing.
TEST_F(ChargeQueryDialog, AdvanceExpandsOnceAndDisablesTheStatistics)
{
    auto w = open();
    const int collapsed = w->height();
    w->cmdAdvance->click();
    EXPECT_TRUE(w->fraMore->isVisible());
    EXPECT_GT(w->height(), collapsed);
    EXPECT_FALSE(w->cmdAdvance->isEnabled());
    EXPECT_FALSE(w->cmdTongJi->isEnabled());

    platform::ScriptedDialogs dialogs;
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialogs.Requests().isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(previews, 0);
}

// Esc before expanding asks which service to count over the dialog's days;
// the answer chooses the table; the dialog closes before its preview.
TEST_F(ChargeQueryDialog, EscapeAsksTheStatisticsQuestion)
{
    const struct {
        const char* name;
        const char* answer;
        const char* title;
        const char* cityWest;   // 城西's count
        int rows;
    } cases[] = {
        {"Yes: TV", "Yes", "电视区域收费统计表", "2", 6},
        {"No: broadband", "No", "宽带区域收费统计表", "1", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = open();
        May(w.get());
        platform::ScriptedDialogs dialogs({QString::fromUtf8(c.answer)});
        QTest::keyClick(w.get(), Qt::Key_Escape);
        ASSERT_EQ(dialogs.Requests().size(), 1);
        const platform::DialogRequest& q = dialogs.Requests()[0];
        EXPECT_EQ(q.kind, platform::DialogKind::YesNo);
        EXPECT_EQ(q.icon, platform::MsgIcon::Question);
        EXPECT_EQ(q.text,
                  QStringLiteral("统计从2024-05-01 至 2024-05-31 内的电视业务收费情况吗？按‘是’统计电视业务，‘否’统计宽带业务"));
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(PreviewTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(PreviewHeads(), queries::AreaHeads());
        const QStringList cells = PreviewCells();
        ASSERT_EQ(cells.size(), 12 * c.rows);
        EXPECT_EQ(cells.mid(0, 2), (QStringList{"城东", c.name[0] == 'Y' ? "3" : "0"}));
        EXPECT_EQ(cells.mid(12, 2), (QStringList{"城西", QString::fromUtf8(c.cityWest)}));
        EXPECT_EQ(cells[12 * (c.rows - 1)], QStringLiteral("所有区域"));
    }
    EXPECT_EQ(previews, 2);
}

// Esc, or the close box, at the question counts nothing and shows nothing:
// No would have counted broadband. The dialog stays as it was.
TEST_F(ChargeQueryDialog, LeavingTheQuestionCountsNothing)
{
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "the close box" : "Esc");
        auto w = open();
        May(w.get());
        int asked = 0;
        testenv::ModalHand hand([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box)
                return;
            ++asked;
            EXPECT_TRUE(box->text().startsWith(QStringLiteral("统计从2024-05-01 至 2024-05-31")));
            QTimer::singleShot(0, box, [box, closeBox] {
                if (closeBox)
                    box->close();
                else
                    QTest::keyClick(box, Qt::Key_Escape);
            });
        });
        QTest::keyClick(w.get(), Qt::Key_Escape);
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(previews, 0);
    }
}

// 统计 counts the chosen operator's charges only, and nothing of the
// options (the service asked for, not the one chosen).
TEST_F(ChargeQueryDialog, StatisticsTakeTheOperatorAndNotTheOptions)
{
    auto w = open();
    May(w.get());
    w->cbo->setCurrentText(kJia);
    w->cboYeWu->setCurrentIndex(1);
    w->cboQiYi->setEditText(QStringLiteral("城西"));
    w->txtAddress->setText(QStringLiteral("无此地址"));
    platform::ScriptedDialogs dialogs({QStringLiteral("Yes")});
    w->cmdTongJi->click();
    EXPECT_EQ(PreviewCells(), queries::AreaCells(queries::AreaStats(*dbMain, kMay, kJia, QStringLiteral("01"), Areas())));
    EXPECT_EQ(PreviewCells().mid(12 * 3, 2), (QStringList{"所有区域", "3"}));
}

// Opened from the menu and listed at once: today's TV charges of everyone,
// then the "小计:" row; the dialog is gone before the list shows.
TEST_F(ChargeQueryDialog, ListedAtOnceShowsTodaysTvCharges)
{
    testenv::ModalHand hand([](QWidget* w) {
        if (auto* d = qobject_cast<fDlgUserShouFeiFind*>(w))
            QTimer::singleShot(0, d, [d] { d->cmdOk->click(); });
    });
    fDlgUserShouFeiFind::Open();
    fPView* list = fPView::Existing();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("电视收费资料  总数: 1"));
    ASSERT_EQ(list->Lvw->RowCount(), 2);
    EXPECT_EQ(list->Lvw->Text(0, 0), QStringLiteral("3"));
    EXPECT_EQ(list->Lvw->Text(1, 0), QStringLiteral("小计:"));
    EXPECT_EQ(list->Lvw->Text(1, 7), QStringLiteral("12.25"));
}

// The options narrow the list; the "小计:" row totals every amount column,
// the discount negative.
TEST_F(ChargeQueryDialog, TheListNarrowsByTheOptionsAndTotalsItsColumns)
{
    auto w = open();
    May(w.get());
    w->cmdAdvance->click();
    w->CboJiBue->setCurrentText(QStringLiteral("小区甲"));
    w->cboQiYi->setEditText(QStringLiteral("城东"));
    w->cmdOk->click();
    EXPECT_FALSE(w->isVisible());
    fPView* list = fPView::Existing();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ListTitle(), QStringLiteral("电视收费资料"));
    // U1's charges 1, 2 and 7, then the totals.
    ASSERT_EQ(list->Lvw->RowCount(), 4);
    EXPECT_EQ(row(list->Lvw, 3),
              (QStringList{"小计:", "", "", "", "", "", "300", "83", "0", "0", "0", "100", "485.5", "-8", "2.5", "477.5", ""}));
}

// Every amount column is totalled, whatever the first row listed holds: an
// empty 初装费, 业务费 or 建设费 there leaves no column blank.
TEST_F(ChargeQueryDialog, TheSubtotalTotalsEveryAmountColumn)
{
    exec("UPDATE \"收费资料\" SET \"初装费\" = NULL, \"建设费\" = NULL WHERE \"收费编号\" <> 1");
    exec("UPDATE \"收费资料\" SET \"业务费\" = 117 WHERE \"收费编号\" = 7");
    auto w = open();
    May(w.get());
    w->cmdAdvance->click();
    w->cboQiYi->setEditText(QStringLiteral("城东"));
    w->CboJiBue->setCurrentText(QStringLiteral("小区甲"));
    w->cmdOk->click();
    fPView* list = fPView::Existing();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Lvw->RowCount(), 4);
    const QStringList first = row(list->Lvw, 0);
    EXPECT_TRUE(first[6].isEmpty() || first[10].isEmpty());
    EXPECT_EQ(row(list->Lvw, 3),
              (QStringList{"小计:", "", "", "", "", "", "300", "83", "0", "0", "117", "100", "485.5", "-8", "2.5", "477.5", ""}));
}

// No service chosen: the warning, nothing listed, the dialog stays.
TEST_F(ChargeQueryDialog, NoServiceStopsTheList)
{
    auto w = open();
    w->cboYeWu->setCurrentIndex(-1);
    testenv::Notices notices;
    w->cmdOk->click();
    EXPECT_TRUE(notices.Has(QStringLiteral("请选择业务类型!"), sndWarning));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(fPView::Existing(), nullptr);
    EXPECT_FALSE(w->Built().has_value());
}

}  // namespace
