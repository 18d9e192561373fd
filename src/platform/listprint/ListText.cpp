/*
 * Cuts a list text into the pieces it may break between, then packs those pieces into lines that
 * fit a measured column width. ListPieces cuts wherever breakBetween allows a break between two
 * neighbouring characters. WrapListText adds pieces to the current line while the line, measured
 * without its trailing blanks, still fits. It splits a piece character by character only when that
 * piece alone is too wide. ListOneLine and ListFace prepare the text and the font it is measured
 * in.
 */
#include "platform/listprint/ListText.h"

#include <QFontMetricsF>

#include "platform/printer/PrintFace.h"

namespace platform {

namespace {

bool blank(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x3000);
}

// Ideographs, kana, hangul and the full-width forms: each may stand alone
// on a line.
bool wide(QChar c)
{
    return c.unicode() >= 0x2E80 && !blank(c);
}

bool closing(QChar c)
{
    static const QString marks = QStringLiteral("，。、；：？！）》」』】〕〉”’…・,.;:?!)]}%");
    return marks.contains(c);
}

bool opening(QChar c)
{
    static const QString marks = QStringLiteral("（《「『【〔〈“‘([{");
    return marks.contains(c);
}

bool breakBetween(QChar before, QChar after)
{
    // There is no break before a low surrogate (so a pair stays whole), before a blank or closing
    // mark, or after an opening mark: in "好，" the comma stays with "好".
    if (after.isLowSurrogate() || blank(after) || closing(after) || opening(before))
        return false;
    // Otherwise a break follows a blank or falls on either side of a wide character: "ab 12" gives
    // "ab " and "12", while "ab12" stays one piece.
    return blank(before) || wide(before) || wide(after);
}

QString trimmedRight(QString s)
{
    while (!s.isEmpty() && blank(s.back()))
        s.chop(1);
    return s;
}

}  // namespace

QStringList ListPieces(const QString& text)
{
    QStringList pieces;
    int start = 0;
    for (int i = 1; i < text.size(); ++i) {
        if (breakBetween(text[i - 1], text[i])) {
            pieces << text.mid(start, i - start);
            start = i;
        }
    }
    if (start < text.size())
        pieces << text.mid(start);
    return pieces;
}

QStringList WrapListText(const QString& text, const QFontMetricsF& metrics, double width)
{
    const auto fits = [&](const QString& s) { return metrics.horizontalAdvance(trimmedRight(s)) <= width; };
    QStringList lines;
    QString line;
    const auto endLine = [&] {
        lines << trimmedRight(line);
        line.clear();
    };
    for (const QString& piece : ListPieces(text)) {
        if (!line.isEmpty() && !fits(line + piece))
            endLine();
        if (!line.isEmpty() || fits(piece)) {
            line += piece;
            continue;
        }
        // Wider than the whole column: between any two characters (a pair of
        // surrogates is one character).
        for (int i = 0; i < piece.size(); ++i) {
            // A high surrogate with a unit after it is taken together with that unit as one
            // character.
            const int n = piece[i].isHighSurrogate() && i + 1 < piece.size() ? 2 : 1;
            const QString c = piece.mid(i, n);
            if (!line.isEmpty() && !fits(line + c))
                endLine();
            line += c;
            i += n - 1;
        }
    }
    // An empty text still yields one empty line.
    if (!line.isEmpty() || lines.isEmpty())
        endLine();
    return lines;
}

QString ListOneLine(QString text)
{
    for (QChar& c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    return text;
}

QFont ListFace(bool bold)
{
    QFont f(PrintFamily(PrintFace::Proportional));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

}  // namespace platform
