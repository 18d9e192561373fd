#pragma once
// The printer in the manner of the Windows one: a surface that the document
// layouts draw on through a handful of properties and methods, all in twips
// (1/1440 inch; the layouts work in millimetres at 56.7 twips each).
//
// Surfaces: a real printer through CUPS (QPrinter at its high resolution,
// the layout origin at the top-left corner of the printable area), a PDF file
// (margins 0: the origin is the paper corner), an image (the previews), and a
// null surface that measures but draws nothing (benchmarks, tests of the
// flow). Every surface converts twips to its own pixels by its resolution and
// sets fonts for its own paint device.
//
// Drawing conventions, the same on every surface:
// - Face: the program's copy of Noto Sans Mono CJK SC (Regular, Bold)
//   everywhere (PrintFace.h): Latin letters, digits and the blank are half an
//   em, ideographs one em. A missing face is warned about once (qWarning) and
//   the nearest face is used.
//   QFont::PreferNoShaping on printers and PDF.
// - Print(text) puts the top of the ideographic em box at (CurrentX,
//   CurrentY): the baseline lies at CurrentY + 0.88 em. CurrentX moves on by
//   the text's width, CurrentY stays (every layout places each text itself).
// - DrawWidth n: n × 0.1 mm on printers and PDF, n pixels (at least 1) on
//   images.
// - Line(x1, y1, x2, y2): a line in the current pen; with box true the
//   outline of the rectangle with those corners.
//
// The job: the first drawing call begins it (QPainter::begin on the device),
// EndDoc ends it and sends it; NewPage starts the next page. A device that
// cannot be opened (no printer, the job refused, a file that cannot be
// written) throws platform::NumberedError 482 with a Chinese description
// naming the printer or file; the job is then aborted, never half-spooled.
// Destroying a Printer whose job was not ended aborts it.
#include <QImage>
#include <QPageSize>
#include <QString>

#include <functional>
#include <vector>
#include <memory>

namespace platform {

class Printer {
public:
    virtual ~Printer();

    // ---- Surfaces ---------------------------------------------------------
    // The printer of this seat: settings section "Printer" of the program's
    // settings (application "Kestrune"): Name (empty: the CUPS default
    // destination), PageSize (a QPageSize key such as "A4", or "WxH" in mm),
    // Orientation ("Portrait"/"Landscape"), OutputFile (not empty: print to
    // that PDF file instead). Throws 482 when there is no printer at all.
    // Tests and benchmarks may redirect it (SetPrinterFactory).
    static std::unique_ptr<Printer> ForSeat();
    // A PDF file at `dpi` (300 or more), page `size` (A4 portrait by default).
    static std::unique_ptr<Printer> ForPdf(const QString& file, const QPageSize& size = QPageSize(QPageSize::A4),
                                           int dpi = 600);
    // An image the caller owns, filled white at the first drawing; `dpi` is
    // the image's resolution (96 for a screen preview at 100 %).
    static std::unique_ptr<Printer> ForImage(QImage* image, double dpi);
    // Measures texts like a 600-dpi PDF and draws nothing.
    static std::unique_ptr<Printer> ForNull();

    // Replaces what ForSeat gives (nullptr restores the seat's printer).
    // Returns the previous factory.
    using Factory = std::function<std::unique_ptr<Printer>()>;
    static Factory SetPrinterFactory(Factory factory);

    // ---- Properties (twips) ----------------------------------------------
    float FontSize() const;
    void SetFontSize(float points);
    bool FontBold() const;
    void SetFontBold(bool on);
    bool FontUnderline() const;
    void SetFontUnderline(bool on);
    int DrawWidth() const;
    void SetDrawWidth(int width);   // below 1 is refused with error 380 (invalid property value)
    double CurrentX() const;
    void SetCurrentX(double twips);
    double CurrentY() const;
    void SetCurrentY(double twips);
    // Width and height of the page's drawable area (twips).
    double ScaleWidth() const;
    double ScaleHeight() const;

    // ---- Drawing ----------------------------------------------------------
    void Print(const QString& text);
    void Line(double x1, double y1, double x2, double y2, bool box = false);
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;
    void NewPage();
    void EndDoc();
    // True from the first drawing call until EndDoc.
    bool Active() const;

    // What was drawn, for tests of the flow: every Print with its place and
    // font, in order (kept on every surface).
    struct Text {
        double x = 0, y = 0;   // twips, the anchor of Print
        QString text;
        float size = 0;
        bool bold = false, underline = false;
        int page = 0;
    };
    const std::vector<Text>& Texts() const;
    int Pages() const;   // pages ended so far, EndDoc's included

    class Impl;

protected:
    explicit Printer(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> d;
};

}  // namespace platform
