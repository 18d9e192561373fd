#include "platform/printer/SeatPrinterDialog.h"

#include <QChildEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include "platform/Dialogs.h"
#include "platform/printer/CupsService.h"
#include "platform/printer/PrinterImpl.h"

namespace platform {

namespace {

// Qt's lookups of printers wait a minute per request on a print service that
// takes connections and does not answer; one that is not running fails them
// at once.
bool ServiceAnswers() { return AskPrintService().state == PrintService::Answers; }

}  // namespace

void ApplySeatPrinter(const SeatPrinter& seat, QPrinter& printer)
{
    if (!seat.outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(seat.outputFile);
    } else if (ServiceAnswers()) {
        const QString name = seat.name.isEmpty() ? QPrinterInfo::defaultPrinterName() : seat.name;
        printer.setOutputFormat(QPrinter::NativeFormat);
        if (!name.isEmpty())
            printer.setPrinterName(name);
    }
    if (seat.pageSize.isValid())
        printer.setPageSize(seat.pageSize);
    printer.setPageOrientation(seat.orientation);
}

SeatPrinter SeatPrinterOf(const QPrinter& printer, const SeatPrinter& before)
{
    SeatPrinter seat;
    const QPageLayout layout = printer.pageLayout();
    seat.pageSize = layout.pageSize();
    seat.orientation = layout.orientation();
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        seat.outputFile = printer.outputFileName();
        seat.name = before.name;
        return seat;
    }
    seat.name = printer.printerName();
    if (before.name.isEmpty() && (seat.name.isEmpty() || (ServiceAnswers() && seat.name == QPrinterInfo::defaultPrinterName())))
        seat.name.clear();
    return seat;
}

namespace {

// The paper is set in the dialog's 属性 window (Qt's page set-up, made when
// first opened). It lists named sizes only, so a custom form preset in the
// printer shows there as the first size, and OK would store that: each time
// it is shown, until the operator has pressed OK in it, it is set to 自定义
// with the form's size. Found by the names Qt gives its controls; where
// they are missing the window is left as Qt made it.
class PaperPreset : public QObject {
public:
    PaperPreset(QPrintDialog* dialog, const QPageLayout& preset) : QObject(dialog), preset_(preset)
    {
        dialog->installEventFilter(this);
    }

    // The page set-up window of the dialog, once made.
    static QDialog* PageSetup(QPrintDialog* dialog)
    {
        for (QDialog* d : dialog->findChildren<QDialog*>())
            if (d->findChild<QComboBox*>(QStringLiteral("pageSizeCombo")))
                return d;
        return nullptr;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::ChildAdded)
            static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        else if (watched != parent() && event->type() == QEvent::Show)
            if (auto* d = qobject_cast<QDialog*>(watched); d && d->result() != QDialog::Accepted)
                ShowCustom(d);
        return false;
    }

private:
    void ShowCustom(QDialog* setup) const
    {
        auto* sizes = setup->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        auto* units = setup->findChild<QComboBox*>(QStringLiteral("unitCombo"));
        auto* width = setup->findChild<QDoubleSpinBox*>(QStringLiteral("pageWidth"));
        auto* height = setup->findChild<QDoubleSpinBox*>(QStringLiteral("pageHeight"));
        if (!sizes || !units || !width || !height || preset_.pageSize().id() != QPageSize::Custom)
            return;
        // Every named size carries its QPageSize; 自定义 carries nothing.
        int custom = -1;
        for (int i = 0; i < sizes->count() && custom < 0; ++i)
            if (!sizes->itemData(i).isValid())
                custom = i;
        const int mm = units->findData(QVariant::fromValue(QPageLayout::Millimeter));
        if (custom < 0 || mm < 0)
            return;
        units->setCurrentIndex(mm);
        sizes->setCurrentIndex(custom);
        // The boxes hold the page as it lies.
        const QSizeF size = preset_.fullRect(QPageLayout::Millimeter).size();
        width->setValue(size.width());
        height->setValue(size.height());
    }

    QPageLayout preset_;
};

}  // namespace

void ChooseSeatPrinter(QWidget* owner, std::function<void()> chosen)
{
    // The printer and the dialog ask the print service through Qt, which
    // would keep the seat waiting minutes on one that does not answer.
    if (const PrintServiceState service = AskPrintService(); service.state == PrintService::Silent) {
        MsgBox(owner, PrinterError(service.problem).Description(), MsgIcon::Exclamation);
        return;
    }
    const SeatPrinter before = ReadSeatPrinter();
    // The dialog works on the printer it is given, which must outlive it.
    auto* printer = new QPrinter(QPrinter::HighResolution);
    ApplySeatPrinter(before, *printer);
    auto* dialog = new QPrintDialog(printer, owner);
    QObject::connect(dialog, &QObject::destroyed, [printer] { delete printer; });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("SeatPrinterDialog"));
    dialog->setWindowTitle(QStringLiteral("打印设置"));
    // Nothing is printed here: only the printer, the paper and a file.
    dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("确定"));
    new PaperPreset(dialog, printer->pageLayout());
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, printer, before, chosen = std::move(chosen)] {
        SeatPrinter seat = SeatPrinterOf(*printer, before);
        // Paper the operator did not choose (属性 never confirmed) stays as
        // the seat had it: Qt fills in a size of its own otherwise.
        if (const QDialog* setup = PaperPreset::PageSetup(dialog); setup && setup->result() != QDialog::Accepted) {
            seat.pageSize = before.pageSize;
            seat.orientation = before.orientation;
        }
        WriteSeatPrinter(seat);
        if (chosen)
            chosen();
    });
    dialog->open();
}

}  // namespace platform
