/*
 * Tests the settings store, which is keyed by app, section and key. A read falls back to a default
 * without creating the file, and any text survives as a key or a value. Sections and apps do not
 * overlap, the file is written under XDG_CONFIG_HOME in UTF-8, and a delete removes only what it
 * names. The fixture clears all settings before each test, so no test sees values left by another.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "platform/settings/Settings.h"
#include "support/TestEnv.h"

namespace {

class SettingsTest : public ::testing::Test {
protected:
    // Clearing happens before every test, so results never depend on the order the tests run in.
    void SetUp() override { testenv::ClearSettings(); }
};

TEST_F(SettingsTest, MissingValueGivesTheDefault)
{
    // A missing value gives back the default as passed; with no default, the result is an empty
    // QString.
    EXPECT_EQ(GetSetting("Tunvex", "Setup", "Nothing", "默认"), QString("默认"));
    EXPECT_EQ(GetSetting("Tunvex", "Setup", "Nothing"), QString());
    EXPECT_FALSE(QFile::exists(platform::SettingsFilePath("Tunvex")))
        << "reading must not create the file";
}

// Names and values a cashier's data can hold, each stored and read back,
// all in one section so that one key can never overwrite another.
TEST_F(SettingsTest, AnyTextIsAValidKeyAndValue)
{
    // Keys with a slash, a backslash or a percent sign, and an empty key, are included. So are
    // characters that INI-style files give meaning to (; = # ,), leading and trailing spaces, an
    // @Variant prefix and a line break. All of them must come back unchanged.
    struct Case { QString key; QString value; } cases[] = {
        {"打印机", "收据打印机"},
        {"普通/城区", "一"},
        {"普通\\城区", "二"},
        {"普通%2F城区", "三"},        // looks like an escaped "/" but is not one
        {"普通%城区", "四"},
        {"", "空键"},
        {"%", "百分号"},
        {"a b;c=d#e", "带=号;的值"},
        {"General", "通用"},
        {"k1", "a,b, c"},
        {"k2", "  前后空格  "},
        {"k3", "@Variant(x)"},
        {"k4", ""},
        {"k5", "多行\n第二行"},
    };
    for (const auto& c : cases)
        SaveSetting("Kestrune", "收费等级", c.key, c.value);
    for (const auto& c : cases)
        EXPECT_EQ(GetSetting("Kestrune", "收费等级", c.key, "缺省"), c.value)
            << c.key.toStdString();
    // An empty value is a stored value, not a missing one.
    EXPECT_EQ(GetSetting("Kestrune", "收费等级", "k4", "缺省"), QString());
}

TEST_F(SettingsTest, SectionsAndAppsAreSeparate)
{
    // Section A/B with key K and section A with key B/K both join by slash to A/B/K, yet each must
    // keep its own value.
    SaveSetting("Tunvex", "A/B", "K", "1");
    SaveSetting("Tunvex", "A", "B/K", "2");
    SaveSetting("Tunvex", "A\\B", "K", "3");
    SaveSetting("Kestrune", "A/B", "K", "4");
    EXPECT_EQ(GetSetting("Tunvex", "A/B", "K"), QString("1"));
    EXPECT_EQ(GetSetting("Tunvex", "A", "B/K"), QString("2"));
    EXPECT_EQ(GetSetting("Tunvex", "A\\B", "K"), QString("3"));
    EXPECT_EQ(GetSetting("Kestrune", "A/B", "K"), QString("4"));
    EXPECT_NE(platform::SettingsFilePath("Tunvex"), platform::SettingsFilePath("Kestrune"));
}

TEST_F(SettingsTest, FileLivesUnderTheConfigFolderInUtf8)
{
    SaveSetting("Tunvex", "系统", "单位名称", "有线电视收费处");
    const QString path = platform::SettingsFilePath("Tunvex");
    EXPECT_EQ(QFileInfo(path).absolutePath(),
              QDir(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"))).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains("有线电视收费处")) << text.toStdString();
}

TEST_F(SettingsTest, SaveReplacesAndDeleteRemoves)
{
    SaveSetting("Tunvex", "S", "K", "old");
    SaveSetting("Tunvex", "S", "K", "new");
    SaveSetting("Tunvex", "S", "Other", "x");
    SaveSetting("Tunvex", "T", "K", "t");
    EXPECT_EQ(GetSetting("Tunvex", "S", "K"), QString("new"));

    // Deleting one key leaves the rest of its section. Deleting with no key removes the whole
    // section but leaves other sections alone.
    DeleteSetting("Tunvex", "S", "K");
    EXPECT_EQ(GetSetting("Tunvex", "S", "K", "gone"), QString("gone"));
    EXPECT_EQ(GetSetting("Tunvex", "S", "Other"), QString("x"));

    DeleteSetting("Tunvex", "S");
    EXPECT_EQ(GetSetting("Tunvex", "S", "Other", "gone"), QString("gone"));
    EXPECT_EQ(GetSetting("Tunvex", "T", "K"), QString("t"));

    // Deleting what is not there is harmless.
    DeleteSetting("Tunvex", "S", "K");
    DeleteSetting("Tunvex", "无此节");
    DeleteSetting("NoSuchApp", "S");
    EXPECT_EQ(GetSetting("Tunvex", "T", "K"), QString("t"));
}

TEST_F(SettingsTest, DeletingAKeyWithASlashLeavesItsNeighbours)
{
    // 城区/一 starts with 城区, so a delete that treated the slash as a path would also reach the
    // shorter key.
    SaveSetting("Tunvex", "等级", "城区/一", "1");
    SaveSetting("Tunvex", "等级", "城区", "2");
    DeleteSetting("Tunvex", "等级", "城区/一");
    EXPECT_EQ(GetSetting("Tunvex", "等级", "城区/一", "gone"), QString("gone"));
    EXPECT_EQ(GetSetting("Tunvex", "等级", "城区"), QString("2"));
}

TEST_F(SettingsTest, EscapingIsOneToOne)
{
    const QStringList names = {"", "%", "%25", "/", "%2F", "\\", "%5C", "a/b", "a%2Fb", "a\\b"};
    QSet<QString> seen;
    for (const QString& n : names) {
        const QString e = platform::EscapeSettingName(n);
        EXPECT_FALSE(e.contains('/')) << n.toStdString();
        EXPECT_FALSE(e.contains('\\')) << n.toStdString();
        EXPECT_FALSE(e.isEmpty());
        seen.insert(e);
    }
    EXPECT_EQ(seen.size(), names.size());
}

} // namespace
