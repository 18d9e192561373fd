// The texts of a printed table as a reader finds them (read back from the PDF
// by pdftotext): the line under the title, the totals row's label and the
// columns in the order the list gave them. Every text stands whole, on the
// paper, and none over another.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/printer/PdfWords.h"
#include "tableprint/TablePage.h"
#include "TableFixture.h"

using tablefix::Table;
using namespace tableprint;

namespace {

using Words = std::vector<pdfwords::Word>;

TableLayout Layout(const QString& widths, const QList<bool>& printed)
{
    TableLayout l;
    l.rows = 30;
    l.sTitle = QStringLiteral("收费明细表");
    l.s1 = QStringLiteral("打印时间:2026-12-15");
    l.s2 = QStringLiteral("制表:");
    l.s3 = QStringLiteral("说明");
    l.sColWidStr = widths;
    l.sColAlignStr = QStringLiteral("0,2,2,2,2,2");
    l.printed = printed;
    return l;
}

// Every page of the printing, its words as pdftotext reads them.
std::vector<Words> PrintAndRead(const TableLayout& layout, Table& t, const QString& pdf)
{
    RsPrinter M;
    M.SetRowSource(t.Open());
    TableLayout l = layout;
    auto paper = PdfPaper(pdf);
    const PageOutcome out = PrintPages(l, M, *paper, false);
    EXPECT_TRUE(out.caption.isEmpty()) << out.caption.toStdString();
    // TABLEPRINT_SHOTS=folder keeps the file there, for looking at it.
    if (const QString shots = qEnvironmentVariable("TABLEPRINT_SHOTS"); !shots.isEmpty()) {
        const QString kept = shots + QLatin1Char('/') + QFileInfo(pdf).fileName();
        QFile::remove(kept);
        QFile::copy(pdf, kept);
    }
    std::vector<Words> pages;
    for (int page = 1; page <= pdfwords::Pages(pdf); ++page)
        pages.push_back(pdfwords::Read(pdf, page));
    return pages;
}

const pdfwords::Word* Find(const Words& words, const QString& text)
{
    for (const auto& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

// What of a word's box the reader sees: pdftotext gives the face's whole
// line (1.448 em: 1.16 above the baseline, 0.288 below); the characters
// stand in the ideographic em box, 0.88 em above the baseline to 0.12 below.
QRectF Ink(const pdfwords::Word& w)
{
    const double em = (w.y1 - w.y0) / 1.448;
    return QRectF(QPointF(w.x0, w.y0 + 0.28 * em), QPointF(w.x1, w.y0 + 1.28 * em));
}

bool Overlap(const pdfwords::Word& a, const pdfwords::Word& b)
{
    return Ink(a).intersects(Ink(b));
}

bool OnPaper(const pdfwords::Word& w)
{
    return w.x0 >= 0 && w.y0 >= 0 && w.x1 <= 210 * pdfwords::kPtPerMm + 0.01 && w.y1 <= 297 * pdfwords::kPtPerMm + 0.01;
}

// Each text found whole on the page, on the paper, and none over another.
void ExpectApart(const Words& words, const QStringList& texts)
{
    std::vector<const pdfwords::Word*> found;
    for (const QString& text : texts) {
        const auto* w = Find(words, text);
        EXPECT_TRUE(w) << "not found whole: " << text.toStdString();
        if (!w)
            continue;
        EXPECT_TRUE(OnPaper(*w)) << text.toStdString();
        for (const auto* other : found)
            EXPECT_FALSE(Overlap(*w, *other)) << text.toStdString() << " over " << other->text.toStdString();
        found.push_back(w);
    }
}

const QString kTime = QStringLiteral("打印时间:2026-12-15");
const QString kMaker = QStringLiteral("制表:");

}  // namespace

TEST(TablePaperTexts, TheDateAndTheMakerNeverStandOverEachOther)
{
    // 名称 | 数量 | 金额 | 单价 | 折扣 | 编号
    struct Case {
        const char* what;
        QString widths;
        QList<bool> printed;
        double left;
        int pages;
        bool stacked;   // 制表: on a line of its own under the date
    };
    const QList<bool> all(6, true);
    const Case cases[] = {
        {"a narrow table", QStringLiteral("1200,700,1000"), {false, true, true, false, false, false}, 21, 1, false},
        {"one narrow column", QStringLiteral("700"), {true, false, false, false, false, false}, 21, 1, false},
        {"the column pages of a wide table", QStringLiteral("3000,3500,3500,3500,3500,3500"), all, 21, 3, false},
        {"a margin that leaves no room for both", QStringLiteral("1200,700,1000"),
         {false, true, true, false, false, false}, 650, 1, true},
    };
    Table t(Table::Numbered(5));
    QTemporaryDir dir;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableLayout layout = Layout(c.widths, c.printed);
        layout.left = c.left;
        const auto pages = PrintAndRead(layout, t, dir.filePath(QStringLiteral("texts%1.pdf").arg(++n)));
        ASSERT_EQ(int(pages.size()), c.pages);
        for (size_t page = 0; page < pages.size(); ++page) {
            SCOPED_TRACE(page + 1);
            const Words& words = pages[page];
            ExpectApart(words, {layout.sTitle, kTime, kMaker, layout.s3,
                                PageCounterText(c.pages, long(page) + 1)});
            const auto* time = Find(words, kTime);
            const auto* maker = Find(words, kMaker);
            const auto* head = Find(words, QStringLiteral("名称")) ? Find(words, QStringLiteral("名称"))
                                                                   : Find(words, QStringLiteral("数量"));
            ASSERT_TRUE(time && maker && head);
            if (c.stacked) {
                EXPECT_GE(Ink(*maker).top(), Ink(*time).bottom()) << "under the date";
            } else {
                EXPECT_NEAR(maker->y0, time->y0, 0.5) << "beside the date";
                EXPECT_GT(maker->x0, time->x1) << "after it";
            }
            EXPECT_GT(head->y0, std::max(time->y1, maker->y1) - 0.5) << "the table under both";
        }
    }
}

TEST(TablePaperTexts, TheTotalsRowKeepsItsLabelWhenEveryPrintedColumnIsTotalled)
{
    // 数量 1..5 totals 15, 金额 15.00; 名称 and 编号 (not totalled) are not printed.
    struct Case {
        const char* what;
        QString widths;
        bool ownLine;   // 合计 on a line of its own over the totals
    };
    const Case cases[] = {
        {"a narrow first column", QStringLiteral("1200,700,1000"), true},
        {"a first column wide enough for both", QStringLiteral("1200,1600,1000"), false},
    };
    Table t(Table::Numbered(5));
    QTemporaryDir dir;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableLayout layout = Layout(c.widths, {false, true, true, false, false, false});
        const auto pages = PrintAndRead(layout, t, dir.filePath(QStringLiteral("totals%1.pdf").arg(++n)));
        ASSERT_EQ(pages.size(), 1u);
        const Words& words = pages[0];
        ExpectApart(words, {QStringLiteral("合计"), QStringLiteral("15"), QStringLiteral("15.00"),
                            QStringLiteral("5.00"), QStringLiteral("共1页;第1页")});
        const auto* label = Find(words, QStringLiteral("合计"));
        const auto* count = Find(words, QStringLiteral("15"));
        const auto* amount = Find(words, QStringLiteral("15.00"));
        const auto* last = Find(words, QStringLiteral("5.00"));
        const auto* counter = Find(words, QStringLiteral("共1页;第1页"));
        ASSERT_TRUE(label && count && amount && last && counter);
        EXPECT_GT(label->y0, last->y1) << "under the last row";
        EXPECT_NEAR(count->y0, amount->y0, 0.5) << "the totals on one line";
        if (c.ownLine) {
            EXPECT_GT(count->y0, label->y1 - 0.5) << "the totals under the label";
            EXPECT_LT(label->x0, count->x1) << "the label in the first column";
        } else {
            EXPECT_NEAR(label->y0, count->y0, 0.5);
            EXPECT_LT(label->x1, count->x0) << "the label before the first total";
        }
        EXPECT_GT(counter->y0, std::max(label->y1, count->y1)) << "the counter under the table";
    }
}

TEST(TablePaperTexts, ColumnsPrintInTheOrderTheListGives)
{
    // 金额 before 名称 before 数量; 单价 and 折扣 not printed, 编号 left out
    // of the order follows.
    Table t(Table::Numbered(5));
    QTemporaryDir dir;
    TableLayout layout = Layout(QStringLiteral("1200,700,1000,900,900,900"), {true, true, true, false, false, true});
    layout.order = {2, 0, 1};
    auto pages = PrintAndRead(layout, t, dir.filePath(QStringLiteral("order.pdf")));
    ASSERT_EQ(pages.size(), 1u);
    const QStringList heads = {QStringLiteral("金额"), QStringLiteral("名称"), QStringLiteral("数量"),
                               QStringLiteral("编号")};
    const QStringList row = {QStringLiteral("3.00"), QStringLiteral("r003"), QStringLiteral("3")};
    std::vector<const pdfwords::Word*> found;
    for (const QString& h : heads) {
        found.push_back(Find(pages[0], h));
        ASSERT_TRUE(found.back()) << h.toStdString();
    }
    for (size_t i = 1; i < found.size(); ++i)
        EXPECT_LT(found[i - 1]->x1, found[i]->x0) << heads[int(i)].toStdString();
    // Each column keeps its field's width: 名称 starts 1000 twips (plus a
    // spacing) after 金额's column.
    const auto* amount = Find(pages[0], row[0]);
    const auto* name = Find(pages[0], row[1]);
    ASSERT_TRUE(amount && name);
    const double px = 72.0 / 600;
    const double firstText = (131.25 + 37.5 + 18.75) * px;
    EXPECT_NEAR(name->x0, firstText + (1000 * 600 / 1440.0 + 6.25) * px, 1.5);
    EXPECT_LT(amount->x1, name->x0);
    // The label goes in the first column without a total: 名称, the second
    // (from its cell's left edge, the text's inset before it).
    const auto* label = Find(pages[0], QStringLiteral("合计"));
    ASSERT_TRUE(label);
    EXPECT_NEAR(label->x0, name->x0 - 18.75 * px, 1.5);

    // Over column pages each page starts with the first column of the order.
    TableLayout wide = Layout(QStringLiteral("3000,3500,3500,3500,3500,3500"), QList<bool>(6, true));
    wide.order = {5, 4, 3, 2, 1, 0};
    pages = PrintAndRead(wide, t, dir.filePath(QStringLiteral("orderwide.pdf")));
    ASSERT_EQ(pages.size(), 3u);
    const QStringList pageHeads[] = {{QStringLiteral("编号"), QStringLiteral("折扣"), QStringLiteral("单价")},
                                     {QStringLiteral("编号"), QStringLiteral("金额"), QStringLiteral("数量")},
                                     {QStringLiteral("编号"), QStringLiteral("名称")}};
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page + 1);
        double x = -1;
        for (const QString& h : pageHeads[page]) {
            const auto* w = Find(pages[page], h);
            ASSERT_TRUE(w) << h.toStdString();
            EXPECT_GT(w->x0, x) << h.toStdString();
            x = w->x1;
        }
    }
}
