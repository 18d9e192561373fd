// The period a charge names, on its row and on paper: the months paid read
// forwards, and so do the months a suspension or a cancellation gives back
// (the day after the new end to the old end); taking such a charge back sets
// the period where it ended before.
#include <gtest/gtest.h>

#include "ConfirmTestValues.h"
#include "business/ConfirmPlan.h"
#include "business/DocContent.h"
#include "business/UndoRules.h"
#include "platform/Error.h"

using namespace business;
using namespace confirmtest;

namespace {

QString periodOn(const Fields& row)
{
    for (const auto& [name, value] : row)
        if (name == QStringLiteral("服务期限"))
            return value.toString();
    return QStringLiteral("<none>");
}

}  // namespace

TEST(ChargePeriod, RowsAndPapersNameThePeriodForwards)
{
    const struct {
        const char* name;
        int tab;
        QDate end;             // the TV record's end as loaded
        const char* months;
        const char* keepBalance;
        const char* period;    // on the rows and, with 至, on the receipt
    } cases[] = {
        {"a payment of three months", 2, QDate(2024, 5, 31), "3", "0", "2024-06-01至2024-08-31"},
        {"a suspension that gives two months back", 3, QDate(2024, 7, 31), "0", "0", "2024-06-01至2024-07-31"},
        {"the same, the balance kept on a row of its own", 3, QDate(2024, 7, 31), "0", "1", "2024-06-01至2024-07-31"},
        {"a suspension paid far ahead", 3, QDate(2027, 2, 28), "0", "0", "2024-06-01至2027-02-28"},
        {"a cancellation that gives two months back", 10, QDate(2024, 7, 31), "0", "0", "2024-06-01至2024-07-31"},
        {"a suspension with nothing to give back", 3, QDate(2024, 5, 31), "0", "0", "2024-06-01至2024-05-31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form f;
        f.tab = c.tab;
        f.end = c.end;
        f.months = QString::fromUtf8(c.months);
        f.cekBaoTingYeZu = QString::fromUtf8(c.keepBalance);
        const Session v = Make(f);
        const QString period = QString::fromUtf8(c.period);

        const ConfirmPlan p = BuildPlan(v);
        ASSERT_FALSE(p.charges.empty());
        for (const Fields& row : p.charges)
            EXPECT_EQ(periodOn(row), period);

        EXPECT_EQ(PeriodText(v, QStringLiteral("至")), period);
        EXPECT_EQ(PaymentLineContent(v).value(1).toString(),
                  QString(period).replace(QStringLiteral("至"), QStringLiteral(" 至 ")));
        EXPECT_EQ(VoucherContent(v).value(4).toString(),
                  QString(period).replace(QStringLiteral("至"), QStringLiteral(" 至 ")));
        const QVariantList receipt = ReceiptContent(v);
        if (v.result.total != 0) {
            EXPECT_TRUE(receipt.contains(QStringLiteral("维护费(") + period + QLatin1Char(')')))
                << receipt.value(9).toString().toStdString();
        }
    }
}

// Taken back the same day, a charge sets the record where it ended before it:
// a payment to the day before its period, months given back to the old end.
TEST(ChargePeriod, TakingAChargeBackSetsTheOldEnd)
{
    const struct {
        const char* name;
        int tab;
        QDate end;
        const char* months;
    } cases[] = {
        {"a payment", 2, QDate(2024, 5, 31), "3"},
        {"a suspension that gave months back", 3, QDate(2024, 7, 31), "0"},
        {"a cancellation that gave months back", 10, QDate(2024, 7, 31), "0"},
        {"a transfer that moved nothing", 6, QDate(2024, 6, 30), "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form f;
        f.tab = c.tab;
        f.end = c.end;
        f.months = QString::fromUtf8(c.months);
        const Session v = Make(f);
        const ConfirmPlan p = BuildPlan(v);
        // What the record ends on after the charge.
        const QDate after = v.result.monthsCharged != 0 ? v.result.newEnd : c.end;
        EXPECT_EQ(UndoEnd(periodOn(p.charges.front()), after), c.end);
    }
}

TEST(ChargePeriod, UndoEndOfEveryKindOfPeriod)
{
    const struct {
        const char* name;
        const char* period;
        QVariant tvEnd;
        QDate restored;
    } cases[] = {
        {"a payment", "2024-04-01至2024-06-30", QDate(2024, 6, 30), QDate(2024, 3, 31)},
        {"a payment of January", "2024-01-01至2024-12-31", QDate(2024, 12, 31), QDate(2023, 12, 31)},
        {"months given back", "2024-06-01至2024-07-31", QDate(2024, 5, 31), QDate(2024, 7, 31)},
        {"nothing moved", "2024-07-01至2024-06-30", QDate(2024, 6, 30), QDate(2024, 6, 30)},
        {"a record without an end", "2024-04-01至2024-06-30", QVariant(), QDate(2024, 3, 31)},
        {"a period without its last day", "2024-04-01至", QDate(2024, 3, 31), QDate(2024, 3, 31)},
        {"a period of a month only", "2024-04", QDate(2024, 3, 31), QDate(2024, 3, 31)},
        {"a month past December carries", "2024-13-01至2025-01-31", QDate(2025, 1, 31), QDate(2024, 12, 31)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UndoEnd(QString::fromUtf8(c.period), c.tvEnd), c.restored);
    }
    for (const char* bad : {"", "x", "20x4-04-01", "2024-xx-01", "99-04-01"}) {
        SCOPED_TRACE(bad);
        try {
            UndoEnd(QString::fromUtf8(bad), QDate(2024, 6, 30));
            ADD_FAILURE() << "no error";
        } catch (const platform::NumberedError& e) {
            EXPECT_EQ(e.Number(), 13);
        }
    }
}
