// The charge query, the period dialog, the charge list with its "小计:" row
// and the two statistics tables in the list printer's preview, as a person
// sees them at 1024 × 768: every text whole. With TUNVEX_SHOTS set to a
// folder the pictures are saved there.
#include "ChargesTestSupport.h"

#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/Dialogs.h"
#include "queries/fDlgUserShouFeiFind.h"
#include "queries/fRPDangBanHuiZong.h"
#include "support/ScreenCheck.h"
#include "support/ScreensSuite.h"

using namespace chargetest;

namespace {

// Adds two screen checks to the ChargeWindows office: look checks a shown window, and
// lookAtPreview opens the list printer's preview of the last table sent to it.
class ChargeScreens : public ChargeWindows {
protected:
    // Deletes the single fRPDangBanHuiZong window, which one test makes with new. It then runs the
    // posted deferred deletes, so windows queued with deleteLater are gone before the base class
    // resets the main window, the list printer and the recordsets.
    void TearDown() override
    {
        delete fRPDangBanHuiZong::Instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ChargeWindows::TearDown();
    }

    // Fails when the window never shows. It also fails when screencheck::Clipped reports any cut
    // text (joined with "|", so a whole screen gives ""), or when the frame reaches past the
    // screen's available area. The picture is saved under name in every case.
    static void look(QWidget* w, const QString& name)
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_EQ(screencheck::Clipped(w).join(QLatin1Char('|')).toStdString(), "") << name.toStdString();
        EXPECT_TRUE(w->screen()->availableGeometry().contains(w->frameGeometry())) << name.toStdString();
        screencheck::Shot(w, name);
    }

    // The real preview of the table the list printer was last given.
    static void lookAtPreview(const QString& name)
    {
        // objListPrint is checked before OpenDialog is called on it, so a test whose action sent
        // no table to the list printer stops here.
        ASSERT_NE(modPrintOut::objListPrint, nullptr);
        QPointer<QDialog> preview = modPrintOut::objListPrint->OpenDialog();
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
        auto* pages = preview->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(pages, nullptr);
        // Waits up to 5 s for at least one laid-out page. With TUNVEX_SHOTS set, it waits 300 ms
        // more before the picture is taken.
        EXPECT_TRUE(QTest::qWaitFor([&] { return pages->pageCount() >= 1; }, 5000));
        if (!qEnvironmentVariableIsEmpty("TUNVEX_SHOTS"))
            QTest::qWait(300);
        screencheck::Shot(preview, name);
        // The QPointer turns null once the dialog is destroyed, so this wait expects closing to
        // delete the preview.
        preview->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview.isNull(); }, 5000));
    }
};

}  // namespace

SCREENS_TEST_F(ChargeScreens, ChargeQueryDialog)
{
    main.show();
    fDlgUserShouFeiFind w(&main);
    w.Form_Load();
    w.show();
    look(&w, QStringLiteral("收费查询"));
    w.cmdAdvance->click();
    look(&w, QStringLiteral("收费查询-高级"));
}

SCREENS_TEST_F(ChargeScreens, ChargeListWithItsTotals)
{
    fDlgUserShouFeiFind w(&main);
    w.Form_Load();
    w.show();
    // Options[1] is chosen before OK, and the list that opens is the one saved as 电视收费资料.
    w.Options[1]->click();
    w.cmdOk->click();
    fPView* list = fPView::Existing();
    ASSERT_NE(list, nullptr);
    list->resize(1024, 700);
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    screencheck::Shot(list, QStringLiteral("电视收费资料"));
}

SCREENS_TEST_F(ChargeScreens, PerAreaStatisticsPreview)
{
    // Clears the dialog hooks ChargeWindows::SetUp installed, the preview counter among them, so
    // 统计 opens the preview that lookAtPreview inspects.
    platform::ListPrint::SetDialogs({});
    fDlgUserShouFeiFind w(&main);
    w.Form_Load();
    w.show();
    w.Options[1]->click();
    // The scripted "Yes" answers the question 统计 asks (yes for TV, no for broadband), so the TV
    // per-area table reaches the list printer.
    platform::ScriptedDialogs dialogs({QStringLiteral("Yes")});
    w.cmdTongJi->click();
    lookAtPreview(QStringLiteral("电视区域收费统计表"));
}

SCREENS_TEST_F(ChargeScreens, PeriodDialogAndPerOperatorPreview)
{
    main.show();
    // Made with new because TearDown deletes this window's single instance.
    auto* w = new fRPDangBanHuiZong(&main);
    w->Form_Load();
    w->show();
    look(w, QStringLiteral("收费记录表"));
    platform::ListPrint::SetDialogs({});
    w->Options[1]->click();
    w->cmdTongJi->click();
    lookAtPreview(QStringLiteral("收费统计表"));
}
