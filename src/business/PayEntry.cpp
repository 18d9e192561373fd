#include "business/PayEntry.h"

#include "core/common/AppError.h"
#include "core/common/VbConv.h"

#include <cmath>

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
    if (selectionLength > 0)
        return text.left(selectionStart) + typed + text.mid(selectionStart + selectionLength);
    return text.left(caret) + typed + text.mid(caret);
}

bool ReceivedBeyondRange(const QString& text)
{
    // The largest amount a money value holds, in fen.
    constexpr double kMaxFen = 92233720368547758.0;
    double yuan = 0;
    try {
        yuan = vb::Val(text);
    } catch (const AppError&) {
        return true;
    }
    return !std::isfinite(yuan) || std::fabs(yuan) * 100.0 >= kMaxFen;
}

}  // namespace business
