// The print settings window on a 1280 × 1024 screen: every caption shows
// whole. With TUNVEX_SHOTS set to a folder it is also saved there as
// pictures, with the receipt at 100 % as stored, with the offsets moved and
// 套打 ticked at 100 % and 200 %, and at 200 % on blank paper, for a person
// to look at.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "fPrintSupport.h"
#include "support/ScreenCheck.h"
#include "printing/fPrintUpDown.h"

using namespace fprinttest;

namespace {

// Captions a person cannot read in full, as "name: text".
QStringList Clipped(QWidget* window)
{
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window))
            continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->sizeHint().width() > l->width() + 1 || l->sizeHint().height() > l->height() + 1)
                out << l->objectName() + QStringLiteral(": ") + l->text();
        } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
            if (b->sizeHint().width() > b->width() + 1 || b->sizeHint().height() > b->height() + 1)
                out << b->objectName() + QStringLiteral(": ") + b->text();
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            if (b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))) > b->width() - 8)
                out << b->objectName() + QStringLiteral(": ") + b->text();
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // The widest value the box shows.
            if (e->fontMetrics().horizontalAdvance(QStringLiteral("100")) > e->width() - 8)
                out << e->objectName();
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i)
                if (c->fontMetrics().horizontalAdvance(c->itemText(i)) > c->width() - 22)
                    out << c->objectName() + QStringLiteral(": ") + c->itemText(i);
        }
    }
    return out;
}

class Screens : public PrintWindow {
protected:
    static void Shot(QWidget* what, const QString& name) { screencheck::Shot(what, name); }
};

}  // namespace

TEST_F(Screens, PrintSettingsWindow)
{
    // The receipt takes the charge detail's content list.
    fPrint* w = Setup(4, kDetail);
    ASSERT_NE(w, nullptr);
    // Without a window manager a maximised window keeps its size: it is
    // given the screen.
    w->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    QTest::qWait(50);
    EXPECT_EQ(Clipped(w).join(QLatin1Char('|')).toStdString(), "");
    Shot(w, QStringLiteral("fPrint-100"));

    for (int i = 0; i < 8; ++i)
        w->UpDown3->StepUp();
    for (int i = 0; i < 5; ++i)
        w->UpDown4->StepUp();
    w->cekTaoDa->click();
    Shot(w, QStringLiteral("fPrint-100-taoda"));
    for (int i = 0; i < 20; ++i)
        w->UpdBi->StepUp();
    Shot(w, QStringLiteral("fPrint-200-taoda"));
    w->cekTaoDa->click();
    Shot(w, QStringLiteral("fPrint-200"));
    EXPECT_EQ(Clipped(w).join(QLatin1Char('|')).toStdString(), "");
}
