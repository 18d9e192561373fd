/*
 * Reads and writes the recordset print panel's stored settings, all under one application name and
 * section: per-title column checks, width and alignment lists, the positions of the panel's bars
 * and check boxes, and the panel's place on screen. Reads go through a SettingReader, which
 * StoredSettings binds to the stored settings. Numbers are parsed in the C locale. The panel reads
 * catch each bad key, keep its initial value and record a SettingFailure for it. Writes drop any
 * failure. ApplyBar and ApplyCheck pass one changed control on to RsPrinter, and SetupPrinter
 * binds a recordset and sets the rest.
 */
#include "tableprint/TableSettings.h"

#include <QLocale>

#include <cmath>

#include "core/common/AppError.h"
#include "core/common/VbConv.h"
#include "platform/settings/Settings.h"
#include "tableprint/TablePage.h"

namespace tableprint {

namespace {

// Every key below is stored under this application name and this section.
const QString kApp = QStringLiteral("Kestrune");
const QString kSection = QStringLiteral("RecordPrint");

// A list the way the stored texts are split: the empty text has no entries
// at all, so a stored empty list counts as shorter than any recordset.
QStringList Entries(const QString& list)
{
    // For example, "" gives no entries, "1,,0" gives three with an empty middle one, and
    // "400,250," gives three with an empty last one.
    return list.isEmpty() ? QStringList() : list.split(QLatin1Char(','));
}

// Raised for a stored bar or check position outside its allowed values.
AppError InvalidValue() { return AppError(380, QStringLiteral("无效的属性值")); }

SettingFailure FailureOf(const QString& key, const platform::NumberedError& e)
{
    // Keeps the key beside the error's number and description, so the panel can tell which setting
    // could not be read.
    return {key, e.Number(), e.Description()};
}

void Save(const QString& key, const QString& value)
{
    // The settings are a convenience for the next printout: one that cannot
    // be written must not keep the preview from closing.
    try {
        SaveSetting(kApp, kSection, key, value);
    } catch (...) {
    }
}

// Rounds half away from zero to whole twips, so 1234.5 is stored as "1235".
QString Number(double twips) { return QString::number(std::llround(twips)); }

}  // namespace

double StoredNumber(const QString& text)
{
    bool ok = false;
    // The C locale makes "12.5" parse the same under any user locale; empty or non-numeric text is
    // a type mismatch.
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        throw AppError(AppError::errTypeMismatch, QStringLiteral("类型不匹配"));
    return v;
}

SettingReader StoredSettings()
{
    return [](const QString& key, const QString& defaultValue) { return GetSetting(kApp, kSection, key, defaultValue); };
}

const QList<BarSpec>& Bars()
{
    // The order of this list is the order of PanelPositions::bars and of the indexes that
    // ReadPanelSettings, SavePanelSettings and ApplyBar use.
    static const QList<BarSpec> bars = {
        {"vsTitleSize", 7, 26, 12, 1, 1, &TableLayout::titleSize},
        {"vsFontSize", 7, 26, 17, 1, 1, &TableLayout::fontSize},
        {"vsRows", 1, 100, 60, 1, 1, &TableLayout::rows},
        {"hscTop", -500, 1000, 980, 2, 1, &TableLayout::top},
        {"hscLeft", -500, 1000, 980, 1, 2, &TableLayout::left},
        {"vsRowHei", 10, 1000, 700, 2, 1, &TableLayout::rowHei},
        {"vsRow1", 0, 50, 49, 1, 1, &TableLayout::row1},
        {"vsCol1", 0, 50, 49, 1, 1, &TableLayout::col1},
        {"vsRect", 0, 1000, 950, 3, 2, &TableLayout::rect},
    };
    return bars;
}

const QList<CheckSpec>& Checks()
{
    // The order here matches PanelPositions::checks and ApplyCheck's index.
    static const QList<CheckSpec> checks = {
        {"cekGrid", 0, &TableLayout::grid},         {"cekVerLines", 1, &TableLayout::verLines},
        {"cekHorLines", 1, &TableLayout::horLines}, {"cekBoarder", 1, &TableLayout::border},
        {"cekWrap", 1, &TableLayout::wrap},         {"cekTitleP1", 0, &TableLayout::titleP1},
    };
    return checks;
}

int DefaultFieldWidth(dao::DataType type, int size)
{
    // Sizes are multiplied by 5 unless the type is listed: a text field of size 50 gives 250, and
    // a dbLong of size 4 gives 400.
    int factor = 5;
    switch (int(type)) {
    case dao::dbBoolean:
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong:
    case dao::dbCurrency:
    case dao::dbSingle:
    case dao::dbDouble:
    case dao::dbDate:
    case 16:   // BigInt
        factor = 100;
        break;
    case 18:   // Char
        factor = 15;
        break;
    default:
        break;
    }
    return factor * size;
}

QString DefaultWidthList(const dao::Recordset& rs)
{
    QString list;
    const dao::Fields fields = rs.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const dao::Field f = fields.Item(i);
        // Every width is followed by a comma, so three fields give "400,250,400,", which Entries
        // reads as four entries.
        list += QString::number(DefaultFieldWidth(f.Type(), f.Size())) + QLatin1Char(',');
    }
    return list;
}

namespace {
// Fields past the end of the shown list count as shown, so an empty list shows every field.
bool IsShown(const QList<bool>& shown, int field) { return field >= shown.size() || shown.at(field); }
}  // namespace

bool KeepOneChecked(QList<bool>& printed, const QList<bool>& shown)
{
    // Returns true only when it has to turn a check on: the list is not empty and has no check on.
    if (printed.isEmpty() || printed.contains(true))
        return false;
    int first = 0;
    // Takes the first shown field. If none is shown it stops at the last field: with printed
    // {F,F,F} and shown {F,T} it checks field 1; with shown all false it checks field 2.
    while (first < printed.size() - 1 && !IsShown(shown, first))
        ++first;
    printed[first] = true;
    return true;
}

QList<bool> PrintedOfShown(const QList<bool>& stored, const QList<bool>& shown)
{
    QList<bool> printed = stored;
    // A stored check survives only for a field that is shown.
    for (int i = 0; i < printed.size(); ++i)
        printed[i] = printed[i] && IsShown(shown, i);
    KeepOneChecked(printed, shown);
    return printed;
}

QList<bool> ChecksToStore(const QList<bool>& panel, const QList<bool>& stored, const QList<bool>& shown)
{
    QList<bool> checks = panel;
    // Hidden fields keep their stored check, because the panel cannot change them; fields past the
    // stored list keep the panel's value.
    for (int i = 0; i < checks.size(); ++i)
        if (!IsShown(shown, i) && i < stored.size())
            checks[i] = stored[i];
    return checks;
}

ColumnSettings ReadColumnSettings(const SettingReader& read, const QString& title, int fields,
                                  const QString& defaultWidths)
{
    return ReadColumnSettings(read, title, fields, [&] { return defaultWidths; });
}

ColumnSettings ReadColumnSettings(const SettingReader& read, const QString& title, int fields,
                                  const std::function<QString()>& makeDefaultWidths)
{
    ColumnSettings c;
    // A field past the stored list, or with an empty entry, is printed.
    const QStringList checks = Entries(read(title + QStringLiteral("_Check"), QStringLiteral("1,1,1,1,1,1")));
    for (int i = 0; i < fields; ++i) {
        if (i >= checks.size() || checks[i].isEmpty())
            c.printed << true;
        else
            c.printed << (StoredNumber(checks[i]) == 1);
    }
    // noneChecked tells that every stored check was off and one has been turned back on.
    c.noneChecked = KeepOneChecked(c.printed);

    const QString widthsKey = title + QStringLiteral("_sColWidStr");
    c.sColWidStr = read(widthsKey, QString());
    if (Entries(c.sColWidStr).size() < fields) {
        // A missing list reads as the defaults (as they are made); a stored
        // one too short is replaced by them without their last comma.
        const QString defaultWidths = makeDefaultWidths();
        // The defaults are made only here, and only when the list is short. Example with 3 fields:
        // the stored "500,600" is still short on rereading, so the defaults "400,250,400," become
        // "400,250,400".
        c.sColWidStr = read(widthsKey, defaultWidths);
        if (Entries(c.sColWidStr).size() < fields)
            c.sColWidStr = defaultWidths.endsWith(QLatin1Char(',')) ? defaultWidths.chopped(1) : defaultWidths;
    }
    // This list is not checked against the field count; CommitAlign fills any missing entries with
    // 0.
    c.sColAlignStr = read(title + QStringLiteral("_ColAlignStr"), QStringLiteral("1,0,0,0,0,0,0,0,0"));
    return c;
}

void SaveColumnSettings(const QString& title, const ColumnSettings& columns)
{
    QStringList checks;
    for (bool p : columns.printed)
        checks << (p ? QStringLiteral("1") : QStringLiteral("0"));
    // Checks are stored as "1" and "0", which ReadColumnSettings compares with 1.
    Save(title + QStringLiteral("_Check"), checks.join(QLatin1Char(',')));
    Save(title + QStringLiteral("_ColAlignStr"), columns.sColAlignStr);
    Save(title + QStringLiteral("_sColWidStr"), columns.sColWidStr);
}

QString CommitWidth(const QString& sColWidStr, int fields, int selected, const QString& typed)
{
    const QStringList entries = Entries(sColWidStr);
    QStringList out;
    for (int j = 0; j < fields; ++j) {
        // The result always has exactly `fields` entries and no trailing comma: "400,,300" with 4
        // fields, selected 0 and typed "600" gives "600,500,300,500".
        if (j == selected)
            out << typed;
        else
            out << (j < entries.size() && !entries[j].isEmpty() ? entries[j] : QStringLiteral("500"));
    }
    return out.join(QLatin1Char(','));
}

QString CommitAlign(const QString& sColAlignStr, int fields, int selected, int value)
{
    const QStringList entries = Entries(sColAlignStr);
    QStringList out;
    for (int j = 0; j < fields; ++j) {
        // As in CommitWidth, but missing or empty entries become "0".
        if (j == selected)
            out << QString::number(value);
        else
            out << (j < entries.size() && !entries[j].isEmpty() ? entries[j] : QStringLiteral("0"));
    }
    return out.join(QLatin1Char(','));
}

QString WidthShown(const QString& sColWidStr, int selected)
{
    QString entry;
    int k = 0;
    // Walks the list one character at a time. Past the last comma it returns what follows it:
    // "400,250,400," with selected 5 gives "", and "400,250" with selected 5 gives "250".
    for (const QChar c : sColWidStr) {
        if (c != QLatin1Char(',')) {
            entry += c;
            continue;
        }
        if (k == selected)
            return entry;
        ++k;
        entry.clear();
    }
    return entry;
}

PanelPositions ReadPanelPositions(const SettingReader& read)
{
    PanelPositions p;
    for (const BarSpec& bar : Bars()) {
        const QString key = QString::fromLatin1(bar.name);
        int position = bar.initial;
        // A non-number or an out-of-range value keeps the initial position and records the
        // failure; every bar still adds one position, so p.bars stays aligned with Bars().
        try {
            const int stored = vb::CLng(StoredNumber(read(key, QString::number(bar.initial))));
            if (stored < bar.min || stored > bar.max)
                throw InvalidValue();
            position = stored;
        } catch (const platform::NumberedError& e) {
            p.failures << FailureOf(key, e);
        }
        p.bars << position;
    }
    for (const CheckSpec& check : Checks()) {
        const QString key = QString::fromLatin1(check.name);
        int value = check.initial;
        try {
            const int stored = vb::CLng(StoredNumber(read(key, QString::number(check.initial))));
            // Only 0 and 1 are accepted.
            if (stored != 0 && stored != 1)
                throw InvalidValue();
            value = stored;
        } catch (const platform::NumberedError& e) {
            p.failures << FailureOf(key, e);
        }
        p.checks << value;
    }
    return p;
}

void ReadPanelSettings(const SettingReader& read, TableLayout& layout)
{
    const PanelPositions p = ReadPanelPositions(read);
    for (int i = 0; i < Bars().size(); ++i)
        layout.*Bars()[i].value = BarValue(Bars()[i], p.bars[i]);
    for (int i = 0; i < Checks().size(); ++i)
        layout.*Checks()[i].flag = p.checks[i] != 0;
}

PanelPlacement PlacePanel(const SettingReader& read, double screenWidth, double screenHeight)
{
    PanelPlacement p;
    double width = 0;
    try {
        width = vb::Val(read(QStringLiteral("Width"), Number(kCollapsedWidth)));
    } catch (const platform::NumberedError& e) {
        p.failures << FailureOf(QStringLiteral("Width"), e);
    }
    // Any stored width other than exactly kExpandedWidth opens the panel collapsed.
    p.expanded = width == kExpandedWidth;
    p.width = p.expanded ? kExpandedWidth : kCollapsedWidth;
    p.height = kPanelHeight;

    // By default the panel sits 500 above the screen's bottom and is centred across it.
    p.top = screenHeight - p.height - 500;
    try {
        p.top = StoredNumber(read(QStringLiteral("Top"), QString::number(p.top, 'g', 15)));
    } catch (const platform::NumberedError& e) {
        p.failures << FailureOf(QStringLiteral("Top"), e);
    }
    p.left = (screenWidth - p.width) / 2;
    try {
        p.left = StoredNumber(read(QStringLiteral("Left"), QString::number(p.left, 'g', 15)));
    } catch (const platform::NumberedError& e) {
        p.failures << FailureOf(QStringLiteral("Left"), e);
    }

    // Example with a screen 11520 high and a panel 6000 high: the top is held at 5220 at most, so
    // a stored 9000 becomes 5220, and a stored -7000 (wholly above the screen) becomes 0.
    if (p.top > screenHeight - p.height - 300)
        p.top = screenHeight - p.height - 300;
    else if (p.top < -p.height)
        p.top = 0;
    // A left edge past the screen's right is centred again, and a panel wholly off the left edge
    // is moved to 0.
    if (p.left > screenWidth)
        p.left = (screenWidth - p.width) / 2;
    else if (p.left < -p.width)
        p.left = 0;
    return p;
}

void SavePanelSettings(const TableLayout& layout, double width, double top, double left)
{
    // Each key is written on its own, so one failed write does not stop the others.
    Save(QStringLiteral("Width"), Number(width));
    Save(QStringLiteral("Top"), Number(top));
    Save(QStringLiteral("Left"), Number(left));
    for (const BarSpec& bar : Bars())
        Save(QString::fromLatin1(bar.name), QString::number(BarPosition(bar, layout.*bar.value)));
    for (const CheckSpec& check : Checks())
        Save(QString::fromLatin1(check.name), layout.*check.flag ? QStringLiteral("1") : QStringLiteral("0"));
}

void ApplyBar(int index, const TableLayout& layout, RsPrinter& M)
{
    const double v = layout.*Bars()[index].value;
    const QByteArray name = Bars()[index].name;
    // The spec is picked by name, so only the index has to match Bars(); vsRect sets RoundX and
    // RoundY both.
    if (name == "vsRows")
        M.RowsPerPage = vb::CLng(v);
    else if (name == "vsRowHei")
        M.RowHeight = float(v);
    else if (name == "vsRow1")
        M.VSpace = float(v);
    else if (name == "vsCol1")
        M.HSpace = float(v);
    else if (name == "vsRect")
        M.RoundX = M.RoundY = float(v);
    // The title and text sizes and the margins are read by each drawing.
}

void ApplyCheck(int index, const TableLayout& layout, RsPrinter& M)
{
    const bool on = layout.*Checks()[index].flag;
    const QByteArray name = Checks()[index].name;
    if (name == "cekGrid")
        M.GridPrint = on;
    else if (name == "cekVerLines")
        M.VerLines = on;
    else if (name == "cekHorLines")
        M.HorLines = on;
    else if (name == "cekBoarder")
        M.BoarderPrint = on;
    else if (name == "cekWrap")
        M.WordWrap = on;
    // 仅第一页打印标题 is read by each drawing.
}

void SetupPrinter(const TableLayout& layout, dao::RecordsetPtr res, RsPrinter& M)
{
    // The row source is bound before ConfigureTable, and the settings after it override the ones
    // it made.
    M.SetRowSource(std::move(res));
    ConfigureTable(layout, M);
    M.RowHeight = float(layout.rowHei);
    M.SetColWidthStr(layout.sColWidStr);
    // Each drawing takes the spacings from the layout; until then they are 1.
    M.VSpace = 1;
    M.HSpace = 1;
    M.RoundX = M.RoundY = float(layout.rect);
    M.BoarderStyle = 0;
    M.BoarderWidth = 1;
    // The totals are summed again from the recordset now bound.
    M.bCalcSUM = false;
}

}  // namespace tableprint
