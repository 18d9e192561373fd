#pragma once
// The texts of the table's cells. A text's line is the ideographic em box of
// the face (its baseline 0.88 em below the top), as the printed documents of
// the program place their texts; the lines of a wrapped text follow one
// another at the face's own line height, and a cell shows only the lines
// that fit it whole.
//
// Only what is seen is drawn, so that the text of a PDF finds nothing that
// the paper does not show: a text wider than its box is cut after its last
// character that fits whole, and a number, date or time is never cut at all
// (a cut number reads as another number): when it does not fit, its box
// shows "###" instead. Only a cell lower than one line is clipped (clipping
// every cell costs a PDF much more).
#include <QFont>
#include <QFontMetricsF>
#include <QPen>
#include <QRectF>
#include <QString>

class QPainter;
class QPaintDevice;

namespace tableprint {

struct TableTarget;

// Whether a field of this type (a dao type number) prints a number, a date or
// a time.
bool NumericField(int type);

class CellWriter {
public:
    CellWriter(QPainter* p, const TableTarget& obj, long textColor);

    // flags: a Qt horizontal alignment, Qt::AlignTop or Qt::AlignVCenter,
    // and Qt::TextWordWrap or Qt::TextSingleLine. number: the text is a
    // number, a date or a time, shown whole on one line or not at all.
    void Draw(const QRectF& box, int flags, const QString& s, bool number = false);

private:
    void line(const QRectF& box, int flags, double top, const QString& s, double w);
    QString fitting(const QString& s, double width) const;

    QPainter* p_;
    QFont font_;
    QFontMetricsF fm_;
    QPen pen_;
    double em_ = 0;
    double lineHeight_ = 0;
};

}  // namespace tableprint
