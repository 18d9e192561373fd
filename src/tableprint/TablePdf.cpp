// A PDF file of the pages of one printing, margins 0. Written through
// QSaveFile: the file appears when the printing finishes with at least one
// page ended, and a printing that ends no page leaves whatever was there.
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "platform/Error.h"
#include "tableprint/TablePaper.h"

namespace tableprint {

namespace {

platform::NumberedError PaperError(const QString& description) { return platform::NumberedError(482, description); }

class PdfTablePaper : public TablePaper {
public:
    PdfTablePaper(const QString& file, int dpi) : file_(file), writer_(&file_)
    {
        writer_.setResolution(dpi);
        writer_.setCreator(QStringLiteral("Tunvex"));
        // One layout with its margins: Qt's own 10 pt must not stay in.
        writer_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                          QPageLayout::Point));
    }
    ~PdfTablePaper() override
    {
        if (open_) {
            painter_.end();
            file_.cancelWriting();
        }
    }

    QPaintDevice* Device() override { return &writer_; }
    double Dpi() const override { return writer_.resolution(); }
    QSizeF AreaPixels() const override { return writer_.pageLayout().paintRectPixels(writer_.resolution()).size(); }

    QPainter& BeginPage() override
    {
        if (!open_) {
            if (!file_.open(QIODevice::WriteOnly))
                throw PaperError(QStringLiteral("无法写入文件“%1”（%2）").arg(file_.fileName(), file_.errorString()));
            if (!painter_.begin(&writer_)) {
                file_.cancelWriting();
                file_.commit();
                throw PaperError(QStringLiteral("无法写入文件“%1”").arg(file_.fileName()));
            }
            open_ = true;
        } else if (pageUsed_) {
            writer_.newPage();
        }
        // A page that was dropped before this one left its sheet blank: this
        // page takes it.
        pageUsed_ = true;
        painter_.save();
        painter_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        return painter_;
    }
    void EndPage() override
    {
        painter_.restore();
        ++ended_;
    }
    void AbortPage() override
    {
        // A PDF page cannot be taken back once begun: what was drawn on it is
        // covered, and the next page (if any) is drawn on that sheet.
        painter_.restore();
        painter_.fillRect(QRectF(QPointF(0, 0), AreaPixels()), Qt::white);
        pageUsed_ = false;
    }
    void Finish() override
    {
        if (!open_)
            return;
        open_ = false;
        painter_.end();
        if (ended_ == 0) {
            file_.cancelWriting();
            file_.commit();   // refused after cancelWriting: only drops the temporary file
            return;
        }
        if (!file_.commit())
            throw PaperError(QStringLiteral("无法写入文件“%1”（%2）").arg(file_.fileName(), file_.errorString()));
    }
    int PagesEnded() const override { return ended_; }

private:
    QSaveFile file_;
    QPdfWriter writer_;
    QPainter painter_;
    bool open_ = false;
    bool pageUsed_ = false;
    int ended_ = 0;
};

}  // namespace

std::unique_ptr<TablePaper> PdfPaper(const QString& file, int dpi)
{
    return std::make_unique<PdfTablePaper>(file, std::max(dpi, 300));
}

}  // namespace tableprint
