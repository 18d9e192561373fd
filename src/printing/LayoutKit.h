#pragma once
// What the layout routines draw with: millimetres from the layout origin
// turned into the surface's twips at the bound offsets and scale, fonts scaled,
// titles read from the settings, content items by position, and the rule
// that a failing statement is skipped.
//
//   using namespace basPrintTv::kit;
//   SetFont(10);
//   Text(20, 17, ItemText(Item(1)));
//   Statement([] { Text(63, 17, ItemText(Item(2))); });   // skipped on failure
#include <QString>
#include <QVariant>

#include <cstddef>
#include <initializer_list>

#include "platform/Error.h"
#include "printing/basPrintTv.h"

namespace platform {
class Printer;
}

namespace basPrintTv::kit {

// Twips per millimetre on every surface, as the layouts were drawn.
constexpr double kTwipsPerMm = 56.7;

// The bound surface; error 91 when none is bound.
platform::Printer& Out();
// A length of mm millimetres at the current scale, in twips.
double Mm(double mm);
// The surface point of layout point (x, y) mm.
double X(double xMm);
double Y(double yMm);

// Font size in points × scale, weight and underline.
void SetFont(float points, bool bold = false, bool underline = false);
void SetBold(bool on);
// Pen width in surface units, already scaled by the caller where its layout
// scales it: the Integer property takes it rounded (0.5 to the even side),
// and a width below 1 is refused (380).
void SetPen(double width);

void Text(double xMm, double yMm, const QString& text);
// Centred over wMm millimetres from x0Mm, in the current font.
void Centred(double x0Mm, double wMm, double yMm, const QString& text);
void Line(double x1Mm, double y1Mm, double x2Mm, double y2Mm);
void Box(double x1Mm, double y1Mm, double x2Mm, double y2Mm);

// Content item at `position` (1 first); error 9 when the list is shorter.
QVariant Item(int position);
// A printed title: settings section "Print", its key, its default.
QString Title(const QString& key, const QString& defaultValue);
// The head line of a document: the operator firm's name in 9 points, not
// underlined, at (0, yMm). Printed on blank paper and pre-printed forms alike.
void FirmLine(double yMm);
// An amount in Chinese capital numerals (empty when it cannot be written).
QString Words(double amount);

// Today as the layouts print it ("yyyy年MM月dd日" and the like).
QString TodayText(const QString& pattern);

// The name/amount rows of the receipt and the charge detail (items 10, 11,
// then 12, 13 …: one row a pair, an odd last name alone on its row).
int PairRows(int itemCount);
// The distance between those rows: 4.5 mm while they fit their band, closer
// when more come, so that the last row stands where the last that fits would
// (bandMm below the first) and never on the rows beneath.
double PairPitch(int rows, double bandMm);
// The rows' font at that pitch: 10 points while the rows are a 10-point line
// (3.6 mm) or more apart, smaller in proportion below.
float PairFontSize(double pitchMm);
// Draws those rows: each name at xNameMm, its amount at xAmountMm, the first
// row at yMm, in the rows' font (the surface is then left at 10 points), every
// item under the skip rule.
void PairRowsAt(double xNameMm, double xAmountMm, double yMm, double bandMm);

// A fixed text of a layout and its place, mm.
struct Place {
    const char* text;   // UTF-8
    double x, y;
};
// A straight rule from (x1, y1) to (x2, y2), mm.
struct Rule {
    double x1, y1, x2, y2;
};

// Prints the fixed texts in order; a failing one is skipped.
template <size_t N>
void Labels(const Place (&places)[N]);
void Labels(std::initializer_list<Place> places);
// Draws the rules in order in the current pen; a failing one is skipped.
template <size_t N>
void Rules(const Rule (&rules)[N]);

// Runs one statement of a layout under the skip rule: an error leaves what
// the statement drew missing and the layout goes on. A printer error (482:
// no printer, the job refused) is never skipped: it ends the layout and the
// caller aborts the job.
template <typename F>
void Statement(F&& statement)
{
    try {
        statement();
    } catch (const platform::NumberedError& e) {
        if (e.Number() == 482)
            throw;
    } catch (const std::exception&) {
    }
}

template <size_t N>
void Labels(const Place (&places)[N])
{
    for (const Place& p : places)
        Statement([&] { Text(p.x, p.y, QString::fromUtf8(p.text)); });
}

inline void Labels(std::initializer_list<Place> places)
{
    for (const Place& p : places)
        Statement([&] { Text(p.x, p.y, QString::fromUtf8(p.text)); });
}

template <size_t N>
void Rules(const Rule (&rules)[N])
{
    for (const Rule& r : rules)
        Statement([&] { Line(r.x1, r.y1, r.x2, r.y2); });
}

}  // namespace basPrintTv::kit
