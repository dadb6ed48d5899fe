#include <gtest/gtest.h>

#include "picture/Zoom.h"

using picture::PictureSize;
using picture::ZoomDirection;

namespace {

bool operator==(PictureSize a, PictureSize b)
{
    return a.width == b.width && a.height == b.height;
}

TEST(Zoom, StepsAndSizesFollowTheScaleTable)
{
    struct Case {
        int32_t zoom;
        ZoomDirection direction;
        std::optional<int32_t> next;
    } cases[] = {
        {100, ZoomDirection::Reduce, 50},           {50, ZoomDirection::Reduce, 25},
        {25, ZoomDirection::Reduce, std::nullopt},  {25, ZoomDirection::Enlarge, 50},
        {50, ZoomDirection::Enlarge, 100},          {100, ZoomDirection::Enlarge, std::nullopt},
        {0, ZoomDirection::Reduce, std::nullopt},   {0, ZoomDirection::Enlarge, std::nullopt},
        {75, ZoomDirection::Reduce, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picture::zoomStep(c.zoom, c.direction), c.next) << c.zoom;
}

TEST(Zoom, SizesComeFromTheFullPictureEveryTime)
{
    PictureSize picture{1601, 1201};
    int32_t zoom = 100;
    PictureSize expected[] = {{800, 600}, {400, 300}, {800, 600}, {1601, 1201}};
    ZoomDirection steps[] = {ZoomDirection::Reduce, ZoomDirection::Reduce, ZoomDirection::Enlarge,
                             ZoomDirection::Enlarge};
    for (int i = 0; i < 4; ++i) {
        zoom = *picture::zoomStep(zoom, steps[i]);
        EXPECT_TRUE(*picture::displaySize(zoom, picture) == expected[i]) << i;
    }
    EXPECT_EQ(picture::displaySize(25, {3, 7})->width, 0);
    EXPECT_FALSE(picture::displaySize(0, picture));
}

TEST(Zoom, IndicatorShowsTheScaleAndWhichStepsApply)
{
    auto at100 = *picture::zoomIndicator(100), at50 = *picture::zoomIndicator(50), at25 = *picture::zoomIndicator(25);
    EXPECT_EQ(at100.text, "100%");
    EXPECT_FALSE(at100.enlargeEnabled);
    EXPECT_TRUE(at100.reduceEnabled);
    EXPECT_EQ(at50.text, "50%");
    EXPECT_TRUE(at50.enlargeEnabled && at50.reduceEnabled);
    EXPECT_EQ(at25.text, "25%");
    EXPECT_TRUE(at25.enlargeEnabled);
    EXPECT_FALSE(at25.reduceEnabled);
    EXPECT_FALSE(picture::zoomIndicator(0));
}

}  // namespace
