// The seat's choice of printer and paper: kept in section "Printer" and
// carried into the printer dialog and back without losing anything, the
// printable page the settings window sizes its picture by, and the dialog
// itself storing only on OK.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/Dialogs.h"
#include "platform/printer/SeatPrinter.h"
#include "platform/printer/SeatPrinterDialog.h"
#include "platform/settings/Settings.h"
#include "platform/printer/ServerWaits.h"
#include "support/ModalHand.h"
#include "support/TestEnv.h"

namespace {

using platform::SeatPrinter;

QString setting(const char* key) { return GetSetting("Kestrune", "Printer", QString::fromLatin1(key)); }

QPageSize mm(double w, double h) { return QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch); }

QPrintDialog* openDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QPrintDialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

class SeatPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        dir = testenv::NewFolder(QStringLiteral("seat"));
    }
    QString dir;
};

}  // namespace

TEST_F(SeatPrinterTest, PageSizeTextReadsBack)
{
    const struct {
        QPageSize size;
        const char* text;
    } cases[] = {
        {QPageSize(QPageSize::A4), "A4"},
        {QPageSize(QPageSize::Letter), "Letter"},
        {mm(140, 90), "140x90"},
        {mm(140.5, 90), "140.5x90"},
        {mm(241, 93.1), "241x93.1"},
        {mm(210, 297), "A4"},   // a custom size that is a named one
        {QPageSize(), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::PageSizeText(c.size), QString::fromUtf8(c.text)) << c.text;
        if (c.size.isValid()) {
            EXPECT_TRUE(platform::ParsePageSize(platform::PageSizeText(c.size)).isEquivalentTo(c.size)) << c.text;
        }
    }
}

// Whatever the seat keeps goes into a QPrinter (as the dialog gets it) and
// comes out as it was; written and read again, it is the same too.
TEST_F(SeatPrinterTest, SettingsAndPrinterRoundTrip)
{
    const QString pdf = QDir(dir).filePath(QStringLiteral("out.pdf"));
    const struct {
        const char* name;
        SeatPrinter seat;
    } cases[] = {
        {"PDF, A5 landscape", {QString(), QPageSize(QPageSize::A5), QPageLayout::Landscape, pdf}},
        {"PDF, a custom form", {QString(), mm(241, 93), QPageLayout::Portrait, pdf}},
        {"PDF, keeps the printer it had named", {QStringLiteral("前台"), QPageSize(QPageSize::B5), QPageLayout::Portrait, pdf}},
    };
    for (const auto& c : cases) {
        platform::WriteSeatPrinter(c.seat);
        const SeatPrinter read = platform::ReadSeatPrinter();
        QPrinter printer(QPrinter::HighResolution);
        platform::ApplySeatPrinter(read, printer);
        EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat) << c.name;
        EXPECT_EQ(printer.outputFileName(), pdf) << c.name;
        const SeatPrinter back = platform::SeatPrinterOf(printer, read);
        EXPECT_EQ(back.name, c.seat.name) << c.name;
        EXPECT_TRUE(back.pageSize.isEquivalentTo(c.seat.pageSize)) << c.name;
        EXPECT_EQ(back.orientation, c.seat.orientation) << c.name;
        EXPECT_EQ(back.outputFile, c.seat.outputFile) << c.name;
    }

    // Leaving the file: the printer that was named, or the CUPS default
    // that none names.
    SeatPrinter seat{QString(), QPageSize(QPageSize::A4), QPageLayout::Portrait, QString()};
    QPrinter printer(QPrinter::HighResolution);
    platform::ApplySeatPrinter(seat, printer);
    const SeatPrinter back = platform::SeatPrinterOf(printer, seat);
    EXPECT_EQ(back.name, QString()) << "the default destination stays unnamed";
    EXPECT_EQ(back.outputFile, QString());
    EXPECT_TRUE(back.pageSize.isEquivalentTo(QPageSize(QPageSize::A4)));
}

// The page picture's page: the whole paper for a PDF file, A4 portrait when
// no paper is set; and with no printer in CUPS, the paper itself.
TEST_F(SeatPrinterTest, PrintableTwips)
{
    const struct {
        const char* pageSize;
        const char* orientation;
        bool file;
        QSizeF twips;
    } cases[] = {
        {"", "", true, {11906, 16838}},
        {"A5", "Landscape", true, {11906, 8391}},
        {"241x93", "Portrait", true, {13663, 5272}},
        {"", "", false, {11906, 16838}},
        {"B5", "", false, {9978, 14173}},
    };
    const bool noPrinters = QPrinterInfo::availablePrinterNames().isEmpty();
    for (const auto& c : cases) {
        if (!c.file && !noPrinters)
            continue;   // a real printer's margins are its own
        SaveSetting("Kestrune", "Printer", "PageSize", QString::fromLatin1(c.pageSize));
        SaveSetting("Kestrune", "Printer", "Orientation", QString::fromLatin1(c.orientation));
        SaveSetting("Kestrune", "Printer", "OutputFile", c.file ? QDir(dir).filePath(QStringLiteral("p.pdf")) : QString());
        const QSizeF got = platform::SeatPrintableTwips();
        EXPECT_NEAR(got.width(), c.twips.width(), 3) << c.pageSize;
        EXPECT_NEAR(got.height(), c.twips.height(), 3) << c.pageSize;
    }
}

// OK stores what the dialog holds and then tells the caller; Cancel stores
// nothing and tells nobody.
TEST_F(SeatPrinterTest, DialogStoresOnOkOnly)
{
    const QString pdf = QDir(dir).filePath(QStringLiteral("seat.pdf"));
    platform::WriteSeatPrinter({QString(), QPageSize(QPageSize::A5), QPageLayout::Landscape, pdf});
    int chosen = 0;

    platform::ChooseSeatPrinter(nullptr, [&] { ++chosen; });
    QPrintDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr) << "the dialog is open when the call returns";
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("打印设置"));
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(dialog->printer()->outputFileName(), pdf) << "preset from the settings";
    dialog->printer()->setPageOrientation(QPageLayout::Portrait);
    dialog->reject();
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(setting("Orientation"), QStringLiteral("Landscape")) << "Cancel stores nothing";
    QTest::qWait(0);

    platform::ChooseSeatPrinter(nullptr, [&] { ++chosen; });
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->accept();
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(setting("OutputFile"), pdf);
    EXPECT_EQ(setting("Orientation"), QStringLiteral("Landscape"));
    EXPECT_EQ(setting("PageSize"), QStringLiteral("A5"));
    EXPECT_EQ(setting("Name"), QString());
}

// A custom form survives the dialog: pressing OK without opening 属性 keeps
// it, and 属性 shows it as 自定义 with its size, where a named size can be
// chosen instead.
TEST_F(SeatPrinterTest, DialogKeepsACustomFormUntilAnotherPaperIsChosen)
{
    const QString pdf = QDir(dir).filePath(QStringLiteral("form.pdf"));
    // A form 241 mm wide and 93 mm high, fed across.
    platform::WriteSeatPrinter({QString(), mm(93, 241), QPageLayout::Landscape, pdf});

    platform::ChooseSeatPrinter(nullptr);
    QPrintDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->accept();
    EXPECT_EQ(setting("PageSize"), QStringLiteral("93x241"));
    EXPECT_EQ(setting("Orientation"), QStringLiteral("Landscape"));
    QTest::qWait(0);

    platform::ChooseSeatPrinter(nullptr);
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    auto* properties = dialog->findChild<QPushButton*>(QStringLiteral("properties"));
    ASSERT_NE(properties, nullptr);
    QString shown;
    double width = 0, height = 0;
    testenv::ModalHand hand([&](QWidget* modal) {
        auto* setup = qobject_cast<QDialog*>(modal);
        auto* sizes = modal->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        if (!setup || setup == dialog || !sizes)
            return;
        shown = sizes->currentText();
        width = modal->findChild<QDoubleSpinBox*>(QStringLiteral("pageWidth"))->value();
        height = modal->findChild<QDoubleSpinBox*>(QStringLiteral("pageHeight"))->value();
        for (int i = 0; i < sizes->count(); ++i)
            if (sizes->itemData(i).value<QPageSize>().id() == QPageSize::A5)
                sizes->setCurrentIndex(i);
        QTimer::singleShot(0, setup, [setup] { setup->accept(); });
    });
    properties->click();
    EXPECT_TRUE(shown.contains(QStringLiteral("Custom")) || shown.contains(QStringLiteral("自定义")))
        << shown.toStdString();
    EXPECT_NEAR(width, 241, 0.5);
    EXPECT_NEAR(height, 93, 0.5);
    dialog->accept();
    EXPECT_EQ(setting("PageSize"), QStringLiteral("A5"));
}

// A print service that takes connections and never answers keeps the seat
// waiting a few seconds, not minutes: the page picture takes the whole paper,
// and the printer dialog is replaced by a message saying so.
TEST_F(SeatPrinterTest, AServiceThatDoesNotAnswerIsToldNotWaitedFor)
{
    testcups::CupsServer server;
    ASSERT_TRUE(server.Started());
    platform::WriteSeatPrinter({QString(), QPageSize(QPageSize::A5), QPageLayout::Landscape, QString()});
    constexpr int kBoundMs = testcups::kFrozenBoundMs;
    server.Freeze();
    QElapsedTimer clock;
    {
        testcups::ThawAfter bound(server, kBoundMs);
        clock.start();
        const QSizeF twips = platform::SeatPrintableTwips();
        EXPECT_LT(clock.elapsed(), kBoundMs);
        EXPECT_NEAR(twips.width(), 11906, 3);
        EXPECT_NEAR(twips.height(), 8391, 3);
    }
    platform::ScriptedDialogs d;
    {
        testcups::ThawAfter bound(server, kBoundMs);
        clock.start();
        platform::ChooseSeatPrinter(nullptr);
        EXPECT_LT(clock.elapsed(), kBoundMs);
    }
    server.Thaw();
    if (QPrintDialog* dialog = openDialog()) {
        ADD_FAILURE() << "the dialog opened";
        dialog->reject();
    }
    ASSERT_EQ(d.Requests().size(), 1);
    EXPECT_EQ(d.Requests()[0].text.toStdString(), "打印机错误：打印服务没有响应（等待了3秒）");
}
