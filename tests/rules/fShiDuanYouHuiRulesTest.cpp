// The period discount's rules, shared by its window and the business window:
// what a stored text reads as, and what the business window reads of the
// stored settings, each unreadable value as its default.
#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>

#include <optional>

#include "business/fShiDuanYouHuiRules.h"
#include "platform/settings/Settings.h"
#include "support/TestEnv.h"

namespace {

// A fixed day handed to ReadPeriodDiscount, so the expected values do not follow the clock.
const QDate kToday(2024, 5, 10);
// Marks a key to leave unstored; it is compared against the case's list and never written.
const QString kNone = QStringLiteral("<none>");
// Each case's stored list is indexed in this order.
const QStringList kKeys = {QStringLiteral("YouHuiDate1"), QStringLiteral("YouHuiDate2"), QStringLiteral("YouHuiMonth"),
                           QStringLiteral("YouHuiE"), QStringLiteral("isYouHui")};

// Every value goes under the same Kestrune / System section, where the last test expects
// ReadPeriodDiscount to find it.
void Store(const QString& key, const QString& value)
{
    SaveSetting(QStringLiteral("Kestrune"), QStringLiteral("System"), key, value);
}

// One text goes to both readers. A month count must be a whole number of at least one, with "." or
// ".0" allowed after it. An amount takes any non-negative decimal: "0.5" is an amount but no month
// count, and "0" is an amount of zero but no months.
TEST(PeriodDiscountRules, MonthCountsAndAmounts)
{
    struct Case {
        const char* text;
        std::optional<int> months;
        std::optional<double> amount;
    } cases[] = {
        {"12", 12, 12},
        {"1", 1, 1},
        {" 24 ", 24, 24},
        {"12.0", 12, 12},
        {"12.", 12, 12},
        {"0.5", {}, 0.5},   // half a yuan is an amount, not a month count
        {".5", {}, 0.5},
        {"0", {}, 0},
        {"1.5", {}, 1.5},
        {"", {}, {}},
        {"abc", {}, {}},
        {".", {}, {}},
        {"-1", {}, {}},
        {"1.2.3", {}, {}},
        {"1e3", {}, {}},
        {"12abc", {}, {}},
        {"99999999999", {}, 99999999999.0},   // beyond any month count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(business::YouHuiMonth(QString::fromUtf8(c.text)), c.months);
        EXPECT_EQ(business::YouHuiAmount(QString::fromUtf8(c.text)), c.amount);
    }
}

// Dashes, slashes or dots are read, with one-digit months and days and spaces around them. An
// impossible day such as 2024-02-30 reads as an invalid date, and YouHuiDateText writes a date
// back zero-padded with dashes.
TEST(PeriodDiscountRules, StoredDates)
{
    struct Case {
        const char* text;
        QDate date;   // invalid: cannot be read
    } cases[] = {
        {"2024-03-01", QDate(2024, 3, 1)},
        {"2024-3-1", QDate(2024, 3, 1)},
        {"2024/3/1", QDate(2024, 3, 1)},
        {" 2024.12.31 ", QDate(2024, 12, 31)},
        {"2024-02-30", QDate()},
        {"abc", QDate()},
        {"", QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(business::YouHuiDate(QString::fromUtf8(c.text)), c.date) << c.text;
    EXPECT_EQ(business::YouHuiDateText(QDate(2024, 3, 1)), QStringLiteral("2024-03-01"));
}

// Each value falls back on its own while the others are still read. Months of "abc", "0" or "1.5"
// read as 12, and an amount of "abc" or -1 reads as 0.1. "True" and "1" switch the discount on,
// while "False" and "abc" leave it off.
TEST(PeriodDiscountRules, TheBusinessWindowReadsEachUnreadableValueAsItsDefault)
{
    struct Case {
        const char* name;
        QStringList stored;   // as kKeys; kNone: not stored
        business::PeriodDiscount read;
    } cases[] = {
        {"nothing stored", {kNone, kNone, kNone, kNone, kNone}, {false, QDate(2024, 1, 1), QDate(2024, 12, 1), 12, 0.1}},
        {"all readable", {"2024-02-01", "2024/11/30", "6", "0.5", "True"}, {true, QDate(2024, 2, 1), QDate(2024, 11, 30), 6, 0.5}},
        {"months abc", {"2024-02-01", "2024-11-30", "abc", "5", "True"}, {true, QDate(2024, 2, 1), QDate(2024, 11, 30), 12, 5}},
        {"months 0", {"2024-02-01", "2024-11-30", "0", "5", "1"}, {true, QDate(2024, 2, 1), QDate(2024, 11, 30), 12, 5}},
        {"months 1.5", {"2024-02-01", "2024-11-30", "1.5", "5", "1"}, {true, QDate(2024, 2, 1), QDate(2024, 11, 30), 12, 5}},
        {"amount abc", {"2024-02-01", "2024-11-30", "3", "abc", "True"}, {true, QDate(2024, 2, 1), QDate(2024, 11, 30), 3, 0.1}},
        {"amount -1", {"2024-02-01", "2024-11-30", "3", "-1", "True"}, {true, QDate(2024, 2, 1), QDate(2024, 11, 30), 3, 0.1}},
        {"dates abc", {"abc", "2024-13-01", "3", "0", "False"}, {false, QDate(2024, 1, 1), QDate(2024, 12, 1), 3, 0}},
        {"switch abc", {"2024-02-01", "2024-11-30", "3", "2", "abc"}, {false, QDate(2024, 2, 1), QDate(2024, 11, 30), 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so a key stored by an earlier case is not read as this one's.
        testenv::ClearSettings();
        // Keys marked kNone are never stored, so the read meets them as absent.
        for (int i = 0; i < kKeys.size(); ++i)
            if (c.stored[i] != kNone)
                Store(kKeys[i], c.stored[i]);
        const business::PeriodDiscount p = business::ReadPeriodDiscount(kToday);
        EXPECT_EQ(p.on, c.read.on);
        EXPECT_EQ(p.from, c.read.from);
        EXPECT_EQ(p.to, c.read.to);
        EXPECT_EQ(p.months, c.read.months);
        // Compared as doubles, since the amount is read from text.
        EXPECT_DOUBLE_EQ(p.amount, c.read.amount);
    }
}

}  // namespace
