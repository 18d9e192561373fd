// A Single read as its text reads, without the text: the totals rows add
// each Single as the list and the paper show it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "core/common/ListText.h"
#include "core/common/VbConv.h"

namespace {

double textRead(float f)
{
    return vb::Val(listtext::DefaultText(QVariant(f)));
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(ShownSingle, ReadsAsItsText)
{
    struct Case {
        const char* name;
        float value;
        double shown;
    };
    const Case cases[] = {
        {"a tenth", 0.1f, 0.1},
        {"an amount", 320.1f, 320.1},
        {"a negative amount", -1234.56f, -1234.56},
        {"a half in the eighth digit goes up", 100000.25f, 100000.3},
        {"and away from zero below zero", -100000.25f, -100000.3},
        {"a half of a whole million", 3928116.5f, 3928117},
        {"the smallest of the fast range", 1e-4f, 0.0001},
        {"just below ten million", 9999999.0f, 9999999},
        {"ten million reads its text", 1e7f, 1e7},
        {"an odd whole above 2^24 reads its text", 16777217.0f, 16777220},
        {"a tiny one reads its text", 1.2345678e-7f, 1.234568e-7},
        {"zero", 0.0f, 0.0},
        {"minus zero reads 0", -0.0f, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(sameBits(listtext::ShownSingle(c.value), c.shown)) << listtext::ShownSingle(c.value);
        EXPECT_TRUE(sameBits(listtext::ShownSingle(c.value), textRead(c.value))) << textRead(c.value);
    }
}

// Random Singles of every size, and amounts with a half in the eighth
// digit (the digits' rounding decides those), read as their texts read, to
// the last bit.
TEST(ShownSingle, EverySizeAndEveryHalfToTheLastBit)
{
    std::mt19937 random(7);
    std::vector<float> values;
    for (int i = 0; i < 100000; ++i) {
        const std::uint32_t bits = random();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (std::isfinite(f))
            values.push_back(f);
        // The amounts' range, densely.
        values.push_back(float(std::ldexp(double(random() % 16777216) / 16777216 + 1, int(random() % 37) - 14)));
    }
    for (int i = 0; i < 20000; ++i) {
        values.push_back(float(1000000 + random() % 7388607) + 0.5f);         // xxxxxxx.5
        values.push_back(-(float(100000 + random() % 900000) + 0.25f));       // xxxxxx.25
        values.push_back(float(10000 + random() % 90000) + 0.125f);           // xxxxx.125
    }
    int differing = 0;
    for (float f : values)
        if (!sameBits(listtext::ShownSingle(f), textRead(f)) && ++differing < 10)
            ADD_FAILURE() << f << ": " << listtext::ShownSingle(f) << " against " << textRead(f);
    EXPECT_EQ(differing, 0);
}

}  // namespace
