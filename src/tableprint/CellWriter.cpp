#include "tableprint/CellWriter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/dao/Dao.h"
#include "platform/listprint/ListText.h"
#include "tableprint/TableTarget.h"

namespace tableprint {

namespace {

constexpr double kSlack = 0.01;   // what rounding leaves of a fit

QColor WinColor(long rgb) { return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)); }

}  // namespace

bool NumericField(int type)
{
    switch (type) {
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong:
    case dao::dbCurrency:
    case dao::dbSingle:
    case dao::dbDouble:
    case dao::dbDate:
        return true;
    default:
        return false;
    }
}

CellWriter::CellWriter(QPainter* p, const TableTarget& obj, long textColor)
    : p_(p), font_(obj.font), fm_(obj.font, obj.device), pen_(WinColor(textColor))
{
    em_ = EmPixels(font_, obj.device);
    lineHeight_ = std::max(fm_.lineSpacing(), em_);
}

void CellWriter::Draw(const QRectF& box, int flags, const QString& s, bool number)
{
    if (!p_ || s.isEmpty())
        return;
    p_->setPen(pen_);
    const double w = fm_.horizontalAdvance(s);
    const double top = (flags & Qt::AlignVCenter) ? box.center().y() - em_ / 2 : box.top();
    if (w <= box.width() + kSlack) {
        line(box, flags, top, s, w);
        return;
    }
    if (number) {
        // As many marks as fit whole, standing where the number would.
        const int n = int(std::floor((box.width() + kSlack) / fm_.horizontalAdvance(QLatin1Char('#'))));
        const QString mark(std::max(n, 0), QLatin1Char('#'));
        line(box, flags, top, mark, fm_.horizontalAdvance(mark));
        return;
    }
    if (!(flags & Qt::TextWordWrap)) {
        // Cut from its beginning, whatever its alignment: the part shown
        // reads as the start of the text.
        const QString cut = fitting(s, box.width());
        line(box, Qt::AlignLeft, top, cut, fm_.horizontalAdvance(cut));
        return;
    }
    // Broken where a list's texts break (never inside a number, a date or a
    // Latin word unless it is wider than the whole box); the lines that fit
    // the box whole, and always the first.
    const QStringList lines = platform::WrapListText(platform::ListOneLine(s), fm_, box.width());
    const int room = 1 + std::max(0, int(std::floor((box.height() - em_ + kSlack) / lineHeight_)));
    for (int i = 0; i < std::min(room, int(lines.size())); ++i) {
        const double lw = fm_.horizontalAdvance(lines[i]);
        const double lineTop = top + i * lineHeight_;
        if (lw <= box.width() + kSlack) {
            line(box, flags, lineTop, lines[i], lw);
        } else {
            // One character wider than the box.
            const QString cut = fitting(lines[i], box.width());
            line(box, Qt::AlignLeft, lineTop, cut, fm_.horizontalAdvance(cut));
        }
    }
}

// One line whose em box starts at `top`; clipped only where the box is
// lower than the line.
void CellWriter::line(const QRectF& box, int flags, double top, const QString& s, double w)
{
    if (s.isEmpty())
        return;
    double x = box.left();
    if (flags & Qt::AlignRight)
        x = box.right() - w;
    else if (flags & Qt::AlignHCenter)
        x = box.left() + (box.width() - w) / 2;
    const bool low = em_ > box.height() + kSlack;
    if (low) {
        p_->save();
        p_->setClipRect(box, Qt::IntersectClip);
    }
    p_->drawText(QPointF(x, top + 0.88 * em_), s);
    if (low)
        p_->restore();
}

// The longest beginning of `s` no wider than `width` (a pair of surrogates
// is one character).
QString CellWriter::fitting(const QString& s, double width) const
{
    std::vector<int> ends;   // where a character ends
    for (int i = 1; i <= s.size(); ++i)
        if (i == s.size() || !s[i].isLowSurrogate())
            ends.push_back(i);
    // Widths grow with the length: the first end that no longer fits.
    const auto over = std::partition_point(ends.begin(), ends.end(), [&](int end) {
        return fm_.horizontalAdvance(s.left(end)) <= width + kSlack;
    });
    return over == ends.begin() ? QString() : s.left(*(over - 1));
}

}  // namespace tableprint
