// The period dialog 收费记录表 on the small office, offscreen: 记录 lists the
// records under "收费记录明细表" and keeps the dialog loaded with its choice;
// 统计 hands the per-operator table to the preview and closes it for good;
// one operator without charges is refused and the dialog stays.
#include "ChargesTestSupport.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "queries/fRPDangBanHuiZong.h"
#include "support/ModalHand.h"
#include "support/Notices.h"

using namespace chargetest;

namespace {

class PeriodDialog : public ChargeWindows {
protected:
    void TearDown() override
    {
        delete fRPDangBanHuiZong::Instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ChargeWindows::TearDown();
    }

    // The loaded dialog, or a new one, on show.
    fRPDangBanHuiZong* open()
    {
        fRPDangBanHuiZong* w = fRPDangBanHuiZong::Instance();
        if (!w) {
            w = new fRPDangBanHuiZong(&main);
            w->Form_Load();
        }
        w->show();
        return w;
    }

    // Gone for good once the events have run.
    static bool unloaded()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return fRPDangBanHuiZong::Instance() == nullptr;
    }
};

TEST_F(PeriodDialog, LoadsTheOperatorsWithNothingChosen)
{
    fRPDangBanHuiZong* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("收费记录表"));
    QStringList names;
    for (int i = 0; i < w->cbo->count(); ++i)
        names << w->cbo->itemText(i);
    EXPECT_EQ(names, Operators() + QStringList{"所有操作员"});
    EXPECT_EQ(w->cbo->currentText(), QString());
    EXPECT_FALSE(w->cbo->isEditable());
    EXPECT_TRUE(w->cmdOk->isDefault());
    EXPECT_EQ(w->dtpTimeStart->date(), QDate(2024, 5, 15));
}

// 记录 lists the operator's records under his name, retitled; the dialog is
// only hidden, and opened again it still holds his name, the dates those of
// the day again.
TEST_F(PeriodDialog, RecordsHideTheDialogAndKeepTheChoice)
{
    fRPDangBanHuiZong* w = open();
    w->Options[1]->click();
    w->cbo->setCurrentText(kJia);
    w->cmdOk->click();
    EXPECT_FALSE(w->isVisible());
    fPView* list = fPView::Existing();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("操作员：张三  总数: 3"));
    EXPECT_EQ(list->ListTitle(), QStringLiteral("收费记录明细表"));
    EXPECT_EQ(list->LblTitle[1]->text(), QStringLiteral("收费记录明细表"));
    EXPECT_EQ(list->Lvw->ColumnCount(), 20);
    EXPECT_FALSE(unloaded());

    EXPECT_EQ(open(), w);
    EXPECT_EQ(w->cbo->currentText(), kJia);
    EXPECT_EQ(w->dtpEnd->date(), QDate(2024, 5, 15));
}

// Nothing chosen: every operator's records, under "操作员：" alone.
TEST_F(PeriodDialog, RecordsOfEveryOperatorWithNothingChosen)
{
    fRPDangBanHuiZong* w = open();
    w->Options[1]->click();
    w->cmdOk->click();
    fPView* list = fPView::Existing();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("操作员：  总数: 9"));
}

// 统计 over every operator: the table in the preview, the dialog closed for good.
TEST_F(PeriodDialog, StatisticsOfEveryOperatorGoToThePreview)
{
    fRPDangBanHuiZong* w = open();
    w->Options[1]->click();
    w->cbo->setCurrentText(QStringLiteral("所有操作员"));
    w->cmdTongJi->click();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(PreviewTitle(), QStringLiteral("收费统计表"));
    EXPECT_EQ(PreviewHeads(), queries::OperatorHeads());
    EXPECT_EQ(PreviewCells(), queries::OperatorCells(queries::OperatorStats(*dbMain, kMay, Operators()), kMay));
    EXPECT_TRUE(unloaded());
}

// One operator: his row alone; without charges the refusal, and the dialog
// stays open with nothing shown.
TEST_F(PeriodDialog, OneOperator)
{
    fRPDangBanHuiZong* w = open();
    w->Options[1]->click();
    w->cbo->setCurrentText(kIdle);
    testenv::Notices notices;
    w->cmdTongJi->click();
    EXPECT_TRUE(notices.Has(QStringLiteral("没有收费资料!"), sndWarning));
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(unloaded());

    w->cbo->setCurrentText(kQuote);
    w->cmdTongJi->click();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(PreviewCells(),
              (QStringList{"O'Brien", "24-05-01/24-05-31", "1", "0.0", "4.0", "0.0", "0.0", "0.0", "0.0", "0.0", "4.0",
                           "-1.0", "3.0"}));
    EXPECT_TRUE(unloaded());
}

// 取消 and Esc close it for good: the next opening loads afresh.
TEST_F(PeriodDialog, CancelAndEscapeUnload)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "取消");
        fRPDangBanHuiZong* w = open();
        w->cbo->setCurrentText(kJia);
        if (escape)
            QTest::keyClick(w, Qt::Key_Escape);
        else
            w->cmdCanCel->click();
        EXPECT_TRUE(unloaded());
        EXPECT_EQ(open()->cbo->currentText(), QString());
        delete fRPDangBanHuiZong::Instance();
    }
}

// From the menu: modal over the main window; after 记录 the same dialog
// comes back on the next opening.
TEST_F(PeriodDialog, OpenKeepsOneLoadedDialog)
{
    QList<QWidget*> seen;
    const auto record = [&seen](QWidget* w) {
        seen << w;
        if (auto* d = qobject_cast<fRPDangBanHuiZong*>(w))
            QTimer::singleShot(0, d, [d] { d->cmdOk->click(); });
    };
    {
        testenv::ModalHand hand(record);
        fRPDangBanHuiZong::Open();
    }
    fRPDangBanHuiZong* first = fRPDangBanHuiZong::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parentWidget(), &main);
    {
        testenv::ModalHand hand(record);
        fRPDangBanHuiZong::Open();
    }
    EXPECT_EQ(seen, (QList<QWidget*>{first, first}));
    EXPECT_EQ(fRPDangBanHuiZong::Instance(), first);
}

}  // namespace
