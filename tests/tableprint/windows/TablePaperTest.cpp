// Where the panel's printing goes: a stand-in paper when one is set, the
// seat's PDF file when its printer settings name one and no printer was
// picked for this run.
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/printer/CurrentPrinter.h"
#include "platform/printer/SeatPrinter.h"
#include "support/TestEnv.h"
#include "tableprint/TablePaper.h"

using namespace tableprint;

TEST(TablePaperChoice, TheSeatsPdfFileWhenNoPrinterIsNamed)
{
    testenv::ClearSettings();
    platform::SetCurrentPrinterName(QString());
    QTemporaryDir dir;
    platform::SeatPrinter seat;
    seat.outputFile = dir.filePath(QStringLiteral("seat.pdf"));
    platform::WriteSeatPrinter(seat);

    auto paper = CurrentPaper();
    ASSERT_TRUE(paper);
    EXPECT_GE(paper->Dpi(), 300);
    // A4 from the paper's corner.
    EXPECT_NEAR(paper->AreaPixels().width() / paper->Dpi() * 25.4, 210, 1);
    EXPECT_NEAR(paper->AreaPixels().height() / paper->Dpi() * 25.4, 297, 1);
    QPainter& p = paper->BeginPage();
    p.drawLine(0, 0, 100, 100);
    paper->EndPage();
    paper->Finish();
    EXPECT_TRUE(QFile::exists(seat.outputFile));
    EXPECT_EQ(paper->PagesEnded(), 1);
    testenv::ClearSettings();
}

TEST(TablePaperChoice, AStandInPaperTakesThePrintingAndGivesItBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("stand-in.pdf"));
    int made = 0;
    PaperFactory before = SetPaperFactory([&] {
        ++made;
        return PdfPaper(file);
    });
    EXPECT_TRUE(CurrentPaper());
    EXPECT_EQ(made, 1);
    PaperFactory mine = SetPaperFactory(std::move(before));
    EXPECT_TRUE(bool(mine));
}
