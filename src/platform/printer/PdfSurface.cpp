// A PDF file: margins 0, so the layout origin is the paper corner. The file is
// written through QSaveFile: a job that fails or is dropped leaves the file
// that was there before (or none), never half a document.
#include <QPdfWriter>
#include <QSaveFile>

#include "platform/printer/PrinterImpl.h"

namespace platform {

namespace {

class PdfSurface : public Printer::Impl {
public:
    PdfSurface(const QString& file, const QPageSize& size, QPageLayout::Orientation orientation, int dpi)
        : file_(file), writer_(&file_)
    {
        writer_.setResolution(dpi);
        writer_.setCreator(QStringLiteral("Tunvex"));
        // Set as one layout: Qt's own PDF margins (10 pt) must not stay in.
        writer_.setPageLayout(QPageLayout(size.isValid() ? size : QPageSize(QPageSize::A4), orientation,
                                          QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    }

    QPaintDevice* Device() override { return &writer_; }
    double Dpi() const override { return writer_.resolution(); }
    QSizeF AreaPixels() const override { return writer_.pageLayout().paintRectPixels(writer_.resolution()).size(); }

    void Open() override
    {
        if (!file_.open(QIODevice::WriteOnly))
            throw PrinterError(QStringLiteral("无法写入文件“%1”（%2）").arg(file_.fileName(), file_.errorString()));
        if (!painter.begin(&writer_)) {
            file_.cancelWriting();
            throw PrinterError(QStringLiteral("无法写入文件“%1”").arg(file_.fileName()));
        }
        setHints();
    }
    void Page() override { writer_.newPage(); }
    void Close() override
    {
        painter.end();
        if (!file_.commit())
            throw PrinterError(QStringLiteral("无法写入文件“%1”（%2）").arg(file_.fileName(), file_.errorString()));
    }
    void Abort() override
    {
        painter.end();
        file_.cancelWriting();
        file_.commit();   // refused after cancelWriting: only drops the temporary file
    }

private:
    void setHints() { painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing); }

    QSaveFile file_;
    QPdfWriter writer_;
};

}  // namespace

std::unique_ptr<Printer::Impl> MakePdfSurface(const QString& file, const QPageSize& size,
                                              QPageLayout::Orientation orientation, int dpi)
{
    return std::make_unique<PdfSurface>(file, size, orientation, std::max(dpi, 300));
}

}  // namespace platform
