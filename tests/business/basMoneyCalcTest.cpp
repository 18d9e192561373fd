// The fee formulas as the windows use them: an error is told to the operator.
#include <gtest/gtest.h>

#include "business/basMoneyCalc.h"
#include "support/Notices.h"

namespace {

// The reporting forms tell the operator and give 0; a good or empty formula
// tells nothing.
TEST(basMoney, ReportedErrorsGiveZero)
{
    testenv::Notices notices;
    EXPECT_DOUBLE_EQ(basMoney::CalcZhiNaJin(120, 70, QStringLiteral("Q*0.05")), 6);
    EXPECT_DOUBLE_EQ(basMoney::CalcZhiNaJin(120, 70, QString()), 0);
    EXPECT_DOUBLE_EQ(basMoney::CalcYouHuiE(240, QStringLiteral("J*0.05")), 12);
    EXPECT_TRUE(notices.Take().empty());

    EXPECT_DOUBLE_EQ(basMoney::CalcZhiNaJin(120, 70, QStringLiteral("2Q")), 0);
    EXPECT_DOUBLE_EQ(basMoney::CalcYouHuiE(240, QStringLiteral("D*2")), 0);
    const auto shown = notices.Take();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("表达式“2Q”"))) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[1].text.startsWith(QStringLiteral("表达式“D*2”中的“D”"))) << shown[1].text.toStdString();
    EXPECT_EQ(shown[0].sound, 102);
}

}  // namespace
