// The dispatcher: which layout draws a mode, what a layout sees while it
// draws, and one print job per doPrint.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "core/common/AppError.h"
#include "platform/Error.h"
#include "platform/printer/PdfWords.h"
#include "platform/printer/Printer.h"
#include "platform/settings/Settings.h"
#include "printing/TblPrint.h"
#include "printing/basPrintTv.h"
#include "support/TestEnv.h"

namespace {

using platform::Printer;

// What the test layout saw when it ran.
struct Seen {
    int runs = 0;
    float scale = 0, left = 0;
    bool taoDa = false;
    int cardLine = -1;
    QVariantList items;
    Printer* out = nullptr;
} seen;

void recordingLayout()
{
    ++seen.runs;
    seen.scale = basPrintTv::sngScale;
    seen.left = basPrintTv::sngLeft;
    seen.taoDa = basPrintTv::bTaoDa;
    seen.cardLine = basPrintTv::iCardLine;
    seen.items = basPrintTv::cItems;
    seen.out = basPrintTv::objOut;
    basPrintTv::PrintAt(1134, 1134, QStringLiteral("派工单"));
}

// A document with nothing to draw.
void blankLayout() {}

void failingLayout()
{
    basPrintTv::PrintAt(1134, 1134, QStringLiteral("半张"));
    throw AppError(AppError::errInvalidCall, QStringLiteral("版式出错"));
}

class TblPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        seen = Seen();
        dir = testenv::NewFolder(QStringLiteral("tblprint"));
    }
    void TearDown() override
    {
        for (int mode : {1, 2, 3, 4, 5, 8, 9, 10})
            basPrintTv::SetLayoutForTests(mode, nullptr);
        Printer::SetPrinterFactory(nullptr);
    }
    // The seat's printer becomes job-1.pdf, job-2.pdf … in the test's folder.
    void printToNumberedPdfs()
    {
        Printer::SetPrinterFactory([this] {
            return Printer::ForPdf(QDir(dir).filePath(QStringLiteral("job-%1.pdf").arg(++jobs)));
        });
    }
    QString job(int n) const { return QDir(dir).filePath(QStringLiteral("job-%1.pdf").arg(n)); }
    QString dir;
    int jobs = 0;
};

// Each named mode has its layout and every other mode prints the work order;
// a test layout takes the place of the document its mode prints, and a
// layout taken away leaves its mode without one.
TEST_F(TblPrintTest, LayoutTable)
{
    const std::pair<int, basPrintTv::Layout> named[] = {
        {1, &basPrintTv::PrintDengJiBiao}, {2, &basPrintTv::PrintYeWuJiLuHang}, {3, &basPrintTv::PrintJiaoFeiJiLuHang},
        {4, &basPrintTv::PrintShouJu},     {8, &basPrintTv::PrintXiangDan},     {9, &basPrintTv::PrintPingJu},
        {10, &basPrintTv::PrintFaPiao},    {5, &basPrintTv::PrintPaiGongDan},
    };
    for (auto [mode, layout] : named)
        EXPECT_EQ(basPrintTv::LayoutFor(mode), layout) << mode;
    for (int mode : {0, 6, 7, 11, -1})
        EXPECT_EQ(basPrintTv::LayoutFor(mode), &basPrintTv::PrintPaiGongDan) << mode;

    basPrintTv::SetLayoutForTests(6, &recordingLayout);
    for (int mode : {0, 5, 6, 7, 11, -3})
        EXPECT_EQ(basPrintTv::LayoutFor(mode), &recordingLayout) << "mode " << mode << " prints the work order";
    EXPECT_EQ(basPrintTv::LayoutFor(4), &basPrintTv::PrintShouJu);
    basPrintTv::SetLayoutMissingForTests(4);
    EXPECT_FALSE(basPrintTv::LayoutBuilt(4));
    basPrintTv::SetLayoutForTests(4, nullptr);
    EXPECT_TRUE(basPrintTv::LayoutBuilt(4));
    basPrintTv::SetLayoutForTests(8, &recordingLayout);
    EXPECT_EQ(basPrintTv::LayoutFor(8), &recordingLayout);
    basPrintTv::SetLayoutForTests(8, nullptr);
    EXPECT_EQ(basPrintTv::LayoutFor(8), &basPrintTv::PrintXiangDan);
}

// doPrint binds the document afresh (settings changed after SetInfo count,
// the caller's pre-printed flag does not), draws at scale 1 on pObj without
// ending a job there, and leaves the preview's zoom as it was.
TEST_F(TblPrintTest, DoPrintBindsAfreshAtFullSizeAndKeepsTheZoom)
{
    basPrintTv::SetLayoutForTests(5, &recordingLayout);
    SaveSetting("Kestrune", "Print7", "sngBi", "1.5");
    SaveSetting("Kestrune", "Print7", "sngLeft", "20");
    auto surface = Printer::ForNull();

    TblPrint p;
    p.bWithPrinter = false;
    p.pObj = surface.get();
    p.iPrintTvMode = 7;
    p.blnTaoDa = true;
    p.cContent = {QStringLiteral("派工单号"), 3};
    p.SetInfo();
    EXPECT_EQ(basPrintTv::sngScale, 1.5f);
    EXPECT_FALSE(basPrintTv::bTaoDa) << "the stored setting replaces the caller's flag";
    EXPECT_EQ(basPrintTv::objOut, surface.get());

    SaveSetting("Kestrune", "Print7", "sngLeft", "30");
    p.doPrint(4);
    EXPECT_EQ(seen.runs, 1);
    EXPECT_EQ(seen.scale, 1.f) << "paper is drawn at full size";
    EXPECT_EQ(seen.left, 30.f) << "the settings at the time of printing";
    EXPECT_EQ(seen.cardLine, 4);
    EXPECT_EQ(seen.items, p.cContent);
    EXPECT_EQ(seen.out, surface.get());
    EXPECT_EQ(basPrintTv::sngScale, 1.5f) << "the preview keeps its zoom";
    EXPECT_TRUE(surface->Active()) << "no job is ended on pObj";
    EXPECT_EQ(surface->Pages(), 0);
}

// Every doPrint is one job of its own on a printer bound afresh, ended and
// sent before doPrint returns; SetInfo alone opens no printer.
TEST_F(TblPrintTest, OneJobPerDoPrint)
{
    basPrintTv::SetLayoutForTests(5, &recordingLayout);
    printToNumberedPdfs();
    TblPrint p;
    p.bWithPrinter = true;
    p.iPrintTvMode = 5;
    p.SetInfo();
    EXPECT_EQ(jobs, 0) << "binding alone opens no printer";
    p.doPrint(0);
    ASSERT_TRUE(QFile::exists(job(1))) << "the job is sent when doPrint returns";
    p.doPrint(0);
    ASSERT_TRUE(QFile::exists(job(2)));
    for (int n : {1, 2}) {
        EXPECT_EQ(pdfwords::Pages(job(n)), 1);
        const auto words = pdfwords::Read(job(n));
        ASSERT_EQ(words.size(), 1u);
        EXPECT_EQ(words[0].text, QStringLiteral("派工单"));
    }

    // A layout that draws nothing opens no job and sends nothing.
    basPrintTv::SetLayoutForTests(4, &blankLayout);
    p.iPrintTvMode = 4;
    p.doPrint(0);
    EXPECT_FALSE(QFile::exists(job(3)));
    EXPECT_EQ(seen.runs, 2);
}

// A layout that fails ends the job unsent; the error and the zoom are the
// caller's as before.
TEST_F(TblPrintTest, AFailingLayoutDropsTheJob)
{
    basPrintTv::SetLayoutForTests(5, &failingLayout);
    SaveSetting("Kestrune", "Print5", "sngBi", "0.5");
    printToNumberedPdfs();
    TblPrint p;
    p.bWithPrinter = true;
    p.iPrintTvMode = 5;
    try {
        p.doPrint(0);
        FAIL() << "no error";
    } catch (const platform::NumberedError& e) {
        EXPECT_EQ(e.Number(), 5);
    }
    EXPECT_FALSE(QFile::exists(job(1))) << "nothing half drawn is sent";
    EXPECT_EQ(basPrintTv::sngScale, 0.5f);
    EXPECT_EQ(basPrintTv::objOut, nullptr) << "no surface left bound that is gone";

    // No printer at all: binding alone needs none (the settings window binds
    // too); printing reaches the caller with the error.
    Printer::SetPrinterFactory([]() -> std::unique_ptr<Printer> {
        throw platform::NumberedError(482, QStringLiteral("打印机错误：这台电脑没有安装打印机"));
    });
    EXPECT_NO_THROW(p.SetInfo());
    try {
        p.doPrint(0);
        FAIL() << "no error";
    } catch (const platform::NumberedError& e) {
        EXPECT_EQ(e.Number(), 482);
    }
}

}  // namespace
