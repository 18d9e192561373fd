// The image surface (previews) and the surface that only measures.
#include <QBuffer>
#include <QImage>
#include <QPdfWriter>

#include "platform/printer/PrinterImpl.h"

namespace platform {

namespace {

class ImageSurface : public Printer::Impl {
public:
    ImageSurface(QImage* image, double dpi) : image_(image), dpi_(dpi > 0 ? dpi : 96)
    {
        // Fonts are set for the image: its resolution is the surface's.
        const int dpm = qRound(dpi_ / 0.0254);
        image_->setDotsPerMeterX(dpm);
        image_->setDotsPerMeterY(dpm);
    }

    QPaintDevice* Device() override { return image_; }
    double Dpi() const override { return dpi_; }
    bool Paper() const override { return false; }
    QSizeF AreaPixels() const override { return QSizeF(image_->size()); }

    void Open() override
    {
        image_->fill(Qt::white);
        if (!painter.begin(image_))
            throw PrinterError(QStringLiteral("无法在预览图上绘制"));
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    }
    // The image shows one page: the next one starts on white.
    void Page() override { image_->fill(Qt::white); }
    void Close() override { painter.end(); }
    void Abort() override { painter.end(); }

private:
    QImage* image_;
    double dpi_;
};

// Measures as a 600-dpi PDF of A4 does, through a writer that is never begun.
class NullSurface : public Printer::Impl {
public:
    NullSurface() : writer_(&sink_)
    {
        writer_.setResolution(600);
        writer_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    }

    QPaintDevice* Device() override { return &writer_; }
    double Dpi() const override { return 600; }
    bool Draws() const override { return false; }
    QSizeF AreaPixels() const override { return writer_.pageLayout().paintRectPixels(600).size(); }
    void Open() override {}
    void Page() override {}
    void Close() override {}
    void Abort() override {}

private:
    QBuffer sink_;
    QPdfWriter writer_;
};

}  // namespace

std::unique_ptr<Printer::Impl> MakeImageSurface(QImage* image, double dpi)
{
    return std::make_unique<ImageSurface>(image, dpi);
}

std::unique_ptr<Printer::Impl> MakeNullSurface() { return std::make_unique<NullSurface>(); }

}  // namespace platform
