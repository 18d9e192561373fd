// The rule that fits a list's columns to the page without cutting a text:
// the page turned, a smaller font, wrapped headings, column pages; and where
// a text may go onto a new line.
#include <QFont>
#include <QFontMetricsF>
#include <gtest/gtest.h>

#include "platform/listprint/ListFit.h"
#include "platform/listprint/ListText.h"

namespace {

using platform::ColumnMeasure;
using platform::ColumnPoints;
using platform::ListFit;
using Orientation = QPageLayout::Orientation;

// A4 inside margins of 15 mm, in points.
constexpr double kPortrait = 180 * 72 / 25.4;
constexpr double kLandscape = 267 * 72 / 25.4;

QList<ColumnMeasure> columns(int n, double one, double least)
{
    return QList<ColumnMeasure>(n, ColumnMeasure{one, least, least});
}

QList<int> range(int from, int to)
{
    QList<int> out;
    for (int c = from; c <= to; ++c)
        out << c;
    return out;
}

// What holds for every fit: each column on a page at least its narrowest
// (and its rows' width, when the page has room for every column's), each
// page within the width, every column on some page, every page starting with
// the first column.
void expectNothingCut(const QList<ColumnMeasure>& cols, const ListFit& fit, double width)
{
    ASSERT_EQ(fit.pages.size(), fit.widths.size());
    QList<bool> placed(cols.size(), false);
    for (int p = 0; p < fit.pages.size(); ++p) {
        SCOPED_TRACE(p);
        ASSERT_EQ(fit.pages[p].size(), fit.widths[p].size());
        EXPECT_EQ(fit.pages[p].value(0), 0);
        double total = 0, rows = 0;
        for (int c : fit.pages[p])
            rows += ColumnPoints(cols[c].rows, fit.fontSize);
        for (int i = 0; i < fit.pages[p].size(); ++i) {
            const int c = fit.pages[p][i];
            placed[c] = true;
            EXPECT_GE(fit.widths[p][i] + 1e-6, ColumnPoints(cols[c].least, fit.fontSize)) << "column " << c;
            if (rows <= width) {
                EXPECT_GE(fit.widths[p][i] + 1e-6, ColumnPoints(cols[c].rows, fit.fontSize)) << "column " << c;
            }
            total += fit.widths[p][i];
        }
        EXPECT_LE(total, width + 1e-6);
    }
    EXPECT_EQ(placed.count(false), 0);
}

TEST(ListFitRule, TurnsShrinksWrapsAndSpreadsOverColumnPages)
{
    QList<ColumnMeasure> wideNumber = columns(14, 8, 3);
    wideNumber[5] = {40, 40, 40};   // a number 40 ems wide
    QList<ColumnMeasure> longHeadings = columns(14, 8, 3);
    for (ColumnMeasure& m : longHeadings)
        m.rows = 4;   // the cells want 4 ems, the headings 8
    const struct {
        const char* name;
        QList<ColumnMeasure> cols;
        Orientation set;
        double setFont;
        Orientation orientation;
        double font;
        QList<QList<int>> pages;
        bool oneLine;   // every column at its one-line width or wider
    } cases[] = {
        {"few columns: the page as set, widened", columns(4, 6, 2), QPageLayout::Portrait, 10, QPageLayout::Portrait, 10,
         {range(0, 3)}, true},
        {"a landscape page as set stays", columns(4, 6, 2), QPageLayout::Landscape, 10, QPageLayout::Landscape, 10,
         {range(0, 3)}, true},
        {"too wide for portrait: landscape", columns(8, 8, 2), QPageLayout::Portrait, 10, QPageLayout::Landscape, 10,
         {range(0, 7)}, true},
        {"wider: a smaller font", columns(11, 8, 2), QPageLayout::Portrait, 10, QPageLayout::Landscape, 7.5,
         {range(0, 10)}, true},
        {"wider still: 7 pt and wrapped headings", columns(14, 8, 3), QPageLayout::Portrait, 10, QPageLayout::Landscape, 7,
         {range(0, 13)}, false},
        {"the cells on one line before the headings", longHeadings, QPageLayout::Portrait, 10,
         QPageLayout::Landscape, 7, {range(0, 13)}, false},
        {"a wide number keeps its width", wideNumber, QPageLayout::Portrait, 10, QPageLayout::Landscape, 7,
         {range(0, 13)}, false},
        {"wider than a page: column pages with the first column again", columns(30, 8, 6), QPageLayout::Portrait, 10,
         QPageLayout::Landscape, 7, {range(0, 14), QList<int>{0} + range(15, 28), {0, 29}}, false},
        {"a font set below 7 pt is kept", columns(11, 8, 2), QPageLayout::Landscape, 6, QPageLayout::Landscape, 6,
         {range(0, 10)}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool portrait = c.set == QPageLayout::Portrait;
        const ListFit fit =
            platform::FitList(c.cols, c.setFont, c.set, portrait ? kPortrait : kLandscape, portrait ? kLandscape : kPortrait);
        EXPECT_EQ(fit.orientation, c.orientation);
        EXPECT_EQ(fit.fontSize, c.font);
        EXPECT_EQ(fit.pages, c.pages);
        const double width = fit.orientation == QPageLayout::Portrait ? kPortrait : kLandscape;
        expectNothingCut(c.cols, fit, width);
        bool oneLine = true;
        for (int p = 0; p < fit.pages.size(); ++p)
            for (int i = 0; i < fit.pages[p].size(); ++i)
                oneLine = oneLine && fit.widths[p][i] + 1e-6 >= ColumnPoints(c.cols[fit.pages[p][i]].one, fit.fontSize);
        EXPECT_EQ(oneLine, c.oneLine);
    }
}

// Texts break after blanks and around ideographs; numbers, dates and words
// stay whole unless wider than the column; nothing is lost.
TEST(ListFitRule, TextsWrapWithoutLosingACharacter)
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(100);
    const QFontMetricsF fm(font);
    const struct {
        const char* name;
        QString text;
        QString ruler;   // the column is as wide as this text
        QStringList lines;
    } cases[] = {
        {"fits: one line", QStringLiteral("东街1号"), QStringLiteral("东街1号"), {"东街1号"}},
        {"ideographs wrap anywhere", QStringLiteral("城东新区幸福路"), QStringLiteral("城东新区"), {"城东新区", "幸福路"}},
        {"a date stays whole", QStringLiteral("2024-06-01至2024-08-31"), QStringLiteral("2024-06-01至"),
         {"2024-06-01至", "2024-08-31"}},
        {"a closing mark keeps to its word", QStringLiteral("已缴，未停"), QStringLiteral("已缴"), {"已", "缴，", "未停"}},
        {"after a blank", QStringLiteral("North Gate 12"), QStringLiteral("North Gat"), {"North", "Gate 12"}},
        {"a number wider than the column: by characters", QStringLiteral("1234567890"), QStringLiteral("123456"),
         {"123456", "7890"}},
        {"empty", QString(), QStringLiteral("12"), {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = platform::WrapListText(c.text, fm, fm.horizontalAdvance(c.ruler) + 1);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(platform::ListPieces(c.text).join(QString()), c.text);
    }
}

}  // namespace
