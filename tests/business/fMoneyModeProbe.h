#pragma once
// The formula evaluator in this build: the trials of the builder need the
// one that binds the letters, not a stand-in that makes every formula 0.
#include <gtest/gtest.h>

#include "business/basMoney.h"

namespace moneytest {

// A stand-in evaluator takes anything without an error, even an unbalanced
// parenthesis; the real one refuses it.
inline bool RealEvaluator()
{
    return basMoney::EvalZhiNaJin(1, 1, QStringLiteral("(")).error.has_value();
}

}  // namespace moneytest

// Skips a test that needs the real evaluator in a build that has a stand-in
// (a real evaluator never skips: it refuses "(").
#define NEEDS_REAL_EVALUATOR()                                                       \
    do {                                                                             \
        if (!moneytest::RealEvaluator())                                             \
            GTEST_SKIP() << "the formula evaluator of this build is a stand-in";     \
    } while (0)
