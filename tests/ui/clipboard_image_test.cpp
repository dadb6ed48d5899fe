/*
 * Tests the conversion between the program's Bitmap and Qt's QImage in both directions. Pictures
 * are built in six DIB layouts (24-bit, palettes of 8, 4 and 1 bits, and 16- and 32-bit with
 * colour masks), each with its own pixel values and the colour those values should show.
 * toClipboardImage must give an opaque image without a colour table, in exactly those colours.
 * fromClipboardImage must give a bottom-up 24-bit picture with an Info header and no palette or
 * masks, with transparency laid on white, including after a round trip through the system
 * clipboard.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "picture/Bitmap.h"
#include "platform/ClipboardImage.h"

using picture::Bitmap;

namespace {

// A colour for every position, so that a pixel out of place shows.
QRgb colourAt(int x, int y)
{
    // Each channel is masked to 0..255, and the different multipliers make neighbouring pixels and
    // rows differ.
    return qRgb((x * 37 + y * 11) & 255, (x * 5 + y * 71 + 13) & 255, (x * 97 ^ y * 3) & 255);
}

// Stores one pixel value the way a DIB row holds it: the leftmost pixel in
// the high bits of a byte below 8 bits, little-endian above.
void storePixel(Bitmap& picture, int x, int y, uint32_t value)
{
    // The 1- and 4-bit cases OR into the byte, so storing a pixel twice would mix both values;
    // makePicture stores each pixel once.
    uint8_t* row = picture.row(y);
    switch (picture.bitsPerPixel()) {
    case 1:
        // For example, x = 10 goes to byte 1 with a shift of 7 - 2 = 5.
        row[x / 8] |= uint8_t((value & 1) << (7 - x % 8));
        break;
    case 4:
        // Even x takes the high nibble, so x = 3 lands in the low nibble of byte 1.
        row[x / 2] |= uint8_t((value & 15) << (x % 2 == 0 ? 4 : 0));
        break;
    default:
        // A 16-bit value at x = 2 fills bytes 4 and 5, low byte first.
        for (int i = 0; i < picture.bitsPerPixel() / 8; ++i)
            row[x * picture.bitsPerPixel() / 8 + i] = uint8_t(value >> (8 * i));
    }
}

// Widens a channel of 0..largest to 0..255, rounded: 16 of 31 gives 131.6, so 132.
int scaled(int value, int largest)
{
    return int(std::lround(value * 255.0 / largest));
}

using ColourAt = std::function<QRgb(int x, int y)>;

// One pixel layout, with the code that fills it and the colours it should show.
struct Layout {
    std::string name;
    uint16_t bitsPerPixel;
    std::function<void(Bitmap&)> describe;                // palette and masks
    std::function<uint32_t(int x, int y)> pixelValue;     // what the row holds
    ColourAt expectedColour;                              // what the screen shows
};

// Palette entries are written blue, green, red, reserved, so each expected colour takes its red
// from the third field and its blue from the first.
const Layout layouts[] = {
    {"24-bit", 24, [](Bitmap&) {},
     [](int x, int y) { QRgb c = colourAt(x, y); return uint32_t(qBlue(c) | qGreen(c) << 8 | qRed(c) << 16); },
     colourAt},
    {"8-bit palette", 8,
     [](Bitmap& picture) {
         // uint8_t(i * 7) wraps modulo 256, which the expected colour matches with & 255.
         for (int i = 0; i < 256; ++i)
             picture.palette.push_back({uint8_t(255 - i), uint8_t(i * 7), uint8_t(i ^ 0x5A), 0});
     },
     [](int x, int y) { return uint32_t((x + 3 * y) % 256); },
     [](int x, int y) { int i = (x + 3 * y) % 256; return qRgb(i ^ 0x5A, (i * 7) & 255, 255 - i); }},
    {"4-bit palette", 4,
     [](Bitmap& picture) {
         for (int i = 0; i < 16; ++i)
             picture.palette.push_back({uint8_t(i * 16), uint8_t(255 - i * 9), uint8_t(i * 5), 0});
     },
     [](int x, int y) { return uint32_t((x * 3 + y) % 16); },
     [](int x, int y) { int i = (x * 3 + y) % 16; return qRgb(i * 5, 255 - i * 9, i * 16); }},
    {"1-bit palette", 1,
     [](Bitmap& picture) { picture.palette = {{10, 20, 30, 0}, {200, 150, 100, 0}}; },
     [](int x, int y) { return uint32_t((x + y) % 3 == 0); },
     [](int x, int y) { return (x + y) % 3 == 0 ? qRgb(100, 150, 200) : qRgb(30, 20, 10); }},
    {"16-bit 5-6-5", 16,
     [](Bitmap& picture) { picture.masks = picture::ColourMasks{0xF800, 0x07E0, 0x001F}; },
     [](int x, int y) { return uint32_t((x * 3 + y) % 32 << 11 | (x * 5 + y * 2) % 64 << 5 | (x + y * 7) % 32); },
     [](int x, int y) {
         // At (1, 0) red is 3 of 31, which scales to 24.7 and rounds to 25.
         return qRgb(scaled((x * 3 + y) % 32, 31), scaled((x * 5 + y * 2) % 64, 63), scaled((x + y * 7) % 32, 31));
     }},
    {"32-bit 10-10-10 masks", 32,
     [](Bitmap& picture) { picture.masks = picture::ColourMasks{0x3FF00000, 0x000FFC00, 0x000003FF}; },
     [](int x, int y) { return uint32_t((x * 41 + y) % 1024 << 20 | (x * 7 + y * 300) % 1024 << 10 | (x + y) % 1024); },
     [](int x, int y) {
         return qRgb(scaled((x * 41 + y) % 1024, 1023), scaled((x * 7 + y * 300) % 1024, 1023),
                     scaled((x + y) % 1024, 1023));
     }},
};

// Fills every pixel after describe has set the palette or masks.
Bitmap makePicture(const Layout& layout, int width, int height, bool topDown)
{
    Bitmap picture(width, height, layout.bitsPerPixel);
    picture.topDown = topDown;
    layout.describe(picture);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            storePixel(picture, x, y, layout.pixelValue(x, y));
    return picture;
}

// Prints the whole QRgb in hexadecimal without leading zeros, so the alpha byte shows first.
std::string hex(QRgb colour)
{
    return QString::number(colour, 16).toStdString();
}

// The first differing pixel, so that a failure says where; empty when none differs.
std::string firstDifference(int width, int height, const ColourAt& seen, const ColourAt& expected)
{
    // Row by row, so the first difference reported is the topmost, then the leftmost.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (seen(x, y) != expected(x, y))
                return "at (" + std::to_string(x) + ", " + std::to_string(y) + ") " + hex(seen(x, y)) +
                       " instead of " + hex(expected(x, y));
    return "";
}

std::string firstDifference(const QImage& image, const ColourAt& expected)
{
    return firstDifference(image.width(), image.height(), [&](int x, int y) { return image.pixel(x, y); }, expected);
}

std::string firstDifference(const Bitmap& picture, const ColourAt& expected)
{
    auto seen = [&](int x, int y) {
        // Reads three bytes per pixel, blue first, so it only fits 24-bit pictures, which
        // expectDisplayFormat checks.
        const uint8_t* bgr = picture.row(y) + 3 * x;
        return qRgb(bgr[2], bgr[1], bgr[0]);
    };
    return firstDifference(picture.width(), picture.height(), seen, expected);
}

// The one form fromClipboardImage gives: 24 bits, bottom-up, Info header, no palette, no masks.
void expectDisplayFormat(const Bitmap& picture)
{
    EXPECT_EQ(picture.bitsPerPixel(), 24);
    EXPECT_FALSE(picture.topDown);
    EXPECT_EQ(picture.header, picture::HeaderKind::Info);
    EXPECT_TRUE(picture.palette.empty());
    EXPECT_FALSE(picture.masks.has_value());
}

TEST(ClipboardImage, EveryLayoutGoesOutAsItsExactColoursWithoutPalette)
{
    for (const Layout& layout : layouts)
        for (int width : {1, 2, 3, 5, 7, 9, 33})
            for (bool topDown : {false, true}) {
                SCOPED_TRACE(layout.name + ", " + std::to_string(width) + " wide" + (topDown ? ", top-down" : ""));
                Bitmap picture = makePicture(layout, width, 3, topDown);
                QImage image = platform::toClipboardImage(picture);
                ASSERT_EQ(image.size(), QSize(width, 3));
                EXPECT_FALSE(image.hasAlphaChannel());
                EXPECT_EQ(image.colorCount(), 0);
                EXPECT_EQ(firstDifference(image, layout.expectedColour), "");
            }
}

TEST(ClipboardImage, APictureWithoutPixelsGivesNoImage)
{
    // Both a default picture and one zero pixels wide count as having no pixels.
    EXPECT_TRUE(platform::toClipboardImage(Bitmap()).isNull());
    EXPECT_TRUE(platform::toClipboardImage(Bitmap(0, 4, 24)).isNull());
}

TEST(ClipboardImage, OpaquePicturesComeInAsTheDisplayFormat)
{
    QImage rgb32(7, 3, QImage::Format_RGB32);
    QImage indexed(5, 2, QImage::Format_Indexed8);
    // Ten colours, each pixel using the index x + 5y.
    indexed.setColorCount(10);
    for (int i = 0; i < 10; ++i)
        indexed.setColor(i, colourAt(i, 9 - i));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            rgb32.setPixel(x, y, colourAt(x, y));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            indexed.setPixel(x, y, uint(x + 5 * y));
    QImage grey(5, 2, QImage::Format_Grayscale8);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            grey.scanLine(y)[x] = uint8_t(x * 50 + y);

    struct Case {
        const char* name;
        QImage image;
        ColourAt expected;
    };
    const Case cases[] = {
        {"RGB32", rgb32, colourAt},
        {"Indexed8", indexed, [](int x, int y) { int i = x + 5 * y; return colourAt(i, 9 - i); }},
        {"Grayscale8", grey, [](int x, int y) { return qRgb(x * 50 + y, x * 50 + y, x * 50 + y); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Bitmap> picture = platform::fromClipboardImage(c.image);
        ASSERT_TRUE(picture.has_value());
        ASSERT_EQ(picture->width(), c.image.width());
        ASSERT_EQ(picture->height(), c.image.height());
        expectDisplayFormat(*picture);
        EXPECT_EQ(firstDifference(*picture, c.expected), "");
    }
}

TEST(ClipboardImage, TransparencyIsLaidOnWhite)
{
    const int alphas[] = {0, 1, 64, 127, 128, 200, 254, 255};
    const QRgb colours[] = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(12, 130, 250), qRgb(99, 1, 77)};
    auto blended = [](int channel, int alpha) {
        // Straight alpha over white: channel 0 at alpha 128 gives 127 * 255 / 255 = 127, and
        // channel 255 at alpha 64 gives 64 + 191 = 255.
        return int(std::lround(channel * alpha / 255.0 + 255.0 * (255 - alpha) / 255.0));
    };
    auto expectedAt = [&](int x, int y) {
        QRgb c = colours[y];
        int a = alphas[x];
        return qRgb(blended(qRed(c), a), blended(qGreen(c), a), blended(qBlue(c), a));
    };

    QImage argb(8, 5, QImage::Format_ARGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x)
            argb.setPixel(x, y, qRgba(qRed(colours[y]), qGreen(colours[y]), qBlue(colours[y]), alphas[x]));
    std::optional<Bitmap> picture = platform::fromClipboardImage(argb);
    ASSERT_TRUE(picture.has_value());
    expectDisplayFormat(*picture);
    EXPECT_EQ(firstDifference(*picture, expectedAt), "");

    // A premultiplied picture holds channel * alpha / 255 already: white adds 255 - alpha.
    QImage premultiplied(3, 1, QImage::Format_ARGB32_Premultiplied);
    // Raw premultiplied values: (50, 10, 100) at alpha 128 should come out as (177, 137, 227).
    const QRgb stored[] = {qRgba(0, 0, 0, 0), qRgba(50, 10, 100, 128), qRgba(1, 2, 3, 3)};
    // The QRgb values are copied as they are, so no conversion touches the premultiplied channels.
    std::memcpy(premultiplied.scanLine(0), stored, sizeof stored);
    picture = platform::fromClipboardImage(premultiplied);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(firstDifference(*picture, [&](int x, int) {
                  int white = 255 - qAlpha(stored[x]);
                  return qRgb(qRed(stored[x]) + white, qGreen(stored[x]) + white, qBlue(stored[x]) + white);
              }),
              "");

    // A 16-bit picture (PNG from another program) is laid on white before it
    // is rounded to 8 bits; rounding first would give 232, 245 and 250 here.
    const QRgba64 deep[] = {QRgba64::fromRgba64(17611, 17611, 17611, 8271),
                            QRgba64::fromRgba64(4009, 4009, 4009, 2925),
                            QRgba64::fromRgba64(3335, 3335, 3335, 1206)};
    QImage sixteenBit(3, 1, QImage::Format_RGBA64);
    std::memcpy(sixteenBit.scanLine(0), deep, sizeof deep);
    picture = platform::fromClipboardImage(sixteenBit);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(firstDifference(*picture, [&](int x, int) {
                  double c = deep[x].red(), a = deep[x].alpha();
                  // Blends in 16 bits and then divides by 257, since 65535 / 255 = 257.
                  int level = int(std::lround((c * a / 65535 + 65535 - a) / 257));
                  return qRgb(level, level, level);
              }),
              "");
}

TEST(ClipboardImage, NoImageGivesNoPicture)
{
    EXPECT_FALSE(platform::fromClipboardImage(QImage()).has_value());
}

TEST(ClipboardImage, APictureSurvivesTheSystemClipboard)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The 24-bit, 8-bit palette and 16-bit 5-6-5 layouts.
    for (const Layout& layout : {layouts[0], layouts[1], layouts[4]}) {
        SCOPED_TRACE(layout.name);
        Bitmap original = makePicture(layout, 13, 5, false);
        clipboard->setImage(platform::toClipboardImage(original));
        std::optional<Bitmap> pasted = platform::fromClipboardImage(clipboard->image());
        ASSERT_TRUE(pasted.has_value());
        ASSERT_EQ(pasted->width(), 13);
        ASSERT_EQ(pasted->height(), 5);
        expectDisplayFormat(*pasted);
        EXPECT_EQ(firstDifference(*pasted, layout.expectedColour), "");
    }
    // Once the clipboard holds only text, its image is null and gives no picture.
    clipboard->setText("text only");
    EXPECT_FALSE(platform::fromClipboardImage(clipboard->image()).has_value());
}

}  // namespace
