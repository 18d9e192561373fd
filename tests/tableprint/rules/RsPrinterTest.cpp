// The table printer on a recording canvas: which records a page holds, what
// its cells and its totals row read, where its boxes and lines stand, and
// what a failing read leaves.
#include <QFontMetricsF>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/common/AppError.h"
#include "core/common/ListText.h"
#include "core/common/VbConv.h"
#include "tableprint/RsPrinter.h"
#include "TableFixture.h"

using tablefix::Drawn;
using tablefix::RecordingDevice;
using tablefix::Table;
using tableprint::RsPrinter;

namespace {

// A printer on `rs` with every field printed and the given rows per page.
void Configure(RsPrinter& M, const dao::RecordsetPtr& rs, int rowsPerPage)
{
    M.SetRowSource(rs);
    M.ColFiled = QList<bool>(rs->Fields().Count(), true);
    M.iColNum = int(M.ColFiled.size()) - 1;
    M.RowsPerPage = rowsPerPage;
    M.SetColWidthStr(QStringLiteral("900,600,900,900,900,600"));
}

// Draws header and page `page` on a fresh recording canvas.
Drawn DrawPage(RsPrinter& M, long& page)
{
    RecordingDevice device(96, QSize(1200, 2000));
    QPainter p(&device);
    auto canvas = tablefix::CanvasOn(device, p);
    M.PrintFields(canvas);
    M.PrintOut(canvas, page);
    p.end();
    return device.drawn;
}

// The texts whose baseline lies between top and bottom, left to right.
QStringList TextsIn(const Drawn& d, double top, double bottom)
{
    std::vector<Drawn::Text> in;
    for (const auto& t : d.texts)
        if (t.baseline.y() > top && t.baseline.y() < bottom)
            in.push_back(t);
    std::stable_sort(in.begin(), in.end(), [](auto& a, auto& b) { return a.baseline.x() < b.baseline.x(); });
    QStringList s;
    for (const auto& t : in)
        s << t.text;
    return s;
}

QStringList RecordNames(const Drawn& d)
{
    QStringList names;
    for (const auto& t : d.texts)
        if (t.text.size() == 4 && t.text.startsWith(QLatin1Char('r')))
            names << t.text;
    return names;
}

}  // namespace

TEST(RsPrinterPages, EachPageHoldsItsRecordsAndTheTotalsRowTakesASlotOfItsOwn)
{
    struct Case {
        const char* name;
        int records;
        long asked;
        long drawn;         // PageNumber afterwards
        int rows;           // data rows drawn
        const char* first;  // first record drawn
        bool final;
    };
    const Case cases[] = {
        {"65 at 30, page 1", 65, 1, 1, 30, "r001", false},
        {"65 at 30, page 3: five rows and the totals", 65, 3, 3, 5, "r061", true},
        {"60 at 30, page 2 is full and not final", 60, 2, 2, 30, "r031", false},
        {"60 at 30, page 3 holds only the totals row", 60, 3, 3, 0, "", true},
        {"60 at 30, page 4 is pulled back to the totals page", 60, 4, 3, 0, "", true},
        {"65 at 30, page 9 is pulled back to page 3", 65, 9, 3, 5, "r061", true},
        {"page 0 draws the second page", 65, 0, 0, 30, "r031", false},
        {"no records: the totals row alone", 0, 1, 1, 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t(Table::Numbered(c.records));
        RsPrinter M;
        Configure(M, t.Open(), 30);
        long page = c.asked;
        const Drawn d = DrawPage(M, page);
        EXPECT_EQ(page, c.drawn);
        const QStringList names = RecordNames(d);
        EXPECT_EQ(names.size(), c.rows);
        EXPECT_EQ(names.value(0), QString::fromLatin1(c.first));
        EXPECT_EQ(d.Count(QStringLiteral("合计")), c.final ? 1 : 0);
        EXPECT_EQ(M.FinalPage(), c.final);
        EXPECT_EQ(M.LastError, nullptr);
        if (c.final && c.rows == 0) {
            // The totals row stands in the first slot, right under the header.
            const auto* header = d.Find(QStringLiteral("名称"));
            const auto* label = d.Find(QStringLiteral("合计"));
            ASSERT_TRUE(header && label);
            // The row pitch is 250 twips and 4 px: 20.67 px.
            const double below = label->baseline.y() - header->baseline.y();
            EXPECT_GT(below, 10);
            EXPECT_LT(below, 20.67 + 10);
        }
    }
}

TEST(RsPrinterPages, ASnapshotCountsEveryRecordBeforeAPageIsPulledBack)
{
    Table t(Table::Numbered(60));
    RsPrinter M;
    Configure(M, t.Open(dao::dbOpenSnapshot), 30);
    long page = 4;
    const Drawn d = DrawPage(M, page);
    EXPECT_EQ(page, 3);
    EXPECT_EQ(d.Count(QStringLiteral("合计")), 1);
}

TEST(RsPrinterCells, CellsAndTotalsReadAsTheirTypesPrint)
{
    // 名称, 数量 Integer, 金额 Currency, 单价 Single, 折扣 Double, 编号 Long
    Table t({{QStringLiteral("a"), 3, 5.0, 320.1f, 320.1, 7},
             {QStringLiteral("b"), 4, QVariant(), 320.1f, 320.1, 8},
             {QStringLiteral("c"), QVariant(), 0.5, QVariant(), 0.0, 9}});
    RsPrinter M;
    Configure(M, t.Open(), 30);
    M.GridPrint = true;
    M.RowHeight = 300;
    long page = 1;
    const Drawn d = DrawPage(M, page);
    const auto* a = d.Find(QStringLiteral("a"));
    const auto* c = d.Find(QStringLiteral("c"));
    const auto* label = d.Find(QStringLiteral("合计"));
    ASSERT_TRUE(a && c && label);
    EXPECT_EQ(TextsIn(d, a->baseline.y() - 5, a->baseline.y() + 5),
              (QStringList{"a", "3", "5.00", "320.1", "320.1", "7"}));
    // A Null prints nothing, and adds nothing.
    EXPECT_EQ(TextsIn(d, c->baseline.y() - 5, c->baseline.y() + 5), (QStringList{"c", "0.50", "0", "9"}));
    // The Long column is not totalled; Singles and Doubles add as they print.
    EXPECT_EQ(TextsIn(d, label->baseline.y() - 5, label->baseline.y() + 5),
              (QStringList{"合计", "7", "5.50", "640.2", "640.2"}));
    // Five boxes in the totals row: the label's and four totals, none for 编号.
    const double rowTop = label->baseline.y() - 20;
    const long boxes = std::count_if(d.boxes.begin(), d.boxes.end(), [&](const QRectF& b) {
        return b.top() > rowTop && b.top() < label->baseline.y();
    });
    EXPECT_EQ(boxes, 5);
    EXPECT_EQ(M.Totals()[1], 7);
    EXPECT_DOUBLE_EQ(M.Totals()[3], 640.2);
}

TEST(RsPrinterCells, TotalsCoverEveryNumericColumnAndNoneCoversTheLabel)
{
    Table t({{QStringLiteral("a"), 3, 5.0, 1.0f, 2.0, 7}, {QStringLiteral("b"), 4, 1.0, 1.0f, 2.0, 8}});
    RsPrinter M;
    Configure(M, t.Open(), 30);
    // 数量 is not printed when the totals are computed.
    M.ColFiled = {true, false, true, false, false, false};
    M.iColNum = 1;
    long page = 1;
    Drawn d = DrawPage(M, page);
    EXPECT_EQ(d.Find(QStringLiteral("7")), nullptr);
    ASSERT_TRUE(M.bCalcSUM);

    // Ticked afterwards, it shows its total with the totals held. Every
    // printed column is totalled now: the label stands before the first
    // total, in its cell.
    M.ColFiled = {false, true, true, false, false, false};
    M.SetColWidthStr(QStringLiteral("1000,1000,1000,1000,1000,1000"));
    M.iColNum = 1;
    page = 1;
    d = DrawPage(M, page);
    EXPECT_TRUE(d.Find(QStringLiteral("合计 7")));
    EXPECT_TRUE(d.Find(QStringLiteral("6.00")));

    // With a column without a total printed, "合计" goes there, and the first
    // column's total stays in its own cell.
    struct Case {
        QList<bool> printed;
        QString label, total;   // in the totals row, the label left of the total
    };
    const Case cases[] = {
        {{true, true, true, false, false, false}, QStringLiteral("合计"), QStringLiteral("7")},    // 名称 first
        {{false, true, false, false, false, true}, QStringLiteral("合计"), QStringLiteral("7")},   // the Long 编号 after
    };
    for (const Case& c : cases) {
        M.ColFiled = c.printed;
        M.iColNum = int(c.printed.count(true)) - 1;
        page = 1;
        d = DrawPage(M, page);
        const auto* label = d.Find(c.label);
        ASSERT_TRUE(label);
        const Drawn::Text* sum = nullptr;
        for (const auto& text : d.texts)
            if (text.text == c.total && std::abs(text.baseline.y() - label->baseline.y()) < 2)
                sum = &text;
        ASSERT_TRUE(sum) << "the total in the label's row";
        // Apart: neither stands over the other.
        const bool apart = label->baseline.x() >= sum->baseline.x() + sum->width ||
                           sum->baseline.x() >= label->baseline.x() + label->width;
        EXPECT_TRUE(apart);
    }
}

TEST(RsPrinterCells, TotalsReadEachValueAsItsTextReads)
{
    // The totals add each value as its printed text reads; the reading skips
    // making the text, so it must agree with the text for every kind of
    // value a column holds.
    QVariantList values = {QVariant(0.0), QVariant(-0.0), QVariant(320.1), QVariant(0.1 + 0.2), QVariant(1e15),
                           QVariant(123456789012345678.0), QVariant(-2.675), QVariant(1e-5), QVariant(5e-324),
                           QVariant(1.7976931348623e308), QVariant(320.1f), QVariant(0.1f), QVariant(-16777217.0f),
                           QVariant(3.4e38f), QVariant(1e-40f), QVariant(7), QVariant(qlonglong(-9007199254740993))};
    std::uint64_t seed = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 2000; ++i) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        double d;
        const std::uint64_t bits = seed >> 1;
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d))
            values << QVariant(d) << QVariant(float(d)) << QVariant(double(std::int64_t(seed % 2000000) - 1000000) / 100);
    }
    for (const QVariant& v : values)
        EXPECT_EQ(tableprint::PrintedNumber(v), vb::Val(listtext::DefaultText(v))) << qPrintable(v.toString());
    // The largest double prints rounded up past the range: both readings
    // refuse it alike.
    const QVariant largest(1.7976931348623157e308);
    EXPECT_THROW(vb::Val(listtext::DefaultText(largest)), AppError);
    EXPECT_THROW(tableprint::PrintedNumber(largest), AppError);
}

TEST(RsPrinterGeometry, BoxesLinesAndBorderStandWhereTheSettingsPutThem)
{
    Table t(Table::Numbered(3));
    RsPrinter M;
    Configure(M, t.Open(), 2);
    // On a 96 dpi canvas: row height 20 px, spacing 4 px both ways, the
    // border's room 6 px on each side, the text inset 3 px.
    M.ColFiled = {true, true, true, false, false, false};
    M.iColNum = 2;
    M.SetColWidthStr(QStringLiteral("1500,0,750"));   // 100 px, none, 50 px; the rest missing: 0
    M.PosLeft = 10;
    M.PosTop = 20;
    M.RowHeight = 300;
    M.VSpace = M.HSpace = 5;
    M.BoarderDistance = 12;
    M.GridPrint = M.HorLines = M.VerLines = true;
    long page = 1;
    const Drawn d = DrawPage(M, page);

    RecordingDevice probe(96, QSize(10, 10));
    QPainter p(&probe);
    const auto canvas = tablefix::CanvasOn(probe, p);
    EXPECT_EQ(M.GetWidth(canvas), 166);   // 150 + one spacing (the empty column has none) + 12
    EXPECT_EQ(M.GetHeight(canvas, false), 56);
    EXPECT_EQ(M.GetHeight(canvas, true), 80);
    EXPECT_FLOAT_EQ(M.CurX, 176);
    EXPECT_FLOAT_EQ(M.CurY, 100);   // two rows from 50: bottom 94, then the border's room

    const std::vector<QRectF> header{{16, 26, 100, 20}, {120, 26, 0, 20}, {120, 26, 50, 20}};
    const std::vector<QRectF> second{{16, 74, 100, 20}, {120, 74, 0, 20}, {120, 74, 50, 20}};
    for (const auto& b : header)
        EXPECT_NE(std::find(d.boxes.begin(), d.boxes.end(), b), d.boxes.end()) << b.x() << "," << b.y();
    for (const auto& b : second)
        EXPECT_NE(std::find(d.boxes.begin(), d.boxes.end(), b), d.boxes.end()) << b.x() << "," << b.y();
    EXPECT_EQ(d.boxes.size(), 9u);

    // Under the header, between the two rows, none after the page's last slot.
    std::vector<double> across;
    for (const auto& [a, b] : d.lines)
        if (a.y() == b.y()) {
            EXPECT_EQ(a.x(), 10);
            EXPECT_EQ(b.x(), 176);
            across.push_back(a.y());
        }
    EXPECT_EQ(across, (std::vector<double>{48, 72}));
    // Before the second and third columns (one edge), from the top to the bottom of the border.
    int down = 0;
    for (const auto& [a, b] : d.lines)
        if (a.x() == b.x()) {
            EXPECT_EQ(a.x(), 118);
            EXPECT_EQ(a.y(), 20);
            EXPECT_EQ(b.y(), 100);
            ++down;
        }
    EXPECT_EQ(down, 2);
    ASSERT_EQ(d.polygons.size(), 1u);
    EXPECT_EQ(d.polygons[0], QPolygonF({{176, 100}, {10, 100}, {10, 20}, {176, 20}}));

    // The header's names centred at the top of their text boxes.
    const auto* name = d.Find(QStringLiteral("名称"));
    ASSERT_TRUE(name);
    EXPECT_NEAR(name->baseline.x() + name->width / 2, 66, 0.5);
    EXPECT_NEAR(name->baseline.y() - 0.88 * 12, 29, 0.5);   // 9 points are 12 px: the em box's top at 29
}

TEST(RsPrinterGeometry, APageOfOnlyTheTotalsRowHasNoVerticalLinesAndTheLinesReachBelowWithoutABorder)
{
    Table t(Table::Numbered(2));
    RsPrinter M;
    Configure(M, t.Open(), 2);
    M.VerLines = true;
    M.BoarderPrint = false;
    long page = 2;
    Drawn d = DrawPage(M, page);
    ASSERT_TRUE(M.FinalPage());
    EXPECT_TRUE(d.lines.empty());
    EXPECT_TRUE(d.polygons.empty());
    page = 1;
    d = DrawPage(M, page);
    ASSERT_FALSE(d.lines.empty());
    // d below the last row even without a border.
    for (const auto& [a, b] : d.lines)
        EXPECT_EQ(b.y(), std::nearbyint(M.CurY + 2.5));
}

TEST(RsPrinterGeometry, ColumnsStandInTheOrderGivenEachWithItsFieldsWidth)
{
    Table t(Table::Numbered(3));
    RsPrinter M;
    Configure(M, t.Open(), 30);
    // 金额 (50 px) before 名称 (100 px); 数量 not printed. Same spacings as above.
    M.ColFiled = {true, false, true, false, false, false};
    M.iColNum = 1;
    M.ColOrder = {2, 0};
    M.SetColWidthStr(QStringLiteral("1500,750,750"));
    M.PosLeft = 10;
    M.PosTop = 20;
    M.RowHeight = 300;
    M.VSpace = M.HSpace = 5;
    M.BoarderDistance = 12;
    M.GridPrint = M.VerLines = true;
    long page = 1;
    const Drawn d = DrawPage(M, page);
    for (const QRectF& b : {QRectF(16, 26, 50, 20), QRectF(70, 26, 100, 20)})
        EXPECT_NE(std::find(d.boxes.begin(), d.boxes.end(), b), d.boxes.end()) << b.x() << "," << b.y();
    const auto* r1 = d.Find(QStringLiteral("r001"));
    ASSERT_TRUE(r1);
    EXPECT_EQ(TextsIn(d, 0, 45), (QStringList{"金额", "名称"}));
    EXPECT_EQ(TextsIn(d, r1->baseline.y() - 5, r1->baseline.y() + 5), (QStringList{"1.00", "r001"}));
    // 合计 in 名称, the first column without a total, 金额's beside it.
    const auto* label = d.Find(QStringLiteral("合计"));
    ASSERT_TRUE(label);
    EXPECT_EQ(TextsIn(d, label->baseline.y() - 5, label->baseline.y() + 5), (QStringList{"6.00", "合计"}));
    // One line down: between the two columns, though 名称 is the field at
    // position 0; none inside the border's room before 金额.
    std::vector<double> down;
    for (const auto& [a, b] : d.lines)
        if (a.x() == b.x())
            down.push_back(a.x());
    EXPECT_EQ(down, std::vector<double>{68});
    EXPECT_EQ(M.PrintedColumns(6), (QList<int>{2, 0}));
    // Positions not printed, repeated or out of range are passed over; the
    // printed ones the order leaves out follow in field order.
    EXPECT_EQ(tableprint::PrintOrder({true, true, true, false}, {3, 2, 9, 2, -1}, 4), (QList<int>{2, 0, 1}));
}

TEST(RsPrinterText, WrappingAlignmentAndClipping)
{
    const QString longText = QStringLiteral("甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉");
    Table t({{longText, 3, 5.0, 1.0f, 2.0, 7}});
    struct Case {
        const char* name;
        bool wrap;
        QString aligns;
        int nameLines;      // 0: several
        int countAlign;     // 数量 in its box: 0 left, 2 right
    };
    const Case cases[] = {
        {"wrapped from the top", true, "0,2", 0, 2},
        {"one line, vertically centred and cut", false, "0,2", 1, 2},
        {"right-aligned and cut from its beginning", false, "2,2", 1, 2},
        {"a short list leaves the rest left-aligned", false, "1", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RsPrinter M;
        Configure(M, t.Open(), 30);
        M.RowHeight = 1200;   // 80 px: room for several lines
        M.BoarderDistance = 12;
        M.WordWrap = c.wrap;
        M.SetColAlignStr(c.aligns);
        M.SetColWidthStr(QStringLiteral("1500,900"));
        long page = 1;
        const Drawn d = DrawPage(M, page);
        std::vector<const Drawn::Text*> lines;
        for (const auto& x : d.texts)
            if (!x.text.isEmpty() && longText.contains(x.text))
                lines.push_back(&x);
        ASSERT_FALSE(lines.empty());
        // The data row: its box from y 140 (50 + 6, then the header's 80 + 4)
        // to 220, its text box 3 px inside; 名称 100 px wide from x 56.
        const double textTop = 143, middle = 180;
        if (c.nameLines == 0) {
            EXPECT_GT(lines.size(), 2u) << "broken onto several lines";
            EXPECT_LT(lines[0]->baseline.y(), textTop + 20) << "from the top of the text box";
            for (const auto* x : lines) {
                EXPECT_LE(x->width, 94);
                EXPECT_TRUE(x->clip.isEmpty() || x->clip.height() >= 70);
            }
        } else {
            // Cut after the last character that fits its text box whole, and
            // standing at the box's left edge: no clip needed.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_TRUE(longText.startsWith(lines[0]->text)) << lines[0]->text.toStdString();
            EXPECT_LE(lines[0]->width, 94);
            EXPECT_GT(lines[0]->width, 94 - 12) << "one more ideograph (12 px) would not fit";
            EXPECT_TRUE(lines[0]->clip.isEmpty());
            EXPECT_NEAR(lines[0]->baseline.x(), 59, 1);
            EXPECT_GT(lines[0]->baseline.y(), middle);
            EXPECT_LT(lines[0]->baseline.y(), middle + 10);
        }
        // 数量 (its value and its total both read 3) in its text box from x 163 to 217.
        int threes = 0;
        for (const auto& x : d.texts) {
            if (x.text != QStringLiteral("3"))
                continue;
            ++threes;
            if (c.countAlign == 2)
                EXPECT_NEAR(x.baseline.x() + x.width, 217, 1);
            else
                EXPECT_NEAR(x.baseline.x(), 163, 1);
        }
        EXPECT_EQ(threes, 2) << "the value and its total";
    }
}

TEST(RsPrinterErrors, AFailingReadFinishesThePageAndKeepsOneError)
{
    Table t(Table::Numbered(65));
    RsPrinter M;
    Configure(M, t.Open(), 30);
    long page = 1;
    DrawPage(M, page);
    ASSERT_EQ(M.LastError, nullptr);
    t.db->Close();
    page = 2;
    const Drawn d = DrawPage(M, page);
    ASSERT_NE(M.LastError, nullptr);
    try {
        std::rethrow_exception(M.LastError);
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.Number(), dao::errObjectInvalid);
    }
    EXPECT_TRUE(RecordNames(d).isEmpty());
    EXPECT_EQ(d.polygons.size(), 1u) << "the page is closed by its border";
    EXPECT_FALSE(M.FinalPage());
}
