// The layout settings of a mode and the texts items print as.
#include <QDate>
#include <gtest/gtest.h>

#include "platform/Error.h"
#include "platform/settings/Settings.h"
#include "printing/DocRender.h"
#include "printing/basPrintTv.h"
#include "support/TestEnv.h"

namespace {

// Tests for basPrintTv's per-mode layout settings, the texts and two-decimal amounts that items
// print as, and the JSON readers in printing. LoadPrintSettings reads the section "Print" plus
// iPrintMode into shared static fields. Those fields outlive a test, so SetUp clears the stored
// settings and each test sets iPrintMode before loading. Every failure checked here is a
// NumberedError, and errorNumber turns it into its number.
class BasPrintTvTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::ClearSettings(); }
};

// Gives the number of the NumberedError that f throws, or 0 when f returns normally; any other
// exception passes through.
int errorNumber(const std::function<void()>& f)
{
    try {
        f();
    } catch (const platform::NumberedError& e) {
        return e.Number();
    }
    return 0;
}

TEST_F(BasPrintTvTest, LoadPrintSettingsReadsTheModesSection)
{
    // Leftovers of another mode must not count.
    basPrintTv::sngLeft = 99;
    basPrintTv::bTaoDa = true;
    // This value sits in Print4, another mode's section; with mode 8 and an empty Print8, every
    // field falls back to its default (10, 10, false, false, 1), even the 99 and true bound
    // before.
    SaveSetting("Kestrune", "Print4", "sngLeft", "33");
    basPrintTv::iPrintMode = 8;
    basPrintTv::LoadPrintSettings();
    EXPECT_EQ(basPrintTv::sngLeft, 10.f);
    EXPECT_EQ(basPrintTv::sngTop, 10.f);
    EXPECT_FALSE(basPrintTv::bTaoDa);
    EXPECT_FALSE(basPrintTv::bSale);
    EXPECT_EQ(basPrintTv::sngBi, 1.f);

    SaveSetting("Kestrune", "Print8", "sngLeft", "12.5");
    // Blanks around a number are allowed, and a Boolean reads in either case ("True", "true").
    SaveSetting("Kestrune", "Print8", "sngTop", " -3 ");
    SaveSetting("Kestrune", "Print8", "bTaoDa", "True");
    SaveSetting("Kestrune", "Print8", "bSale", "true");
    SaveSetting("Kestrune", "Print8", "sngBi", "1.5");
    basPrintTv::LoadPrintSettings();
    EXPECT_EQ(basPrintTv::sngLeft, 12.5f);
    EXPECT_EQ(basPrintTv::sngTop, -3.f);
    EXPECT_TRUE(basPrintTv::bTaoDa);
    EXPECT_TRUE(basPrintTv::bSale);
    EXPECT_EQ(basPrintTv::sngBi, 1.5f);
}

// A stored value that is not a number (or not a Boolean) is a type mismatch
// that reaches the caller, and the settings bound before stay whole.
TEST_F(BasPrintTvTest, AStoredValueThatIsNotANumberIsError13)
{
    // A Chinese numeral, an empty value, a comma decimal, a unit suffix and a non-Boolean text
    // must each fail.
    struct Case { const char* key; const char* value; } cases[] = {
        {"sngLeft", "十"}, {"sngTop", ""}, {"sngBi", "1,5"}, {"sngLeft", "10mm"}, {"bTaoDa", "是"},
    };
    basPrintTv::iPrintMode = 5;
    for (const auto& c : cases) {
        // Each case starts from a valid sngTop of 20 in the section and 7 in the field; after the
        // failure the field must still read 7, so no value is applied before the section has been
        // read in full.
        testenv::ClearSettings();
        SaveSetting("Kestrune", "Print5", "sngTop", "20");
        basPrintTv::sngTop = 7;
        SaveSetting("Kestrune", "Print5", c.key, c.value);
        EXPECT_EQ(errorNumber([] { basPrintTv::LoadPrintSettings(); }), 13) << c.key << "=" << c.value;
        EXPECT_EQ(basPrintTv::sngTop, 7.f) << c.key;
    }
}

TEST_F(BasPrintTvTest, ItemTextsAndAmounts)
{
    // A non-negative number gets a leading blank (12.5 gives " 12.5", 0 gives " 0", -3 gives
    // "-3"); a double keeps 15 significant digits; a float prints as its short decimal text
    // (2.675, not its binary expansion); dates print in ISO form.
    struct Case { QVariant item; QString text; } texts[] = {
        {QString("张三丰"), "张三丰"},
        {QString(" 12.5"), " 12.5"},                   // a text stays as it is
        {12.5, " 12.5"},
        {-3, "-3"},
        {0, " 0"},
        {qlonglong(1234567890123), " 1234567890123"},
        {2.675f, " 2.675"},
        {1.0 / 3, " 0.333333333333333"},
        {QDate(2025, 3, 7), "2025-03-07"},
        {QDateTime(QDate(2025, 3, 7), QTime(9, 5, 1)), "2025-03-07 09:05:01"},
        {QVariant(), ""},
    };
    for (const auto& c : texts)
        EXPECT_EQ(basPrintTv::ItemText(c.item), c.text) << c.item.toString().toStdString();

    // Halves round away from zero as the decimal text reads: 2.675 and 1.005 go up, although their
    // binary doubles lie just below. -0.004 gives "0.00" without a sign.
    struct Amount { QVariant item; QString text; } amounts[] = {
        {2.675, "2.68"}, {-2.675, "-2.68"}, {1.005, "1.01"}, {0.005, "0.01"}, {-0.004, "0.00"},
        {2.675f, "2.68"}, {180, "180.00"}, {QString("12.5"), "12.50"}, {196.5, "196.50"},
    };
    for (const auto& c : amounts)
        EXPECT_EQ(basPrintTv::Amount00(c.item), c.text) << c.item.toString().toStdString();
    // Non-numeric text, a date and a null each give a type mismatch.
    for (const QVariant& bad : {QVariant(QString("十二")), QVariant(QDate(2025, 1, 1)), QVariant()})
        EXPECT_EQ(errorNumber([&] { basPrintTv::Amount00(bad); }), 13) << bad.toString().toStdString();
}

// The renderer's content file: numbers stay numbers, ISO dates become dates.
TEST_F(BasPrintTvTest, ContentAndWindowFromJson)
{
    const QVariantList items = printing::ContentFromJson(R"(["010203", 12.5, "2025-01-31", "2025-13-01", null, true])");
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[0], QVariant(QString("010203")));
    EXPECT_EQ(items[1].typeId(), QMetaType::Double);
    EXPECT_EQ(items[2], QVariant(QDate(2025, 1, 31)));
    EXPECT_EQ(items[3], QVariant(QString("2025-13-01"))) << "not a date: kept as text";
    EXPECT_FALSE(items[4].isValid());
    EXPECT_EQ(items[5].typeId(), QMetaType::Bool);

    // A numeric lblYWjifeiSUM becomes the text "196.5", and ISO strings become QDate.
    const auto w = printing::WindowFromJson(
        R"({"cboQiYi": "城区", "txtDSxuantong": "2", "lblYWjifeiSUM": 196.5, "txtYouHui": "",
            "dateEnd": "2024-12-31", "dtpDSEnd": "2025-12-31", "sngWeiHuFei": 15, "sngWeiHuFeiSUM": 184.5,
            "sngXieNaJing": 4.5})");
    EXPECT_EQ(w.cboQiYi, QString("城区"));
    EXPECT_EQ(w.lblYWjifeiSUM, QString("196.5"));
    EXPECT_EQ(w.dateEnd, QDate(2024, 12, 31));
    EXPECT_EQ(w.sngWeiHuFeiSUM, 184.5);

    // An object at the top, an object inside the array, and truncated JSON each give error 13. For
    // the window, an array at the top, a non-ISO date and a non-numeric fee each give error 13.
    for (const char* bad : {"{\"a\": 1}", "[{}]", "[1,"})
        EXPECT_EQ(errorNumber([&] { printing::ContentFromJson(bad); }), 13) << bad;
    for (const char* bad : {"[1]", "{\"dateEnd\": \"31.12.2024\"}", "{\"sngWeiHuFei\": \"十五\"}"})
        EXPECT_EQ(errorNumber([&] { printing::WindowFromJson(bad); }), 13) << bad;
}

}  // namespace
