#include <gtest/gtest.h>

#include "platform/expr/Expr.h"

using platform::EvaluateExpression;
using platform::ExprError;

namespace {

// Texts as the formula code hands them over: letters already replaced by the
// values' number texts, upper-cased.
TEST(Expr, EvaluatesWhatTheFormulaBuilderWrites)
{
    struct Case { const char* text; double value; } cases[] = {
        {"1000000000*360*0.001", 360000000.0},   // the builder's test of Q*D*0.001
        {"100000000*0.05", 5000000.0},
        {"1+2*3", 7.0},
        {"(1+2)*3", 9.0},
        {"10/4", 2.5},
        {"2^10", 1024.0},
        {"8-3-2", 3.0},                          // left to right
        {"16/4/2", 2.0},
        {"-2^2", -4.0},
        {"2^3^2", 512.0},                        // powers group to the right
        {"1000000000-1000000000", 0.0},          // Q-Q
        {"360-360", 0.0},                        // D-360
        {"3-(-2)", 5.0},
        {"2*-3", -6.0},
        {"0", 0.0},
        {".5+5.", 5.5},
        {" 1 + 2 ", 3.0},
        {"1E+15*2", 2e15},                       // large values come as 1E+15
        {"1E-05*1000", 0.01},
        {"((((7))))", 7.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(EvaluateExpression(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(Expr, EmptyTextIsZero)
{
    EXPECT_EQ(EvaluateExpression(""), 0.0);
    EXPECT_EQ(EvaluateExpression("   "), 0.0);
}

TEST(Expr, RejectsWhatItCannotRead)
{
    const char* bad[] = {
        "J*0.1",        // a letter of the other formula
        "Q*D*0.001",    // letters never reach the evaluator as values
        "1+",
        "(1+2",
        "1+2)",
        "1..2",
        "2(3)",
        "1 2",
        "1,2",
        "10%3",
        "E",
        "PI*2",
        "sin(1)",
        "１+1",         // full-width digit
        "三+1",
    };
    for (const char* text : bad) {
        try {
            const double v = EvaluateExpression(QString::fromUtf8(text));
            ADD_FAILURE() << text << " gave " << v;
        } catch (const ExprError& e) {
            EXPECT_EQ(e.Number(), ExprError::errInvalid) << text;
            EXPECT_TRUE(e.Description().contains(QString::fromUtf8(text))) << text;
        }
    }
}

TEST(Expr, NonFiniteResultIsAnOverflow)
{
    for (const char* text : {"1/0", "0/0", "10^400", "-1/0"}) {
        try {
            EvaluateExpression(text);
            ADD_FAILURE() << text;
        } catch (const ExprError& e) {
            EXPECT_EQ(e.Number(), ExprError::errOverflow) << text;
            EXPECT_FALSE(e.Description().isEmpty());
        }
    }
}

TEST(Expr, AnErrorLeavesTheNextEvaluationIntact)
{
    EXPECT_THROW(EvaluateExpression("1+"), ExprError);
    EXPECT_DOUBLE_EQ(EvaluateExpression("2*21"), 42.0);
    EXPECT_THROW(EvaluateExpression("1/0"), ExprError);
    EXPECT_DOUBLE_EQ(EvaluateExpression("1/4"), 0.25);
}

} // namespace
