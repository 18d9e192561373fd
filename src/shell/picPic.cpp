#include "shell/picPic.h"

#include <QPainter>
#include <QPalette>

picPic::picPic(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("picPic"));
    setWindowTitle(QStringLiteral("背景图片"));
    // The application-workspace colour, the colour of the empty MDI area.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Dark));
    setPalette(pal);
    setAutoFillBackground(true);
}

bool picPic::LoadPicture(const QString& path)
{
    QPixmap pm;
    if (path.isEmpty() || !pm.load(path))
        return false;
    Picture_ = pm;
    update();
    return true;
}

void picPic::paintEvent(QPaintEvent*)
{
    // A form's picture sits at its top left corner at its own size.
    if (Picture_.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, Picture_);
}
