// The picture view draws the whole picture, the right way up, stretched over
// the client area, reading the bitmap's own memory where Qt has its layout.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <functional>

#include "windows/PictureView.h"
#include "picture/Bitmap.h"

namespace {

using picture::Bitmap;
using picture::ColourMasks;
using picture::PaletteEntry;

// The picture every case draws: 2 x 2 pixels, top row red and green, bottom
// row blue and white (1-bit pictures: blue and white only).
const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255);

// expected is the colour at each picture pixel. paint fills row(y) with y counted from the top,
// whatever topDown says, so one expectation serves both orientations.
struct FormatCase {
    const char* name;
    uint16_t bits;
    std::optional<ColourMasks> masks;
    QRgb expected[2][2];  // [y][x], y = 0 at the top
    std::function<void(Bitmap&)> paint;
};

// memcpy writes the value in the machine's byte order, without needing an aligned 16-bit store.
void put16(Bitmap& b, int x, int y, uint16_t v)
{
    std::memcpy(b.row(y) + 2 * x, &v, 2);
}
// Each pixel is stored as three bytes: blue, green, then red.
void put24(Bitmap& b, int x, int y, QRgb c)
{
    uint8_t* p = b.row(y) + 3 * x;
    p[0] = uint8_t(qBlue(c)), p[1] = uint8_t(qGreen(c)), p[2] = uint8_t(qRed(c));
}
// The top byte is cleared, so the stored value is 0x00RRGGBB in machine byte order.
void put32(Bitmap& b, int x, int y, QRgb c)
{
    const uint32_t v = c & 0xFFFFFF;
    std::memcpy(b.row(y) + 4 * x, &v, 4);
}
// Palette entries hold blue, green, red, then a zero byte.
PaletteEntry entry(QRgb c)
{
    return {uint8_t(qBlue(c)), uint8_t(qGreen(c)), uint8_t(qRed(c)), 0};
}

const FormatCase formatCases[] = {
    {"1 bit", 1, std::nullopt, {{blue, white}, {white, blue}},
     [](Bitmap& b) {
         b.palette = {entry(blue), entry(white)};
         // The top bit is the leftmost pixel.
         b.row(0)[0] = 0x40;  // 0 1
         b.row(1)[0] = 0x80;  // 1 0
     }},
    {"8 bits", 8, std::nullopt, {{red, green}, {blue, white}},
     [](Bitmap& b) {
         b.palette = {entry(red), entry(green), entry(blue), entry(white)};
         b.row(0)[0] = 0, b.row(0)[1] = 1, b.row(1)[0] = 2, b.row(1)[1] = 3;
     }},
    {"16 bits 5-5-5", 16, std::nullopt, {{red, green}, {blue, white}},
     [](Bitmap& b) { put16(b, 0, 0, 0x7C00), put16(b, 1, 0, 0x03E0), put16(b, 0, 1, 0x001F), put16(b, 1, 1, 0x7FFF); }},
    {"16 bits 5-6-5", 16, ColourMasks{0xF800, 0x07E0, 0x001F}, {{red, green}, {blue, white}},
     [](Bitmap& b) { put16(b, 0, 0, 0xF800), put16(b, 1, 0, 0x07E0), put16(b, 0, 1, 0x001F), put16(b, 1, 1, 0xFFFF); }},
    {"24 bits", 24, std::nullopt, {{red, green}, {blue, white}},
     [](Bitmap& b) { put24(b, 0, 0, red), put24(b, 1, 0, green), put24(b, 0, 1, blue), put24(b, 1, 1, white); }},
    {"32 bits", 32, std::nullopt, {{red, green}, {blue, white}},
     [](Bitmap& b) { put32(b, 0, 0, red), put32(b, 1, 0, green), put32(b, 0, 1, blue), put32(b, 1, 1, white); }},
};

// Masks and orientation are set before painting, so paint writes into the finished layout.
Bitmap painted(const FormatCase& format, bool topDown)
{
    Bitmap bitmap(2, 2, format.bits);
    bitmap.masks = format.masks;
    bitmap.topDown = topDown;
    format.paint(bitmap);
    return bitmap;
}

// Each picture pixel becomes a 3 x 2 block of the view.
void expectStretchedPicture(PictureView& view, const FormatCase& format)
{
    // A 6 x 4 view over 2 x 2 pixels. View pixel (x, y) shows picture pixel (x / 3, y / 2), so (4,
    // 3) shows (1, 1), which is white. The masks drop alpha from the comparison.
    view.setFixedSize(6, 4);
    const QImage shown = view.grab().toImage();
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(shown.pixel(x, y) & 0xFFFFFF, format.expected[y / 2][x / 3] & 0xFFFFFF) << x << "," << y;
    }
}

}  // namespace

// For 1-, 8-, 16-, 24- and 32-bit pictures, in both orientations, the view draws from the bitmap's
// own memory and makes no copy.
TEST(PictureView, DrawsEveryLayoutQtSharesStraightFromTheBitmapMemory)
{
    for (const FormatCase& format : formatCases) {
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(std::string(format.name) + (topDown ? " top-down" : " bottom-up"));
            Bitmap bitmap = painted(format, topDown);
            PictureView view;
            view.showBitmap(&bitmap);
            EXPECT_TRUE(view.sharesBitmapMemory());
            expectStretchedPicture(view, format);
        }
    }
}

TEST(PictureView, LayoutsQtLacksAreShownFromADisplayCopy)
{
    const FormatCase others[] = {
        {"4 bits", 4, std::nullopt, {{red, green}, {blue, white}},
         [](Bitmap& b) {
             b.palette = {entry(red), entry(green), entry(blue), entry(white)};
             // The high nibble is the left pixel: 0x01 gives red and green, and 0x23 gives blue
             // and white.
             b.row(0)[0] = 0x01;
             b.row(1)[0] = 0x23;
         }},
        {"32 bits, blue in the high byte", 32, ColourMasks{0x000000FF, 0x0000FF00, 0xFF000000},
         {{red, green}, {blue, white}},
         [](Bitmap& b) {
             // Blue sits in the top byte. So 0xFF00FFFF has red, green and blue all at 0xFF, which
             // is white.
             const uint32_t v[] = {0x000000FF, 0x0000FF00, 0xFF000000, 0xFF00FFFF};
             std::memcpy(b.row(0), v, 8);
             std::memcpy(b.row(1), v + 2, 8);
         }},
    };
    for (const FormatCase& format : others) {
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(std::string(format.name) + (topDown ? " top-down" : " bottom-up"));
            Bitmap bitmap = painted(format, topDown);
            PictureView view;
            view.showBitmap(&bitmap);
            EXPECT_FALSE(view.sharesBitmapMemory());
            expectStretchedPicture(view, format);

            // A change reaches the copy too.
            format.paint(bitmap);
            if (format.bits == 4)
                bitmap.row(1)[0] = 0x20;  // white becomes red
            else
                std::memset(bitmap.row(1) + 4, 0, 4);  // white becomes black
            view.pictureChanged(QRect(1, 1, 1, 1));
            // The view is still 6 x 4, so view pixel (5, 3) lies in the block for picture pixel
            // (1, 1).
            EXPECT_EQ(view.grab().toImage().pixel(5, 3) & 0xFFFFFF, format.bits == 4 ? red & 0xFFFFFF : 0u);
        }
    }
}

TEST(PictureView, ShowsChangedPixelsAfterItIsTold)
{
    Bitmap bitmap(2, 2, 24);
    // formatCases[4] is the 24-bit case.
    formatCases[4].paint(bitmap);
    PictureView view;
    view.showBitmap(&bitmap);
    put24(bitmap, 1, 1, red);
    view.pictureChanged(QRect(1, 1, 1, 1));
    // A 2 x 2 view maps pixels one to one, so view pixel (1, 1) is the changed picture pixel.
    view.setFixedSize(2, 2);
    EXPECT_EQ(view.grab().toImage().pixel(1, 1), red);
}

TEST(PictureView, EmptyPictureDrawsNothingAndSharesNothing)
{
    // A default Bitmap has no pixels. The view shares nothing, and its 0 x 0 grab is null.
    Bitmap empty;
    PictureView view;
    view.showBitmap(&empty);
    EXPECT_FALSE(view.sharesBitmapMemory());
    view.setFixedSize(0, 0);
    EXPECT_TRUE(view.grab().isNull());
}
