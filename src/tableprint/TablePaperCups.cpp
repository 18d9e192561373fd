// The panel's paper: a CUPS printer at its high resolution, A4, the origin at
// the printable area's corner, every page a print job of its own (QPrinter
// spools a job into a file of its own and hands it to CUPS at its end, so a
// dropped page never reaches the printer); or the seat's PDF file. The
// print service is asked (with a bounded wait) before each QPrinter is made,
// as its constructor asks it too and would wait a minute on a service that
// does not answer, and again right before each page is handed over; a page
// the server did not take is not counted.
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/printer/CupsService.h"
#include "platform/printer/CurrentPrinter.h"
#include "platform/printer/PrinterImpl.h"
#include "platform/printer/SeatPrinter.h"
#include "tableprint/TablePaper.h"

namespace tableprint {

namespace {

// Below this the titles are centred visibly off and texts come out narrow.
constexpr int kLeastDpi = 300;

void SetUp(QPrinter& printer, const QString& name)
{
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(name);
    if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat)
        throw platform::PrinterError(QStringLiteral("找不到打印机“%1”").arg(name));
    printer.setDocName(QStringLiteral("打印记录集"));
    if (printer.resolution() < kLeastDpi)
        printer.setResolution(kLeastDpi);
    platform::SetPrintablePage(printer, QPageSize(QPageSize::A4), QPageLayout::Portrait);
}

class CupsTablePaper : public TablePaper {
public:
    explicit CupsTablePaper(const QString& name) : measure_(QPrinter::HighResolution), name_(name)
    {
        // QPrinter quietly turns an unknown name into a PDF writer with no
        // file: ask CUPS first.
        if (QPrinterInfo::printerInfo(name).isNull())
            throw platform::PrinterError(QStringLiteral("找不到打印机“%1”").arg(name));
        SetUp(measure_, name);
    }
    ~CupsTablePaper() override { drop(); }

    QPaintDevice* Device() override { return &measure_; }
    double Dpi() const override { return measure_.resolution(); }
    QSizeF AreaPixels() const override { return measure_.pageLayout().paintRectPixels(measure_.resolution()).size(); }

    QPainter& BeginPage() override
    {
        drop();
        platform::RequirePrintService();
        job_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        SetUp(*job_, name_);
        job_->setResolution(measure_.resolution());
        if (!painter_.begin(job_.get())) {
            job_.reset();
            throw platform::PrinterError(QStringLiteral("无法打开打印机“%1”").arg(name_));
        }
        painter_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        return painter_;
    }
    void EndPage() override
    {
        // The page's printer goes whether or not the server took it.
        const std::unique_ptr<QPrinter> job = std::move(job_);
        platform::EndCupsJob(painter_, *job, name_);
        ++ended_;
    }
    void AbortPage() override { drop(); }
    void Finish() override {}
    int PagesEnded() const override { return ended_; }

private:
    void drop()
    {
        if (!job_)
            return;
        job_->abort();
        painter_.end();
        job_.reset();
    }

    QPrinter measure_;
    std::unique_ptr<QPrinter> job_;
    QPainter painter_;
    QString name_;
    int ended_ = 0;
};

PaperFactory& Factory()
{
    static PaperFactory factory;
    return factory;
}

}  // namespace

std::unique_ptr<TablePaper> CurrentPaper()
{
    if (Factory())
        return Factory()();
    const QString name = platform::ListPrinterName();
    if (name.isEmpty()) {
        const QString file = platform::ReadSeatPrinter().outputFile;
        if (!file.isEmpty())
            return PdfPaper(file);
    }
    return std::make_unique<CupsTablePaper>(platform::ReadyCupsDestination(name));
}

PaperFactory SetPaperFactory(PaperFactory factory)
{
    PaperFactory old = std::move(Factory());
    Factory() = std::move(factory);
    return old;
}

}  // namespace tableprint
