#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "widgets/DialogPlace.h"
#include "widgets/cMsg.h"
#include "widgets/fPopTip.h"

namespace {
// The program's centring is installed for each test and taken away after it.
class DialogPlace : public ::testing::Test {
protected:
    void SetUp() override { filter_ = widgets::InstallDialogCentring(qApp); }
    void TearDown() override { delete filter_; }

    static QRect Area() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // Shows the dialog as a person would meet it and gives its place.
    static QRect ShownAt(QDialog& d)
    {
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        return d.frameGeometry();
    }
    static void ExpectCentredOver(const QRect& dialog, const QRect& owner)
    {
        // Under a real window manager the dialog's frame is known only once
        // it is mapped, after it has been placed: a few pixels are allowed.
        const int slack = QGuiApplication::platformName() == QStringLiteral("offscreen") ? 1 : 10;
        EXPECT_NEAR(dialog.center().x(), owner.center().x(), slack);
        EXPECT_NEAR(dialog.center().y(), owner.center().y(), slack);
    }

private:
    QObject* filter_ = nullptr;
};
}

// A dialog whose own code puts it at the top left corner (as the first-run
// wizard does) opens centred over its owner, and a message box, which takes
// its size while it is shown, too.
TEST_F(DialogPlace, ADialogOpensCentredOverItsOwner)
{
    QWidget owner;
    owner.setGeometry(Area().left() + 200, Area().top() + 120, 420, 300);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));

    QDialog placed(&owner);
    placed.setGeometry(Area().left() + 13, Area().top() + 7, 200, 120);
    ExpectCentredOver(ShownAt(placed), owner.frameGeometry());

    // No buttons given: the box adds its OK button, and takes its size, only
    // as it is shown.
    QMessageBox box(QMessageBox::Information, QStringLiteral("Tunvex"),
                    QStringLiteral("备份完毕。"), QMessageBox::NoButton, &owner);
    const QRect shown = ShownAt(box);
    ExpectCentredOver(shown, owner.frameGeometry());
    EXPECT_EQ(shown.size(), box.frameGeometry().size());

    // Shown again after the user has moved it, it stays where it was put.
    placed.hide();
    placed.move(Area().topLeft() + QPoint(5, 5));
    const QPoint moved = placed.pos();
    placed.show();
    EXPECT_EQ(placed.pos(), moved);
}

// Without a visible owner: over the active window, else the screen; always
// on the screen; the notices keep the place they give themselves.
TEST_F(DialogPlace, WithoutAnOwnerTheScreenAndNeverOffIt)
{
    QDialog lone;
    lone.setGeometry(Area().left(), Area().top(), 240, 160);
    ExpectCentredOver(ShownAt(lone), Area());

    QWidget hidden;
    QDialog ofHidden(&hidden);
    ofHidden.resize(200, 100);
    ExpectCentredOver(ShownAt(ofHidden), Area());
    ofHidden.hide();
    lone.hide();

    // An owner half off the screen: the dialog is pulled inside.
    QWidget edge;
    edge.setGeometry(Area().right() - 100, Area().bottom() - 80, 400, 300);
    edge.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edge));
    QDialog nearEdge(&edge);
    nearEdge.resize(300, 200);
    const QRect r = ShownAt(nearEdge);
    EXPECT_TRUE(Area().contains(r)) << r.x() << "," << r.y();

    fPopTip::sTipText.clear();
    fPopTip::iTipCount = 0;
    objMsg()->DisplayAlert(nullptr, QStringLiteral("不挪动提示"), 3000, sndInfo);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<fPopTip*>(w)) {
            EXPECT_GT(f->geometry().center().x(), Area().center().x());
            delete f;
        }
}
