#pragma once
// The page settings of one list title, as table PrintSetup keeps them: one
// row per title (Title TEXT(100), unique, case ignored), the settings as a
// JSON object in Settings:
//   {"paper": "A4" | "210x140", "orientation": "portrait" | "landscape",
//    "margins": [left, top, right, bottom] (mm), "fontSize": 10 (points)}
// A member that is missing or unreadable takes its default, so a row written
// by hand or by an older program still prints.
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <optional>

class QPrinter;

namespace dao {
class Recordset;
}

namespace platform {

struct ListPageSettings {
    QPageSize paper = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins = QMarginsF(15, 15, 15, 15);   // mm
    double fontSize = 10;                             // points

    QString ToJson() const;
    static ListPageSettings FromJson(const QString& json);

    // The printer's paper, orientation and margins, with this font size.
    static ListPageSettings FromPrinter(const QPrinter& printer, double fontSize);
    void ApplyTo(QPrinter& printer) const;

    // The same once stored (margins to a tenth of a millimetre).
    bool operator==(const ListPageSettings& other) const { return ToJson() == other.ToJson(); }
};

// The key of a title in PrintSetup: at most the column's 100 characters.
QString ListSetupKey(const QString& title);

// The settings stored for `title` in rs (the PrintSetup recordset), or none.
// The recordset is read afresh first, so rows that other seats stored since
// it was opened are seen. Throws what the recordset throws.
std::optional<ListPageSettings> ReadListPageSettings(dao::Recordset& rs, const QString& title);

// Stores the settings of `title` through rs in one write (the title's row
// changed, or a new row); when another seat added the title's row in the
// meantime, that row is changed instead. Throws what the recordset throws.
void StoreListPageSettings(dao::Recordset& rs, const QString& title, const ListPageSettings& settings);

}  // namespace platform
