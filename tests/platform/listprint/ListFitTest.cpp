// A list on paper never loses a character: the rule that fits the columns to
// the page (turned, a smaller font, wrapped headings, column pages), and the
// printed pages read back from a PDF, every heading and every cell whole.
#include <QDir>
#include <QPrinter>
#include <gtest/gtest.h>

#include <functional>

#include "platform/listprint/ListFit.h"
#include "platform/listprint/ListLayout.h"
#include "platform/listprint/ListPrint.h"
#include "platform/listprint/ListText.h"
#include "platform/printer/PdfWords.h"
#include "support/TestEnv.h"

namespace {

using platform::ColumnMeasure;
using platform::ColumnPoints;
using platform::ListFit;
using platform::ListPrint;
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

// ---- on paper

// The words of every page of a PDF.
QList<std::vector<pdfwords::Word>> pagesOf(const QString& pdf)
{
    QList<std::vector<pdfwords::Word>> pages;
    for (int p = 1; p <= pdfwords::Pages(pdf); ++p)
        pages << pdfwords::Read(pdf, p);
    return pages;
}

// True when `text` stands on the page whole: one word, or words one under
// another (a wrapped text) that read it in order.
bool whole(const std::vector<pdfwords::Word>& words, const QString& printed)
{
    const QString text = pdfwords::Fold(printed);   // as the PDF's text reads
    const std::function<bool(const pdfwords::Word&, const QString&)> rest = [&](const pdfwords::Word& above,
                                                                                const QString& left) {
        if (left.isEmpty())
            return true;
        for (const pdfwords::Word& w : words) {
            const bool below = w.y0 > above.y0 + 1 && w.y0 < above.y1 + (above.y1 - above.y0);
            const bool overlaps = w.x0 < above.x1 && w.x1 > above.x0;
            if (below && overlaps && left.startsWith(w.text) && rest(w, left.mid(w.text.size())))
                return true;
        }
        return false;
    };
    for (const pdfwords::Word& w : words)
        if (!w.text.isEmpty() && text.startsWith(w.text) && rest(w, text.mid(w.text.size())))
            return true;
    return false;
}

class ListOnPaper : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        // With TUNVEX_SHOTS set to a folder, the PDFs stay there to be looked at.
        dir = qEnvironmentVariable("TUNVEX_SHOTS");
        if (dir.isEmpty())
            dir = testenv::NewFolder(QStringLiteral("listfit"));
        QDir().mkpath(dir);
        ListPrint::SetDialogs({[this](QPrinter& p) {
                                   p.setOutputFormat(QPrinter::PdfFormat);
                                   p.setOutputFileName(pdf);
                                   return true;
                               },
                               {}});
        lp.SetErrorHandler([this](std::exception_ptr) { ++errors; });
    }
    void TearDown() override { ListPrint::SetDialogs({}); }

    // The list printed on the default page (A4 portrait, 10 pt).
    void print(const QString& name, const QStringList& heads, const QStringList& cells)
    {
        pdf = QDir(dir).filePath(name + QStringLiteral(".pdf"));
        lp.SetCount(1);
        lp.SetPreview(false);
        lp.SetTitle(QStringLiteral("收费资料一览"));
        lp.SetOperator(QStringLiteral("张三"));
        lp.SetPageHeadFoot({QStringLiteral("打印日期:"), QDate(2024, 5, 10)}, {QStringLiteral("备注:")});
        lp.SetAdminMode(false);
        ASSERT_TRUE(lp.LoadTable(heads, cells));
        lp.PageSettings(false, nullptr, QString());
        lp.PrintRequest();
        ASSERT_EQ(errors, 0);
    }

    ListPrint lp;
    QString dir, pdf;
    int errors = 0;
};

QStringList numberedHeads(int n, const QString& stem)
{
    QStringList heads;
    for (int c = 1; c <= n; ++c)
        heads << stem + QString::number(c);
    return heads;
}

// A row of `n` columns: a code first, then amounts.
QStringList amountRow(int row, int n)
{
    QStringList cells{QStringLiteral("A%1").arg(row, 4, 10, QLatin1Char('0'))};
    for (int c = 1; c < n; ++c)
        cells << QStringLiteral("%1.50").arg(row * 100 + c);
    return cells;
}

TEST_F(ListOnPaper, EveryHeadingAndCellWholeOnThePagesTheListNeeds)
{
    const QString longHead = QStringLiteral("本期应收维护费合计（含滞纳金及各项业务费用）");
    const QString bigNumber = QStringLiteral("123456789012.50");
    const struct {
        const char* name;
        int columns;
        QString firstHead;   // empty: numbered like the others
        QString bigCell;     // in row 1, column 1
        double pageWidth;    // mm
        int columnPages;     // at least
    } cases[] = {
        {"few columns: portrait", 4, {}, {}, 210, 1},
        {"ten columns: landscape", 10, {}, {}, 297, 1},
        {"fourteen columns: a smaller font", 14, {}, {}, 297, 1},
        {"a long heading wraps", 16, longHead, {}, 297, 1},
        {"a wide number whole", 20, {}, bigNumber, 297, 1},
        {"forty columns: column pages", 40, {}, {}, 297, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList heads = numberedHeads(c.columns, QStringLiteral("实缴金额"));
        if (!c.firstHead.isEmpty())
            heads[1] = c.firstHead;
        QStringList cells;
        for (int r = 1; r <= 3; ++r)
            cells << amountRow(r, c.columns);
        if (!c.bigCell.isEmpty())
            cells[1] = c.bigCell;
        print(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-')), heads, cells);
        EXPECT_NEAR(pdfwords::PageSize(pdf).width(), c.pageWidth * pdfwords::kPtPerMm, 1);
        const auto pages = pagesOf(pdf);
        ASSERT_GE(pages.size(), c.columnPages);
        if (c.columnPages == 1) {
            EXPECT_EQ(pages.size(), 1);
        }
        for (const QString& text : heads + cells) {
            bool found = false;
            for (const auto& words : pages)
                found = found || whole(words, text);
            EXPECT_TRUE(found) << text.toStdString();
        }
        for (const auto& words : pages) {
            EXPECT_TRUE(whole(words, heads[0]));   // the first column on every page
            for (const pdfwords::Word& w : words)
                EXPECT_FALSE(w.text.contains(QStringLiteral("..."))) << w.text.toStdString();
        }
    }
}

}  // namespace
