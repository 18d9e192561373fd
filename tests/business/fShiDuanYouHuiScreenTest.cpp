// The period-discount window on a 1024 × 768 screen: every caption shows
// whole, the window fits, and its conditions read as one sentence, left to
// right and top to bottom. With TUNVEX_SHOTS set to a folder it is also saved
// there with the discount off and on, for a person to look at.
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "business/fShiDuanYouHui.h"
#include "core/common/Today.h"
#include "core/common/MainWindow.h"
#include "core/common/basGlobal.h"
#include "support/ScreenCheck.h"
#include "support/TestEnv.h"

namespace {

// Where a control stands inside the frame of the conditions.
QRect In(QWidget* frame, QWidget* w)
{
    return QRect(w->mapTo(frame, QPoint(0, 0)), w->size());
}

TEST(Screens, PeriodDiscountWindow)
{
    testenv::ClearSettings();
    core::SetTodayForTests(QDate(2024, 5, 10));
    QWidget main;
    main.setGeometry(0, 0, 1024, 768);
    SetMainWindow(&main);
    main.show();

    fShiDuanYouHui::Show();
    fShiDuanYouHui* w = fShiDuanYouHui::Instance();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_LE(w->frameGeometry().width(), 1024);
    EXPECT_LE(w->frameGeometry().height(), 768);
    EXPECT_EQ(screencheck::Clipped(w).join(QLatin1Char('|')).toStdString(), "");
    screencheck::Shot(w, QStringLiteral("fShiDuanYouHui-off"));
    // The boxes show their widest values whole.
    const std::pair<QWidget*, QString> widest[] = {
        {w->dtpDate1, QStringLiteral("2024-12-31")},
        {w->dtpDate2, QStringLiteral("2024-12-31")},
        {w->txtMonth, QStringLiteral("120")},
        {w->cbo, QStringLiteral("12.5")},
    };
    for (const auto& [box, text] : widest) {
        auto* edit = qobject_cast<QLineEdit*>(box);
        if (!edit)
            edit = box->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        const QRect r = edit->contentsRect().marginsRemoved(edit->textMargins());
        EXPECT_LE(edit->fontMetrics().horizontalAdvance(text), r.width() - 4) << box->objectName().toStdString();
    }

    // "缴费时间在 [date] 至 [date]", then "并且一次缴费满 [months] 个月可获得金额 [amount] 元的优惠。"
    const std::vector<std::vector<QWidget*>> lines = {
        {w->lbl[0], w->dtpDate1, w->lbl[1], w->dtpDate2},
        {w->lbl[2], w->txtMonth, w->lbl[3], w->cbo, w->lbl[4]},
    };
    int lineTop = -1;
    for (const auto& line : lines) {
        const QRect first = In(w->Frame1, line.front());
        EXPECT_GT(first.top(), lineTop);
        for (size_t i = 1; i < line.size(); ++i) {
            const QRect before = In(w->Frame1, line[i - 1]);
            const QRect here = In(w->Frame1, line[i]);
            EXPECT_GE(here.left(), before.right()) << line[i]->objectName().toStdString();
            // On one line: the middles level.
            EXPECT_NEAR(here.center().y(), first.center().y(), 3) << line[i]->objectName().toStdString();
            EXPECT_LE(here.right(), w->Frame1->width());
        }
        lineTop = In(w->Frame1, line.front()).bottom();
    }

    w->optYouHui[0]->click();
    EXPECT_EQ(screencheck::Clipped(w).join(QLatin1Char('|')).toStdString(), "");
    screencheck::Shot(w, QStringLiteral("fShiDuanYouHui-on"));

    delete w;
    SetMainWindow(nullptr);
    core::SetTodayForTests(QDate());
}

}  // namespace
