// The two buttons of the settings window. 打印: one job on the seat's
// printer at full size, with the offsets and 套打 as the window has them and
// the card line of the last real print before the window opened; a printer
// that fails is reported, and the window stays. 设置: the seat's printer
// dialog, and the page picture sized for the paper chosen there.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>

#include <vector>

#include "fPrintSupport.h"
#include "platform/Error.h"
#include "printing/fPrintUpDown.h"
#include "support/ModalHand.h"
#include "support/Notices.h"

using namespace fprinttest;

namespace {

struct LayoutRun {
    float scale, left, top;
    bool taoDa;
    int cardLine;
    platform::Printer* out;
};
std::vector<LayoutRun> g_runs;

void recordingLayout()
{
    g_runs.push_back({basPrintTv::sngScale, basPrintTv::sngLeft, basPrintTv::sngTop, basPrintTv::bTaoDa,
                      basPrintTv::iCardLine, basPrintTv::objOut});
    basPrintTv::PrintAt(0, 0, QStringLiteral("缴费"));
}

}  // namespace

TEST_F(PrintWindow, PrintButtonPrintsOnceAtFullSizeWithTheWindowsValues)
{
    g_runs.clear();
    basPrintTv::SetLayoutForTests(3, &recordingLayout);
    // The last real print of the run put its line 7 on the payment card.
    auto card = platform::Printer::ForNull();
    TblPrint earlier;
    earlier.pObj = card.get();
    earlier.iPrintTvMode = 3;
    earlier.SetInfo();
    earlier.doPrint(7);

    fPrint* w = Setup(3, {QStringLiteral("2024-05-10")});
    for (int i = 0; i < 2; ++i)
        w->UpDown3->StepUp();
    w->UpdBi->StepUp();
    w->cekTaoDa->click();
    // Printed meanwhile on another line: the window keeps its own.
    earlier.doPrint(9);

    int jobs = 0;
    platform::Printer* made = nullptr;
    const QString file = dir + QStringLiteral("/job.pdf");
    platform::Printer::SetPrinterFactory([&] {
        ++jobs;
        auto p = platform::Printer::ForPdf(file);
        made = p.get();
        return p;
    });
    g_runs.clear();
    w->cmdPrint->click();
    EXPECT_EQ(jobs, 1);
    EXPECT_TRUE(QFile::exists(file)) << "the job is ended and sent";
    std::vector<LayoutRun> printed;
    for (const LayoutRun& r : g_runs)
        if (r.out == made)
            printed.push_back(r);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].scale, 1.f) << "paper at full size whatever the zoom";
    EXPECT_EQ(printed[0].top, 12.f);
    EXPECT_EQ(printed[0].left, 10.f);
    EXPECT_TRUE(printed[0].taoDa);
    EXPECT_EQ(printed[0].cardLine, 7);
    EXPECT_EQ(Stored(3, "sngTop"), QStringLiteral("<none>")) << "printing stores nothing";
    EXPECT_EQ(basPrintTv::objOut, card.get()) << "the shared state is put back";

    // No printer: the operator is told, and the window stays as it was.
    testenv::Notices notices;
    platform::Printer::SetPrinterFactory([]() -> std::unique_ptr<platform::Printer> {
        throw platform::NumberedError(482, QStringLiteral("打印机错误：这台电脑没有安装打印机"));
    });
    w->cmdPrint->click();
    EXPECT_TRUE(notices.HasStart(QStringLiteral("打印机错误：这台电脑没有安装打印机"))) << notices.Texts().join('|').toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Doc().top, 12.f);
}

TEST_F(PrintWindow, SetupButtonChoosesThePaperAndThePagePictureFollows)
{
    fPrint* w = Setup(8, kDetail);
    // A4: 11906 twips wide, two thirds at 15 a pixel, less half the offset.
    EXPECT_NEAR(w->picP->width(), 529 - 10 * 56.7 / 2 / 15, 1);
    w->cmdSetup->click();
    auto* dialog = w->findChild<QPrintDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible()) << "open over the window, which goes on";

    // The operator picks A5 in 属性 and confirms both.
    testenv::ModalHand hand([&](QWidget* modal) {
        auto* sizes = modal->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        if (modal == dialog || !sizes)
            return;
        for (int i = 0; i < sizes->count(); ++i)
            if (sizes->itemData(i).value<QPageSize>().id() == QPageSize::A5)
                sizes->setCurrentIndex(i);
        auto* setup = qobject_cast<QDialog*>(modal);
        QTimer::singleShot(0, setup, [setup] { setup->accept(); });
    });
    auto* properties = dialog->findChild<QPushButton*>(QStringLiteral("properties"));
    ASSERT_NE(properties, nullptr);
    properties->click();
    dialog->accept();
    EXPECT_EQ(GetSetting("Kestrune", "Printer", "PageSize"), QStringLiteral("A5"));
    // A5: 8391 twips wide.
    EXPECT_NEAR(w->picP->width(), 8391 / 1.5 / 15 - 10 * 56.7 / 2 / 15, 1);
    EXPECT_NEAR(w->Doc().scale, 373 * 15.0 / 8391, 1e-3);
}
