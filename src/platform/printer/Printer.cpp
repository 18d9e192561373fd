// What every surface shares: twips to device pixels, the face and its text
// anchor, the pens, the job state and the record of what was printed.
#include "platform/printer/Printer.h"

#include <cmath>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPen>

#include "platform/printer/PrintFace.h"
#include "platform/printer/PrinterImpl.h"
#include "platform/printer/SeatPrinter.h"

namespace platform {

namespace {

// The top of the ideographic em box lies 0.88 em above the baseline in this
// face; its ascent (1.16 em) would put every text a quarter em too low.
constexpr double kEmTopToBaseline = 0.88;

Printer::Factory g_factory;

double toPixels(const Printer::Impl& d, double twips) { return twips * d.Dpi() / 1440.0; }
double toTwips(const Printer::Impl& d, double pixels) { return pixels * 1440.0 / d.Dpi(); }

// The current font for the surface. Qt gives a font of a point size a whole
// number of pixels (10 pt at 600 dpi is 83 px, not 83.33; at 96 dpi texts come
// out 2.5 % narrow), so the font is taken at a whole pixel size a few times the
// em and drawn and measured scaled down by k: the em is then the font size at
// the surface's resolution within 0.05 %.
struct SizedFont {
    QFont font;
    double k = 1;   // device pixels per font pixel
};

SizedFont currentFont(Printer::Impl& d)
{
    const double em = double(d.size) * d.Dpi() / 72.0;
    int pixels = std::max(1, qRound(em));
    for (int m = 1; m <= 16; m *= 2) {
        pixels = std::max(1, qRound(em * m));
        if (std::abs(pixels - em * m) <= em * m * 0.0005)
            break;
    }
    QFont f(PrintFamily());
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(pixels);
    f.setBold(d.bold);
    f.setUnderline(d.underline);
    if (d.Paper()) {
        f.setStyleStrategy(QFont::PreferNoShaping);
        f.setHintingPreference(QFont::PreferNoHinting);
    }
    return {QFont(f, d.Device()), em / pixels};
}

double advancePixels(Printer::Impl& d, const SizedFont& f, const QString& text)
{
    return QFontMetricsF(f.font, d.Device()).horizontalAdvance(text) * f.k;
}

double emPixels(const Printer::Impl& d) { return double(d.size) * d.Dpi() / 72.0; }

double penPixels(const Printer::Impl& d)
{
    if (d.Paper())
        return d.width * 0.1 / 25.4 * d.Dpi();
    return std::max(1, d.width);
}

void begin(Printer::Impl& d)
{
    if (d.active)
        return;
    d.Open();
    d.active = true;
}

}  // namespace

NumberedError PrinterError(const QString& description)
{
    return NumberedError(482, QStringLiteral("打印机错误：") + description);
}

std::unique_ptr<Printer> WrapSurface(std::unique_ptr<Printer::Impl> impl)
{
    struct Surface : Printer {
        explicit Surface(std::unique_ptr<Impl> i) : Printer(std::move(i)) {}
    };
    return std::make_unique<Surface>(std::move(impl));
}

Printer::Printer(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

Printer::~Printer()
{
    if (d && d->active)
        d->Abort();
}

std::unique_ptr<Printer> Printer::ForSeat()
{
    if (g_factory)
        return g_factory();
    const SeatPrinter s = ReadSeatPrinter();
    if (!s.outputFile.isEmpty())
        return WrapSurface(MakePdfSurface(s.outputFile, s.pageSize.isValid() ? s.pageSize : QPageSize(QPageSize::A4),
                                          s.orientation, 600));
    return WrapSurface(MakeCupsSurface(s.name, s.pageSize, s.orientation));
}

std::unique_ptr<Printer> Printer::ForPdf(const QString& file, const QPageSize& size, int dpi)
{
    return WrapSurface(MakePdfSurface(file, size, QPageLayout::Portrait, dpi));
}

std::unique_ptr<Printer> Printer::ForImage(QImage* image, double dpi) { return WrapSurface(MakeImageSurface(image, dpi)); }

std::unique_ptr<Printer> Printer::ForNull() { return WrapSurface(MakeNullSurface()); }

Printer::Factory Printer::SetPrinterFactory(Factory factory)
{
    auto old = std::move(g_factory);
    g_factory = std::move(factory);
    return old;
}

float Printer::FontSize() const { return d->size; }
void Printer::SetFontSize(float points)
{
    if (!(points > 0))
        throw NumberedError(380, QStringLiteral("无效的属性值"));
    d->size = points;
}
bool Printer::FontBold() const { return d->bold; }
void Printer::SetFontBold(bool on) { d->bold = on; }
bool Printer::FontUnderline() const { return d->underline; }
void Printer::SetFontUnderline(bool on) { d->underline = on; }
int Printer::DrawWidth() const { return d->width; }
void Printer::SetDrawWidth(int width)
{
    if (width < 1)
        throw NumberedError(380, QStringLiteral("无效的属性值"));
    d->width = width;
}
double Printer::CurrentX() const { return d->x; }
void Printer::SetCurrentX(double twips) { d->x = twips; }
double Printer::CurrentY() const { return d->y; }
void Printer::SetCurrentY(double twips) { d->y = twips; }
double Printer::ScaleWidth() const { return toTwips(*d, d->AreaPixels().width()); }
double Printer::ScaleHeight() const { return toTwips(*d, d->AreaPixels().height()); }

void Printer::Print(const QString& text)
{
    begin(*d);
    const SizedFont font = currentFont(*d);
    const double advance = advancePixels(*d, font, text);
    if (d->Draws() && !text.isEmpty()) {
        QPainter& p = d->painter;
        p.save();
        p.translate(toPixels(*d, d->x), toPixels(*d, d->y) + kEmTopToBaseline * emPixels(*d));
        p.scale(font.k, font.k);
        p.setFont(font.font);
        p.setPen(QPen(Qt::black));
        p.drawText(QPointF(0, 0), text);
        p.restore();
    }
    d->texts.push_back({d->x, d->y, text, d->size, d->bold, d->underline, d->pages});
    d->x += toTwips(*d, advance);
}

void Printer::Line(double x1, double y1, double x2, double y2, bool box)
{
    begin(*d);
    if (d->Draws()) {
        QPen pen(Qt::black, penPixels(*d), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        d->painter.setPen(pen);
        d->painter.setBrush(Qt::NoBrush);
        const QPointF a(toPixels(*d, x1), toPixels(*d, y1)), b(toPixels(*d, x2), toPixels(*d, y2));
        if (box)
            d->painter.drawRect(QRectF(a, b).normalized());
        else
            d->painter.drawLine(a, b);
    }
    // As on the Windows printer, the pen ends at the second point.
    d->x = x2;
    d->y = y2;
}

double Printer::TextWidth(const QString& text) const
{
    return toTwips(*d, advancePixels(*d, currentFont(*d), text));
}

double Printer::TextHeight(const QString&) const
{
    const SizedFont font = currentFont(*d);
    return toTwips(*d, QFontMetricsF(font.font, d->Device()).height() * font.k);
}

void Printer::NewPage()
{
    begin(*d);
    d->Page();
    ++d->pages;
}

void Printer::EndDoc()
{
    // Nothing drawn is no job: nothing goes to the spooler.
    if (!d->active)
        return;
    d->active = false;
    d->Close();
    ++d->pages;
}

bool Printer::Active() const { return d->active; }
const std::vector<Printer::Text>& Printer::Texts() const { return d->texts; }
int Printer::Pages() const { return d->pages; }

}  // namespace platform
