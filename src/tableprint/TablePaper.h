#pragma once
// Paper for recordset tables: A4 at 600 dpi, page after page. On a printer
// (CUPS) every page is a print job of its own; a PDF file holds the pages of
// one printing in one file (separate jobs would overwrite it).
//
// BeginPage opens a page (a new job on a printer; the next page of the file)
// and gives the painter to draw it with; EndPage ends it (the job goes to the
// spooler); AbortPage drops a begun page (its job never reaches the printer;
// in a PDF file the pages ended before it are kept). Finish ends the
// printing (the PDF file is written only now, and only when a page was
// ended). Every failure to open, send or write throws
// platform::NumberedError 482 with a Chinese description.
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QPaintDevice;

namespace tableprint {

class TablePaper {
public:
    virtual ~TablePaper() = default;
    // The device texts are measured on (also before the first page).
    virtual QPaintDevice* Device() = 0;
    virtual double Dpi() const = 0;
    // The drawable area of a page, device pixels (origin at its corner).
    virtual QSizeF AreaPixels() const = 0;
    virtual QPainter& BeginPage() = 0;
    virtual void EndPage() = 0;
    virtual void AbortPage() = 0;
    virtual void Finish() = 0;
    // Pages ended so far.
    virtual int PagesEnded() const = 0;
};

// A PDF file, margins 0 (the origin is the paper's corner).
std::unique_ptr<TablePaper> PdfPaper(const QString& file, int dpi = 600);

// The paper the panel prints on: the run's current printer
// (platform::ListPrinterName), or the seat's PDF file when its printer
// settings name one, else the CUPS default destination; 482 when there is
// no printer at all. Tests and benchmarks redirect it.
using PaperFactory = std::function<std::unique_ptr<TablePaper>()>;
std::unique_ptr<TablePaper> CurrentPaper();
PaperFactory SetPaperFactory(PaperFactory factory);

}  // namespace tableprint
