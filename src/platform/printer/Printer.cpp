// Placeholder until the printer layer lands: every surface draws nothing.
#include "platform/printer/Printer.h"

namespace platform {

class Printer::Impl {
public:
    float size = 10;
    bool bold = false, underline = false;
    int width = 1;
    double x = 0, y = 0;
    bool active = false;
    int pages = 0;
    std::vector<Printer::Text> texts;
};

namespace {
Printer::Factory g_factory;
class NullPrinter : public Printer {
public:
    NullPrinter() : Printer(std::make_unique<Impl>()) {}
};
}  // namespace

Printer::Printer(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Printer::~Printer() = default;
std::unique_ptr<Printer> Printer::ForSeat() { return g_factory ? g_factory() : ForNull(); }
std::unique_ptr<Printer> Printer::ForPdf(const QString&, const QPageSize&, int) { return ForNull(); }
std::unique_ptr<Printer> Printer::ForImage(QImage*, double) { return ForNull(); }
std::unique_ptr<Printer> Printer::ForNull() { return std::make_unique<NullPrinter>(); }
Printer::Factory Printer::SetPrinterFactory(Factory f)
{
    auto old = std::move(g_factory);
    g_factory = std::move(f);
    return old;
}
float Printer::FontSize() const { return d->size; }
void Printer::SetFontSize(float p) { d->size = p; }
bool Printer::FontBold() const { return d->bold; }
void Printer::SetFontBold(bool on) { d->bold = on; }
bool Printer::FontUnderline() const { return d->underline; }
void Printer::SetFontUnderline(bool on) { d->underline = on; }
int Printer::DrawWidth() const { return d->width; }
void Printer::SetDrawWidth(int w) { d->width = w; }
double Printer::CurrentX() const { return d->x; }
void Printer::SetCurrentX(double t) { d->x = t; }
double Printer::CurrentY() const { return d->y; }
void Printer::SetCurrentY(double t) { d->y = t; }
double Printer::ScaleWidth() const { return 11906; }
double Printer::ScaleHeight() const { return 16838; }
void Printer::Print(const QString& text)
{
    d->active = true;
    d->texts.push_back({d->x, d->y, text, d->size, d->bold, d->underline, d->pages});
}
void Printer::Line(double, double, double, double, bool) { d->active = true; }
double Printer::TextWidth(const QString& text) const { return text.size() * d->size * 20; }
double Printer::TextHeight(const QString&) const { return d->size * 20; }
void Printer::NewPage() { ++d->pages; }
void Printer::EndDoc()
{
    ++d->pages;
    d->active = false;
}
bool Printer::Active() const { return d->active; }
const std::vector<Printer::Text>& Printer::Texts() const { return d->texts; }
int Printer::Pages() const { return d->pages; }

}  // namespace platform
