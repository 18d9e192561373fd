/*
 * Reads and writes the seat's printer settings through GetSetting and SaveSetting under one
 * application and section, turning the page size to text and back. PageSizeText writes only forms
 * ParsePageSize accepts, so a choice stored by WriteSeatPrinter comes back unchanged from
 * ReadSeatPrinter.
 */
#include "platform/printer/SeatPrinter.h"

#include <QRegularExpression>
#include <QSizeF>

#include "platform/settings/Settings.h"

namespace platform {

namespace {

const QString kApp = QStringLiteral("Kestrune");
const QString kSection = QStringLiteral("Printer");

}  // namespace

QPageSize ParsePageSize(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QPageSize();
    // Accepts x, X, × or * between the sides, blanks around it and an optional trailing "mm":
    // "140.5 × 90mm" gives 140.5 by 90 mm.
    static const QRegularExpression wxh(
        QStringLiteral(R"(^(\d+(?:\.\d+)?)\s*[xX×*]\s*(\d+(?:\.\d+)?)\s*(?:mm)?$)"));
    if (const auto m = wxh.match(t); m.hasMatch()) {
        const QSizeF mm(m.captured(1).toDouble(), m.captured(2).toDouble());
        // A matched text with a zero side, such as "0x90", gives an invalid size and is not tried
        // as a name.
        if (mm.width() > 0 && mm.height() > 0)
            return QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        return QPageSize();
    }
    // Keys and names are compared in any case, so "a4" gives A4; Custom is skipped, so only named
    // sizes come from this loop.
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto pid = QPageSize::PageSizeId(id);
        if (pid == QPageSize::Custom)
            continue;
        if (QPageSize::key(pid).compare(t, Qt::CaseInsensitive) == 0
            || QPageSize::name(pid).compare(t, Qt::CaseInsensitive) == 0)
            return QPageSize(pid);
    }
    return QPageSize();
}

QString PageSizeText(const QPageSize& size)
{
    if (!size.isValid())
        return QString();
    if (size.id() != QPageSize::Custom)
        return QPageSize::key(size.id());
    // A form measured with a ruler: a tenth of a millimetre is as close as
    // anyone sets it, and the points Qt keeps would not read back evenly.
    const QSizeF mm = size.size(QPageSize::Millimeter);
    // A width of 140.46 mm becomes qRound(1404.6) = 1405, then 140.5; 'g' writes 140.0 as "140".
    const auto tenth = [](double v) { return QString::number(qRound(v * 10) / 10.0, 'g', 10); };
    return tenth(mm.width()) + QLatin1Char('x') + tenth(mm.height());
}

SeatPrinter ReadSeatPrinter()
{
    SeatPrinter s;
    s.name = GetSetting(kApp, kSection, QStringLiteral("Name")).trimmed();
    s.pageSize = ParsePageSize(GetSetting(kApp, kSection, QStringLiteral("PageSize")));
    const QString orientation = GetSetting(kApp, kSection, QStringLiteral("Orientation")).trimmed();
    // Any other text, including an empty one, leaves the Portrait default.
    if (orientation.compare(QStringLiteral("Landscape"), Qt::CaseInsensitive) == 0)
        s.orientation = QPageLayout::Landscape;
    s.outputFile = GetSetting(kApp, kSection, QStringLiteral("OutputFile")).trimmed();
    return s;
}

void WriteSeatPrinter(const SeatPrinter& seat)
{
    SaveSetting(kApp, kSection, QStringLiteral("Name"), seat.name);
    SaveSetting(kApp, kSection, QStringLiteral("PageSize"), PageSizeText(seat.pageSize));
    SaveSetting(kApp, kSection, QStringLiteral("Orientation"),
                seat.orientation == QPageLayout::Landscape ? QStringLiteral("Landscape") : QStringLiteral("Portrait"));
    SaveSetting(kApp, kSection, QStringLiteral("OutputFile"), seat.outputFile);
}

}  // namespace platform
