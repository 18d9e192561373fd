/*
 * Checks MoneyToCapital, which writes an amount as Chinese capital money words, against tables of
 * amounts and the exact words expected for them. One helper runs each table. The cases cover yuan,
 * jiao and fen, zeros inside and between four-digit groups, rounding to the fen, and negative
 * amounts. They also cover amounts that give empty text: ±1e16, infinity and NaN, while 9e15 is
 * still written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/money/Money.h"

using platform::MoneyToCapital;

namespace {

struct Case {
    double amount;
    const char* words;
};

// Runs each Case in the half-open range; the failure message names the amount, so a bad row in a
// table can be told apart from its neighbours.
void check(const Case* begin, const Case* end)
{
    for (const Case* c = begin; c != end; ++c)
        EXPECT_EQ(MoneyToCapital(c->amount).toStdString(), std::string(c->words))
            << "amount " << c->amount;
}

TEST(MoneyToCapital, YuanJiaoFen)
{
    const Case cases[] = {
        {0, "零元整"},
        {1, "壹元整"},
        {100, "壹佰元整"},
        {1005.50, "壹仟零伍元伍角"},
        {0.05, "伍分"},
        {0.5, "伍角"},
        {0.55, "伍角伍分"},
        {1.05, "壹元零伍分"},
        {100.05, "壹佰元零伍分"},
        {12.34, "壹拾贰元叁角肆分"},
        {1680.32, "壹仟陆佰捌拾元叁角贰分"},
        {25, "贰拾伍元整"},
    };
    check(std::begin(cases), std::end(cases));
}

// A whole empty group still gives one 零. For example, 100001000 splits into 1|0000|1000 and reads
// 壹亿零壹仟. A group that only ends in zeros gives none: 150001000 reads 壹亿伍仟万壹仟.
TEST(MoneyToCapital, ZerosInsideAndAtTheEndOfGroups)
{
    const Case cases[] = {
        {10, "壹拾元整"},
        {15, "壹拾伍元整"},
        {1050, "壹仟零伍拾元整"},
        {1500, "壹仟伍佰元整"},
        {10005, "壹万零伍元整"},
        {10500, "壹万零伍佰元整"},
        {15000, "壹万伍仟元整"},
        {100005, "壹拾万零伍元整"},
        {107000, "壹拾万柒仟元整"},
        {1000000, "壹佰万元整"},
        {10010000, "壹仟零壹万元整"},
        {30003000, "叁仟万叁仟元整"},
        {50000100, "伍仟万零壹佰元整"},
        {100000000, "壹亿元整"},
        {100000100, "壹亿零壹佰元整"},
        {100001000, "壹亿零壹仟元整"},
        {100010000, "壹亿零壹万元整"},
        {150001000, "壹亿伍仟万壹仟元整"},
        {1234567890, "壹拾贰亿叁仟肆佰伍拾陆万柒仟捌佰玖拾元整"},
        {1e12, "壹万亿元整"},
        {1000200000000.0, "壹万零贰亿元整"},
    };
    check(std::begin(cases), std::end(cases));
    // Checked apart from the table: above a trillion, with a zero that leads the 万 group and with
    // jiao and fen.
    EXPECT_EQ(MoneyToCapital(1234567890123.45),
              QString("壹万贰仟叁佰肆拾伍亿陆仟柒佰捌拾玖万零壹佰贰拾叁元肆角伍分"));
}

TEST(MoneyToCapital, RoundsToTheFen)
{
    // Half a fen or more rounds up and less rounds down. For example, 9.995 carries into the yuan
    // and reads 壹拾元整.
    const Case cases[] = {
        {0.004, "零元整"},
        {0.005, "壹分"},
        {1.005, "壹元零壹分"},       // held as 1.00499999..., still a half fen
        {2.675, "贰元陆角捌分"},
        {9.995, "壹拾元整"},
        {double(12.35f), "壹拾贰元叁角伍分"},   // a Single amount as the program keeps it
        {-0.004, "零元整"},           // no "负" for what rounds to nothing
    };
    check(std::begin(cases), std::end(cases));
}

TEST(MoneyToCapital, NegativeAmounts)
{
    const Case cases[] = {
        {-1, "负壹元整"},
        {-12.30, "负壹拾贰元叁角"},
        {-0.05, "负伍分"},
        {-1005.5, "负壹仟零伍元伍角"},
    };
    check(std::begin(cases), std::end(cases));
}

TEST(MoneyToCapital, AmountsItCannotWriteGiveEmptyText)
{
    EXPECT_TRUE(MoneyToCapital(1e16).isEmpty());
    EXPECT_TRUE(MoneyToCapital(-1e16).isEmpty());
    EXPECT_TRUE(MoneyToCapital(std::numeric_limits<double>::infinity()).isEmpty());
    EXPECT_TRUE(MoneyToCapital(std::nan("")).isEmpty());
    EXPECT_FALSE(MoneyToCapital(9e15).isEmpty());
}

} // namespace
