/*
 * Sets up the date and date-time boxes: a fixed display format, the calendar popup, a minimum
 * width that fits the widest text, and a DateTyping child that handles typing. IsTyping only asks
 * that child.
 */
#include "widgets/DateBox.h"

#include "widgets/DateTyping.h"

namespace {

// The whole text beside the calendar button, whatever the style.
void Widen(QDateTimeEdit* box, const char* widest)
{
    // The 48 pixels leave room for the calendar button beside the text, which is measured in the
    // box's own font.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString::fromLatin1(widest)) + 48);
}

}  // namespace

DateBox::DateBox(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    Widen(this, "0000-00-00");
    // The box is its parent, so it is deleted with the box.
    typing_ = new DateTyping(this, lineEdit());
}

bool DateBox::IsTyping() const
{
    return typing_->IsTyping();
}

DateTimeBox::DateTimeBox(QWidget* parent) : QDateTimeEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    setCalendarPopup(true);
    Widen(this, "0000-00-00 00:00:00");
    typing_ = new DateTyping(this, lineEdit());
}

bool DateTimeBox::IsTyping() const
{
    return typing_->IsTyping();
}
