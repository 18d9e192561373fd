/*
 * Pure text checks for the payment boxes, with no widget or database access.
 */
#include "business/PayEntry.h"

#include "business/FeeCalc.h"

namespace business {

bool WholeMonths(const QString& text)
{
    const qsizetype first = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    for (qsizetype i = first; i < text.size(); ++i)
        if (!text.at(i).isDigit() || text.at(i).unicode() > 0x7f)
            return false;
    return true;
}

QString TextAfterTyping(const QString& text, int selectionStart, int selectionLength, int caret,
                        const QString& typed)
{
    // A selection is replaced instead of inserting at the caret.
    if (selectionLength > 0)
        return text.left(selectionStart) + typed + text.mid(selectionStart + selectionLength);
    return text.left(caret) + typed + text.mid(caret);
}

bool ReceivedBeyondRange(const Typed& received)
{
    return !ReceivedFen(received).has_value();
}

}  // namespace business
