/*
 * Converts a title's page settings to and from the compact JSON kept in PrintSetup, copies them
 * from or onto a QPrinter, and reads or writes the title's row through a dao recordset. ToJson
 * rounds each length and the font size to a tenth, so operator==, which compares the JSON, counts
 * settings that differ by less than that as equal. FromJson starts from the defaults and takes
 * each member only when it reads as valid. StoreListPageSettings retries its write once after a
 * duplicate-key error.
 */
#include "platform/listprint/ListPageSetup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPrinter>

#include <cmath>

#include "platform/dao/Dao.h"
#include "platform/printer/SeatPrinter.h"

namespace platform {

namespace {

constexpr int kTitleChars = 100;
const QString kTitleField = QStringLiteral("Title");
const QString kSettingsField = QStringLiteral("Settings");

// Rounds to one decimal: 14.96 gives 149.6, rounded to 150, so 15.0.
double tenth(double mm)
{
    return std::round(mm * 10) / 10;
}

// A known paper is stored by its QPageSize key (A4 as "A4"), any custom one as its width and
// height in mm, such as "210x140".
QString paperText(const QPageSize& paper)
{
    if (paper.id() != QPageSize::Custom)
        return QPageSize::key(paper.id());
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    return QStringLiteral("%1x%2").arg(tenth(mm.width())).arg(tenth(mm.height()));
}

}  // namespace

QString ListPageSettings::ToJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("paper"), paperText(paper));
    o.insert(QStringLiteral("orientation"),
             orientation == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    o.insert(QStringLiteral("margins"), QJsonArray{tenth(margins.left()), tenth(margins.top()),
                                                   tenth(margins.right()), tenth(margins.bottom())});
    o.insert(QStringLiteral("fontSize"), tenth(fontSize));
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

ListPageSettings ListPageSettings::FromJson(const QString& json)
{
    ListPageSettings s;
    // Text that is not a JSON object gives an empty object, so every member keeps its default.
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    if (const QPageSize paper = ParsePageSize(o.value(QStringLiteral("paper")).toString()); paper.isValid())
        s.paper = paper;
    // Compared without case; any other or missing value leaves portrait.
    if (o.value(QStringLiteral("orientation")).toString().compare(QStringLiteral("landscape"), Qt::CaseInsensitive)
        == 0)
        s.orientation = QPageLayout::Landscape;
    const QJsonArray m = o.value(QStringLiteral("margins")).toArray();
    if (m.size() == 4) {
        const QMarginsF margins(m[0].toDouble(-1), m[1].toDouble(-1), m[2].toDouble(-1), m[3].toDouble(-1));
        if (margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 && margins.bottom() >= 0)
            s.margins = margins;
    }
    // A missing or non-number size reads as 0, which the 4 to 72 point range rejects.
    const double size = o.value(QStringLiteral("fontSize")).toDouble(0);
    if (size >= 4 && size <= 72)
        s.fontSize = size;
    return s;
}

ListPageSettings ListPageSettings::FromPrinter(const QPrinter& printer, double fontSize)
{
    const QPageLayout layout = printer.pageLayout();
    ListPageSettings s;
    s.paper = layout.pageSize();
    s.orientation = layout.orientation();
    s.margins = layout.margins(QPageLayout::Millimeter);
    s.fontSize = fontSize;
    return s;
}

void ListPageSettings::ApplyTo(QPrinter& printer) const
{
    // setPageLayout answers false when the printer will not take the layout as given, for instance
    // margins below its least ones.
    if (printer.setPageLayout(QPageLayout(paper, orientation, margins, QPageLayout::Millimeter)))
        return;
    // A printer whose least margins are wider than the stored ones: its own.
    printer.setPageSize(paper);
    printer.setPageOrientation(orientation);
    const QMarginsF least = printer.pageLayout().minimumMargins();
    // Each side takes the wider of the stored and the least margin: stored left 3 against a least
    // of 5 gives 5.
    printer.setPageMargins(QMarginsF(std::max(margins.left(), least.left()), std::max(margins.top(), least.top()),
                                     std::max(margins.right(), least.right()),
                                     std::max(margins.bottom(), least.bottom())),
                           QPageLayout::Millimeter);
}

QString ListSetupKey(const QString& title)
{
    // Titles sharing their first 100 characters share one row.
    return title.left(kTitleChars);
}

std::optional<ListPageSettings> ReadListPageSettings(dao::Recordset& rs, const QString& title)
{
    rs.Requery();
    rs.FindFirst(QStringLiteral("\"Title\" = ?"), {ListSetupKey(title)});
    if (rs.NoMatch())
        return std::nullopt;
    return ListPageSettings::FromJson(rs.Value(kSettingsField).toString());
}

void StoreListPageSettings(dao::Recordset& rs, const QString& title, const ListPageSettings& settings)
{
    const QString key = ListSetupKey(title);
    // Requeries and searches again on every call, so the retry sees a row that another seat
    // inserted after the first search.
    auto write = [&] {
        rs.Requery();
        rs.FindFirst(QStringLiteral("\"Title\" = ?"), {key});
        if (rs.NoMatch()) {
            rs.AddNew();
            rs.SetValue(kTitleField, key);
        } else {
            rs.Edit();
        }
        rs.SetValue(kSettingsField, settings.ToJson());
        rs.Update();
    };
    try {
        write();
    } catch (const dao::DaoError& e) {
        // Only a duplicate key is retried: CancelUpdate drops the pending AddNew, and the second
        // write then finds the row and edits it. A failure of the retry propagates.
        if (e.Number() != dao::errDuplicateKey)
            throw;
        rs.CancelUpdate();
        write();
    }
}

}  // namespace platform
