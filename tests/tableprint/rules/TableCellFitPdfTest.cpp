// What a cell shows on paper, read back from the PDF (pdftotext, pdftoppm):
// a number, a date or a time whole or not at all (and printed whole, its
// column widened, however narrow the column was set), and of a wrapped text
// the lines that fit the row whole, nothing of the others, not even in the
// text layer.
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/printer/PdfWords.h"
#include "platform/printer/PrintFace.h"
#include "support/TestEnv.h"
#include "tableprint/TablePage.h"

using namespace tableprint;

namespace {

// A table 值 of one column of `type` holding the given values, printed with
// the column `width` twips wide and rows `rowHeight` twips high, wrapping on.
// `asSet`: the table printer draws the first page with the width as set,
// where the printing of the pages widens a column its numbers do not fit.
std::vector<pdfwords::Word> Printed(const QString& type, const QVariantList& values, const QString& width,
                                    double rowHeight, const QString& pdf, bool asSet = false)
{
    dao::Workspace ws;
    const QString path = testenv::NewFolder(QStringLiteral("cells")) + QStringLiteral("/t.Dat");
    dao::DatabasePtr db = dao::CreateDatabase(ws, path, QStringLiteral("k"));
    db->Execute(QStringLiteral("CREATE TABLE 值表 (值 %1)").arg(type));
    {
        dao::Transaction t(ws);
        for (const QVariant& v : values)
            db->Execute(QStringLiteral("INSERT INTO 值表 VALUES (?)"), {v});
        t.Commit();
    }
    RsPrinter M;
    M.SetRowSource(db->OpenRecordset(QStringLiteral("SELECT * FROM 值表"), dao::dbOpenPaged));
    TableLayout layout;
    layout.sColWidStr = width;
    layout.sColAlignStr = QStringLiteral("2");
    layout.printed = {true};
    layout.rowHei = rowHeight;
    layout.wrap = true;
    auto paper = PdfPaper(pdf);
    if (asSet) {
        ConfigureTable(layout, M);
        M.RowHeight = float(rowHeight);
        M.SetColWidthStr(width);
        TableTarget target;
        target.printer = true;
        target.device = paper->Device();
        target.dpiX = target.dpiY = paper->Dpi();
        target.pagePixels = paper->AreaPixels();
        target.font = PageFont(10, false, paper->Device(), true);
        M.PosLeft = M.PosTop = 300;
        target.painter = &paper->BeginPage();
        M.PrintFields(target);
        long page = 1;
        M.PrintOut(target, page);
        paper->EndPage();
        paper->Finish();
    } else {
        EXPECT_TRUE(PrintPages(layout, M, *paper, false).caption.isEmpty());
    }
    return pdfwords::Read(pdf, 1);
}

// The words of the table (the page counter left out).
QString AllText(const std::vector<pdfwords::Word>& words)
{
    QStringList s;
    for (const auto& w : words)
        if (!w.text.contains(QStringLiteral("页")))
            s << w.text;
    return s.join(QLatin1Char(' '));
}

int Marks(const std::vector<pdfwords::Word>& words)
{
    return int(std::count_if(words.begin(), words.end(), [](const pdfwords::Word& w) {
        return !w.text.isEmpty() && w.text.count(QLatin1Char('#')) == w.text.size();
    }));
}

bool AnyDigit(const QString& s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
}

}  // namespace

TEST(TableCellFitPdf, NumbersDatesAndTimesPrintWholeOrShowTheMark)
{
    struct Case {
        const char* name;
        const char* type;
        QVariant value;
        QString shown;
        bool totalled;   // the totals row repeats it
    };
    const Case cases[] = {
        {"a Single", "SINGLE", 320.1f, QStringLiteral("320.1"), true},
        {"a Double", "DOUBLE", 15.5, QStringLiteral("15.5"), true},
        {"a Long", "LONG", 1001, QStringLiteral("1001"), false},
        {"an Integer", "INTEGER", 12345, QStringLiteral("12345"), true},
        {"a Byte", "BYTE", 200, QStringLiteral("200"), false},
        {"a Currency", "CURRENCY", 1234.5, QStringLiteral("1234.50"), true},
        {"a date", "DATE", QDate(2024, 6, 15), QStringLiteral("2024-06-15"), false},
        {"a date and time", "DATETIME", QDateTime(QDate(2024, 6, 15), QTime(10, 30)),
         QStringLiteral("2024-06-15 10:30:00"), false},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString type = QString::fromLatin1(c.type);
        // 15 screen pixels: room for one digit, for none of the values.
        const auto narrow =
            Printed(type, {c.value}, QStringLiteral("225"), 301, dir.filePath(type + "n.pdf"), true);
        ASSERT_FALSE(narrow.empty());
        EXPECT_FALSE(AnyDigit(AllText(narrow))) << "no part of a value: " << AllText(narrow).toStdString();
        EXPECT_EQ(Marks(narrow), c.totalled ? 2 : 1) << AllText(narrow).toStdString();
        // Printed as pages, the column set that narrow is widened to its
        // value and its total for the printout.
        const auto widened = Printed(type, {c.value}, QStringLiteral("225"), 301, dir.filePath(type + "p.pdf"));
        EXPECT_EQ(AllText(widened).count(c.shown), c.totalled ? 2 : 1) << AllText(widened).toStdString();
        EXPECT_EQ(Marks(widened), 0);
        // Wide, in a row too low for a second line: whole, and no mark.
        const auto wide = Printed(type, {c.value}, QStringLiteral("3000"), 301, dir.filePath(type + "w.pdf"));
        EXPECT_EQ(AllText(wide).count(c.shown), c.totalled ? 2 : 1) << AllText(wide).toStdString();
        EXPECT_EQ(Marks(wide), 0);
    }
}

TEST(TableCellFitPdf, AWrappedTextShowsTheWholeLinesThatFitAndNothingBeyond)
{
    // 30 characters in a column of 154 screen pixels (eleven characters of
    // 10 points), in rows of 52 pixels: room for two lines, not three.
    const QString remark = QStringLiteral("甲乙丙丁戊己庚辛壬癸子丑寅卯辰乾午未申酉戌亥金木水火土日月星");
    // A Latin word stays whole, on the line after the ideographs before it
    // (not broken after its hyphen).
    const QString latin = QStringLiteral("东南西北上下左右Cable-TV 核对");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("wrap.pdf"));
    const auto words = Printed(QStringLiteral("TEXT(200)"), {remark, latin}, QStringLiteral("2400"), 780, pdf);
    ASSERT_FALSE(words.empty());

    std::vector<pdfwords::Word> lines;
    for (const auto& w : words)
        if (!w.text.isEmpty() && remark.contains(w.text))
            lines.push_back(w);
    std::sort(lines.begin(), lines.end(), [](auto& a, auto& b) { return a.y0 < b.y0; });
    ASSERT_FALSE(lines.empty()) << AllText(words).toStdString();
    QFont face(platform::PrintFamily());
    face.setPixelSize(1000);
    const double lineHeight = 10 * QFontMetricsF(face).lineSpacing() / 1000;   // points
    EXPECT_EQ(lines.size(), 2u) << AllText(words).toStdString();
    if (lines.size() >= 2) {
        EXPECT_EQ(lines[0].text + lines[1].text, remark.left(22)) << "two whole lines of eleven";
        // A line below the other by the face's line height, not by one em.
        EXPECT_NEAR(lines[1].y0 - lines[0].y0, lineHeight, 0.5);
    }
    EXPECT_TRUE(AllText(words).contains(QStringLiteral("Cable-TV"))) << AllText(words).toStdString();

    // Rendered at 150 dpi: between the second line's em box and the bottom
    // of the row nothing is inked. The row's bottom line is the first line
    // drawn across the column below the text.
    const double px = 150.0 / 72;
    const QImage page = pdfwords::Raster(pdf, 150);
    ASSERT_FALSE(page.isNull());
    const int left = int(std::ceil(lines[0].x0 * px)) + 1, right = int(lines[0].x1 * px) - 1;
    const auto ruled = [&](int y) {
        int dark = 0;
        for (int x = left; x < right; ++x)
            dark += qGray(page.pixel(x, y)) < 128;
        return dark > (right - left) * 9 / 10;
    };
    int rowLine = int(lines[0].y1 * px) + 1;
    while (rowLine < page.height() && !ruled(rowLine))
        ++rowLine;
    ASSERT_LT(rowLine, page.height());
    // The text box ends 3 screen pixels above the row's end; the row's gap
    // lies between them and the line.
    const double em = 10 * 150.0 / 72, inset = 3 * 150.0 / 96;
    const double rowHeight = 780 * 150.0 / 1440;
    const double rowBottom = rowLine - 1;
    const double textTop = rowBottom - rowHeight + inset;
    const int bandTop = int(std::ceil(textTop + lineHeight * px + em)) + 1;
    ASSERT_LT(bandTop, rowBottom - 4) << "a band to look at";
    int inked = 0;
    for (int y = bandTop; y < rowBottom - 1; ++y)
        for (int x = left; x < right; ++x)
            inked += qGray(page.pixel(x, y)) < 128;
    EXPECT_EQ(inked, 0) << "from y " << bandTop << " to " << rowBottom;
}
