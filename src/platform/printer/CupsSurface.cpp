// The seat's printer through CUPS, at its high resolution, the layout origin
// at the top-left corner of the printable area (the device's own minimum
// margins). QPrinter spools the job into a file of its own and hands it to
// CUPS at the end, so an aborted job never reaches the printer. The service
// is asked (with a bounded wait) before the printer is made, since QPrinter's
// constructor asks it too and would wait a minute on one that does not
// answer, and again right before the job is handed over; Qt does not look at
// the server's answer, so it is checked after.
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/printer/CupsService.h"
#include "platform/printer/PrinterImpl.h"

namespace platform {

namespace {

// Below this the titles are centred visibly off and texts come out narrow.
constexpr int kLeastDpi = 300;

class CupsSurface : public Printer::Impl {
public:
    CupsSurface(const QString& name, const QPageSize& size, QPageLayout::Orientation orientation)
        : printer_(QPrinter::HighResolution), name_(name)
    {
        // QPrinter quietly turns an unknown name into a PDF writer with no
        // file: ask CUPS first.
        if (QPrinterInfo::printerInfo(name).isNull())
            throw PrinterError(QStringLiteral("找不到打印机“%1”").arg(name));
        printer_.setOutputFormat(QPrinter::NativeFormat);
        printer_.setPrinterName(name);
        if (!printer_.isValid() || printer_.outputFormat() != QPrinter::NativeFormat)
            throw PrinterError(QStringLiteral("找不到打印机“%1”").arg(name));
        printer_.setDocName(QStringLiteral("有线电视收费"));
        if (printer_.resolution() < kLeastDpi)
            printer_.setResolution(kLeastDpi);
        SetPrintablePage(printer_, size, orientation);
    }

    QPaintDevice* Device() override { return &printer_; }
    double Dpi() const override { return printer_.resolution(); }
    QSizeF AreaPixels() const override { return printer_.pageLayout().paintRectPixels(printer_.resolution()).size(); }

    void Open() override
    {
        if (!painter.begin(&printer_))
            throw PrinterError(QStringLiteral("无法打开打印机“%1”").arg(name_));
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    }
    void Page() override
    {
        if (!printer_.newPage())
            throw PrinterError(QStringLiteral("打印机“%1”拒绝了新的一页").arg(name_));
    }
    void Close() override
    {
        EndCupsJob(painter, printer_, name_);
    }
    void Abort() override
    {
        printer_.abort();
        painter.end();
    }

private:
    QPrinter printer_;
    QString name_;
};

}  // namespace

QString CupsDestination(const QString& name)
{
    if (!name.isEmpty())
        return name;
    const QString target = QPrinterInfo::defaultPrinterName();
    if (!target.isEmpty())
        return target;
    // CUPS without a default destination: the one printer there is (or the
    // first), as a seat with printers expects to print somewhere.
    const QStringList names = QPrinterInfo::availablePrinterNames();
    return names.isEmpty() ? QString() : names.front();
}

void SetPrintablePage(QPrinter& printer, const QPageSize& size, QPageLayout::Orientation orientation)
{
    if (size.isValid())
        printer.setPageSize(size);
    printer.setPageOrientation(orientation);
    printer.setFullPage(false);
    const QPageLayout layout = printer.pageLayout();
    printer.setPageMargins(layout.minimumMargins(), layout.units());
}

std::unique_ptr<Printer::Impl> MakeCupsSurface(const QString& name, const QPageSize& size,
                                               QPageLayout::Orientation orientation)
{
    const QString target = ReadyCupsDestination(name);
    return std::make_unique<CupsSurface>(target, size, orientation);
}

}  // namespace platform
