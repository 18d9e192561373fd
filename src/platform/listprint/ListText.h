#pragma once
// Where a text of a list may go onto a new line: after a blank, and before
// and after an ideograph (a closing mark such as "，" or "）" stays with what
// it closes, an opening mark with what follows). Numbers, dates and Latin
// words have no such place and stay whole; only a piece wider than its whole
// column is broken between any two characters. Nothing is ever left out.
#include <QFont>
#include <QString>
#include <QStringList>

class QFontMetricsF;

namespace platform {

// The text cut at every place it may break; each piece keeps the blanks
// after it, so the pieces joined give the text again.
QStringList ListPieces(const QString& text);

// The lines of `text` in a column `width` wide (the metrics' unit), each
// without its trailing blanks; at least one line (an empty one for "").
QStringList WrapListText(const QString& text, const QFontMetricsF& metrics, double width);

// The text on one line: line breaks and tabs read as blanks.
QString ListOneLine(QString text);

// The face a list is printed and measured in (its size is the caller's).
// Shaped glyphs lose their characters in a PDF's text layer (a number after a
// letter reads as the letter alone): glyphs straight from the character map,
// as on every other paper of the program.
QFont ListFace(bool bold);

// No character of the face is wider than this (in ems): a text that short
// cannot be the widest, and most texts are skipped unmeasured.
constexpr double kWidestCharEms = 1.2;

}  // namespace platform
