#include "platform/printer/SeatPrinter.h"

#include <QRegularExpression>
#include <QSizeF>

#include "platform/settings/Settings.h"

namespace platform {

QPageSize ParsePageSize(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QPageSize();
    static const QRegularExpression wxh(
        QStringLiteral(R"(^(\d+(?:\.\d+)?)\s*[xX×*]\s*(\d+(?:\.\d+)?)\s*(?:mm)?$)"));
    if (const auto m = wxh.match(t); m.hasMatch()) {
        const QSizeF mm(m.captured(1).toDouble(), m.captured(2).toDouble());
        if (mm.width() > 0 && mm.height() > 0)
            return QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        return QPageSize();
    }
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

SeatPrinter ReadSeatPrinter()
{
    const QString app = QStringLiteral("Kestrune"), section = QStringLiteral("Printer");
    SeatPrinter s;
    s.name = GetSetting(app, section, QStringLiteral("Name")).trimmed();
    s.pageSize = ParsePageSize(GetSetting(app, section, QStringLiteral("PageSize")));
    const QString orientation = GetSetting(app, section, QStringLiteral("Orientation")).trimmed();
    if (orientation.compare(QStringLiteral("Landscape"), Qt::CaseInsensitive) == 0)
        s.orientation = QPageLayout::Landscape;
    s.outputFile = GetSetting(app, section, QStringLiteral("OutputFile")).trimmed();
    return s;
}

}  // namespace platform
