// What the payment boxes take: a whole number of months, and an amount
// received within the money range.
#include "business/PayEntry.h"

#include <gtest/gtest.h>

namespace {

// Digits with at most one leading minus pass, and so do the empty text and a lone minus. A minus
// anywhere else, a decimal point, an exponent, a blank or a full-width digit is refused.
TEST(PayEntry, TheMonthsBoxHoldsAWholeNumber)
{
    const struct {
        const char* text;
        bool whole;
    } cases[] = {
        {"", true},       {"3", true},     {"120", true},  {"-", true},     {"-2", true},
        {"99-3", false},  {"9-", false},   {"--1", false}, {"3.5", false},  {"1e2", false},
        {" 3", false},    {"３", false},   {"-3-", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(business::WholeMonths(QString::fromUtf8(c.text)), c.whole) << c.text;
}

// With a selection, the typed text replaces it wherever the caret is: "123" with position 1,
// length 1 selected becomes "1-3" although the caret is at 2. Without a selection it goes in at
// the caret.
TEST(PayEntry, TextAfterTypingReplacesTheSelectionOrGoesInAtTheCaret)
{
    const struct {
        const char* text;
        int selStart, selLength, caret;
        const char* typed;
        const char* after;
    } cases[] = {
        {"99", 0, 0, 2, "-", "99-"},
        {"99", 0, 0, 0, "-", "-99"},
        {"99", 0, 2, 2, "-", "-"},
        {"123", 1, 1, 2, "-", "1-3"},
        {"", 0, 0, 0, "5", "5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(business::TextAfterTyping(QString::fromUtf8(c.text), c.selStart, c.selLength, c.caret,
                                            QString::fromUtf8(c.typed)),
                  QString::fromUtf8(c.after))
            << c.text << " + " << c.typed;
}

// The bound lies between 922337203685477.5, which passes, and 922337203685478, which is beyond;
// the same bound holds below zero. Text that is no number counts as nothing received and is never
// beyond.
TEST(PayEntry, AnAmountReceivedBeyondTheMoneyRangeIsTold)
{
    const struct {
        const char* text;
        bool beyond;
    } cases[] = {
        {"", false},
        {"100", false},
        {"0.5", false},
        {"abc", false},                      // no number: nothing received
        {"922337203685477", false},
        {"922337203685477.5", false},
        {"922337203685478", true},
        {"1000000000000000000", true},
        {"-922337203685478", true},
        {"1e400", true},                     // beyond any number
        {"1.5e15", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(business::ReceivedBeyondRange(business::Typed::Of(QString::fromUtf8(c.text))), c.beyond) << c.text;
}

}  // namespace
