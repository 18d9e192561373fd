// The printer surfaces as a checker sees their output: texts read back from
// the PDF with their boxes, pens measured on the rasterised page, files that
// a failed job must not leave behind.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinterInfo>
#include <gtest/gtest.h>

#include <functional>

#include "platform/Error.h"
#include "platform/printer/PdfWords.h"
#include "platform/printer/Printer.h"
#include "platform/settings/Settings.h"
#include "support/CupsServer.h"
#include "support/TestEnv.h"

namespace {

using platform::Printer;

// Ascent and em-box top of the print face: pdftotext boxes a word from
// its baseline − 1.16 em; the top of the em box lies 0.88 em above the baseline.
constexpr double kAscentEm = 1.16, kTopEm = 0.88;

// Half an em for Latin letters, digits and the blank, a whole em for the rest.
double emWidth(const QString& text)
{
    double em = 0;
    for (QChar c : text)
        em += c.unicode() < 0x80 ? 0.5 : 1.0;
    return em;
}

int expectNumber(int number, const std::function<void()>& f)
{
    try {
        f();
    } catch (const platform::NumberedError& e) {
        EXPECT_EQ(e.Number(), number) << e.Description().toStdString();
        return e.Number();
    }
    ADD_FAILURE() << "no error " << number;
    return 0;
}

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        dir = testenv::NewFolder(QStringLiteral("printer"));
    }
    QString file(const QString& name) const { return QDir(dir).filePath(name); }
    QString dir;
};

// Twips become points at 20 a point whatever the resolution; the origin is the
// paper corner (no PDF margin); every text's em box starts at its anchor and
// runs half an em per Latin character, one em per ideograph.
TEST_F(PrinterTest, PdfPlacesTextsByTwipsAtTheTopOfTheirEm)
{
    struct Case { double x, y; float size; bool bold; QString text; } cases[] = {
        {0, 0, 10, false, "A1用户"},               // the paper corner itself
        {1134, 2268, 10, false, "ABC12测试"},       // 20 mm, 40 mm
        {5670, 5670, 16, true, "2025年有线电视"},
        {850.5, 9072, 9, false, "Box2机顶盒"},
        {8000, 15000, 24, false, "金额0.00"},
    };
    const QString pdf = file(QStringLiteral("texts.pdf"));
    auto p = Printer::ForPdf(pdf);
    for (const auto& c : cases) {
        p->SetFontSize(c.size);
        p->SetFontBold(c.bold);
        p->SetCurrentX(c.x);
        p->SetCurrentY(c.y);
        p->Print(c.text);
        EXPECT_NEAR(p->CurrentX(), c.x + emWidth(c.text) * c.size * 20, 1) << "CurrentX moves on by the width";
        EXPECT_NEAR(p->TextWidth(c.text), emWidth(c.text) * c.size * 20, 1);
    }
    p->EndDoc();

    EXPECT_NEAR(pdfwords::PageSize(pdf).width(), 595, 1);
    const auto words = pdfwords::Read(pdf);
    ASSERT_EQ(words.size(), std::size(cases)) << "pdftotext -bbox reads the PDF";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        auto w = std::find_if(words.begin(), words.end(), [&](const auto& w) { return w.text == c.text; });
        ASSERT_NE(w, words.end());
        EXPECT_NEAR(w->x0, c.x / 20, 0.1);
        EXPECT_NEAR(w->x1 - w->x0, emWidth(c.text) * c.size, 0.1);
        // The baseline lies 0.88 em below the anchor.
        EXPECT_NEAR(w->y0 + kAscentEm * c.size, c.y / 20 + kTopEm * c.size, 0.1);
    }
}

// The PDF's text layer holds the characters printed, in both weights: the
// ideographs whose glyphs a radical or a compatibility ideograph shares read
// back as themselves, and such a character appears only where one was typed.
TEST_F(PrinterTest, PdfTextReadsAsTheCharactersPrinted)
{
    const QString lines[] = {
        "用户", "日月金", "角见门长车黄", "龙马鸟鱼页", "一二三人", "户名:张三丰", "门牌12号", "滞纳金4.50",
        "胶州路1～3号", "〈通知〉／备注",   // glyphs shared with rarer code points below them
        "⽤户",   // a radical typed on purpose (U+2F64)
        "﨑",     // a compatibility ideograph typed (U+FA11)
    };
    const QString pdf = file(QStringLiteral("text-layer.pdf"));
    auto p = Printer::ForPdf(pdf);
    double y = 567;
    for (bool bold : {false, true}) {
        p->SetFontBold(bold);
        for (const QString& line : lines) {
            p->SetCurrentX(567);
            p->SetCurrentY(y += 400);
            p->Print(line);
        }
    }
    p->EndDoc();

    const auto words = pdfwords::Read(pdf);
    ASSERT_EQ(words.size(), 2 * std::size(lines)) << "pdftotext -bbox reads the PDF";
    for (size_t i = 0; i < words.size(); ++i) {
        const QString& printed = lines[i % std::size(lines)];
        EXPECT_EQ(words[i].text.toStdString(), printed.toStdString()) << (i < std::size(lines) ? "regular" : "bold");
        EXPECT_EQ(pdfwords::LookAlikes(words[i].text).toStdString(), pdfwords::LookAlikes(printed).toStdString());
    }
}

// DrawWidth n is n tenths of a millimetre on PDF, n pixels on an image;
// lines and boxes end where they are told.
TEST_F(PrinterTest, PenWidthsOnPaperAndOnImages)
{
    const QString pdf = file(QStringLiteral("pens.pdf"));
    auto p = Printer::ForPdf(pdf);
    const int widths[] = {1, 5, 10, 20};
    for (int i = 0; i < 4; ++i) {
        p->SetDrawWidth(widths[i]);
        const double y = 1440 * (1 + i);   // one inch apart
        p->Line(1440, y, 4320, y);
        EXPECT_EQ(p->CurrentX(), 4320);
        EXPECT_EQ(p->CurrentY(), y);
    }
    p->SetDrawWidth(10);
    p->Line(1440, 7200, 4320, 10080, true);
    p->EndDoc();

    constexpr int dpi = 600;
    // The part from the top-left corner to 3.5 inches across, 7.5 down.
    const QImage page = pdfwords::Raster(pdf, dpi, QRect(0, 0, dpi * 7 / 2, dpi * 15 / 2));
    ASSERT_FALSE(page.isNull()) << "pdftoppm renders the PDF";
    for (int i = 0; i < 4; ++i) {
        const int centre = dpi * (1 + i);
        EXPECT_NEAR(pdfwords::DarkRows(page, dpi * 2, centre - 40, centre + 40), widths[i] * 0.1 / 25.4 * dpi, 1.5)
            << "DrawWidth " << widths[i];
    }
    // The box: its edges at 1 and 3 inches across, 5 and 7 inches down, none
    // inside.
    const int mid = dpi * 6;
    EXPECT_NEAR(pdfwords::DarkRows(page, dpi * 2, dpi * 5 - 40, dpi * 5 + 40), 23.6, 1.5);
    EXPECT_EQ(pdfwords::DarkRows(page, dpi * 2, dpi * 5 + 40, dpi * 7 - 40), 0);
    EXPECT_LT(qGray(page.pixel(dpi * 1, mid)), 128);
    EXPECT_LT(qGray(page.pixel(dpi * 3, mid)), 128);
    EXPECT_GT(qGray(page.pixel(dpi * 2, mid)), 128);

    // Images: whole pixels, 96 dpi (15 twips a pixel); line centres on
    // pixel edges for even widths, on pixel centres for odd ones.
    QImage image(400, 400, QImage::Format_RGB32);
    auto i = Printer::ForImage(&image, 96);
    struct { int width; double y; } lines[] = {{1, 1507.5}, {2, 3000}, {3, 4507.5}};
    for (const auto& l : lines) {
        i->SetDrawWidth(l.width);
        i->Line(150, l.y, 4500, l.y);
    }
    i->EndDoc();
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    for (const auto& l : lines)
        EXPECT_EQ(pdfwords::DarkRows(grey, 150, int(l.y / 15) - 10, int(l.y / 15) + 10), l.width)
            << "DrawWidth " << l.width << " on an image";
    EXPECT_EQ(qGray(image.pixel(5, 5)), 255) << "the image is filled white at the first drawing";

    expectNumber(380, [&] { i->SetDrawWidth(0); });
    EXPECT_EQ(i->DrawWidth(), 3);
}

// A job is what lies between the first drawing and EndDoc: its pages, the
// texts with their pages, nothing at all when nothing was drawn.
TEST_F(PrinterTest, OneJobPerEndDocWithItsPages)
{
    const QString pdf = file(QStringLiteral("pages.pdf"));
    auto p = Printer::ForPdf(pdf);
    p->EndDoc();
    EXPECT_FALSE(QFile::exists(pdf)) << "nothing drawn is no job";
    EXPECT_EQ(p->Pages(), 0);

    p->Print(QStringLiteral("第一页"));
    EXPECT_TRUE(p->Active());
    p->NewPage();
    p->Print(QStringLiteral("第二页"));
    EXPECT_FALSE(QFile::exists(pdf)) << "the file appears when the job ends";
    p->EndDoc();
    EXPECT_FALSE(p->Active());
    EXPECT_EQ(p->Pages(), 2);
    EXPECT_EQ(pdfwords::Pages(pdf), 2);
    ASSERT_EQ(p->Texts().size(), 2u);
    EXPECT_EQ(p->Texts()[0].page, 0);
    EXPECT_EQ(p->Texts()[1].page, 1);
    EXPECT_EQ(pdfwords::Read(pdf, 2).at(0).text, QStringLiteral("第二页"));
}

// A PDF that cannot be written is error 482 naming the file, and a job that
// is dropped leaves the file that was there untouched.
TEST_F(PrinterTest, UnwritableFileAndDroppedJob)
{
    const QString missing = file(QStringLiteral("no-such-folder/detail.pdf"));
    auto p = Printer::ForPdf(missing);
    try {
        p->Print(QStringLiteral("收费详单"));
        FAIL() << "no error";
    } catch (const platform::NumberedError& e) {
        EXPECT_EQ(e.Number(), 482);
        EXPECT_TRUE(e.Description().contains(missing)) << e.Description().toStdString();
    }
    EXPECT_FALSE(p->Active());
    p->EndDoc();
    EXPECT_FALSE(QFile::exists(missing));

    const QString kept = file(QStringLiteral("kept.pdf"));
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier document");
    }
    {
        auto q = Printer::ForPdf(kept);
        q->Print(QStringLiteral("半张"));
        q->Line(0, 0, 1000, 1000);
    }   // destroyed before EndDoc: the job is dropped
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("earlier document"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 1) << "no temporary file left behind";
}

// The seat's printer follows section "Printer": an output file is a PDF of
// the configured paper; an unknown or absent printer is error 482; tests can
// put a surface of their own in its place.
TEST_F(PrinterTest, SeatPrinterFromTheSettings)
{
    SaveSetting("Kestrune", "Printer", "Name", "没有这台打印机");
    {
        // A print server that answers and does not know the name.
        testcups::CupsServer server;
        ASSERT_TRUE(server.Started());
        try {
            Printer::ForSeat();
            FAIL() << "no error";
        } catch (const platform::NumberedError& e) {
            EXPECT_EQ(e.Number(), 482);
            EXPECT_EQ(e.Description(), QStringLiteral("打印机错误：找不到打印机“没有这台打印机”"));
        }
    }

    const QString pdf = file(QStringLiteral("seat.pdf"));
    SaveSetting("Kestrune", "Printer", "OutputFile", pdf);
    struct { QString size, orientation; QSizeF points; } papers[] = {
        {"", "", {595, 842}},
        {"A5", "Landscape", {595, 420}},
        {"140x90", "Portrait", {396.85, 255.12}},
    };
    for (const auto& paper : papers) {
        SaveSetting("Kestrune", "Printer", "PageSize", paper.size);
        SaveSetting("Kestrune", "Printer", "Orientation", paper.orientation);
        auto p = Printer::ForSeat();
        p->Print(QStringLiteral("座位"));
        p->EndDoc();
        const QSizeF got = pdfwords::PageSize(pdf);
        EXPECT_NEAR(got.width(), paper.points.width(), 1) << paper.size.toStdString();
        EXPECT_NEAR(got.height(), paper.points.height(), 1) << paper.size.toStdString();
        EXPECT_NEAR(p->ScaleWidth(), paper.points.width() * 20, 40) << "the whole sheet is drawable on PDF";
    }

    DeleteSetting("Kestrune", "Printer");
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        expectNumber(482, [] { Printer::ForSeat(); });

    int made = 0;
    auto old = Printer::SetPrinterFactory([&] {
        ++made;
        return Printer::ForNull();
    });
    EXPECT_NE(Printer::ForSeat(), nullptr);
    EXPECT_EQ(made, 1);
    Printer::SetPrinterFactory(std::move(old));
}

// The surface that only measures measures as the PDF does, and draws nothing.
TEST_F(PrinterTest, NullSurfaceMeasuresLikeThePdf)
{
    auto pdf = Printer::ForPdf(file(QStringLiteral("measure.pdf")));
    auto null = Printer::ForNull();
    for (float size : {9.f, 10.f, 16.f}) {
        for (bool bold : {false, true}) {
            for (auto* p : {pdf.get(), null.get()}) {
                p->SetFontSize(size);
                p->SetFontBold(bold);
            }
            for (const QString text : {"收费流水号:", "Box2 机顶盒", "196.50"}) {
                EXPECT_DOUBLE_EQ(null->TextWidth(text), pdf->TextWidth(text));
                EXPECT_DOUBLE_EQ(null->TextHeight(text), pdf->TextHeight(text));
            }
        }
    }
    EXPECT_NEAR(null->ScaleWidth(), 11906, 20);
    EXPECT_NEAR(null->ScaleHeight(), 16838, 20);
    null->Print(QStringLiteral("无"));
    null->EndDoc();
    EXPECT_EQ(null->Pages(), 1);
    ASSERT_EQ(null->Texts().size(), 1u);
    EXPECT_EQ(null->Texts()[0].text, QStringLiteral("无"));
}

}  // namespace
