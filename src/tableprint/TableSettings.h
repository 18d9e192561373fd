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
#include "tableprint/RsPrinter.h"
#include "tableprint/TableLayout.h"

namespace tableprint {

// Reads one key of section RecordPrint (default when missing). The default
// reader is GetSetting("Kestrune", "RecordPrint", key, default); the
// renderer puts its --set values in front of it.
using SettingReader = std::function<QString(const QString& key, const QString& defaultValue)>;
SettingReader StoredSettings();

// A stored text taken as a number, as a control's value takes it: blanks
// around it are allowed; anything else throws AppError 13 (type mismatch).
double StoredNumber(const QString& text);

// One of the nine scroll bars: the box shows maximum − position + 1.
struct BarSpec {
    const char* name;        // the bar and its key: "vsTitleSize" ...
    int min, max, initial;   // positions
    int smallStep, largeStep;
    double TableLayout::*value;   // the layout value its box holds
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
    bool TableLayout::*flag; // the layout switch it sets
};
const QList<CheckSpec>& Checks();

// The default width of a field in twips: its type's factor times its size.
// Byte and Long take 100 a unit like the other numbers.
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
// Throws AppError 13 (type mismatch) for a stored check list with an entry that
// is not a number, as the binding stops there.
ColumnSettings ReadColumnSettings(const SettingReader& read, const QString& title, int fields,
                                  const QString& defaultWidths);
// The same with the default width list made only when the title keeps no
// width list as long as the fields (making it may walk every record).
ColumnSettings ReadColumnSettings(const SettingReader& read, const QString& title, int fields,
                                  const std::function<QString()>& defaultWidths);
// Writes "_Check", "_ColAlignStr" and "_sColWidStr" under the title, in that
// order; a write that fails is skipped.
void SaveColumnSettings(const QString& title, const ColumnSettings& columns);
// Checks the first field when none is checked; true when it had to. With
// `shown` (one per field; empty: every field) the first field shown.
bool KeepOneChecked(QList<bool>& printed, const QList<bool>& shown = {});

// The fields a result list shows (one per field; a field past the list, or
// any field of an empty list, counts as shown) narrow the stored checks: a
// field the list hides does not print, and when no field shown is checked
// the first one shown is.
QList<bool> PrintedOfShown(const QList<bool>& stored, const QList<bool>& shown);
// The checks kept under the title: the panel's for the fields shown, the
// stored ones for the fields the list hides, so that a layout outlives a
// column hidden for one printout.
QList<bool> ChecksToStore(const QList<bool>& panel, const QList<bool>& stored, const QList<bool>& shown);

// The width edit: the list after the width of field `selected` became `typed`
// (other empty or missing entries become "500"; one entry per field).
QString CommitWidth(const QString& sColWidStr, int fields, int selected, const QString& typed);
// The alignment edit: the list after field `selected` became `value` (0/1;
// other empty or missing entries become "0").
QString CommitAlign(const QString& sColAlignStr, int fields, int selected, int value);
// The width shown for field `selected`: its entry, or the last entry when the
// list is shorter.
QString WidthShown(const QString& sColWidStr, int selected);

// A stored value the panel could not take: the key and the error it gave.
struct SettingFailure {
    QString key;
    int number = 0;
    QString description;
};

// What the store sets the bars and check boxes to. A stored position that is
// not a number (13) or outside its bar's range (380), or a check value that
// is neither 0 nor 1, leaves that control at its initial value and is named
// in `failures`, in load order.
struct PanelPositions {
    QList<int> bars;         // Bars() order
    QList<int> checks;       // Checks() order
    QList<SettingFailure> failures;
};
PanelPositions ReadPanelPositions(const SettingReader& read);

// The panel-wide values (boxes and check boxes) from the stored bar positions
// and check values; a stored position outside a bar's range leaves the bar
// at its initial position.
void ReadPanelSettings(const SettingReader& read, TableLayout& layout);

// The panel's size and place on opening, in twips. Only a stored width of
// exactly 10980 opens it expanded. Top defaults to 500 above the screen's
// bottom, left to the middle; a top below the screen comes back 300 above its
// bottom, a left beyond the screen to the middle, and a panel wholly above or
// left of the screen to 0. A Top or Left that is not a number keeps its
// default and is named in `failures`.
constexpr double kCollapsedWidth = 1845;
constexpr double kExpandedWidth = 10980;
constexpr double kPanelHeight = 2040;
struct PanelPlacement {
    bool expanded = false;
    double width = kCollapsedWidth, height = kPanelHeight, top = 0, left = 0;
    QList<SettingFailure> failures;
};
PanelPlacement PlacePanel(const SettingReader& read, double screenWidth, double screenHeight);

// Writes Width, Top, Left, the nine bar positions and the six check values,
// in that order; a write that fails is skipped.
void SavePanelSettings(const TableLayout& layout, double width, double top, double left);

// What a change of bar `index` (Bars() order) or check box `index` (Checks()
// order) also sets in the table printer.
void ApplyBar(int index, const TableLayout& layout, RsPrinter& M);
void ApplyCheck(int index, const TableLayout& layout, RsPrinter& M);
// Everything of the layout the table printer holds between pages: the rows,
// the row height, the columns, the rounding, the pens and the five switches;
// the totals are computed afresh.
void SetupPrinter(const TableLayout& layout, dao::RecordsetPtr res, RsPrinter& M);

}  // namespace tableprint
