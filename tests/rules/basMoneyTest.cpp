// The fee formulas: the letters bound as values, the money amount of four
// decimals, and the errors handed back.
#include <gtest/gtest.h>

#include "business/basMoney.h"

#include <optional>

using platform::ExprError;

namespace {

struct Case {
    const char* expr;
    double value;
    std::optional<int> error = std::nullopt;   // the error's number
};

void Check(const Case& c, const basMoney::Evaluation& e)
{
    SCOPED_TRACE(c.expr);
    EXPECT_DOUBLE_EQ(e.value, c.value);
    ASSERT_EQ(e.error.has_value(), c.error.has_value());
    if (e.error) {
        EXPECT_EQ(e.error->Number(), *c.error);
        // Told in Chinese, with the formula as typed.
        EXPECT_TRUE(e.error->Description().startsWith(QStringLiteral("表达式“") + QString::fromUtf8(c.expr)))
            << e.error->Description().toStdString();
    }
}

TEST(basMoney, LateFeeOverQAndD)
{
    const Case cases[] = {
        {"Q*D*0.001", 360000000},      // the builder's test values
        {"q*d*0.001", 360000000},      // letters in either case
        {"Q-Q", 0},
        {"D-360", 0},
        {"Q/1000000000+D", 361},
        {"", 0},                       // no formula: nothing, silently
        {"   ", 0},
        {"2Q", 0, ExprError::errInvalid},        // never 2 before Q's digits
        {"Q2", 0, ExprError::errInvalid},
        {"QD", 0, ExprError::errInvalid},
        {"J*0.1", 0, ExprError::errInvalid},     // the discount's letter
        {"Q*0,05", 0, ExprError::errInvalid},    // two expressions
        {"Q*Q*Q", 0, ExprError::errOverflow},    // beyond the money range
        {"Q/(D-360)", 0, ExprError::errOverflow},
        {"922337203685477", 922337203685477},
        {"-922337203685477", -922337203685477},
        {"922337203685478", 0, ExprError::errOverflow},
    };
    for (const Case& c : cases)
        Check(c, basMoney::EvalZhiNaJin(1000000000, 360, QString::fromUtf8(c.expr)));
}

TEST(basMoney, DiscountOverJ)
{
    const Case cases[] = {
        {"J*0.1", 10000000},
        {"j/1000", 100000},
        {"", 0},
        {"Q*0.1", 0, ExprError::errInvalid},
        {"D", 0, ExprError::errInvalid},
        {"J*", 0, ExprError::errInvalid},
    };
    for (const Case& c : cases)
        Check(c, basMoney::EvalYouHuiE(100000000, QString::fromUtf8(c.expr)));
}

// Four decimals, a tie going to the even neighbour: 1/32 is 0.03125 exactly.
TEST(basMoney, FourDecimalsTiesToEven)
{
    const struct {
        double J;
        double value;
    } cases[] = {{1, 0.0312}, {3, 0.0938}, {5, 0.1562}, {-1, -0.0312}, {0.0032, 0.0001}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(basMoney::EvalYouHuiE(c.J, QStringLiteral("J/32")).value, c.value) << c.J;
}

}  // namespace
