#pragma once
// The layout panel's stored settings (section "RecordPrint" of the settings
// of application "Kestrune") and the column settings per report title, as
// plain rules: the panel, the preview and the renderer all read and write
// them through these.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/dao/Dao.h"
#include "tableprint/TableLayout.h"

namespace tableprint {

// Reads one key of section RecordPrint (default when missing). The default
// reader is GetSetting("Kestrune", "RecordPrint", key, default); the
// renderer puts its --set values in front of it.
using SettingReader = std::function<QString(const QString& key, const QString& defaultValue)>;
SettingReader StoredSettings();

// One of the nine scroll bars: the box shows maximum − position + 1.
struct BarSpec {
    const char* name;        // the bar and its key: "vsTitleSize" ...
    int min, max, initial;   // positions
    int smallStep, largeStep;
};
// In the order the panel loads them: vsTitleSize, vsFontSize, vsRows, hscTop,
// hscLeft, vsRowHei, vsRow1, vsCol1, vsRect.
const QList<BarSpec>& Bars();
inline double BarValue(const BarSpec& bar, int position) { return bar.max - position + 1; }
inline int BarPosition(const BarSpec& bar, double value) { return int(bar.max - value + 1); }

// The six check boxes in load order (cekGrid, cekVerLines, cekHorLines,
// cekBoarder, cekWrap, cekTitleP1) with their defaults.
struct CheckSpec {
    const char* name;
    int initial;             // 0 or 1
};
const QList<CheckSpec>& Checks();

// The default width of a field in twips: its type's factor times its size.
int DefaultFieldWidth(dao::DataType type, int size);
// "w0,w1,...,wn," (each width followed by a comma) for the recordset's fields.
QString DefaultWidthList(const dao::Recordset& rs);

// The column settings of a report title, read for a recordset of `fields`
// fields (names in order) whose default width list is `defaultWidths`.
struct ColumnSettings {
    QList<bool> printed;     // one per field; at least one true
    QString sColWidStr;
    QString sColAlignStr;
    bool noneChecked = false;   // the stored check list printed nothing: the first field was checked
};
// Throws AppError 13 (type mismatch) for a stored check list with a part that
// is not a number, as the binding stops there.
ColumnSettings ReadColumnSettings(const SettingReader& read, const QString& title, int fields,
                                  const QString& defaultWidths);
void SaveColumnSettings(const QString& title, const ColumnSettings& columns);

// The width edit: the list after the width of field `selected` became `typed`
// (other empty or missing entries become "500"; one entry per field).
QString CommitWidth(const QString& sColWidStr, int fields, int selected, const QString& typed);
// The alignment edit: the list after field `selected` became `value` (0/1;
// other empty or missing entries become "0").
QString CommitAlign(const QString& sColAlignStr, int fields, int selected, int value);
// The width shown for field `selected`: its entry, or the last entry when the
// list is shorter.
QString WidthShown(const QString& sColWidStr, int selected);

// The panel-wide values (boxes and check boxes) from the stored bar positions
// and check values; a stored position outside a bar's range leaves the bar
// at its initial position.
void ReadPanelSettings(const SettingReader& read, TableLayout& layout);

}  // namespace tableprint
