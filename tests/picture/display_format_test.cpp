/*
 * Tests the conversion of pictures stored at 1 to 32 bits a pixel into 24-bit, bottom-up
 * blue-green-red pictures for display. Each Layout pairs stored rows with the colours expected.
 * `fixture` builds a Bitmap from a Layout in either row order, with palette, masks and a Core
 * header set, so the tests can see them replaced. The first test converts whole pictures, the
 * second converts only an area into an existing copy, and the last converts a picture without
 * pixels.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "picture/DisplayFormat.h"

using picture::Bitmap;
using picture::ColourMasks;
using picture::PaletteEntry;

namespace {

using Bytes = std::vector<uint8_t>;

struct Layout {
    std::string what;
    uint16_t bitsPerPixel;
    int32_t width;
    std::vector<Bytes> rows;  // stored pixel bytes of each row, top row first, without padding
    std::vector<PaletteEntry> palette;
    std::optional<ColourMasks> masks;
    std::vector<Bytes> expected;  // blue, green, red of each pixel, top row first
};

// Rows are copied through `row(y)` in shown order. This is why each layout's expected rows can
// serve both row orders. Only the unpadded bytes are written.
Bitmap fixture(const Layout& layout, bool topDown)
{
    Bitmap picture(layout.width, int32_t(layout.rows.size()), layout.bitsPerPixel);
    picture.topDown = topDown;
    picture.palette = layout.palette;
    picture.masks = layout.masks;
    picture.header = picture::HeaderKind::Core;
    picture.xPelsPerMeter = 2835;
    for (size_t y = 0; y < layout.rows.size(); ++y)
        std::memcpy(picture.row(int32_t(y)), layout.rows[y].data(), layout.rows[y].size());
    return picture;
}

Bytes shownRow(const Bitmap& picture, int32_t y)
{
    // Takes three bytes per pixel and leaves out the row padding. For example, the 24-bit layout
    // of width 2 yields 6 bytes per row.
    return Bytes(picture.row(y), picture.row(y) + 3 * size_t(picture.width()));
}

// Entries are blue, green, red, reserved, as the expected rows show. In the 1-bit layout, the byte
// 0b10110000 gives ivory, teal, ivory, ivory. In the 4-bit layout, 0x2F gives rust for index 2 and
// black for index 15, which lies past the three entries.
const PaletteEntry teal{0x80, 0x80, 0x00, 0};
const PaletteEntry ivory{0xF0, 0xFF, 0xFF, 0};
const PaletteEntry rust{0x0E, 0x41, 0xB7, 0};

// Channel levels scaled to the full range, round(v * 255 / max): the BMP
// Suite's reference for a 5-5-5 picture shows 5-bit levels 1, 2, 3 as 8, 16, 25.
const std::vector<Layout> layouts = {
    {"1 bit, 10 pixels a row", 1, 10, {{0b10110000, 0b01000000}, {0b01111111, 0b11000000}}, {teal, ivory}, {},
     {{0xF0, 0xFF, 0xFF, 0x80, 0x80, 0x00, 0xF0, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x80, 0x80, 0x00, 0x80, 0x80, 0x00,
       0x80, 0x80, 0x00, 0x80, 0x80, 0x00, 0x80, 0x80, 0x00, 0xF0, 0xFF, 0xFF},
      {0x80, 0x80, 0x00, 0xF0, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF,
       0xF0, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF}}},
    {"4 bits, an index past the colour table", 4, 3, {{0x2F, 0x10}}, {teal, ivory, rust}, {},
     {{0x0E, 0x41, 0xB7, 0x00, 0x00, 0x00, 0xF0, 0xFF, 0xFF}}},
    {"8 bits", 8, 3, {{2, 0, 200}, {1, 1, 2}}, {teal, ivory, rust}, {},
     {{0x0E, 0x41, 0xB7, 0x80, 0x80, 0x00, 0x00, 0x00, 0x00}, {0xF0, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x0E, 0x41, 0xB7}}},
    {"16 bits, 5-5-5 without masks", 16, 4, {{0xFF, 0x7F, 0x00, 0x7C, 0x43, 0x00, 0x00, 0x80}}, {}, {},
     {{255, 255, 255, 0, 0, 255, 25, 16, 0, 0, 0, 0}}},
    {"16 bits, 5-6-5 masks", 16, 3, {{0x00, 0xF8, 0x20, 0x00, 0x1F, 0x00}}, {}, ColourMasks{0xF800, 0x07E0, 0x001F},
     {{0, 0, 255, 0, 4, 0, 255, 0, 0}}},
    {"24 bits, padded rows", 24, 2, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}, {}, {},
     {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}},
    {"32 bits, 8-8-8 in the low bits without masks", 32, 2, {{10, 20, 30, 99, 0xFF, 0, 0x80, 0xFF}}, {}, {},
     {{10, 20, 30, 0xFF, 0, 0x80}}},
    {"32 bits, 10-10-10 masks", 32, 2,
     {{0x01, 0x00, 0xF8, 0x3F, 0x03, 0xFC, 0xFF, 0x00}}, {}, ColourMasks{0x3FF00000, 0x000FFC00, 0x000003FF},
     {{0, 128, 255, 1, 255, 4}}},
};

// Example for 5-5-5: the stored word 0x0043 has blue 3 and green 2, which scale to 25 and 16. The
// word 0x8000 sets only the unused top bit, so it shows black.
TEST(DisplayFormat, EveryLayoutBecomesBottomUpBgrWithoutPaletteOrMasks)
{
    for (const Layout& layout : layouts) {
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(layout.what + (topDown ? ", top-down" : ", bottom-up"));
            Bitmap display = picture::toDisplayFormat(fixture(layout, topDown));
            ASSERT_EQ(display.bitsPerPixel(), 24);
            ASSERT_EQ(display.width(), layout.width);
            ASSERT_EQ(display.height(), int32_t(layout.expected.size()));
            // Whatever the source's order, its palette or its masks, the result is bottom-up and
            // carries neither palette nor masks.
            EXPECT_FALSE(display.topDown);
            EXPECT_TRUE(display.palette.empty());
            EXPECT_FALSE(display.masks.has_value());
            EXPECT_EQ(display.header, picture::HeaderKind::Info);
            for (int32_t y = 0; y < display.height(); ++y)
                EXPECT_EQ(shownRow(display, y), layout.expected[size_t(y)]) << "row " << y;
        }
    }
}

// A view's copy is refreshed only where the picture changed: the area's
// pixels take the expected colours, every other byte keeps its old value.
TEST(DisplayFormat, AreaConversionTouchesOnlyTheAreaClippedToThePicture)
{
    // No expected colour contains this byte, so any pixel the conversion wrote can be told apart
    // from one it left.
    const uint8_t untouched = 0xA5;
    for (const Layout& layout : layouts) {
        const Bitmap source = fixture(layout, false);
        const int32_t width = source.width(), height = source.height();
        // The first area skips column 0 and covers only the top row. The second reaches outside
        // the picture, so only the part inside the picture may change.
        const picture::Area areas[] = {{1, 0, width, 1}, {-7, height - 1, 1, height + 9}};
        for (const picture::Area& area : areas) {
            SCOPED_TRACE(layout.what + ", area from column " + std::to_string(area.Left));
            Bitmap display(width, height, 24);
            // The copy is top-down while the source is bottom-up, so areas must be matched by
            // shown row, not by stored row.
            display.topDown = true;
            // The fill covers row padding too.
            std::memset(display.storedRows(), untouched, display.pixelBytes());
            picture::convertArea(source, display, area);
            for (int32_t y = 0; y < height; ++y) {
                for (int32_t x = 0; x < width; ++x) {
                    const bool inside = x >= area.Left && x < area.Right && y >= area.Top && y < area.Bottom;
                    const uint8_t* shown = display.row(y) + 3 * x;
                    const uint8_t* expected = layout.expected[size_t(y)].data() + 3 * x;
                    for (int c = 0; c < 3; ++c)
                        EXPECT_EQ(shown[c], inside ? expected[c] : untouched) << x << "," << y;
                }
            }
        }
    }
}

TEST(DisplayFormat, PictureWithoutPixelsStaysEmpty)
{
    // A width of zero with three rows converts to an empty picture that still reports 24 bits.
    Bitmap display = picture::toDisplayFormat(Bitmap(0, 3, 8));
    EXPECT_TRUE(display.empty());
    EXPECT_EQ(display.bitsPerPixel(), 24);
}

}  // namespace
