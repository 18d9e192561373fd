#include "widgets/BasPop.h"

#include <QWidget>

#include "platform/sound/Sound.h"

namespace BasPop {
void SetTopMost(QWidget* w)
{
    if (!w || (w->windowFlags() & Qt::WindowStaysOnTopHint))
        return;
    // Changing the flags of a shown window hides it; show it again.
    const bool shown = w->isVisible();
    w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (shown)
        w->show();
}

void PlayResSound(int id)
{
    platform::PlayResSound(id);
}
}
