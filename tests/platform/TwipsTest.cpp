#include <gtest/gtest.h>

#include "platform/Twips.h"

TEST(Twips, FifteenTwipsMakeAPixelAt96Dpi)
{
    // The offscreen platform reports 96 dpi, the resolution the forms were drawn for.
    EXPECT_DOUBLE_EQ(platform::TwipsPerPixelX(), 15.0);
    EXPECT_EQ(platform::TwipsToPixelsX(2355), 157);
    EXPECT_EQ(platform::TwipsToPixelsY(1875), 125);
    EXPECT_EQ(platform::TwipsRect(720, 960, 855, 315), QRect(48, 64, 57, 21));
}
