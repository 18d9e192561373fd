#pragma once
// Inside the printer: what every surface shares (the properties, the job
// state, what was printed) and what each surface does its own way (its paint
// device, its resolution, opening and ending the job). Printer's methods do
// the drawing through these, so the conventions are written once.
#include <QPainter>
#include <QPageLayout>
#include <QString>

#include <vector>

#include "platform/Error.h"
#include "platform/printer/Printer.h"

class QPaintDevice;
class QPrinter;

namespace platform {

class Printer::Impl {
public:
    virtual ~Impl() = default;

    // The device fonts are set for and measured on; never null, also before
    // the job begins (the layouts measure texts before they print them).
    virtual QPaintDevice* Device() = 0;
    // Device pixels per inch: twips become pixels by it.
    virtual double Dpi() const = 0;
    // Paper and PDF: pens in tenths of a millimetre, text without shaping.
    // Images: pens in pixels, text shaped as on screen.
    virtual bool Paper() const { return true; }
    // False for the surface that only measures.
    virtual bool Draws() const { return true; }
    // The drawable area, device pixels.
    virtual QSizeF AreaPixels() const = 0;

    // Begins the job with painter.begin; throws 482 when the device cannot be
    // opened (nothing is begun then).
    virtual void Open() = 0;
    virtual void Page() = 0;
    // Ends the job and hands it over (the spooler, the file); throws 482 when
    // that fails, the job then being dropped.
    virtual void Close() = 0;
    // Drops the job: nothing reaches the spooler or the file.
    virtual void Abort() = 0;

    QPainter painter;

    float size = 10;
    bool bold = false, underline = false;
    int width = 1;
    double x = 0, y = 0;
    bool active = false;
    int pages = 0;
    std::vector<Printer::Text> texts;
};

// The printer error: the job could not be begun, sent or written.
NumberedError PrinterError(const QString& description);

// Surfaces other than the default ones (Printer.cpp has the shared part).
std::unique_ptr<Printer::Impl> MakePdfSurface(const QString& file, const QPageSize& size,
                                              QPageLayout::Orientation orientation, int dpi);
std::unique_ptr<Printer::Impl> MakeCupsSurface(const QString& name, const QPageSize& size,
                                               QPageLayout::Orientation orientation);
std::unique_ptr<Printer::Impl> MakeImageSurface(QImage* image, double dpi);
std::unique_ptr<Printer::Impl> MakeNullSurface();

// The CUPS destination a seat's printer name stands for: the name itself,
// else the default destination, else the first printer; empty when CUPS knows
// none. Asks Qt, which waits a minute per request on a print service that
// does not answer: only after RequirePrintService.
QString CupsDestination(const QString& name);
// The seat's paper on a CUPS printer, the origin at the top-left corner of
// its printable area (the device's minimum margins); an invalid size keeps
// the printer's own paper.
void SetPrintablePage(QPrinter& printer, const QPageSize& size, QPageLayout::Orientation orientation);

// Printer's constructor is protected: surfaces come through this.
std::unique_ptr<Printer> WrapSurface(std::unique_ptr<Printer::Impl> impl);

}  // namespace platform
