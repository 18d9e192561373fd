/*
 * Turns JSON into the content list and the business-window values, then draws one document of a
 * mode into a PDF or PNG file. ContentFromJson and WindowFromJson check each value's kind and
 * throw AppError errTypeMismatch with a reason. RenderDocument swaps the printer factory so that
 * the job TblPrint opens lands in the file, binds a TblPrint with the mode, content and window
 * values, and prints once. The previous factory is put back when RenderDocument leaves, on a throw
 * as well.
 */
#include "printing/DocRender.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "core/common/AppError.h"
#include "platform/printer/Printer.h"
#include "platform/printer/SeatPrinter.h"
#include "printing/TblPrint.h"

namespace printing {

namespace {

AppError badInput(const QString& why) { return AppError(AppError::errTypeMismatch, why); }

QDate isoDate(const QString& text)
{
    // Only text of exactly this shape is tried as a date; fromString then still refuses a
    // well-shaped day that does not exist, such as month 13, so such text stays invalid.
    static const QRegularExpression iso(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}$)"));
    return iso.match(text).hasMatch() ? QDate::fromString(text, QStringLiteral("yyyy-MM-dd")) : QDate();
}

QJsonDocument parse(const QByteArray& json)
{
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // The offset is the character position where reading stopped, so the message points at the
    // fault.
    if (error.error != QJsonParseError::NoError)
        throw badInput(QStringLiteral("JSON 无法读取（第 %1 个字符）：%2").arg(error.offset).arg(error.errorString()));
    return doc;
}

QString textOf(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return QString();
    if (v.isString())
        return v.toString();
    // Numbers are accepted as text with up to 15 significant digits: 12.5 gives "12.5" and 3 gives
    // "3".
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    // Booleans, arrays and objects are refused.
    throw badInput(QStringLiteral("“%1”应为文字").arg(QLatin1String(key)));
}

double numberOf(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // A missing or null key reads as 0, the same as the struct's defaults.
    if (v.isUndefined() || v.isNull())
        return 0;
    if (!v.isDouble())
        throw badInput(QStringLiteral("“%1”应为数字").arg(QLatin1String(key)));
    return v.toDouble();
}

// The seat's paper, turned when it is set to landscape.
QPageSize seatPaper()
{
    const platform::SeatPrinter seat = platform::ReadSeatPrinter();
    const QPageSize size = seat.pageSize.isValid() ? seat.pageSize : QPageSize(QPageSize::A4);
    if (seat.orientation != QPageLayout::Landscape)
        return size;
    // Landscape swaps the millimetre sides, so A4 becomes 297 × 210 mm; ExactMatch keeps that
    // turned size from being matched back to a standard portrait size.
    const QSizeF mm = size.size(QPageSize::Millimeter);
    return QPageSize(mm.transposed(), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

}  // namespace

QVariantList ContentFromJson(const QByteArray& json)
{
    const QJsonDocument doc = parse(json);
    if (!doc.isArray())
        throw badInput(QStringLiteral("内容应为 JSON 数组"));
    QVariantList items;
    const QJsonArray array = doc.array();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue v = array.at(i);
        if (v.isDouble())
            items << v.toDouble();
        else if (v.isBool())
            items << v.toBool();
        else if (v.isNull())
            items << QVariant();
        else if (v.isString()) {
            // A date-shaped text that is not a real day stays a plain text item.
            const QDate date = isoDate(v.toString());
            items << (date.isValid() ? QVariant(date) : QVariant(v.toString()));
        } else
            throw badInput(QStringLiteral("内容第 %1 项既不是文字、数字也不是日期").arg(i + 1));
    }
    return items;
}

basPrintTv::InvoiceValues WindowFromJson(const QByteArray& json)
{
    const QJsonDocument doc = parse(json);
    if (!doc.isObject())
        throw badInput(QStringLiteral("窗口数值应为 JSON 对象"));
    const QJsonObject o = doc.object();
    basPrintTv::InvoiceValues w;
    w.cboQiYi = textOf(o, "cboQiYi");
    w.txtDSxuantong = textOf(o, "txtDSxuantong");
    w.lblYWjifeiSUM = textOf(o, "lblYWjifeiSUM");
    w.txtYouHui = textOf(o, "txtYouHui");
    // Read through textOf, so a number here becomes text and then fails the date check below.
    const QString end = textOf(o, "dateEnd");
    w.dateEnd = isoDate(end);
    // An absent or empty dateEnd leaves an invalid date without error; only non-empty text that is
    // not a yyyy-MM-dd day throws.
    if (!end.isEmpty() && !w.dateEnd.isValid())
        throw badInput(QStringLiteral("“dateEnd”应为 yyyy-MM-dd 日期"));
    w.dtpDSEnd = textOf(o, "dtpDSEnd");
    w.sngWeiHuFei = numberOf(o, "sngWeiHuFei");
    w.sngWeiHuFeiSUM = numberOf(o, "sngWeiHuFeiSUM");
    w.sngXieNaJing = numberOf(o, "sngXieNaJing");
    return w;
}

void RenderDocument(int mode, const QVariantList& content, const basPrintTv::InvoiceValues& window, int line,
                    const QString& file)
{
    // Checked before the printer factory is touched, so a missing layout leaves the seat's printer
    // as it was.
    if (!basPrintTv::LayoutBuilt(mode))
        throw AppError(AppError::errInvalidCall, QStringLiteral("版式 %1 尚未完成，无法打印").arg(mode));

    const QPageSize paper = seatPaper();
    const bool png = file.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive);
    constexpr double kPreviewDpi = 150;
    QImage image;
    if (png) {
        // Millimetres to inches to pixels: A4 portrait, 210 × 297 mm, gives about 1240 × 1754
        // pixels at 150 dpi.
        const QSize pixels = (paper.size(QPageSize::Millimeter) / 25.4 * kPreviewDpi).toSize();
        image = QImage(pixels, QImage::Format_RGB32);
        image.fill(Qt::white);
    }

    // The seat's printer is this file for the one job.
    auto previous = platform::Printer::SetPrinterFactory([&]() {
        // The lambda captures image and file by reference, so it may only be used while this
        // function runs; Restore ends its use on the way out.
        return png ? platform::Printer::ForImage(&image, kPreviewDpi) : platform::Printer::ForPdf(file, paper, 600);
    });
    // The destructor reinstalls the previous factory on a normal return and when doPrint or the
    // save throws.
    struct Restore {
        platform::Printer::Factory f;
        ~Restore() { platform::Printer::SetPrinterFactory(std::move(f)); }
    } restore{std::move(previous)};

    TblPrint print;
    print.bWithPrinter = true;
    print.iPrintTvMode = mode;
    print.cContent = content;
    print.invoice = window;
    print.SetInfo();
    print.doPrint(line);

    // The PDF printer writes its file itself; the image is only in memory until this save, and a
    // failure is reported under the printer's error number 482.
    if (png && !image.save(file, "PNG"))
        throw platform::NumberedError(482, QStringLiteral("打印机错误：无法写入文件“%1”").arg(file));
}

}  // namespace printing
