// The settings rules that need no window: how stored texts read back, the
// keys OK writes, the day box, the work-order number and the key of a
// level's suspension fee.
#include <gtest/gtest.h>

#include <QSet>

#include "admin/SettingRules.h"
#include "platform/settings/Settings.h"
#include "support/TestEnv.h"

using namespace admin;

namespace {

// Each row pairs a stored text with what CheckBoxValue and FaPiaoPosition must make of it, and an
// empty optional means the text is refused. The box takes any number and the words True and false:
// "-1" and "1.5" read as ticked and "0" as unticked. The list takes whole numbers from -1 to 3
// only, so "7" and "-2" are refused. Blanks around a number are ignored (" 1 " gives 1), while
// "1x", "abc" and "" are refused by both.
TEST(SettingRules, StoredTextsOfCheckBoxesAndTheFormatList)
{
    struct Case {
        const char* stored;
        std::optional<bool> box;
        std::optional<int> format;
    } cases[] = {
        {"1", true, 1},     {"0", false, 0},       {" 1 ", true, 1},  {"2", true, 2},
        {"3", true, 3},     {"-1", true, -1},      {"7", true, {}},   {"-2", true, {}},
        {"True", true, {}}, {"false", false, {}},  {"1.5", true, {}}, {"abc", {}, {}},
        {"", {}, {}},       {"1x", {}, {}},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE names the stored text in a failure; otherwise every row of the loop would
        // report the same line.
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(CheckBoxValue(QString::fromUtf8(c.stored)), c.box);
        EXPECT_EQ(FaPiaoPosition(QString::fromUtf8(c.stored)), c.format);
    }
}

TEST(SettingRules, ASeatWithoutKeysReadsTheDefaultsAndOkWritesSeventeenKeys)
{
    // Clearing the settings first makes every key missing, so ReadSeatSettings has to fall back on
    // its defaults.
    testenv::ClearSettings();
    SeatSettings s;
    ReadSeatSettings(s, QStringLiteral("/opt/kestrune"));
    // The default picture is built from the folder passed in, so a different folder gives a
    // different PicPath.
    EXPECT_EQ(s.PicPath, QStringLiteral("/opt/kestrune/幻影.jpg"));
    // QList equality compares pair by pair, so SeatKeysToWrite must give these seventeen keys in
    // this order as well as with these values.
    const QList<QPair<QString, QString>> expected = {
        {"Title", "Kestrune"},       {"BeiZhu", ""},           {"MoneyEdit", "1"},       {"CancelYouhui", "0"},
        {"cekMonth", "1"},           {"txtCalcdate", "15"},    {"AutoBackUp", "0"},      {"cekXiaoQiBanHao", "1"},
        {"BackUpPath", ""},          {"cekPrintYongHu", "1"},  {"cekPrintPengJu", "1"},  {"cboFaPiao", "1"},
        {"cekPrintJiLu", "1"},       {"cekPrintPaiGongDan", "1"}, {"cekJianSheFei", "1"}, {"cekBaoTingYeZu", "0"},
        {"cekYeWuFei", "0"},
    };
    EXPECT_EQ(SeatKeysToWrite(s), expected);
    // With the defaults, cekXiaoQiBanHao "1" gives xiaoQiBanHao true, and cekYeWuFei "0" gives
    // tongYiYeWuFei true, the opposite of the box.
    EXPECT_EQ(OptionFlagsOf(s).xiaoQiBanHao, true);
    EXPECT_EQ(OptionFlagsOf(s).tongYiYeWuFei, true);

    // A stored text that cannot be read leaves what stood before.
    SaveSetting(kSettingsApp, QStringLiteral("System"), QStringLiteral("cboFaPiao"), QStringLiteral("7"));
    // CheckBoxValue refuses "abc", so cekPrintJiLu keeps the false that is set below instead of
    // taking its default. The refused "7" likewise leaves cboFaPiao at the -1 that before holds
    // when it is made.
    SaveSetting(kSettingsApp, QStringLiteral("System"), QStringLiteral("cekPrintJiLu"), QStringLiteral("abc"));
    SaveSetting(kSettingsApp, QStringLiteral("System"), QStringLiteral("cekYeWuFei"), QStringLiteral("1"));
    SeatSettings before;
    before.cekPrintJiLu = false;
    ReadSeatSettings(before, QStringLiteral("/opt/kestrune"));
    EXPECT_EQ(before.cboFaPiao, -1);
    EXPECT_FALSE(before.cekPrintJiLu);
    EXPECT_TRUE(before.cekYeWuFei);
    // Once cekYeWuFei is stored as "1", tongYiYeWuFei turns off both in the struct just read and
    // in StoredOptionFlags, which reads the stored keys itself. xiaoQiBanHao stays on because its
    // key was not written after clearing.
    EXPECT_FALSE(OptionFlagsOf(before).tongYiYeWuFei);
    EXPECT_FALSE(StoredOptionFlags().tongYiYeWuFei);
    EXPECT_TRUE(StoredOptionFlags().xiaoQiBanHao);
}

// The rows show the day read as a leading floating-point number. "3e1" is 30 and is kept, "31abc"
// is 31 and is replaced, and "1e400" overflows above every day and is replaced. "0", "-5" and
// texts with no number are never replaced.
TEST(SettingRules, TheDayBoxTakesNoDayAboveThirty)
{
    struct Case {
        const char* text;
        bool replaced;
    } cases[] = {
        {"31", true}, {"99", true},   {"30", false}, {"15", false}, {"0", false},
        {"abc", false}, {"", false},  {"-5", false}, {"31abc", true}, {"3e1", false},
        {"1e400", true},   // beyond any number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CalcDateTooLate(QString::fromUtf8(c.text)), c.replaced);
    }
}

// Only an optional sign and digits are accepted, with surrounding blanks ignored. "099" gives 99.
// 2147483647 is the largest value accepted and one more is refused, so the result always fits in
// qint32. "--1", "12-5", a lone "-" and decimals are refused.
TEST(SettingRules, AWorkOrderNumberIsAWholeNumberTheCounterHolds)
{
    struct Case {
        const char* text;
        std::optional<qint32> number;
    } cases[] = {
        {"099", 99}, {"100", 100}, {"0", 0}, {"-5", -5}, {" 12 ", 12}, {"2147483647", 2147483647},
        {"2147483648", {}}, {"12-5", {}}, {"-", {}}, {"", {}}, {"1.5", {}}, {"abc", {}}, {"--1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WorkOrderNumber(QString::fromUtf8(c.text)), c.number);
    }
}

// FreeWorkOrder asks the callback about the text as typed, then about the numbers after it, and
// sets changed when the answer differs from what was typed. The callback compares texts exactly,
// so in "free as typed" a taken "99" does not block "099". "099" taken with "100" and "101" also
// taken gives "102", and "-1" taken with "0" also taken gives "1".
TEST(SettingRules, TheFirstFreeWorkOrderNumber)
{
    struct Case {
        const char* name;
        const char* typed;
        QSet<QString> taken;
        const char* text;
        bool changed;
    } cases[] = {
        {"free as typed", "099", {"99", "100"}, "099", false},
        {"taken as typed", "099", {"099"}, "100", true},
        {"taken in a row", "099", {"099", "100", "101"}, "102", true},
        {"a gap", "5", {"5", "7"}, "6", true},
        {"negative", "-1", {"-1", "0"}, "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // asked counts the questions. The bound allows one question for each taken text plus one
        // for the free number.
        int asked = 0;
        const WorkOrderPick pick = FreeWorkOrder(QString::fromUtf8(c.typed), [&](const QString& text) {
            ++asked;
            return c.taken.contains(text);
        });
        EXPECT_EQ(pick.text, QString::fromUtf8(c.text));
        EXPECT_EQ(pick.changed, c.changed);
        // Every number up to the free one is looked at once.
        EXPECT_LE(asked, c.taken.size() + 1);
    }
}

// A level is refused when it is empty or equals a program key; the check ignores case, so "title"
// is caught. "Title2" and a name with slashes pass. The list covers keys outside the seventeen
// that OK writes, such as FistStart, FirmName, YouHuiE and PrintSet.
TEST(SettingRules, ALevelKeyMayNotBeOneOfTheProgramsOwnKeys)
{
    struct Case {
        const char* level;
        SuspensionKey check;
    } cases[] = {
        {"普通", SuspensionKey::Ok},
        {"城/乡\\级", SuspensionKey::Ok},
        {"", SuspensionKey::NoLevel},
        {"Title", SuspensionKey::ProgramKey},
        {"title", SuspensionKey::ProgramKey},
        {"FistStart", SuspensionKey::ProgramKey},
        {"FirmName", SuspensionKey::ProgramKey},
        {"cekBaoTingYeZu", SuspensionKey::ProgramKey},
        {"YouHuiE", SuspensionKey::ProgramKey},
        {"PrintSet", SuspensionKey::ProgramKey},
        {"Title2", SuspensionKey::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(CheckSuspensionKey(QString::fromUtf8(c.level)), c.check);
    }
    // Every key OK writes is one of them.
    for (const auto& [key, value] : SeatKeysToWrite(SeatSettings()))
        EXPECT_EQ(CheckSuspensionKey(key), SuspensionKey::ProgramKey) << key.toStdString();
}

}  // namespace
