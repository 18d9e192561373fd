/*
 * Makes a password box show stars by giving it a proxy style around the application's current
 * style. The style's parent is the box, so it goes when the box goes.
 */
#include "widgets/Cursors.h"

#include <QLineEdit>
#include <QProxyStyle>
#include <QStyle>

namespace {

class StarPasswordStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Only the password mark is replaced; every other hint goes to the wrapped style.
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

void ShowStars(QLineEdit* box)
{
    auto* style = new StarPasswordStyle(QApplication::style()->name());
    style->setParent(box);
    box->setStyle(style);
}
