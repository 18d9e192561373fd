// The layout panel's stored settings: the bars and check boxes, the panel's
// place on the screen, and the column settings of a report title (which
// fields print, their widths and alignment) with the width and alignment
// edits.
#include <QDir>
#include <QMap>
#include <gtest/gtest.h>

#include "core/common/AppError.h"
#include "platform/dao/Dao.h"
#include "platform/settings/Settings.h"
#include "support/TestEnv.h"
#include "tableprint/TableSettings.h"

using namespace tableprint;

namespace {

// A settings store held in memory: the keys given, every other key missing.
SettingReader Store(QMap<QString, QString> values)
{
    // The lambda holds its own copy of the map, so the reader still works after Store returns; a
    // key that is not in the map yields the default d that the caller passes.
    return [values](const QString& key, const QString& d) { return values.value(key, d); };
}

// Packs flags into one string of 0s and 1s, e.g. {false, true, true} gives "011", so a whole check
// list compares in one EXPECT_EQ and reads plainly when it fails.
QString Join(const QList<bool>& flags)
{
    QString s;
    for (bool f : flags)
        s += f ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// Stored settings are cleared before and after each TEST_F, so what one test saves never reaches
// another test's reads through StoredSettings.
class StoredLayout : public ::testing::Test {
protected:
    void SetUp() override { testenv::ClearSettings(); }
    void TearDown() override { testenv::ClearSettings(); }
};

}  // namespace

TEST(TableSettings, DefaultWidthsFollowEachFieldsTypeAndSize)
{
    // A real database in a fresh folder, with one field of each type, since DefaultWidthList takes
    // its widths from a recordset's fields.
    dao::Workspace ws;
    const QString file = QDir(testenv::NewFolder(QStringLiteral("widths"))).filePath(QStringLiteral("w.dat"));
    dao::DatabasePtr db = dao::CreateDatabase(ws, file, QStringLiteral("pw"));
    db->Execute(QStringLiteral(
        "CREATE TABLE \"列\" (\"名称\" TEXT(50), \"金额\" CURRENCY, \"日期\" DATETIME, \"备注\" LONGTEXT, "
        "\"代码\" TEXT(10), \"次数\" INTEGER, \"字节\" BYTE, \"编号\" LONG, \"标志\" BOOLEAN, \"单精度\" SINGLE, "
        "\"双精度\" DOUBLE, \"无长度\" TEXT, \"图片\" LONGBINARY)"));
    // The list has one entry per field, in field order, each followed by a comma, so the 13 fields
    // give 13 entries and a trailing comma; 名称 TEXT(50) gives 250 and 代码 TEXT(10) gives 50.
    dao::RecordsetPtr rs = db->OpenRecordset(QStringLiteral("SELECT * FROM \"列\""), dao::dbOpenSnapshot);
    // Text 5 a character, Memo and pictures nothing, Byte and Long 100 a unit
    // like the other numbers.
    EXPECT_EQ(DefaultWidthList(*rs), QStringLiteral("250,800,800,0,50,200,100,400,100,400,800,1275,0,"));
    rs->Close();
    db->Close();

    // DefaultFieldWidth also takes a type and a size with no recordset; these calls cover types
    // that are not in the table above.
    EXPECT_EQ(DefaultFieldWidth(dao::DataType(18), 10), 150);   // Char
    EXPECT_EQ(DefaultFieldWidth(dao::DataType(16), 8), 800);    // BigInt
    EXPECT_EQ(DefaultFieldWidth(dao::DataType(15), 16), 80);    // GUID
}

// The fields a result list hides do not print, and the title keeps its own
// checks for them.
TEST(TableSettings, ColumnsOfTheFieldsTheListShows)
{
    // Turns "101" into {true, false, true}; any character except '1' gives false, and "" gives an
    // empty list, which the cases use for every field shown.
    auto bits = [](const char* s) {
        QList<bool> out;
        for (const char* c = s; *c; ++c)
            out << (*c == '1');
        return out;
    };
    struct Case {
        const char* name;
        const char* stored;
        const char* shown;
        const char* printed;
        const char* panel;    // the panel's checks as it closes
        const char* kept;     // stored back under the title
    } cases[] = {
        {"every field shown: the stored checks", "101", "", "101", "110", "110"},
        {"a hidden field does not print and keeps its check", "111", "101", "101", "001", "011"},
        {"a hidden field unchecked stays unchecked", "001", "011", "001", "011", "011"},
        {"no shown field checked: the first shown is", "100", "011", "010", "010", "110"},
        {"a field past the shown list counts as shown", "111", "0", "011", "011", "111"},
    };
    // Traced case two: stored 111 with field 1 hidden prints 101; the panel's 001 is taken for the
    // shown fields 0 and 2, and the hidden field 1 keeps its stored 1, giving 011. In case four,
    // field 0 is hidden and no shown field is checked, so field 1 prints (010), and the hidden
    // field 0 keeps its stored 1 (110).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Join(PrintedOfShown(bits(c.stored), bits(c.shown))), QString::fromLatin1(c.printed));
        EXPECT_EQ(Join(ChecksToStore(bits(c.panel), bits(c.stored), bits(c.shown))), QString::fromLatin1(c.kept));
    }
    // Unchecking the last shown field checks the first shown one again.
    QList<bool> printed = bits("000");
    // The only shown field is 2, so it is the one checked again; the call returns true here, where
    // it had to check a field.
    EXPECT_TRUE(KeepOneChecked(printed, bits("001")));
    EXPECT_EQ(Join(printed), QStringLiteral("001"));
}

TEST(TableSettings, ColumnSettingsOfATitle)
{
    // The defaults end in a comma, as DefaultWidthList's output does. With nothing stored they
    // come back whole, but when they replace a short or empty stored list the cases expect them
    // without the trailing comma.
    const QString defaults = QStringLiteral("10,20,30,");
    struct Case {
        const char* name;
        QMap<QString, QString> stored;   // under the title "T"
        const char* printed;
        QString widths;
        QString aligns;
        bool noneChecked;
    } cases[] = {
        {"nothing stored: every field, the default widths, the first centred", {}, "111", defaults,
         QStringLiteral("1,0,0,0,0,0,0,0,0"), false},
        {"nothing checked: the first is", {{"T_Check", "0,0,0"}}, "100", defaults, QStringLiteral("1,0,0,0,0,0,0,0,0"), true},
        {"a short check list checks the rest", {{"T_Check", "0"}}, "011", defaults, QStringLiteral("1,0,0,0,0,0,0,0,0"), false},
        {"an empty entry is checked, numbers other than 1 are not", {{"T_Check", "2,, 1 ,1.0"}}, "011", defaults,
         QStringLiteral("1,0,0,0,0,0,0,0,0"), false},
        {"an empty check list checks every field", {{"T_Check", ""}}, "111", defaults, QStringLiteral("1,0,0,0,0,0,0,0,0"), false},
        {"a short width list is replaced whole by the defaults", {{"T_sColWidStr", "5,6"}}, "111", QStringLiteral("10,20,30"),
         QStringLiteral("1,0,0,0,0,0,0,0,0"), false},
        {"an empty width list too", {{"T_sColWidStr", ""}}, "111", QStringLiteral("10,20,30"), QStringLiteral("1,0,0,0,0,0,0,0,0"), false},
        {"a longer width list is used as stored", {{"T_sColWidStr", "1,2,3,abc"}, {"T_ColAlignStr", "0,1"}}, "111",
         QStringLiteral("1,2,3,abc"), QStringLiteral("0,1"), false},
    };
    // Keys read are the title followed by _Check, _sColWidStr and _ColAlignStr. In the check list
    // "2,, 1 ,1.0", "2" is unchecked while the empty entry, " 1 " and "1.0" are checked, giving
    // 011. The alignment default has nine entries even for three fields.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ColumnSettings s = ReadColumnSettings(Store(c.stored), QStringLiteral("T"), 3, defaults);
        EXPECT_EQ(Join(s.printed), QString::fromLatin1(c.printed));
        EXPECT_EQ(s.sColWidStr, c.widths);
        EXPECT_EQ(s.sColAlignStr, c.aligns);
        EXPECT_EQ(s.noneChecked, c.noneChecked);
    }

    try {
        // An entry that is no number at all is not skipped like an empty one: reading throws
        // AppError with number 13.
        ReadColumnSettings(Store({{"T_Check", "1,x,1"}}), QStringLiteral("T"), 3, defaults);
        ADD_FAILURE() << "a check list with a word in it was taken";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), 13);
    }
}

TEST_F(StoredLayout, ColumnSettingsComeBackUnderTheirTitleOnly)
{
    // Titles are any text, slashes too: each names its own keys.
    const QString title = QStringLiteral("电视/宽带\\报停用户");
    ColumnSettings saved;
    saved.printed = {false, true, false};
    // Widths are kept as text, so an entry that is not a number and an empty entry survive the
    // round trip unchanged.
    saved.sColWidStr = QStringLiteral("1440,abc,,20");
    saved.sColAlignStr = QStringLiteral("0,1,0");
    SaveColumnSettings(title, saved);

    const ColumnSettings back = ReadColumnSettings(StoredSettings(), title, 3, QStringLiteral("9,9,9,"));
    EXPECT_EQ(Join(back.printed), QStringLiteral("010"));
    EXPECT_EQ(back.sColWidStr, saved.sColWidStr);
    EXPECT_EQ(back.sColAlignStr, saved.sColAlignStr);
    // The checks are stored as a comma-separated list of 0s and 1s under the RecordPrint section.
    EXPECT_EQ(GetSetting(QStringLiteral("Kestrune"), QStringLiteral("RecordPrint"), title + QStringLiteral("_Check")),
              QStringLiteral("0,1,0"));

    // Each title here is a piece of the saved one cut at a slash or backslash; each gets every
    // field checked and the defaults, as if nothing had been saved.
    for (const QString& other : {QStringLiteral("电视"), QStringLiteral("宽带\\报停用户"), QStringLiteral("电视/宽带")}) {
        SCOPED_TRACE(other.toStdString());
        const ColumnSettings none = ReadColumnSettings(StoredSettings(), other, 3, QStringLiteral("9,9,9,"));
        EXPECT_EQ(Join(none.printed), QStringLiteral("111"));
        EXPECT_EQ(none.sColWidStr, QStringLiteral("9,9,9,"));
    }
}

TEST(TableSettings, WidthAndAlignmentEdits)
{
    struct WidthCase {
        const char* name;
        QString list;
        int fields, selected;
        QString typed, result;
    } widths[] = {
        {"the typed text is kept as it is", "250,800,800", 3, 1, "abc", "250,abc,800"},
        {"an emptied entry becomes 500 when another field is edited", "250,,800", 3, 2, "90", "250,500,90"},
        {"an emptied entry stays empty while it is the one edited", "250,800,800", 3, 1, "", "250,,800"},
        {"a typed comma splits the entry", "250,800,800", 3, 0, "1,2", "1,2,800,800"},
        {"missing entries become 500, extra ones go", "250", 3, 0, "300", "300,500,500"},
        {"the trailing comma of the defaults goes", "250,800,800,", 3, 0, "300", "300,800,800"},
        {"an empty list", "", 2, 1, "70", "500,70"},
    };
    // Traced: "250,,800" with field 2 edited to 90 is fitted to 3 fields, the emptied entry 1
    // becomes 500, and the result is "250,500,90". A typed "1,2" is not fitted again, so that
    // result has four entries.
    for (const WidthCase& c : widths) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CommitWidth(c.list, c.fields, c.selected, c.typed), c.result);
    }

    // The alignment list is fitted to the field count: nine entries with 11 fields grow to 11
    // zero-filled entries, and "1" with 3 fields grows to "1,0,0" before field 2 is set.
    struct AlignCase {
        const char* name;
        QString list;
        int fields, selected, value;
        QString result;
    } aligns[] = {
        {"one field centred", "1,0,0", 3, 2, 1, "1,0,1"},
        {"fields beyond the stored list are left aligned", "1,0,0,0,0,0,0,0,0", 11, 3, 1, "1,0,0,1,0,0,0,0,0,0,0"},
        {"a field beyond the list takes the value", "1", 3, 2, 1, "1,0,1"},
        {"an empty entry becomes 0", "1,,1", 3, 0, 0, "0,0,1"},
    };
    for (const AlignCase& c : aligns) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CommitAlign(c.list, c.fields, c.selected, c.value), c.result);
    }

    // WidthShown gives the entry at the selected index; past the end it gives the last entry,
    // which is empty when the list ends in a comma.
    struct ShownCase {
        const char* name;
        QString list;
        int selected;
        QString shown;
    } shown[] = {
        {"an entry in the middle", "250,800,50", 1, "800"},
        {"the last entry, without a comma after it", "250,800,50", 2, "50"},
        {"beyond the list: the last entry", "250,800,50", 7, "50"},
        {"beyond a list ending in a comma: nothing", "250,800,", 2, ""},
        {"an empty entry", "250,,50", 1, ""},
        {"an empty list", "", 0, ""},
    };
    for (const ShownCase& c : shown) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WidthShown(c.list, c.selected), c.shown);
    }
}

TEST(TableSettings, BarsAndCheckBoxesFromTheStore)
{
    // Nothing stored: the bars at their initial positions, the boxes by the
    // rule, 竖线 横线 边框 自动换行 checked.
    TableLayout fresh;
    // Starting from -1 and grid true shows that ReadPanelSettings overwrites these fields: grid
    // comes back unchecked.
    fresh.rows = fresh.titleSize = -1;
    fresh.grid = true;
    ReadPanelSettings(Store({}), fresh);
    const QList<double> values = {fresh.titleSize, fresh.fontSize, fresh.rows, fresh.top, fresh.left,
                                  fresh.rowHei, fresh.row1, fresh.col1, fresh.rect};
    EXPECT_EQ(values, (QList<double>{15, 10, 41, 21, 21, 301, 2, 2, 51}));
    EXPECT_EQ(Join({fresh.grid, fresh.verLines, fresh.horLines, fresh.border, fresh.wrap, fresh.titleP1}),
              QStringLiteral("011110"));

    // vsRows holds a bar position, and the rows are 101 minus it: 59 gives 42, 70 gives 31 and
    // 58.5 rounds to the even 58, giving 43. Positions outside 1..100 leave 41 and report failure
    // number 380; text that is no number reports 13.
    struct Case {
        const char* name;
        const char* key;
        QString stored;
        double rows;             // the rows per page it gives
        int failure;             // the error it gives (0 none)
    } cases[] = {
        {"one step up from the initial position", "vsRows", "59", 42, 0},
        {"the top of the bar", "vsRows", "1", 100, 0},
        {"the bottom of the bar", "vsRows", "100", 1, 0},
        {"a fraction rounds to the even position", "vsRows", "58.5", 43, 0},
        {"blanks around the number", "vsRows", " 70 ", 31, 0},
        {"beyond the bar: left at the initial position", "vsRows", "101", 41, 380},
        {"below the bar", "vsRows", "0", 41, 380},
        {"not a number", "vsRows", "abc", 41, 13},
        {"an empty text", "vsRows", "", 41, 13},
        {"a check value other than 0 and 1", "cekWrap", "2", 41, 380},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QMap<QString, QString> stored = {{QString::fromLatin1(c.key), c.stored}};
        TableLayout l;
        ReadPanelSettings(Store(stored), l);
        EXPECT_EQ(l.rows, c.rows);
        // A check box value other than 0 or 1 is reported and leaves wrap at its default, checked.
        EXPECT_TRUE(l.wrap);
        const PanelPositions p = ReadPanelPositions(Store(stored));
        if (c.failure == 0) {
            EXPECT_TRUE(p.failures.isEmpty());
        } else {
            ASSERT_EQ(p.failures.size(), 1);
            EXPECT_EQ(p.failures[0].key, QString::fromLatin1(c.key));
            EXPECT_EQ(p.failures[0].number, c.failure);
        }
    }
}

TEST_F(StoredLayout, PanelSettingsComeBackAsSaved)
{
    TableLayout l;
    l.titleSize = 20;   // position 7, the bar's top
    l.top = 1501;       // position -500
    l.rect = 1;         // position 1000
    l.grid = true;
    l.wrap = false;
    // The last three arguments are the panel's width, top and left as they are written to the
    // store.
    SavePanelSettings(l, kExpandedWidth, 300.4, -20);

    TableLayout back;
    ReadPanelSettings(StoredSettings(), back);
    EXPECT_EQ(back.titleSize, 20);
    EXPECT_EQ(back.top, 1501);
    EXPECT_EQ(back.rect, 1);
    // rows was never set on l, yet it reads back as 41, the rows of the bar's initial position.
    EXPECT_EQ(back.rows, 41);
    EXPECT_TRUE(back.grid);
    EXPECT_FALSE(back.wrap);
    // The store holds the bar position -500, not the top of 1501 that it stands for.
    EXPECT_EQ(GetSetting(QStringLiteral("Kestrune"), QStringLiteral("RecordPrint"), QStringLiteral("hscTop")),
              QStringLiteral("-500"));

    const PanelPlacement p = PlacePanel(StoredSettings(), 15360, 11520);
    EXPECT_TRUE(p.expanded);
    // A top saved as 300.4 is placed at 300.
    EXPECT_EQ(p.top, 300);
    EXPECT_EQ(p.left, -20);
}

TEST(TableSettings, PanelPlaceOnTheScreen)
{
    // The panel is 2040 high, and 1845 wide collapsed or 10980 expanded. On first opening, top =
    // 11520-2040-500 = 8980 and left = (15360-1845)/2 = 6757.5. Only a width of exactly 10980
    // opens expanded.
    const double W = 15360, H = 11520;   // 1024 × 768 at 15 twips a pixel
    struct Case {
        const char* name;
        QMap<QString, QString> stored;
        bool expanded;
        double top, left;
        int failures;
    } cases[] = {
        {"first opening: 500 above the bottom, centred", {}, false, H - 2040 - 500, (W - 1845) / 2, 0},
        {"expanded width", {{"Width", "10980"}}, true, H - 2040 - 500, (W - 10980) / 2, 0},
        {"a width one short opens collapsed", {{"Width", "10979"}}, false, H - 2040 - 500, (W - 1845) / 2, 0},
        {"a wider width opens collapsed", {{"Width", "12000"}}, false, H - 2040 - 500, (W - 1845) / 2, 0},
        {"a width that is no number", {{"Width", "wide"}}, false, H - 2040 - 500, (W - 1845) / 2, 0},
        {"kept place", {{"Top", "100"}, {"Left", "200"}}, false, 100, 200, 0},
        {"below the screen: 300 above its bottom", {{"Top", "100000"}}, false, H - 2040 - 300, (W - 1845) / 2, 0},
        {"just inside the bottom stays", {{"Top", QString::number(H - 2040 - 300)}}, false, H - 2040 - 300, (W - 1845) / 2, 0},
        {"beyond the right edge: centred", {{"Left", "100000"}}, false, H - 2040 - 500, (W - 1845) / 2, 0},
        {"wholly above the screen: top 0", {{"Top", "-5000"}}, false, 0, (W - 1845) / 2, 0},
        {"partly above the screen stays", {{"Top", "-2040"}}, false, -2040, (W - 1845) / 2, 0},
        {"wholly left of the screen: left 0", {{"Left", "-1846"}}, false, H - 2040 - 500, 0, 0},
        {"partly left of the screen stays", {{"Left", "-1845"}}, false, H - 2040 - 500, -1845, 0},
        {"a top that is no number keeps the default", {{"Top", "high"}}, false, H - 2040 - 500, (W - 1845) / 2, 1},
    };
    // A top below 9180 (11520-2040-300) is moved to 9180. A top or left is reset to 0 only when
    // the whole panel is off the screen: -5000 is, -2040 is not, -1846 is, -1845 is not. A bad Top
    // counts one failure; a bad Width counts none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PanelPlacement p = PlacePanel(Store(c.stored), W, H);
        EXPECT_EQ(p.expanded, c.expanded);
        EXPECT_EQ(p.width, c.expanded ? 10980 : 1845);
        EXPECT_EQ(p.height, 2040);
        EXPECT_EQ(p.top, c.top);
        EXPECT_EQ(p.left, c.left);
        EXPECT_EQ(p.failures.size(), c.failures);
    }
}
