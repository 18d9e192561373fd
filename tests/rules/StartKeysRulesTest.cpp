// The rules of the initial entry's keys: the remaining months, the order of
// the search chain, the keys that are no edit of the serial and number boxes.
#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>

#include "business/StartKeysRules.h"

namespace {

// RemainingMonths counts whole calendar months between today and the service end, ignoring the day
// of the month, and only for 未报停. For example, an end of 2024-03-31 and a today of 2023-11-15 give
// 12 × (2024 − 2023) + (3 − 11) = 4. An end of 2024-04-01 and a today of 2024-05-31 give 4 − 5 =
// −1, so an end already past goes negative. Any other status, the empty one included, gives 0
// whatever the dates.
TEST(StartKeysRules, RemainingMonthsCountWholeMonthsOfARunningSubscriber)
{
    struct Case {
        const char* status;
        QDate end, today;
        int months;
    } const cases[] = {
        {"未报停", {2024, 3, 31}, {2023, 11, 15}, 4},
        {"未报停", {2024, 4, 1}, {2024, 5, 31}, -1},     // days do not count
        {"未报停", {2024, 5, 1}, {2024, 5, 31}, 0},
        {"未报停", {2025, 12, 31}, {2024, 5, 10}, 19},
        {"已报停", {2025, 12, 31}, {2024, 5, 10}, 0},
        {"已强停", {2023, 12, 31}, {2024, 5, 10}, 0},
        {"", {2025, 12, 31}, {2024, 5, 10}, 0},
    };
    // The message names the status and the end date, so a failing row can be told apart from the
    // others.
    for (const Case& c : cases)
        EXPECT_EQ(business::RemainingMonths(QString::fromUtf8(c.status), c.end, c.today), c.months)
            << c.status << " " << c.end.toString(Qt::ISODate).toStdString();
}

// With no typed boxes, the chain always holds the three exact steps on number, serial and name,
// even when their values are empty. The phone, identity, name-contains and address steps join only
// when their box holds text, and always in this fixed order.
TEST(StartKeysRules, TheSearchChainTriesTheGivenBoxesInItsOrder)
{
    using business::SearchStep;
    // Each step is rendered as its column, then "~" for a contains match or "=" for an exact one,
    // then its value; the steps are joined by spaces so a whole chain compares as one string.
    const auto text = [](const QList<SearchStep>& steps) {
        QStringList out;
        for (const SearchStep& s : steps)
            out << s.column + (s.contains ? QStringLiteral("~") : QStringLiteral("=")) + s.value;
        return out.join(QLatin1Char(' ')).toStdString();
    };
    EXPECT_EQ(text(business::SearchChainSteps({})), "用户编号= 流水号= 用户名称=");
    EXPECT_EQ(text(business::SearchChainSteps({QStringLiteral("0101"), QStringLiteral("000003"), QStringLiteral("张"),
                                               QStringLiteral("139"), QStringLiteral("4301"), QStringLiteral("幸福路")})),
              "用户编号=0101 流水号=000003 用户名称=张 电话号码=139 身份证号=4301 用户名称~张 用户地址~幸福路");
    EXPECT_EQ(text(business::SearchChainSteps({{}, {}, {}, {}, {}, QStringLiteral("路")})),
              "用户编号= 流水号= 用户名称= 用户地址~路");
}

// Once boxes are listed as typed, only those boxes are searched, the most recently typed first. A
// name box brings both its exact step and its contains step.
TEST(StartKeysRules, WhatWasTypedIsSearchedTheBoxTypedLastFirst)
{
    using business::SearchBox;
    using business::SearchStep;
    const auto text = [](const QList<SearchStep>& steps) {
        QStringList out;
        for (const SearchStep& s : steps)
            out << s.column + (s.contains ? QStringLiteral("~") : QStringLiteral("=")) + s.value;
        return out.join(QLatin1Char(' ')).toStdString();
    };
    // A subscriber on screen: every box holds one of his fields.
    const business::SearchInput shown{QStringLiteral("01010001"), QStringLiteral("000001"), QStringLiteral("张三"),
                                      QStringLiteral("139"), QStringLiteral("4301"), QStringLiteral("东街")};
    // typed holds the boxes in the order the operator typed into them; duplicates are allowed.
    struct Case {
        const char* name;
        QList<SearchBox> typed;
        const char* steps;
    } const cases[] = {
        {"another serial typed over his", {SearchBox::Serial}, "流水号=000001"},
        {"the serial, then the name", {SearchBox::Serial, SearchBox::Name}, "用户名称=张三 用户名称~张三 流水号=000001"},
        {"a box typed twice counts where it was typed last",
         {SearchBox::Name, SearchBox::Number, SearchBox::Name},
         "用户名称=张三 用户名称~张三 用户编号=01010001"},
        {"the address", {SearchBox::Address}, "用户地址~东街"},
        {"phone and identity", {SearchBox::Id, SearchBox::Phone}, "电话号码=139 身份证号=4301"},
        {"nothing typed: the whole chain", {},
         "用户编号=01010001 流水号=000001 用户名称=张三 电话号码=139 身份证号=4301 用户名称~张三 用户地址~东街"},
    };
    // Each case starts from a fresh copy of the shown subscriber, so one case's typed list never
    // reaches the next.
    for (const Case& c : cases) {
        business::SearchInput in = shown;
        in.typed = c.typed;
        EXPECT_EQ(text(business::SearchChainSteps(in)), c.steps) << c.name;
    }
    // A box typed empty is no search; with none left, the whole chain.
    business::SearchInput erased{QStringLiteral("0101"), {}, {}, {}, {}, {}, {SearchBox::Serial}};
    // The only typed box, the serial, is empty, so the typed list leaves nothing to search. The
    // result is the untyped chain, with only the number box filled.
    EXPECT_EQ(text(business::SearchChainSteps(erased)), "用户编号=0101 流水号= 用户名称=");
    erased.typed = {SearchBox::Serial, SearchBox::Number};
    // The empty serial is dropped from the typed list and the number remains, so only its step is
    // searched.
    EXPECT_EQ(text(business::SearchChainSteps(erased)), "用户编号=0101");
}

// A release counts as typing nothing when the key was pressed as a command, as with Ctrl+A, or is
// a modifier (Control, Shift, Alt, Meta, AltGr), unless the text changed. Ordinary keys such as A,
// 0, Backspace or Left count as typing even with the text unchanged.
TEST(StartKeysRules, ACommandOrAModifierKeyLetGoTypedNothingUnlessTheTextChanged)
{
    struct Case {
        Qt::Key key;
        bool pressedAsCommand, textChanged;
        bool nothing;
    } const cases[] = {
        {Qt::Key_A, true, false, true},          // Ctrl+A, however it is let go
        {Qt::Key_V, true, true, false},          // Ctrl+V pasted: an edit
        {Qt::Key_V, true, false, true},          // Ctrl+V with nothing to paste
        {Qt::Key_Control, false, false, true},  {Qt::Key_Shift, false, false, true},
        {Qt::Key_Alt, false, false, true},      {Qt::Key_Meta, false, false, true},
        {Qt::Key_AltGr, false, false, true},    {Qt::Key_Control, false, true, false},
        {Qt::Key_A, false, false, false},       {Qt::Key_0, false, true, false},
        {Qt::Key_Backspace, false, false, false}, {Qt::Key_Left, false, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(business::ReleaseTypedNothing(c.key, c.pressedAsCommand, c.textChanged), c.nothing) << c.key;
}

// Return, Enter, Escape, Space, the arrows and Select are no edit of either box. The one
// difference is Left, which the serial box ignores but the number box does not. Digits, Backspace,
// Delete and Shift are not ignored by either box.
TEST(StartKeysRules, KeysThatAreNoEditOfTheBoxes)
{
    struct Case {
        Qt::Key key;
        bool serialIgnores, numberIgnores;
    } const cases[] = {
        {Qt::Key_Return, true, true}, {Qt::Key_Enter, true, true},   {Qt::Key_Escape, true, true},
        {Qt::Key_Space, true, true},  {Qt::Key_Left, true, false},   {Qt::Key_Up, true, true},
        {Qt::Key_Right, true, true},  {Qt::Key_Down, true, true},    {Qt::Key_Select, true, true},
        {Qt::Key_0, false, false},    {Qt::Key_Backspace, false, false}, {Qt::Key_Delete, false, false},
        {Qt::Key_Shift, false, false},
    };
    // Both boxes are checked against the same key, so each row fixes how the two differ.
    for (const Case& c : cases) {
        EXPECT_EQ(business::SerialBoxIgnores(c.key), c.serialIgnores) << c.key;
        EXPECT_EQ(business::NumberBoxIgnores(c.key), c.numberIgnores) << c.key;
    }
}

}  // namespace
