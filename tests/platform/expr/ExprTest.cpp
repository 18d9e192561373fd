/*
 * Checks EvaluateExpression by giving it a text, sometimes with a list of ExprVariable name/value
 * bindings, and comparing the double it returns or the ExprError it throws. Numbers and operators
 * must follow the usual precedence, with powers grouping to the right and unary minus below power.
 * Any other text must throw errInvalid with a description that quotes the text. A non-finite
 * result must throw errOverflow. The last tests require that neither a failure nor a binding
 * carries over into the next call.
 */
#include <gtest/gtest.h>

#include "platform/expr/Expr.h"

using platform::EvaluateExpression;
using platform::ExprError;

namespace {

// Plain arithmetic, as the builder writes it around its letters, and the
// number texts large values are written with.
TEST(Expr, EvaluatesWhatTheFormulaBuilderWrites)
{
    // The precedence cases pin down single readings: -2^2 is -(2^2) = -4, not 4, and 2^3^2 is
    // 2^(3^2) = 2^9 = 512, not 8^2 = 64.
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
    // The text is streamed after each check, so a failing case names itself. EXPECT_DOUBLE_EQ
    // compares within a few ULPs, so results such as 1E-05*1000 pass despite binary rounding.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(EvaluateExpression(QString::fromUtf8(c.text)), c.value) << c.text;
}

// Blank text is not an error: both the empty and the all-space text give exactly 0, so an exact
// comparison is fine.
TEST(Expr, EmptyTextIsZero)
{
    EXPECT_EQ(EvaluateExpression(""), 0.0);
    EXPECT_EQ(EvaluateExpression("   "), 0.0);
}

// There is no implicit multiplication ("2(3)"), no joining of numbers across a space ("1 2"), and
// no named constants or functions. A bare "E" is refused even though E is accepted inside a number
// such as 1E+15.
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
        // A value coming back is itself a failure. The catch then requires both the invalid kind
        // and a description that contains the offending text.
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
    // Infinity and NaN both count: 10^400 goes beyond the double range, 0/0 is NaN, and -1/0 is
    // negative infinity.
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

// Failures of both kinds alternate with good texts, so state left behind by a failed parse or an
// overflow would show up in the next result.
TEST(Expr, AnErrorLeavesTheNextEvaluationIntact)
{
    EXPECT_THROW(EvaluateExpression("1+"), ExprError);
    EXPECT_DOUBLE_EQ(EvaluateExpression("2*21"), 42.0);
    EXPECT_THROW(EvaluateExpression("1/0"), ExprError);
    EXPECT_DOUBLE_EQ(EvaluateExpression("1/4"), 0.25);
}

using platform::ExprVariable;

// Names match regardless of case, in both directions: Q bound upper-case is found as q, and j
// bound lower-case is found as J. For example, Q*D*0.001 = 120*70*0.001 = 8.4.
TEST(Expr, LettersAreBoundVariables)
{
    const std::vector<ExprVariable> qd{{"Q", 120}, {"D", 70}};
    struct Case { const char* text; double value; } cases[] = {
        {"Q*0.05", 6.0},
        {"q*0.05", 6.0},                         // either case
        {"Q*D*0.001", 8.4},
        {"q*D*0.001", 8.4},
        {"-Q", -120.0},
        {"Q^2", 14400.0},
        {"(Q+D)/2", 95.0},
        {"Q-Q", 0.0},
        {" Q * 2 ", 240.0},
        {"Q*1E-2", 1.2},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(EvaluateExpression(QString::fromUtf8(c.text), qd), c.value) << c.text;
    // A name bound in lower case is the same name.
    EXPECT_DOUBLE_EQ(EvaluateExpression("J/10", {{"j", 240}}), 24.0);
}

// Bound letters are read as tokens of their own, not substituted into the text. So "2Q" must fail
// instead of reading as 2120, and a name next to a number, a bracket or another name is refused.
TEST(Expr, LettersAreNeverPastedIntoTheText)
{
    const std::vector<ExprVariable> qd{{"Q", 120}, {"D", 70}};
    const char* bad[] = {
        "2Q",           // would be 2120 as text
        "2 Q",
        "2.Q",
        "Q2",
        "QD",
        "Q D",
        "Q(2)",
        "(Q)2",
        "Q*0,05",       // two expressions
        "Q,D",
        "J*0.1",        // not bound here
        "E*Q",
    };
    for (const char* text : bad) {
        try {
            const double v = EvaluateExpression(QString::fromUtf8(text), qd);
            ADD_FAILURE() << text << " gave " << v;
        } catch (const ExprError& e) {
            EXPECT_EQ(e.Number(), ExprError::errInvalid) << text;
            EXPECT_TRUE(e.Description().contains(QString::fromUtf8(text))) << text;
        }
    }
}

// Descriptions are compared whole. An unknown name is quoted as typed, case kept, and whole when
// it has several letters. A parse fault gives the 1-based character position: "2Q" stops at 2, and
// in "Q+三" the third character is reported, although in UTF-8 the multibyte character would start
// later. In Q/(D-70), D is 70, so the division by zero gives the overflow message.
TEST(Expr, DescriptionsPointAtTheFault)
{
    const std::vector<ExprVariable> qd{{"Q", 120}, {"D", 70}};
    struct Case { const char* text; const char* description; } cases[] = {
        {"j*0.1", "表达式“j*0.1”中的“j”不是可用的取值!"},       // as typed, lower case kept
        {"Q+Jx", "表达式“Q+Jx”中的“Jx”不是可用的取值!"},
        {"2Q", "表达式“2Q”无法计算(第2个字符附近有误)!"},
        {"三+Q", "表达式“三+Q”无法计算(第1个字符附近有误)!"},
        {"Q+三", "表达式“Q+三”无法计算(第3个字符附近有误)!"},  // characters, not bytes
        {"Q*0,05", "表达式“Q*0,05”无法计算!"},
        {"Q/(D-70)", "表达式“Q/(D-70)”的结果溢出!"},
    };
    for (const auto& c : cases) {
        try {
            EvaluateExpression(QString::fromUtf8(c.text), qd);
            ADD_FAILURE() << c.text;
        } catch (const ExprError& e) {
            EXPECT_EQ(e.Description().toStdString(), c.description);
        }
    }
}

TEST(Expr, NonFiniteResultWithVariablesIsAnOverflow)
{
    // With Q = 1000, Q^Q is 1000^1000, far beyond the double range. Q/(D-D) divides by zero
    // through bound values alone.
    for (const char* text : {"Q/0", "Q/(D-D)", "Q^Q"}) {
        try {
            EvaluateExpression(text, {{"Q", 1000}, {"D", 3}});
            ADD_FAILURE() << text;
        } catch (const ExprError& e) {
            EXPECT_EQ(e.Number(), ExprError::errOverflow) << text;
        }
    }
}

// A binding lasts one evaluation: the next one without it refuses the name.
TEST(Expr, BindingsDoNotOutliveTheirEvaluation)
{
    EXPECT_DOUBLE_EQ(EvaluateExpression("Q+1", {{"Q", 1}}), 2.0);
    EXPECT_THROW(EvaluateExpression("Q+1"), ExprError);
    EXPECT_DOUBLE_EQ(EvaluateExpression("Q+1", {{"Q", 5}}), 6.0);
    // A binding for one name does not bind another: Q is still unknown when only J is given.
    EXPECT_THROW(EvaluateExpression("Q+1", {{"J", 5}}), ExprError);
}

} // namespace
