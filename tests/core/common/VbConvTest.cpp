/*
 * Fixed tables pin the vb conversion helpers: Val reads a leading number from text, CStr writes
 * general number text for doubles and floats, Format applies number and date patterns, CCur, CInt
 * and CLng round and fail on overflow, and SwitchOn reads setting texts. Each table pairs an input
 * with its expected output and is checked in a loop that puts the input in the failure message.
 * Val and CStr are also checked together, so that what CStr writes Val reads back to the same
 * double.
 */
#include <gtest/gtest.h>

#include "core/common/AppError.h"
#include "core/common/VbConv.h"

namespace {

// Val skips blanks anywhere, reads digits, one point and one exponent mark (e or d), and stops at
// the first other character. "1,234" stops at the comma and gives 1, "1d2" gives 100, and text
// with no leading number gives 0.
TEST(VbVal, ReadsTheLeadingNumber)
{
    struct Case { const char* text; double value; } cases[] = {
        {"", 0},
        {"abc", 0},
        {"12.5元", 12.5},
        {"  42", 42},
        {"1 000", 1000},           // blanks inside are skipped too
        {"-3.25", -3.25},
        {"- 3", -3},
        {"+7", 7},
        {".5", 0.5},
        {"-.5", -0.5},
        {"5.", 5},
        {"1.2.3", 1.2},
        {"12-5", 12},
        {"1,234", 1},
        {"1E+15", 1e15},
        {"1E-05", 1e-5},
        {"2e3x", 2000},
        {"1d2", 100},
        {"3e", 3},                 // an exponent without digits is not read
        {"3e+", 3},
        {".", 0},
        {"-", 0},
        {"--5", 0},
        {"\t12\n", 12},
        {"100.00", 100},
        {"列表小计：", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(vb::Val(QString::fromUtf8(c.text)), c.value) << c.text;
    // A number beyond the range of a double does not become infinity: Val throws AppError instead.
    EXPECT_THROW(vb::Val("1E400"), AppError);
}

// Doubles get at most 15 significant digits, so 0.1 + 0.2 prints as 0.3. From 1e15 upward and
// below 0.0001 the text switches to E notation with a signed two-digit exponent.
TEST(VbCStr, GeneralNumberText)
{
    struct Case { double value; const char* text; } doubles[] = {
        {0, "0"}, {-0.0, "0"}, {12.5, "12.5"}, {-3, "-3"}, {100, "100"},
        {0.1 + 0.2, "0.3"},                       // 15 significant digits
        {1000000000, "1000000000"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"}, {0.0001, "0.0001"}, {0.00001, "1E-05"},
        {1.0 / 3, "0.333333333333333"},
    };
    for (const auto& c : doubles)
        EXPECT_EQ(vb::CStr(c.value).toStdString(), std::string(c.text)) << c.value;

    // Floats get fewer digits than doubles: 12345678 becomes 1.234568E+07 with seven significant
    // digits, while 1234567 stays whole.
    struct FCase { float value; const char* text; } singles[] = {
        {0.1f, "0.1"}, {12.35f, "12.35"}, {2.675f, "2.675"}, {360.0f, "360"},
        {1234567.0f, "1234567"}, {12345678.0f, "1.234568E+07"}, {-0.5f, "-0.5"},
    };
    for (const auto& c : singles)
        EXPECT_EQ(vb::CStr(c.value).toStdString(), std::string(c.text)) << c.value;

    // An int takes the same path and is written without a point.
    EXPECT_EQ(vb::CStr(25), QString("25"));
    // What is written reads back as the same value.
    for (double v : {12.5, -3.0, 1e15, 1e-5, 123456.789})
        EXPECT_DOUBLE_EQ(vb::Val(vb::CStr(v)), v);
}

// Each "0" place is padded with zeros, and integer digits beyond the pattern are kept. Each "#"
// place drops a trailing zero. Rounding is half away from zero on the decimal digits as written,
// so 2.675 gives 2.68 although its double lies slightly below. A result that rounds to zero loses
// its minus sign.
TEST(VbFormat, NumberPatterns)
{
    struct Case { double value; const char* pattern; const char* text; } cases[] = {
        {12.5, "0.00", "12.50"},
        {0, "0.00", "0.00"},
        {1234567.891, "0.00", "1234567.89"},
        {2.675, "0.00", "2.68"},         // half away from zero on the digits as written
        {-2.675, "0.00", "-2.68"},
        {0.125, "0.00", "0.13"},
        {9.995, "0.00", "10.00"},
        {-0.004, "0.00", "0.00"},        // no "-0.00"
        {2.5, "0", "3"},                 // the late fee: a half goes up
        {2.54, "0", "3"},
        {3.5, "0", "4"},
        {-2.5, "0", "-3"},
        {-0.4, "0", "0"},
        {0.4, "0", "0"},
        {42, "000000", "000042"},
        {1234567, "000000", "1234567"},  // more digits than the pattern: all kept
        {7, "00000", "00007"},
        {12, "0000", "0012"},
        {0, "0.0#", "0.0"},
        {12.5, "0.0#", "12.5"},
        {12.25, "0.0#", "12.25"},
        {12.256, "0.0#", "12.26"},
        {12, "0.0#", "12.0"},
        {12.04, "0.0", "12.0"},
        {1e15, "0", "1000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::Format(c.value, c.pattern).toStdString(), std::string(c.text))
            << c.value << " " << c.pattern;
}

TEST(VbFormat, SingleAmountsRoundAsTheyRead)
{
    // A Single holds 2.675 as 2.67499995...; as written it is 2.675 and
    // rounds up, as the cashier expects.
    struct Case { float value; const char* pattern; const char* text; } cases[] = {
        {2.675f, "0.00", "2.68"},
        {0.285f, "0.00", "0.29"},
        {12.35f, "0.0", "12.4"},
        {1.5f, "0", "2"},
        {100.1f, "0.00", "100.10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::Format(c.value, c.pattern).toStdString(), std::string(c.text)) << c.value;
    // Integer types of several widths share the number patterns, and a negative one keeps its sign
    // in front of the zero padding.
    EXPECT_EQ(vb::Format(5, "000000"), QString("000005"));
    EXPECT_EQ(vb::Format(qint64(-12), "0000"), QString("-0012"));
    EXPECT_EQ(vb::Format(long(123), "0.00"), QString("123.00"));
    // A pattern with a grouping comma is not supported and throws AppError rather than printing
    // other text.
    EXPECT_THROW(vb::Format(1.0, "#,##0.00"), AppError);
}

// Date pattern letters are read without regard to case. mm is the month in a date but the minutes
// between hours and seconds, and nn is also minutes. Digits such as 12 and 01 and Chinese
// characters pass through as written.
TEST(VbFormat, DatePatterns)
{
    const QDate d(2005, 3, 7);
    const QDateTime dt(QDate(2024, 11, 28), QTime(9, 5, 3));
    struct Case { const char* pattern; const char* text; } dates[] = {
        {"yyyy-mm-dd", "2005-03-07"},
        {"yyyy-MM-dd", "2005-03-07"},
        {"YYYY-MM-DD", "2005-03-07"},
        {"YYMM", "0503"},
        {"yymmdd", "050307"},
        {"yy-MM-dd", "05-03-07"},
        {"yyyy-12-01", "2005-12-01"},
        {"yyyy-01-01", "2005-01-01"},
        {"yyyy年mm月dd日", "2005年03月07日"},
        {"m/d", "3/7"},
    };
    for (const auto& c : dates)
        EXPECT_EQ(vb::Format(d, QString::fromUtf8(c.pattern)).toStdString(), std::string(c.text))
            << c.pattern;
    EXPECT_EQ(vb::Format(dt, "yyyy-MM-dd HH:mm:ss"), QString("2024-11-28 09:05:03"));
    EXPECT_EQ(vb::Format(dt, "hh:nn"), QString("09:05"));
    EXPECT_EQ(vb::Format(dt, "yyyy-mm-dd"), QString("2024-11-28"));
}

// Unlike Format, these conversions send an exact half to the even neighbour. CCur keeps four
// decimals and CInt and CLng keep none, so 2.5 becomes 2 and 3.5 becomes 4.
TEST(VbRounding, CurrencyAndWholeNumbersTieToEven)
{
    struct Case { double value; double ccur; } ccur[] = {
        {1.23456, 1.2346},
        {1.23454, 1.2345},
        {1.03125, 1.0312},      // 10312.5 ten-thousandths exactly: to the even 10312
        {1.09375, 1.0938},      // 10937.5: to the even 10938
        {-1.03125, -1.0312},
        {-1.23456, -1.2346},
        {360000000.0, 360000000.0},
    };
    for (const auto& c : ccur)
        EXPECT_DOUBLE_EQ(vb::CCur(c.value), c.ccur) << c.value;

    struct ICase { double value; int result; } ints[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {2.5001, 3}, {0.5, 0}, {1.5, 2},
        {32767.4, 32767}, {-32768.0, -32768},
    };
    for (const auto& c : ints) {
        EXPECT_EQ(vb::CInt(c.value), c.result) << c.value;
        EXPECT_EQ(vb::CLng(c.value), c.result) << c.value;
    }
    // Ties to even also hold beyond the 16-bit range: 100000.5 goes down and 100001.5 goes up.
    EXPECT_EQ(vb::CLng(100000.5), 100000);
    EXPECT_EQ(vb::CLng(100001.5), 100002);

    // Beyond their range they fail with 6 (overflow), as callers expect.
    auto overflowNumber = [](auto fn) {
        // The helper returns the AppError number, or 0 when nothing is thrown, so a call that
        // clamps silently fails the check.
        try {
            fn();
        } catch (const AppError& e) {
            return e.Number();
        }
        return 0;
    };
    // The range is checked after rounding: 32767.5 rounds to 32768 and fails, while 32767.4
    // passes. NaN also fails with 6 rather than giving a number.
    EXPECT_EQ(overflowNumber([] { vb::CInt(32767.5); }), 6);
    EXPECT_EQ(overflowNumber([] { vb::CInt(-32768.6); }), 6);
    EXPECT_EQ(overflowNumber([] { vb::CLng(2147483648.0); }), 6);
    EXPECT_EQ(overflowNumber([] { vb::CCur(1e15); }), 6);
    EXPECT_EQ(overflowNumber([] { vb::CCur(std::nan("")); }), 6);
    EXPECT_EQ(overflowNumber([] { vb::CInt(std::nan("")); }), 6);
}

// The settings window's check boxes and older seats' Booleans read alike.
TEST(VbSwitchOn, SettingTexts)
{
    const struct {
        const char* text;
        bool on;
    } cases[] = {{"1", true},   {"0", false},     {"True", true},  {"false", false}, {" -1 ", true},
                 {"", false},   {"abc", false},   {"0.0", false},  {"2", true},      {"1E400", true}};
    // Text that reads as a nonzero number, or as True, is on. Text that reads as no number, such
    // as "abc" or an empty string, is off. "1E400" is on, so the overflow that Val throws does not
    // escape here.
    for (const auto& c : cases)
        EXPECT_EQ(vb::SwitchOn(QString::fromUtf8(c.text)), c.on) << c.text;
}

} // namespace
