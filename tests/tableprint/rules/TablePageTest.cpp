// A page composed on the preview canvas and pages printed into a PDF file:
// the caption and the buttons, which pages a printing puts on paper, what a
// failing page leaves, and the printed page as a person reads it (the words
// read back by pdftotext, the lines from a raster of the page).
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "platform/Error.h"
#include "platform/printer/PdfWords.h"
#include "tableprint/TablePage.h"
#include "TableFixture.h"

using tablefix::RecordingDevice;
using tablefix::Table;
using namespace tableprint;

namespace {

TableLayout LayoutFor(int fields, int rows)
{
    TableLayout l;
    l.rows = rows;
    l.sTitle = QStringLiteral("收费明细表");
    l.s1 = QStringLiteral("打印时间:2026-12-15");
    l.s2 = QStringLiteral("制表:");
    l.s3 = QStringLiteral("说明");
    l.sColWidStr = QStringLiteral("1200,900,900,900,900,900");
    l.sColAlignStr = QStringLiteral("0,2,2,2,2,2");
    l.printed = QList<bool>(fields, true);
    return l;
}

struct Canvas {
    RecordingDevice device{96, QSize(800, 1100)};
    QPainter painter{&device};
    TableTarget target;
    explicit Canvas(double Bi = 1) { target = tablefix::CanvasOn(device, painter, Bi); }
};

// A paper that passes everything on to a PDF paper but can fail a page or
// run something after a page was ended.
class TestPaper : public TablePaper {
public:
    explicit TestPaper(const QString& file) : pdf_(PdfPaper(file)) {}
    int failBeginAt = 0;                  // the Nth BeginPage throws 482
    std::function<void()> afterFirstPage;
    QPaintDevice* Device() override { return pdf_->Device(); }
    double Dpi() const override { return pdf_->Dpi(); }
    QSizeF AreaPixels() const override { return pdf_->AreaPixels(); }
    QPainter& BeginPage() override
    {
        if (++begun_ == failBeginAt)
            throw platform::NumberedError(482, QStringLiteral("打印机脱机"));
        return pdf_->BeginPage();
    }
    void EndPage() override
    {
        pdf_->EndPage();
        if (pdf_->PagesEnded() == 1 && afterFirstPage)
            afterFirstPage();
    }
    void AbortPage() override { pdf_->AbortPage(); }
    void Finish() override { pdf_->Finish(); }
    int PagesEnded() const override { return pdf_->PagesEnded(); }

private:
    std::unique_ptr<TablePaper> pdf_;
    int begun_ = 0;
};

// Page `page` of a PDF as a grey image at `dpi`.
QImage RasterPage(const QString& pdf, int page, int dpi)
{
    QTemporaryDir dir;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                                         QString::number(page), QStringLiteral("-l"), QString::number(page), pdf,
                                         dir.filePath(QStringLiteral("page"))});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_Grayscale8);
}

// The middles of the dark runs down column x.
std::vector<double> DarkRuns(const QImage& image, int x)
{
    std::vector<double> runs;
    int start = -1;
    for (int y = 0; y <= image.height(); ++y) {
        const bool dark = y < image.height() && qGray(image.pixel(x, y)) < 160;
        if (dark && start < 0)
            start = y;
        if (!dark && start >= 0) {
            runs.push_back((start + y - 1) / 2.0);
            start = -1;
        }
    }
    return runs;
}

const pdfwords::Word* FindWord(const std::vector<pdfwords::Word>& words, const QString& text)
{
    for (const auto& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

}  // namespace

TEST(TablePageRules, CounterAndErrorCaption)
{
    EXPECT_EQ(PageCount(60, 30), 3);   // the totals row needs a page of its own
    EXPECT_EQ(PageCount(59, 30), 2);
    EXPECT_EQ(PageCount(65, 30), 3);
    EXPECT_EQ(PageCount(0, 30), 1);
    EXPECT_EQ(PageCounterText(3, 1), QStringLiteral("共3页;第1页"));
    struct Case {
        std::exception_ptr error;
        const char* routine;
        QString caption;
    };
    const Case cases[] = {
        {std::make_exception_ptr(dao::DaoError(3420, QStringLiteral("对象无效"))), "Draw",
         QStringLiteral("异常错误:3420,对象无效 程序:Draw")},
        {std::make_exception_ptr(platform::NumberedError(482, QStringLiteral("打印机脱机"))), "Print",
         QStringLiteral("异常错误:482,打印机脱机 程序:Print")},
        {std::make_exception_ptr(platform::NumberedError(13, QStringLiteral("类型不匹配"))), "",
         QStringLiteral("异常错误:13,类型不匹配")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorCaption(c.error, QString::fromLatin1(c.routine)), c.caption);
}

TEST(TablePageCanvas, CaptionButtonsAndPageFollowThePageDrawn)
{
    Table t(Table::Numbered(65));
    struct Case {
        long asked, drawn;
        bool next, previous;
    };
    const Case cases[] = {{1, 1, true, false}, {2, 2, true, true}, {3, 3, false, true}, {4, 3, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        RsPrinter M;
        M.SetRowSource(t.Open());
        TableLayout layout = LayoutFor(6, 30);
        layout.PageNumber = c.asked;
        Canvas canvas;
        const PageOutcome out = DrawPage(layout, M, canvas.target);
        EXPECT_EQ(out.caption, QStringLiteral("打印记录集-设计  共3页;第%1页").arg(c.drawn));
        EXPECT_EQ(layout.PageNumber, c.drawn);
        EXPECT_EQ(out.nextEnabled, c.next);
        EXPECT_EQ(out.previousEnabled, c.previous);
        EXPECT_EQ(out.alert, nullptr);
        EXPECT_NE(canvas.device.drawn.Find(QStringLiteral("共3页;第%1页").arg(c.drawn)), nullptr);
    }
}

TEST(TablePageCanvas, TheZoomDivisorShrinksTheWholePageAndTheTitleCanStayOnPageOne)
{
    Table t(Table::Numbered(65));
    RsPrinter M;
    M.SetRowSource(t.Open());
    TableLayout layout = LayoutFor(6, 30);
    layout.titleP1 = true;
    Canvas full(1), half(2);
    DrawPage(layout, M, full.target);
    const float fullX = M.CurX, fullY = M.CurY;
    DrawPage(layout, M, half.target);
    EXPECT_NEAR(M.CurX, fullX / 2, 2);
    EXPECT_NEAR(M.CurY, fullY / 2, 3);
    EXPECT_EQ(layout.Bi, 1) << "the layout's divisor is the panel's";
    ASSERT_TRUE(full.device.drawn.Find(layout.sTitle));

    // Page 2 with the title on page 1 only: no title, and the line under it
    // at the top margin + 7.
    layout.PageNumber = 2;
    Canvas second;
    DrawPage(layout, M, second.target);
    EXPECT_EQ(second.device.drawn.Find(layout.sTitle), nullptr);
    const auto* s1 = second.device.drawn.Find(layout.s1);
    ASSERT_TRUE(s1);
    EXPECT_NEAR(s1->baseline.y(), 21 + 7 + 0.88 * 10 * 96 / 72, 0.5);   // the top of its em box there
}

TEST(TablePageCanvas, ATableNarrowerThanItsTextsKeepsThemOnThePage)
{
    Table t(Table::Numbered(5));
    RsPrinter M;
    M.SetRowSource(t.Open());
    TableLayout layout = LayoutFor(6, 30);
    layout.left = 0;
    layout.printed = {false, true, false, false, false, false};
    layout.sColWidStr = QStringLiteral("1200,300");
    layout.sTitle = QStringLiteral("有线电视用户收费明细表");
    Canvas canvas;
    DrawPage(layout, M, canvas.target);
    for (const QString& text : {layout.sTitle, layout.s2, QStringLiteral("共1页;第1页")}) {
        const auto* drawn = canvas.device.drawn.Find(text);
        ASSERT_TRUE(drawn) << text.toStdString();
        EXPECT_GE(drawn->baseline.x(), 0) << text.toStdString();
    }
}

TEST(TablePageCanvas, AnErrorStopsTheDrawingIntoTheCaption)
{
    Table t(Table::Numbered(5));
    RsPrinter M;
    M.SetRowSource(t.Open());
    t.db->Close();
    TableLayout layout = LayoutFor(6, 30);
    Canvas canvas;
    const PageOutcome out = DrawPage(layout, M, canvas.target);
    EXPECT_TRUE(out.caption.startsWith(QStringLiteral("异常错误:3420,"))) << out.caption.toStdString();
    EXPECT_TRUE(out.caption.endsWith(QStringLiteral(" 程序:Draw")));
}

TEST(TablePagePaper, PrintingPutsThePagesFromTheOneShownIntoOneFile)
{
    Table t(Table::Numbered(65));
    QTemporaryDir dir;
    struct Case {
        const char* name;
        long shown;
        bool currentOnly;
        int pages;
        const char* first;      // the first record on the first sheet
        long pageAfter;
        bool next;
    };
    const Case cases[] = {
        {"all pages from page 2", 2, false, 2, "r031", 4, false},
        {"the page shown only", 2, true, 1, "r031", 2, true},
        {"all pages from page 1", 1, false, 3, "r001", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RsPrinter M;
        M.SetRowSource(t.Open());
        TableLayout layout = LayoutFor(6, 30);
        layout.PageNumber = c.shown;
        const QString pdf = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        auto paper = PdfPaper(pdf);
        const PageOutcome out = PrintPages(layout, M, *paper, c.currentOnly);
        EXPECT_TRUE(out.caption.isEmpty()) << out.caption.toStdString();
        EXPECT_EQ(out.pagesPrinted, c.pages);
        EXPECT_EQ(pdfwords::Pages(pdf), c.pages);
        EXPECT_EQ(layout.PageNumber, c.pageAfter);
        EXPECT_EQ(out.nextEnabled, c.next);
        EXPECT_TRUE(out.previousEnabled);
        EXPECT_TRUE(FindWord(pdfwords::Read(pdf, 1), QString::fromLatin1(c.first)));
        EXPECT_EQ(layout.Bi, 1);
    }
}

TEST(TablePagePaper, AFailingPageStopsThePrintingAndKeepsThePagesBeforeIt)
{
    Table t(Table::Numbered(65));
    QTemporaryDir dir;
    struct Case {
        const char* name;
        bool printerFails;      // else the rows cannot be read any more
        QString captionStart;
    };
    const Case cases[] = {
        {"the printer refuses page 2", true, QStringLiteral("异常错误:482,打印机脱机 程序:Print")},
        {"the rows of page 2 cannot be read", false, QStringLiteral("异常错误:3420,")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table fresh(Table::Numbered(65));
        RsPrinter M;
        M.SetRowSource(fresh.Open());
        TableLayout layout = LayoutFor(6, 30);
        const QString pdf = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        TestPaper paper(pdf);
        if (c.printerFails)
            paper.failBeginAt = 2;
        else
            paper.afterFirstPage = [&] { fresh.db->Close(); };
        const PageOutcome out = PrintPages(layout, M, paper, false);
        EXPECT_TRUE(out.caption.startsWith(c.captionStart)) << out.caption.toStdString();
        EXPECT_TRUE(out.caption.endsWith(QStringLiteral(" 程序:Print")));
        EXPECT_EQ(out.pagesPrinted, 1);
        EXPECT_EQ(pdfwords::Pages(pdf), 1) << "page 1 kept, nothing of page 2";
        EXPECT_EQ(layout.PageNumber, 2) << "stands at the page that failed";
    }
}

TEST(TablePagePaper, NothingPrintedLeavesNoFile)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("none.pdf"));
    Table t(Table::Numbered(5));
    RsPrinter M;
    M.SetRowSource(t.Open());
    TableLayout layout = LayoutFor(6, 30);
    TestPaper paper(pdf);
    paper.failBeginAt = 1;
    const PageOutcome out = PrintPages(layout, M, paper, false);
    EXPECT_EQ(out.pagesPrinted, 0);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST(TablePagePaper, ThePrintedLastPageReadsAsTheTableAndItsLinesStandWhereTheLayoutPutsThem)
{
    Table t(Table::Numbered(65));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("table.pdf"));
    RsPrinter M;
    M.SetRowSource(t.Open());
    TableLayout layout = LayoutFor(6, 30);
    auto paper = PdfPaper(pdf);
    ASSERT_TRUE(PrintPages(layout, M, *paper, false).caption.isEmpty());
    ASSERT_EQ(pdfwords::Pages(pdf), 3);
    // TABLEPRINT_SHOTS=folder keeps the file there, for looking at it.
    if (const QString shots = qEnvironmentVariable("TABLEPRINT_SHOTS"); !shots.isEmpty()) {
        QFile::remove(shots + QStringLiteral("/table.pdf"));
        QFile::copy(pdf, shots + QStringLiteral("/table.pdf"));
    }
    const auto words = pdfwords::Read(pdf, 3);
    ASSERT_FALSE(words.empty());

    // At 600 dpi a screen pixel is 6.25 device pixels: the left margin 21
    // gives 131.25 px; the border's room 37.5; the columns 1200 and 900 twips
    // are 500 and 375 px, spaced by 6.25; the table 2481 px wide.
    const double px = 72.0 / 600;   // points per device pixel
    const double left = 131.25 * px, right = (131.25 + 2481) * px;
    auto near = [](double a, double b, double tol = 1.5) { return std::abs(a - b) <= tol; };

    const auto* title = FindWord(words, layout.sTitle);
    ASSERT_TRUE(title);
    EXPECT_TRUE(near((title->x0 + title->x1) / 2, right / 2)) << "centred over the table";
    const auto* s1 = FindWord(words, layout.s1);
    const auto* s2 = FindWord(words, layout.s2);
    ASSERT_TRUE(s1 && s2);
    EXPECT_TRUE(near(s1->x0, left));
    EXPECT_TRUE(near(s2->x1, right - 30 * px));
    EXPECT_TRUE(near(s1->y0, s2->y0, 0.5));
    EXPECT_GT(s1->y0, title->y0 + 5) << "under the title";

    // The header names centred in their columns.
    const double col0 = (169 + 669) / 2.0 * px;
    const auto* name = FindWord(words, QStringLiteral("名称"));
    ASSERT_TRUE(name);
    EXPECT_TRUE(near((name->x0 + name->x1) / 2, col0, 1));

    // Five rows, a row pitch apart (301 twips and one 6.25 px spacing), then the totals.
    std::vector<const pdfwords::Word*> rows;
    for (int i = 61; i <= 65; ++i) {
        rows.push_back(FindWord(words, QStringLiteral("r%1").arg(i, 3, 10, QLatin1Char('0'))));
        ASSERT_TRUE(rows.back()) << i;
    }
    EXPECT_EQ(FindWord(words, QStringLiteral("r060")), nullptr);
    const double pitch = (301 * 600 / 1440.0 + 6.25) * px;
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_TRUE(near(rows[i]->y0 - rows[i - 1]->y0, pitch, 0.3));
    const auto* label = FindWord(words, QStringLiteral("合计"));
    ASSERT_TRUE(label);
    EXPECT_TRUE(near(label->y0, rows.back()->y0 + pitch, 3)) << "the slot after the last row";
    for (const char* total : {"2145", "2145.00", "97.5", "16.25"}) {
        const auto* w = FindWord(words, QString::fromLatin1(total));
        ASSERT_TRUE(w) << total;
        EXPECT_TRUE(near(w->y0, label->y0 + 0, 3)) << total;
    }
    const auto* counter = FindWord(words, QStringLiteral("共3页;第3页"));
    const auto* s3 = FindWord(words, layout.s3);
    ASSERT_TRUE(counter && s3);
    EXPECT_TRUE(near(counter->x1, right, 1));
    EXPECT_TRUE(near(s3->x0, left));
    EXPECT_GT(counter->y0, label->y1);

    // Down the border's room on the right (nothing is written there above the
    // counter): the top border, the line under the header, one between each
    // two rows (five: the last before the totals) and the bottom border,
    // spaced by the header row and the row pitch; then the counter's strokes.
    const int dpi = 150;
    const QImage page = RasterPage(pdf, 3, dpi);
    ASSERT_FALSE(page.isNull());
    const double scale = dpi / 600.0;
    const std::vector<double> runs = DarkRuns(page, int((131.25 + 2481 - 20) * scale));
    ASSERT_GT(runs.size(), 8u);
    const double header = 37.5 + 301 * 600 / 1440.0 + 3;   // from the top border
    EXPECT_NEAR(runs[1] - runs[0], header * scale, 1.5);
    for (size_t i = 2; i < 7; ++i)
        EXPECT_NEAR(runs[i] - runs[i - 1], 131.67 * scale, 1.5);
    // The bottom border: the totals row ends 3 px above the spacing's middle,
    // then the border's room.
    EXPECT_NEAR(runs[7] - runs[6], (3 + 125.42 + 37.5) * scale, 1.5);
    EXPECT_LT(runs[7] * 72 / dpi, counter->y1) << "the counter under the table";
    EXPECT_GT(runs[8] - runs[7], 4 * scale) << "and apart from it";
}

namespace {

// A printing into a PDF read back page by page: how often each record's name
// stands on the paper, and every word that stands (partly) off it.
struct ReadBack {
    int pages = 0;
    std::map<QString, int> records;   // r001 … : times on the paper
    QStringList offPaper;             // words that cross the paper's edge
    QStringList missingCounters;      // pages without their counter on the paper
    QList<QStringList> words;         // each page's words
};

ReadBack PrintAndRead(TableLayout layout, Table& t, const QString& pdf)
{
    RsPrinter M;
    M.SetRowSource(t.Open());
    auto paper = PdfPaper(pdf);
    ReadBack back;
    const PageOutcome out = PrintPages(layout, M, *paper, false);
    EXPECT_TRUE(out.caption.isEmpty()) << out.caption.toStdString();
    back.pages = pdfwords::Pages(pdf);
    const double width = 210 * pdfwords::kPtPerMm, height = 297 * pdfwords::kPtPerMm;
    static const QRegularExpression record(QStringLiteral("^r\\d{3}$"));
    for (int page = 1; page <= back.pages; ++page) {
        const auto words = pdfwords::Read(pdf, page);
        back.words << QStringList();
        for (const auto& w : words) {
            back.words.back() << w.text;
            if (w.x0 < 0 || w.y0 < 0 || w.x1 > width + 0.01 || w.y1 > height + 0.01)
                back.offPaper << QStringLiteral("p%1 %2 (%3)").arg(page).arg(w.text).arg(w.y1);
            if (record.match(w.text).hasMatch())
                ++back.records[w.text];
        }
        if (!FindWord(words, PageCounterText(back.pages, page)))
            back.missingCounters << QString::number(page);
    }
    return back;
}

}  // namespace

TEST(TablePagePaper, EveryRecordIsOnAPageAndEveryCounterOnThePaper)
{
    // The rows per page asked for can be more than the paper holds between
    // the header and the counter; the table then ends low enough to leave
    // the counter's line (or the one line that takes its place) on the
    // paper. The top margins step a device row's height down the page, so
    // that some table ends just short of the paper's edge.
    struct Case {
        int records, rows, top;
    };
    std::vector<Case> cases = {{200, 60, 21}, {200, 100, 21}, {65, 30, 21}};
    for (int top = 21; top <= 41; ++top)
        cases.push_back({60, 49, top});
    QTemporaryDir dir;
    Table big(Table::Numbered(200));
    Table small(Table::Numbered(65));
    Table sixty(Table::Numbered(60));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.records << " records, " << c.rows << " rows, top " << c.top);
        Table& t = c.records == 200 ? big : c.records == 65 ? small : sixty;
        TableLayout layout = LayoutFor(6, c.rows);
        layout.top = c.top;
        const ReadBack back =
            PrintAndRead(layout, t, dir.filePath(QStringLiteral("t%1-%2-%3.pdf").arg(c.records).arg(c.rows).arg(c.top)));
        EXPECT_EQ(back.offPaper, QStringList());
        EXPECT_EQ(back.missingCounters, QStringList());
        EXPECT_EQ(int(back.records.size()), c.records);
        for (const auto& [name, times] : back.records)
            EXPECT_EQ(times, 1) << name.toStdString();

        // The preview pages as the paper does.
        RsPrinter M;
        M.SetRowSource(t.Open());
        Canvas canvas;
        layout.PageNumber = 1;
        const PageOutcome shown = DrawPage(layout, M, canvas.target);
        EXPECT_EQ(shown.caption, QStringLiteral("打印记录集-设计  ") + PageCounterText(back.pages, 1));
    }
}

TEST(TablePagePaper, ACounterWithNoRoomUnderTheTableStaysOnThePaper)
{
    // A top margin that leaves no room for even one row: the counter's one
    // line still stands on the paper.
    Table t(Table::Numbered(3));
    QTemporaryDir dir;
    TableLayout layout = LayoutFor(6, 30);
    layout.top = 1100;
    const ReadBack back = PrintAndRead(layout, t, dir.filePath(QStringLiteral("low.pdf")));
    EXPECT_TRUE(back.missingCounters.isEmpty()) << back.missingCounters.join(QLatin1Char(',')).toStdString();
    for (const QString& w : back.offPaper)
        EXPECT_FALSE(w.contains(QStringLiteral("共"))) << w.toStdString();
}

TEST(TablePageRules, ATableWiderThanThePaperGoesOnOverColumnPagesThatBeginWithTheFirstColumn)
{
    // A4 at 600 dpi, margins of 21 screen pixels: 4698 pixels (11275 twips)
    // between them; each column's spacing 15 twips, the border's room 180.
    struct Case {
        const char* what;
        QString widths;
        QList<bool> printed;
        QList<QList<bool>> pages;
    };
    const QList<bool> all(6, true);
    const Case cases[] = {
        {"fits", QStringLiteral("1200,900,900,900,900,900"), all, {all}},
        {"three pages", QStringLiteral("3000,3500,3500,3500,3500,3500"), all,
         {{true, true, true, false, false, false}, {true, false, false, true, true, false},
          {true, false, false, false, false, true}}},
        {"hidden columns skipped", QStringLiteral("3000,3500,3500,3500,3500,3500"),
         {false, true, false, true, true, true},
         {{false, true, false, true, true, false}, {false, true, false, false, false, true}}},
        {"a column wider than the paper held to it", QStringLiteral("2000,30000,2000"),
         {true, true, true, false, false, false},
         {{true, true, false, false, false, false}, {true, false, true, false, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableLayout layout = LayoutFor(6, 30);
        layout.sColWidStr = c.widths;
        layout.printed = c.printed;
        const QList<ColumnPage> pages = ColumnPages(layout, WholeA4(), kA4Dpi);
        QList<QList<bool>> printed;
        for (const ColumnPage& p : pages)
            printed << p.printed;
        EXPECT_EQ(printed, c.pages);
        // Every page's table between the margins.
        for (const ColumnPage& p : pages) {
            double twips = 180;
            int columns = 0;
            const QStringList w = p.widths.split(QLatin1Char(','));
            for (int i = 0; i < p.printed.size(); ++i)
                if (p.printed[i]) {
                    twips += w.value(i).toDouble();
                    ++columns;
                }
            EXPECT_LE(twips + 15 * (columns - 1), 11276) << p.widths.toStdString();
        }
    }
    EXPECT_EQ(ColumnPages(LayoutFor(6, 30), WholeA4(), kA4Dpi).first().widths,
              QStringLiteral("1200,900,900,900,900,900"))
        << "a table that fits keeps its widths as set";
    TableLayout wide = LayoutFor(6, 30);
    wide.sColWidStr = QStringLiteral("3000,3500,3500,3500,3500,3500");
    EXPECT_NEAR(OverhangMm(wide), 167.2, 0.5);
    EXPECT_EQ(OverhangMm(LayoutFor(6, 30)), 0);
}

TEST(TablePagePaper, EveryColumnOfAWideTableIsPrintedWithItsRowsAndCounterOnThePaper)
{
    Table t(Table::Numbered(65));
    QTemporaryDir dir;
    TableLayout layout = LayoutFor(6, 30);
    layout.sColWidStr = QStringLiteral("3000,3500,3500,3500,3500,3500");
    const ReadBack back = PrintAndRead(layout, t, dir.filePath(QStringLiteral("wide.pdf")));
    // Three pages of rows, each over three column pages, one after another.
    ASSERT_EQ(back.pages, 9);
    EXPECT_EQ(back.offPaper, QStringList());
    EXPECT_EQ(back.missingCounters, QStringList());
    for (const auto& [name, times] : back.records)
        EXPECT_EQ(times, 3) << name.toStdString() << ": the first column on every column page";
    EXPECT_EQ(int(back.records.size()), 65);
    const QStringList heads[] = {{QStringLiteral("数量"), QStringLiteral("金额")},
                                 {QStringLiteral("单价"), QStringLiteral("折扣")},
                                 {QStringLiteral("编号")}};
    for (int page = 0; page < 9; ++page) {
        SCOPED_TRACE(page + 1);
        const QStringList& words = back.words[page];
        EXPECT_TRUE(words.contains(QStringLiteral("名称")));
        EXPECT_TRUE(words.contains(QStringLiteral("收费明细表")));
        EXPECT_TRUE(words.contains(QStringLiteral("制表:")));
        EXPECT_TRUE(words.contains(QStringLiteral("说明")));
        for (const QString& head : heads[page % 3])
            EXPECT_TRUE(words.contains(head)) << head.toStdString();
        // The rows of a page of rows on each of its column pages.
        EXPECT_TRUE(words.contains(QStringLiteral("r%1").arg(page / 3 * 30 + 1, 3, 10, QLatin1Char('0'))));
    }
    // The totals on the last three pages, each with its label.
    for (int page = 6; page < 9; ++page)
        EXPECT_TRUE(back.words[page].contains(QStringLiteral("合计"))) << page + 1;
    EXPECT_TRUE(back.words[6].contains(QStringLiteral("2145")));
    EXPECT_TRUE(back.words[6].contains(QStringLiteral("2145.00")));
    EXPECT_TRUE(back.words[7].contains(QStringLiteral("97.5")));
    EXPECT_TRUE(back.words[7].contains(QStringLiteral("16.25")));

    // The preview counts the same pages and pages on over the columns.
    RsPrinter M;
    M.SetRowSource(t.Open());
    Canvas canvas;
    layout.PageNumber = 9;
    const PageOutcome last = DrawPage(layout, M, canvas.target);
    EXPECT_EQ(last.caption, QStringLiteral("打印记录集-设计  共9页;第9页"));
    EXPECT_FALSE(last.nextEnabled);
    layout.PageNumber = 8;
    EXPECT_TRUE(DrawPage(layout, M, canvas.target).nextEnabled) << "the columns after it on the last rows";
}
