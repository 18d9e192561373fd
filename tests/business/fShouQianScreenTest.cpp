// The discount-code window as a person sees it on the smallest screen the
// offices use, 1024 × 768: the whole window fits, and every caption and
// button shows its whole text in browse mode with a row, in new mode and
// beside the picker after a name search. With TUNVEX_SHOTS set to a folder
// the three are saved there as pictures.
#include <QGuiApplication>
#include <QScreen>

#include "fShouQianTestSupport.h"
#include "support/ScreenCheck.h"

namespace {

QString ClippedText(QWidget* w)
{
    return screencheck::Clipped(w).join(QLatin1Char('|'));
}

}  // namespace

TEST(Screens, DiscountCodeWindow)
{
    shouqiantest::Desk desk;
    desk.main->resize(1024, 768);
    desk.AddSubscriber("000004", "A00100104", "张建国", "0731-88661004", "城东新区幸福路4号三单元502室");
    desk.AddCode("00008", QStringLiteral("000004"), 120, "老用户续费优惠, 经理签字同意");
    fShouQian* w = desk.Open();
    ASSERT_NE(w, nullptr);
    const QSize screen(1024, 768);
    const QRect frame = w->frameGeometry();
    EXPECT_LE(frame.width(), screen.width());
    EXPECT_LE(frame.height(), screen.height());
    if (QScreen* s = w->screen(); s && s->geometry().size() == screen) {
        EXPECT_TRUE(s->geometry().contains(frame)) << frame.x() << "," << frame.y();
    }

    EXPECT_EQ(w->lblName->text(), QStringLiteral("张建国"));
    EXPECT_EQ(ClippedText(w).toStdString(), "");
    screencheck::Shot(w, QStringLiteral("授权优惠-浏览"));

    w->cmdOk->click();
    EXPECT_EQ(ClippedText(w).toStdString(), "");
    screencheck::Shot(w, QStringLiteral("授权优惠-新增"));

    w->txtEnter->setText(QStringLiteral("张"));
    int shown = 0;
    testenv::ModalHand hand([&](QWidget* modal) {
        auto* picker = qobject_cast<fPayFind*>(modal);
        if (!picker)
            return;
        ++shown;
        QTimer::singleShot(50, picker, [picker] {
            EXPECT_EQ(ClippedText(picker).toStdString(), "");
            screencheck::Shot(picker, QStringLiteral("授权优惠-选择用户"));
            // The picker over the window, as the operator sees both.
            if (QScreen* s = picker->screen(); s && !qEnvironmentVariable("TUNVEX_SHOTS").isEmpty())
                s->grabWindow(0).save(QDir(qEnvironmentVariable("TUNVEX_SHOTS")).filePath(QStringLiteral("授权优惠-选择用户-屏幕.png")));
            picker->OKButton->click();
        });
    });
    w->cmdOk->click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(w->txtEnter->text(), QStringLiteral("000001"));
    EXPECT_EQ(ClippedText(w).toStdString(), "");
}
