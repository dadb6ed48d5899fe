/*
 * Checks the zoom arithmetic: stepping between 25, 50 and 100 percent, display sizes worked out
 * from the full picture, the whole-picture zoom that fits an area, and the indicator's text and
 * enabled steps. Zooms outside 1 to 100 give no step, no size and no indicator, and nothing
 * reduces below 25.
 */
#include <gtest/gtest.h>

#include "picture/Zoom.h"

using picture::PictureSize;
using picture::ZoomDirection;

namespace {

// Compares both dimensions, so that sizes can be checked with EXPECT_TRUE below.
bool operator==(PictureSize a, PictureSize b)
{
    return a.width == b.width && a.height == b.height;
}

TEST(Zoom, StepsAndSizesFollowTheScaleTable)
{
    struct Case {
        int32_t zoom;
        ZoomDirection direction;
        // An empty next means the step is not offered from that zoom.
        std::optional<int32_t> next;
    } cases[] = {
        {100, ZoomDirection::Reduce, 50},           {50, ZoomDirection::Reduce, 25},
        {25, ZoomDirection::Reduce, std::nullopt},  {25, ZoomDirection::Enlarge, 50},
        {50, ZoomDirection::Enlarge, 100},          {100, ZoomDirection::Enlarge, std::nullopt},
        {0, ZoomDirection::Reduce, std::nullopt},   {0, ZoomDirection::Enlarge, std::nullopt},
        // From a scale between the steps (the whole picture in sight), the
        // next step below or above; nothing reduces below 25 %.
        {75, ZoomDirection::Reduce, 50},            {75, ZoomDirection::Enlarge, 100},
        {26, ZoomDirection::Reduce, 25},            {49, ZoomDirection::Enlarge, 50},
        {51, ZoomDirection::Reduce, 50},            {99, ZoomDirection::Enlarge, 100},
        {24, ZoomDirection::Reduce, std::nullopt},  {1, ZoomDirection::Enlarge, 25},
        {101, ZoomDirection::Reduce, std::nullopt}, {-50, ZoomDirection::Enlarge, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picture::zoomStep(c.zoom, c.direction), c.next) << c.zoom;
}

// Each size comes from the full picture and the zoom, never from the size before it. This is why
// 1601 at 50 % is 800 (800.5 rounded down) and yet returns to 1601 at 100 %.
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
    // Three columns at 25 % round down to a width of 0, which is still a size rather than no size.
    EXPECT_EQ(picture::displaySize(25, {3, 7})->width, 0);
    EXPECT_FALSE(picture::displaySize(0, picture));
    // 1601 * 23 / 100 = 368.23 and 1201 * 23 / 100 = 276.23, both rounded down.
    EXPECT_TRUE(*picture::displaySize(23, picture) == (PictureSize{368, 276}));  // rounded down
    // 30000 * 7 / 100 = 2100 and 20000 * 7 / 100 = 1400 show that large pictures work at small
    // zooms.
    EXPECT_TRUE(*picture::displaySize(7, {30000, 20000}) == (PictureSize{2100, 1400}));
    EXPECT_FALSE(picture::displaySize(101, picture));
}

// The largest whole percentage up to 100 whose display size (rounded down)
// fits the area in both directions.
TEST(Zoom, WholePictureZoomIsTheLargestThatFits)
{
    // The expected zoom never goes below 1 %, even where nothing fits, and never above 100 %.
    struct Case {
        PictureSize picture, area;
        int32_t zoom;
    } cases[] = {
        {{6000, 4000}, {1380, 1000}, 23},  // 1380 * 100 / 6000 = 23 exactly
        {{6000, 4000}, {1379, 1000}, 22},
        {{6000, 4000}, {1400, 919}, 22},   // the height decides: 23 % is 920 rows
        {{6000, 4000}, {1400, 920}, 23},
        {{150, 150}, {100, 100}, 67},      // 67 % is 100.5, shown as 100
        {{1601, 1201}, {1601, 1201}, 100},
        {{800, 600}, {4000, 3000}, 100},   // never above 100 %
        {{50000, 50000}, {100, 100}, 1},   // not even 1 % fits: 1 % all the same
        {{200, 100}, {0, -5}, 1},          // an area with no room
        {{5000, 5000}, {49, 49}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picture::wholePictureZoom(c.picture, c.area), c.zoom)
            << c.picture.width << "x" << c.picture.height << " in " << c.area.width << "x" << c.area.height;
    }
}

TEST(Zoom, IndicatorShowsTheScaleAndWhichStepsApply)
{
    // At 100 % the picture cannot be enlarged, and at 25 % it cannot be reduced.
    auto at100 = *picture::zoomIndicator(100), at50 = *picture::zoomIndicator(50), at25 = *picture::zoomIndicator(25);
    EXPECT_EQ(at100.text, "100%");
    EXPECT_FALSE(at100.enlargeEnabled);
    EXPECT_TRUE(at100.reduceEnabled);
    EXPECT_EQ(at50.text, "50%");
    EXPECT_TRUE(at50.enlargeEnabled && at50.reduceEnabled);
    EXPECT_EQ(at25.text, "25%");
    EXPECT_TRUE(at25.enlargeEnabled);
    EXPECT_FALSE(at25.reduceEnabled);
    // Zoom 0 gives no indicator, and neither does 101.
    EXPECT_FALSE(picture::zoomIndicator(0));

    struct Case {
        int32_t zoom;
        const char* text;
        bool enlarge, reduce;
    } between[] = {{23, "23%", true, false}, {26, "26%", true, true}, {99, "99%", true, true}, {1, "1%", true, false}};
    for (const Case& c : between) {
        const auto indicator = *picture::zoomIndicator(c.zoom);
        EXPECT_EQ(indicator.text, c.text);
        EXPECT_EQ(indicator.enlargeEnabled, c.enlarge) << c.text;
        EXPECT_EQ(indicator.reduceEnabled, c.reduce) << c.text;
    }
    EXPECT_FALSE(picture::zoomIndicator(101));
}

}  // namespace
