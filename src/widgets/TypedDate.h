#pragma once
// What the operator typed into a date box, read as a date: plain functions
// that need no window.
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>

// A character typed into a date as the box shows it: a plain digit, "-"
// for any separator of the date ("-", "/", "."), ":" between the parts of a
// time, a blank between the date and the time; a null character for
// anything else. Digits and separators typed through a Chinese input
// method arrive in their full-width forms.
QChar TypedDateChar(QChar c);

// A whole date: "2026-09-30", "2026-9-3", "2026/9/30" or "20260930". An
// invalid date when the text is no date ("2026-02-30", "2026-09").
QDate ReadTypedDate(const QString& typed);

// A whole date with its time of day: a date as above, alone (the start of
// that day) or followed by a blank and "8:30" or "08:30:15". An invalid
// date and time when the text is none.
QDateTime ReadTypedDateTime(const QString& typed);
