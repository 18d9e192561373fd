#pragma once
// What the panel's files share and nobody else needs.
#include <QCheckBox>
#include <QMouseEvent>
#include <QString>

#include <functional>

// "内容居中": the alignment changes when a mouse button is released over it
// (any button), after the box has taken the click; a toggle by the keyboard
// only shows.
class CenterCheck : public QCheckBox {
public:
    using QCheckBox::QCheckBox;
    std::function<void()> mouseUp;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QCheckBox::mouseReleaseEvent(e);
        if (mouseUp)
            mouseUp();
    }
};
