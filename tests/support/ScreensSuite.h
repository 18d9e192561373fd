#pragma once
// The Screens.<Window> tests of the windows in one test program share the
// suite "Screens", each with a fixture of its own. GoogleTest wants one
// fixture type per suite, so these fixtures register under the type of a
// plain test, as TEST(Screens, …) does: SCREENS_TEST_F(MyFixture, Window).
#include <gtest/gtest.h>

#define SCREENS_TEST_F(fixture, name) \
    GTEST_TEST_(Screens, name, fixture, ::testing::internal::GetTestTypeId())
