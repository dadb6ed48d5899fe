// A wallpaper across monitors: the pieces each monitor shows, the physical
// layout with its bezels, and a line that must run straight across the seam.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "TestPictures.h"
#include "picture/DesktopPieces.h"

using picture::Area;
using picture::Bitmap;
using picture::FramePreset;
using picture::MonitorPlace;
using picture::ScreenArea;
using picture::Seam;
using testpictures::pixelAt;
using testpictures::placeColoured;

namespace {

// The monitors of the measurements: 1600x1200 beside 1280x1024, top edges level.
const std::vector<ScreenArea> twoMonitors{{0, 0, 1600, 1200}, {1600, 0, 1280, 1024}};

// The picture's pixel (x, y), 0 (black) outside it.
uint32_t pixelOrBlack(const Bitmap& b, int64_t x, int64_t y)
{
    if (x < 0 || y < 0 || x >= b.width() || y >= b.height())
        return 0;
    return pixelAt(b, int32_t(x), int32_t(y));
}

// True when `piece` shows `picture`'s pixels from (left, top) on, black past its edges.
::testing::AssertionResult showsFrom(const Bitmap& piece, const Bitmap& picture, int64_t left, int64_t top)
{
    for (int32_t y = 0; y < piece.height(); ++y)
        for (int32_t x = 0; x < piece.width(); ++x)
            if (pixelAt(piece, x, y) != pixelOrBlack(picture, left + x, top + y))
                return ::testing::AssertionFailure() << "differs at " << x << "," << y;
    return ::testing::AssertionSuccess();
}

TEST(DesktopPieces, APictureSpansTheDesktopFilledOrCentred)
{
    struct Case {
        const char* name;
        std::vector<ScreenArea> monitors;
        FramePreset picture;
        std::vector<Area> pieces;
    } cases[] = {
        {"the desktop's size fills it", twoMonitors, {2880, 1200}, {{0, 0, 1600, 1200}, {1600, 0, 2880, 1024}}},
        {"one monitor's picture straddles the seam, centred", twoMonitors, {1600, 1200},
         {{-640, 0, 960, 1200}, {960, 0, 2240, 1024}}},
        {"a larger picture is centred, its edges cut off", twoMonitors, {2881, 1301},
         {{1, 51, 1601, 1251}, {1601, 51, 2881, 1075}}},
        {"a desktop that starts left of the origin", {{-1280, 100, 1280, 1024}, {0, 0, 1920, 1080}}, {3200, 1124},
         {{0, 100, 1280, 1124}, {1280, 0, 3200, 1080}}},
        {"monitors stacked", {{0, 0, 1920, 1080}, {320, 1080, 1280, 1024}}, {1920, 2104},
         {{0, 0, 1920, 1080}, {320, 1080, 1600, 2104}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(picture::spannedPieces(c.picture, c.monitors), c.pieces);
    }
    EXPECT_EQ(picture::centredPiece({1000, 1300}, {1280, 1024}), (Area{-140, 138, 1140, 1162}));
}

// The pieces cut from a picture and composed again give the picture back on
// every monitor, and black where no monitor is.
TEST(DesktopPieces, PiecesCutAndComposedAgainAreThePicture)
{
    const std::vector<ScreenArea> small{{0, 0, 16, 12}, {16, 0, 12, 10}};
    std::vector<MonitorPlace> places;
    for (const ScreenArea& m : small)
        places.push_back({m, 0, 0});
    for (FramePreset size : {FramePreset{28, 12}, FramePreset{9, 7}, FramePreset{40, 20}}) {
        SCOPED_TRACE(size.width);
        const Bitmap picture = placeColoured(size.width, size.height);
        const std::vector<Bitmap> pieces = picture::spanningPictures(picture, places, {});
        const std::vector<Area> areas = picture::spannedPieces(size, small);
        ASSERT_EQ(pieces.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(pieces[i].width(), small[i].width);
            EXPECT_EQ(pieces[i].height(), small[i].height);
            EXPECT_TRUE(showsFrom(pieces[i], picture, areas[i].Left, areas[i].Top));
        }
        const Bitmap* shown[] = {&pieces[0], &pieces[1]};
        const Bitmap desktop = picture::composedDesktop(small, shown);
        ASSERT_EQ(desktop.width(), 28);
        ASSERT_EQ(desktop.height(), 12);
        for (int32_t y = 0; y < 12; ++y)
            for (int32_t x = 0; x < 28; ++x) {
                const bool onAMonitor = x < 16 || y < 10;
                const uint32_t expected = onAMonitor ? pixelOrBlack(picture, x + areas[0].Left, y + areas[0].Top) : 0;
                ASSERT_EQ(pixelAt(desktop, x, y), expected) << x << "," << y;
            }
    }
}

// A monitor with no picture of its own stays black; a picture of another
// size than its monitor is centred on it.
TEST(DesktopPieces, ComposingCentresEachPictureOnItsMonitor)
{
    const std::vector<ScreenArea> small{{0, 0, 16, 12}, {16, 2, 12, 10}};
    const Bitmap own = placeColoured(6, 4);
    const Bitmap* shown[] = {nullptr, &own};
    const Bitmap desktop = picture::composedDesktop(small, shown);
    ASSERT_EQ(desktop.width(), 28);
    ASSERT_EQ(desktop.height(), 12);
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 28; ++x)
            ASSERT_EQ(pixelAt(desktop, x, y), pixelOrBlack(own, x - (16 + 3), y - (2 + 3))) << x << "," << y;
}

TEST(DesktopPieces, SeamsAreTheEdgesMonitorsShare)
{
    struct Case {
        const char* name;
        std::vector<ScreenArea> monitors;
        std::vector<Seam> seams;
    } cases[] = {
        {"side by side", twoMonitors, {{0, 1, true}}},
        {"listed right to left", {{1600, 0, 1280, 1024}, {0, 0, 1600, 1200}}, {{1, 0, true}}},
        {"stacked", {{0, 0, 1920, 1080}, {320, 1080, 1280, 1024}}, {{0, 1, false}}},
        {"three in an L", {{0, 0, 100, 100}, {100, 0, 100, 100}, {0, 100, 100, 100}}, {{0, 1, true}, {0, 2, false}}},
        {"only corners touch", {{0, 0, 100, 100}, {100, 100, 100, 100}}, {}},
        {"apart", {{0, 0, 100, 100}, {150, 0, 100, 100}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(picture::seams(c.monitors), c.seams);
    }
}

TEST(DesktopPieces, ThePhysicalLayoutPutsTheBezelBetweenNeighbours)
{
    // 1600x1200 at 432x324 mm (about 94 dpi) beside 1280x1024 at 376x301 mm
    // (about 86 dpi), with 20 mm of bezels between their pictures.
    const std::vector<MonitorPlace> level{{twoMonitors[0], 432, 324}, {twoMonitors[1], 376, 301}};
    const double gap[] = {20};
    const auto layout = picture::physicalLayout(level, gap);
    ASSERT_TRUE(layout);
    EXPECT_DOUBLE_EQ((*layout)[1].x, 452);
    EXPECT_DOUBLE_EQ((*layout)[1].y, 0);

    // Lower by 100 pixels: 100 of the left monitor's pixels down its edge.
    std::vector<MonitorPlace> lower = level;
    lower[1].pixels.y = 100;
    EXPECT_DOUBLE_EQ((*picture::physicalLayout(lower, gap))[1].y, 27);
    // Higher: the right one reaches further up, in its own pixels, and the
    // layout's top is then its top.
    lower[1].pixels.y = -100;
    const auto higher = *picture::physicalLayout(lower, gap);
    EXPECT_DOUBLE_EQ(higher[0].y, 100 * 301.0 / 1024);
    EXPECT_DOUBLE_EQ(higher[1].y, 0);
    // Listed the other way round, the same places.
    const std::vector<MonitorPlace> swapped{level[1], level[0]};
    const auto back = *picture::physicalLayout(swapped, gap);
    EXPECT_DOUBLE_EQ(back[0].x, 452);
    EXPECT_DOUBLE_EQ(back[1].x, 0);

    const auto frame = picture::realSizeFrame(level, gap);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size.width, 3067);  // 828 mm at 1600 / 432 pixels a millimetre
    EXPECT_EQ(frame->size.height, 1200);
    EXPECT_NEAR(frame->parts[1].left, 452 * 1600 / 432.0, 1e-9);
    EXPECT_NEAR(frame->parts[1].width, 376 * 1600 / 432.0, 1e-9);

    std::vector<MonitorPlace> unknown = level;
    unknown[1].widthMm = 0;
    EXPECT_FALSE(picture::realSizeFrame(unknown, gap));
    const std::vector<MonitorPlace> apart{{{0, 0, 100, 100}, 30, 30}, {{150, 0, 100, 100}, 30, 30}};
    EXPECT_FALSE(picture::physicalLayout(apart, gap));
}

// A line drawn across the frame, anti-aliased: dark within 1.5 pixels of it.
Bitmap diagonalLine(FramePreset size, double y0, double slope)
{
    Bitmap b(size.width, size.height, 24);
    const double norm = std::sqrt(1 + slope * slope);
    for (int32_t y = 0; y < size.height; ++y)
        for (int32_t x = 0; x < size.width; ++x) {
            const double distance = std::abs(y + 0.5 - (y0 + slope * (x + 0.5))) / norm;
            const auto value = uint8_t(std::lround(255 * std::clamp(distance - 0.5, 0.0, 1.0)));
            std::memset(b.row(y) + 3 * x, value, 3);
        }
    return b;
}

// The line's row in each column of a piece (the centre of its darkness), in
// millimetres of the physical layout: (x, y) pairs.
std::vector<std::pair<double, double>> lineInMillimetres(const Bitmap& piece, const picture::PhysicalPlace& place)
{
    std::vector<std::pair<double, double>> points;
    const double mmX = place.width / piece.width(), mmY = place.height / piece.height();
    for (int32_t x = 0; x < piece.width(); ++x) {
        double weight = 0, sum = 0;
        for (int32_t y = 0; y < piece.height(); ++y) {
            const double dark = 255 - piece.row(y)[3 * x];
            weight += dark;
            sum += dark * (y + 0.5);
        }
        if (weight > 255)
            points.push_back({place.x + (x + 0.5) * mmX, place.y + sum / weight * mmY});
    }
    return points;
}

// How far, in the right monitor's pixels, its part of the line lies from the
// left monitor's part carried on across the seam.
double seamBreak(const std::vector<Bitmap>& pieces, const std::vector<picture::PhysicalPlace>& layout)
{
    const auto left = lineInMillimetres(pieces[0], layout[0]);
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (auto [x, y] : left) {
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double n = double(left.size());
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx), y0 = (sy - slope * sx) / n;
    double worst = 0;
    const double pixelsPerMm = pieces[1].height() / layout[1].height;
    for (auto [x, y] : lineInMillimetres(pieces[1], layout[1]))
        worst = std::max(worst, std::abs(y - (y0 + slope * x)) * pixelsPerMm);
    return worst;
}

// The frame at the monitors' physical sizes, with a diagonal line across
// it: cut into the monitors' pieces, the line goes on across the seam within
// a pixel. Cut as the pixel layout has it, the same line breaks at the seam.
TEST(DesktopPieces, ADiagonalLineRunsStraightAcrossTheSeamWithBezelsAndDensities)
{
    const std::vector<MonitorPlace> monitors{{twoMonitors[0], 432, 324}, {twoMonitors[1], 376, 301}};
    const double gap[] = {20};
    const auto frame = *picture::realSizeFrame(monitors, gap);
    const auto layout = *picture::physicalLayout(monitors, gap);
    const Bitmap line = diagonalLine(frame.size, 150, 0.25);
    const std::vector<Bitmap> pieces = picture::spanningPictures(line, monitors, gap);
    ASSERT_EQ(pieces[1].width(), 1280);
    ASSERT_EQ(pieces[1].height(), 1024);
    const double corrected = seamBreak(pieces, layout);
    EXPECT_LT(corrected, 1.0);

    const Bitmap pixelLine = diagonalLine({2880, 1200}, 150, 0.25);
    const double uncorrected = seamBreak(picture::spanningPictures(pixelLine, monitors, gap), layout);
    EXPECT_GT(uncorrected, 10.0);
    std::printf("line across the seam: off by %.3f px corrected, %.1f px cut by pixels\n", corrected, uncorrected);
}

}  // namespace
