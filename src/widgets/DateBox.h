#pragma once
// The date box of every entry window: a date picker shown whole as
// "yyyy-MM-dd" with its calendar button, stepped part by part with the
// arrow keys as any date picker is, into which a date is typed whole (see
// DateTyping.h): wherever the caret stands, what the operator types is a
// whole new date, taken whole when he leaves the box or refused with a
// notice, the box keeping the date it had.
#include <QDateEdit>
#include <QDateTimeEdit>

#include "widgets/TypedDate.h"

class DateTyping;

class DateBox : public QDateEdit {
public:
    explicit DateBox(QWidget* parent = nullptr);

    // A whole date is being typed and not yet taken.
    bool IsTyping() const;

private:
    DateTyping* typing_;
};

// The same box for a date with its time of day, shown whole as
// "yyyy-MM-dd HH:mm:ss": a date typed alone is the start of that day.
class DateTimeBox : public QDateTimeEdit {
public:
    explicit DateTimeBox(QWidget* parent = nullptr);

    bool IsTyping() const;

private:
    DateTyping* typing_;
};
