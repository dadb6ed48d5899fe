// Frames for today's screens in the core: the desktop span of several
// monitors, the arrow-key step, and the status bar's readout of a frame.
#include <gtest/gtest.h>

#include <vector>

#include "TestPictures.h"
#include "picture/Frame.h"
#include "picture/FrameGeometry.h"
#include "picture/FrameReadout.h"
#include "picture/ScreenSizes.h"

using picture::ArrowKey;
using picture::FrameState;
using picture::PictureSize;
using picture::FrameRect;
using picture::ScreenArea;
using picture::FramePreset;

namespace {

// A 1920 by 1080 preset with its aspect brought up to date and the given selection switched on,
// the state the key and readout tests start from.
FrameState framed(FrameRect selection)
{
    FrameState f;
    f.PresetRect = {0, 0, 1920, 1080};
    picture::UpdateAspect(f);
    f.Selection = selection;
    f.HasSelection = true;
    return f;
}

// Monitors are given as x, y, width and height, and the span is the bounding box of all of them. A
// monitor at (-2560, -360) beside one at the origin gives 1920 + 2560 = 4480 by -360 to 1080 =
// 1440. A gap between monitors counts towards the span, and no monitors give 0 by 0.
TEST(ScreenSizes, DesktopSpanIsTheBoxAroundEveryMonitor)
{
    struct Case {
        const char* what;
        std::vector<ScreenArea> monitors;
        FramePreset span;
    } cases[] = {
        {"none", {}, {0, 0}},
        {"one", {{0, 0, 2560, 1440}}, {2560, 1440}},
        {"side by side, unequal", {{0, 0, 1600, 1200}, {1600, 0, 1280, 1024}}, {2880, 1200}},
        {"stacked", {{0, 0, 1920, 1080}, {0, 1080, 1920, 1200}}, {1920, 2280}},
        {"left of the primary", {{0, 0, 1920, 1080}, {-2560, -360, 2560, 1440}}, {4480, 1440}},
        {"a gap between them", {{0, 0, 1280, 1024}, {1380, 100, 1280, 1024}}, {2660, 1124}},
        {"listed out of order", {{3840, 0, 1920, 1080}, {0, 0, 3840, 2160}}, {5760, 2160}},
    };
    for (const Case& c : cases) {
        const FramePreset span = picture::desktopSpan(c.monitors);
        EXPECT_EQ(span.width, c.span.width) << c.what;
        EXPECT_EQ(span.height, c.span.height) << c.what;
    }
}

TEST(FrameKeys, ArrowKeysMoveOneOrTenPicturePixelsThroughTheMoveStep)
{
    const PictureSize picture{3000, 2000};
    // Frames hold inclusive corners: 500 to 2419 is 1920 pixels.
    const FrameRect inside{500, 400, 2419, 1479};
    const FrameRect atTopLeft{0, 0, 1919, 1079};
    // 2999 and 1999 are the last column and row of the 3000 by 2000 picture.
    const FrameRect atBottomRight{1080, 920, 2999, 1999};
    const FrameRect overhanging{-460, -190, 1459, 889};  // 1920*1080 on a 1000 x 700 picture
    struct Case {
        const char* what;
        FrameRect from;
        ArrowKey key;
        bool tenfold;
        FrameRect to;
        PictureSize on;
    } cases[] = {
        {"left", inside, ArrowKey::Left, false, {499, 400, 2418, 1479}, picture},
        {"right", inside, ArrowKey::Right, false, {501, 400, 2420, 1479}, picture},
        {"up", inside, ArrowKey::Up, false, {500, 399, 2419, 1478}, picture},
        {"down", inside, ArrowKey::Down, false, {500, 401, 2419, 1480}, picture},
        {"shift+left", inside, ArrowKey::Left, true, {490, 400, 2409, 1479}, picture},
        {"shift+down", inside, ArrowKey::Down, true, {500, 410, 2419, 1489}, picture},
        {"left at the edge", atTopLeft, ArrowKey::Left, false, atTopLeft, picture},
        {"shift+up at the edge", atTopLeft, ArrowKey::Up, true, atTopLeft, picture},
        {"shift+right at the edge", atBottomRight, ArrowKey::Right, true, atBottomRight, picture},
        {"shift+down at the edge", atBottomRight, ArrowKey::Down, true, atBottomRight, picture},
        {"shift+left, 4 from the edge", {4, 0, 1923, 1079}, ArrowKey::Left, true, atTopLeft, picture},
        {"shift+down, 3 from the edge", {1080, 917, 2999, 1996}, ArrowKey::Down, true, atBottomRight, picture},
        {"overhanging, without limit", overhanging, ArrowKey::Left, true, {-470, -190, 1449, 889}, {1000, 700}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picture::frameKeyStep(framed(c.from), c.key, c.tenfold, c.on), c.to) << c.what;
}

TEST(FrameKeys, NothingWithoutAFrame)
{
    // With no selection there is no step: the result tests false.
    EXPECT_FALSE(picture::frameKeyStep(FrameState{}, ArrowKey::Right, false, {3000, 2000}));
}

// The size is counted from inclusive corners, so 312 to 2231 is 1920 wide. The target is shown
// after an arrow only when it differs from that size. The place is always the stored left and top.
TEST(FrameReadout, SizeAndPlaceInPicturePixelsWithTheTargetWhereItDiffers)
{
    struct Case {
        FrameRect frame;
        picture::FramePreset target;
        const char* text;
    } cases[] = {
        {{312, 40, 2231, 1119}, {1920, 1080}, "1920*1080 (312, 40)"},
        {{-112, -84, 911, 683}, {1024, 768}, "1024*768 (-112, -84)"},
        {{288, 216, 289, 216}, {2, 1}, "2*1 (288, 216)"},
        // Made larger or smaller than the screen it is cut for.
        {{312, 40, 4151, 2199}, {1920, 1080}, "3840*2160 → 1920*1080 (312, 40)"},
        {{288, 216, 289, 216}, {640, 480}, "2*1 → 640*480 (288, 216)"},
        {{0, 0, 1919, 1079}, {1920, 1200}, "1920*1080 → 1920*1200 (0, 0)"},
        // Frames with no pixels: no rows, no columns, turned inside out.
        {{10, 20, 649, 19}, {640, 480}, "640*0 → 640*480 (10, 20)"},
        {{10, 20, 9, 30}, {640, 480}, "0*11 → 640*480 (10, 20)"},
        {{888, -84, 799, -151}, {640, 480}, "0*0 → 640*480 (888, -84)"},
    };
    for (const Case& c : cases) {
        FrameState frame = framed(c.frame);
        // The preset is replaced after framed() sets it, so the target shown is this case's size,
        // not 1920 by 1080.
        frame.PresetRect = {0, 0, c.target.width, c.target.height};
        EXPECT_EQ(picture::frameReadout(frame), c.text) << c.text;
    }
    // A default state has no selection and reads out as an empty string.
    FrameState none;
    EXPECT_EQ(picture::frameReadout(none), "");
}

}  // namespace
