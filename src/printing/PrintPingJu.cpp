// Mode 9, the maintenance-fee voucher (维护收视费凭据): the firm's head line
// and the title above a ruled grid of five 8 mm rows, its top left corner at
// the origin, holding the subscriber, the paid period and date, the
// maintenance and late fees, the total in figures and capitals, and the
// operator. On a pre-printed form the head line and the content only.
//
// Every statement runs under the skip rule. The layout sets no weight: the
// texts take the surface's, which the other layouts leave normal.
#include <QLocale>

#include "platform/printer/Printer.h"
#include "printing/LayoutKit.h"

namespace basPrintTv {

namespace {

using namespace kit;

void size(float points) { Out().SetFontSize(points * sngScale); }

constexpr Place kLabels[] = {
    {"用户编号", 2, 2}, {"姓    名", 52, 2},  {"选 通 数", 92, 2},  {"地    址", 2, 10},
    {"缴费期限", 2, 18}, {"缴费日期", 72, 18}, {"维 护 费", 2, 26}, {"滞 纳 金", 72, 26},
    {"合    计", 2, 34}, {"操 作 员", 72, 34},
};

// The grid: the rectangle, then these lines, all in the same pen.
constexpr Rule kRules[] = {
    {0, 8, 120, 8},   {0, 16, 120, 16}, {0, 24, 120, 24}, {0, 32, 120, 32},   // the rows
    {20, 0, 20, 40},                                                        // after the labels
    {50, 0, 50, 8},   {70, 0, 70, 8},   {90, 0, 90, 8},   {110, 0, 110, 8},  // the first row's cells
    {70, 16, 70, 40}, {90, 16, 90, 40},                                     // rows three to five
};

// The values stand eleven "A" widths right of their base, measured in the
// font in force, so they keep clear of the labels at any scale.
double indented(double xMm) { return X(xMm) + 11 * Out().TextWidth(QStringLiteral("A")); }

void printIndented(double xMm, double yMm, const QString& text) { PrintAt(indented(xMm), Y(yMm), text); }

// Items 1 to 6 as text: their base x and y.
constexpr struct { int position; double x, y; } kTexts[] = {
    {1, 2, 2}, {2, 52, 2}, {3, 92, 2}, {4, 2, 11}, {5, 2, 19}, {6, 73, 19},
};

}  // namespace

void PrintPingJu()
{
    Statement([] { FirmLine(-7); });
    if (!bTaoDa) {
        Statement([] { size(14); });
        Statement([] { Text(40, -8, QStringLiteral("维护收视费凭据")); });
        Statement([] { SetPen(2 * sngScale); });
        Statement([] { Box(0, 0, 120, 40); });
        Rules(kRules);
    }
    Statement([] { size(10); });
    if (!bTaoDa) {
        Labels(kLabels);
    }

    for (const auto& it : kTexts)
        Statement([&] { printIndented(it.x, it.y, ItemText(Item(it.position))); });
    Statement([] { printIndented(2, 26, Amount00(Item(7))); });
    Statement([] { Text(92, 26, Amount00(Item(8))); });

    // The words are made from the total as its figures read, so that both
    // halves of the line state the same amount.
    QString words;
    Statement([&] { words = Words(QLocale::c().toDouble(Amount00(Item(9)))); });
    Statement([&] { printIndented(2, 34, Amount00(Item(9)) + QStringLiteral(" 大写:") + words); });
    Statement([] { Text(92, 34, ItemText(Item(10))); });
}

}  // namespace basPrintTv
