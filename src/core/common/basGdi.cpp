#include "core/common/basGdi.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTabBar>
#include <QWidget>

#include <vector>

namespace basGdi {

bool IsWinNT()
{
    return false;
}

namespace {

constexpr float kDesignWidth = 800.0f;
constexpr float kDesignHeight = 600.0f;

// A control whose children are its own inner parts, laid out by itself: its
// children are not controls of the form.
bool isCompound(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QLineEdit*>(w)
           || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w)
           || qobject_cast<const QTabBar*>(w) || qobject_cast<const QProgressBar*>(w)
           || qobject_cast<const QAbstractSlider*>(w);
}

// The controls of a form, containers before what they hold: every child
// widget, and the children of containers (frames, picture boxes, plain
// widgets), but not the inner parts of compound controls, which Qt names
// "qt_…" or which live inside a compound control, and not separate windows.
void collectControls(QWidget* parent, std::vector<QWidget*>& out)
{
    const auto children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : children) {
        if (w->isWindow() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        out.push_back(w);
        if (!isCompound(w))
            collectControls(w, out);
    }
}

int scaled(int v, float ratio)
{
    return qRound(float(v) * ratio);
}

}  // namespace

void FitFormToScreen(QWidget* form)
{
    if (!form)
        return;
    QScreen* screen = form->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    FitFormToScreen(form, screen->geometry().size());
}

void FitFormToScreen(QWidget* form, const QSize& screenPixels)
{
    if (!form || screenPixels.isEmpty())
        return;
    if (screenPixels.width() == int(kDesignWidth) && screenPixels.height() == int(kDesignHeight))
        return;
    const float rx = float(screenPixels.width()) / kDesignWidth;
    const float ry = float(screenPixels.height()) / kDesignHeight;

    form->resize(scaled(form->width(), rx), scaled(form->height(), ry));

    std::vector<QWidget*> controls;
    collectControls(form, controls);

    // Every control's font is taken before any is changed: a child that
    // inherits its container's font must grow once, not twice.
    std::vector<QFont> fonts;
    fonts.reserve(controls.size());
    for (QWidget* w : controls)
        fonts.push_back(w->font());

    for (size_t i = 0; i < controls.size(); ++i) {
        QWidget* w = controls[i];
        const QRect g = w->geometry();
        const auto* frame = qobject_cast<const QFrame*>(w);
        const bool hLine = frame && frame->frameShape() == QFrame::HLine;
        const bool vLine = frame && frame->frameShape() == QFrame::VLine;
        if (hLine || vLine) {
            // A line: its end points scale, its thickness stays.
            w->setGeometry(scaled(g.x(), rx), scaled(g.y(), ry),
                           hLine ? scaled(g.width(), rx) : g.width(),
                           vLine ? scaled(g.height(), ry) : g.height());
            continue;
        }
        w->setGeometry(scaled(g.x(), rx), scaled(g.y(), ry), scaled(g.width(), rx),
                       scaled(g.height(), ry));
        QFont f = fonts[i];
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * rx);
        else if (f.pixelSize() > 0)
            f.setPixelSize(scaled(f.pixelSize(), rx));
        w->setFont(f);
    }
}

}  // namespace basGdi
