// libFuzzer target for the frame operations. From the fuzzer's bytes: a
// picture in any pixel layout the program keeps, then a sequence of what a
// document window does to it (presets, drags with either or both buttons at
// every zoom, the outline drawn and erased, framed and aspect copies, a BMP
// written and read back). After every step the picture with its outline
// erased must be the picture as it was made, and every copy must have the
// size its rule gives and the pixels under the frame; the clipboard's rows,
// written straight from the picture with its outline in it, must hold the
// same colours as the copy.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "picture/BmpReader.h"
#include "picture/BmpWriter.h"
#include "picture/DisplayFormat.h"
#include "picture/Error.h"
#include "picture/FrameDrawing.h"
#include "picture/FramePresets.h"
#include "picture/FramedCopy.h"
#include "picture/PixelSpans.h"
#include "picture/StretchCopy.h"
#include "picture/XorOutline.h"
#include "FuzzPicture.h"

namespace {

using fuzzpicture::makePicture;
using fuzzpicture::pixelAt;
using fuzzpicture::require;
using fuzzpicture::violated;
using picture::Area;
using picture::Bitmap;
using picture::FrameRect;
using picture::FrameState;

bool sameBytes(const Bitmap& a, const Bitmap& b)
{
    return a.width() == b.width() && a.height() == b.height() && a.bitsPerPixel() == b.bitsPerPixel() &&
           a.topDown == b.topDown &&
           (a.pixelBytes() == 0 || std::memcmp(a.storedRows(), b.storedRows(), a.pixelBytes()) == 0);
}

picture::FramePreset anyPreset(FuzzedDataProvider& in)
{
    const auto& table = in.ConsumeBool() ? picture::fullScreenPresets : picture::halfScreenPresets;
    return table[in.ConsumeIntegralInRange<size_t>(0, table.size() - 1)];
}

int32_t frameWidth(const FrameRect& r) { return picture::enclosedArea(r).width(); }
int32_t frameHeight(const FrameRect& r) { return picture::enclosedArea(r).height(); }

// Whether the program makes a picture of this size (the bounds in Bitmap.h).
bool withinBounds(int64_t width, int64_t height, unsigned bits)
{
    int64_t stride = (width * bits + 31) / 32 * 4;
    return width >= 0 && height >= 0 && width <= 65535 && height <= 65535 && stride * height <= (int64_t(1) << 30);
}

// A frame dragged far outside and then resized can span tens of thousands
// of pixels, and its copy takes seconds under the sanitizers: the fuzzer
// would spend its time there. Copies up to this many pixels are made and
// checked; the tests cover the size bounds with pictures made for them.
constexpr int64_t maxPixelsToCopy = 1 << 20;

bool insidePicture(const FrameRect& r, const Bitmap& picture)
{
    return r.Left >= 0 && r.Top >= 0 && r.Right < picture.width() && r.Bottom < picture.height() &&
           r.Left <= r.Right && r.Top <= r.Bottom;
}

class Session {
public:
    explicit Session(Bitmap made) : picture_(std::move(made)), original_(picture_.clone()) {}

    void run(FuzzedDataProvider& in)
    {
        for (int step = 0; step < 24 && in.remaining_bytes() > 0; ++step) {
            switch (in.ConsumeIntegralInRange(0, 9)) {
            case 0: preset(in); break;
            case 1: zoom_ = std::array{100, 50, 25}[in.ConsumeIntegralInRange(0, 2)]; break;
            case 2: drag(in, {picture::MouseButton::Left}); break;
            case 3: drag(in, {picture::MouseButton::Right}); break;
            case 4: drag(in, {picture::MouseButton::Left, picture::MouseButton::Right}); break;
            case 5: drawTwice(); break;
            case 6: copy(); break;
            case 7: aspect(picture::AspectConversion::FourThreeToFiveFour); break;
            case 8: aspect(picture::AspectConversion::FiveFourToFourThree); break;
            case 9: bmpRoundTrip(); break;
            }
            requireOutlineOnly();
        }
    }

private:
    // The picture with its outline drawn once more is the picture as made.
    void requireOutlineOnly()
    {
        Bitmap erased = picture_.clone();
        if (frame_.HasSelection)
            picture::drawOutline(erased, frame_.Selection);
        require(sameBytes(erased, original_), "the outline is not all the frame left in the picture");
    }

    void preset(FuzzedDataProvider& in)
    {
        auto [width, height] = in.ConsumeBool() ? anyPreset(in)
                                                : picture::FramePreset{in.ConsumeIntegralInRange(1, 1400),
                                                                       in.ConsumeIntegralInRange(1, 1400)};
        picture::SetPresetArea(frame_, picture_, width, height);
        require(frame_.HasSelection && frameWidth(frame_.Selection) == width &&
                    frameHeight(frame_.Selection) == height,
                "a preset frame does not have the preset's size");
    }

    void drag(FuzzedDataProvider& in, std::initializer_list<picture::MouseButton> buttons)
    {
        // Pointer positions as X gives them: 16-bit, anywhere around the view.
        auto position = [&in] { return int32_t(in.ConsumeIntegral<int16_t>()) / (in.ConsumeBool() ? 1 : 64); };
        for (auto button : buttons)
            picture::frameMouseDown(frame_, button, position(), position());
        int moves = in.ConsumeIntegralInRange(0, 6);
        for (int i = 0; i < moves; ++i) {
            FrameRect before = frame_.Selection;
            bool onlyMoving = frame_.Moving && !frame_.Resizing;
            auto r = picture::frameMouseMove(frame_, zoom_, position(), position(), picture::sizeOf(picture_));
            if (!r)
                continue;
            if (onlyMoving) {
                require(frameWidth(*r) == frameWidth(before) && frameHeight(*r) == frameHeight(before),
                        "a move drag changed the frame's size");
                require(!insidePicture(before, picture_) || insidePicture(*r, picture_),
                        "a move drag took a frame out of the picture");
            } else if (!frame_.Moving) {
                require(r->Left == before.Left && r->Top == before.Top, "a resize drag moved the top-left corner");
            }
            picture::MoveFrame(frame_, picture_, *r);
        }
        picture::frameMouseUp(frame_);
    }

    void drawTwice()
    {
        Bitmap before = picture_.clone();
        picture::DrawFrame(frame_, picture_);
        picture::DrawFrame(frame_, picture_);
        require(sameBytes(before, picture_), "drawing the outline twice changed the picture");
    }

    // The copy command's rule: the framed region, or the whole picture.
    Area copiedRegion() const
    {
        if (!frame_.HasSelection)
            return {0, 0, picture_.width(), picture_.height()};
        return picture::enclosedArea(frame_.Selection);
    }

    void copy()
    {
        Area region = copiedRegion();
        require(region == picture::copiedArea(picture_, frame_), "the copied area is not the frame's pixels");
        int64_t width = int64_t(region.Right) - region.Left;
        int64_t height = int64_t(region.Bottom) - region.Top;
        if (width > 0 && height > 0 && width * height > maxPixelsToCopy)
            return;
        std::optional<Bitmap> copy;
        try {
            picture::FrameErased erased(frame_, picture_);
            copy = picture::regionCopy(picture_, frame_);
        } catch (const picture::Error& error) {
            bool noPixels = width == 0 || height == 0;
            require(!withinBounds(width, height, original_.bitsPerPixel()) ||
                        (noPixels && error.kind() == picture::ErrorKind::EmptyPicture),
                    "a copy of a frame of a size the program can make failed");
            return;
        }
        require(copy->width() == width && copy->height() == height, "a copy does not have the frame's size");
        require(copy->bitsPerPixel() == original_.bitsPerPixel() && copy->palette == original_.palette &&
                    copy->masks == original_.masks,
                "a copy does not keep the picture's layout");
        requireFramedPixels(*copy, region);
        requireClipboardRows(*copy);
    }

    // What the copy command puts on the clipboard: the same colours as the
    // copy, written from the picture with its outline still drawn in it.
    void requireClipboardRows(const Bitmap& copy)
    {
        if (copy.empty())
            return;
        const Bitmap display = picture::toDisplayFormat(copy);
        const size_t rowBytes = size_t(copy.width()) * 3;
        const size_t stride = rowBytes + 5;  // a stride wider than the row, as images may have
        std::vector<uint8_t> rows(stride * size_t(copy.height()), 0xA5);
        const Bitmap before = picture_.clone();
        picture::writeDisplayRows(picture_, frame_, {rows.data(), stride});
        require(sameBytes(before, picture_), "writing the clipboard's rows changed the picture");
        for (int32_t y = 0; y < copy.height(); ++y)
            require(std::memcmp(&rows[size_t(y) * stride], display.row(y), rowBytes) == 0,
                    "the clipboard's rows are not the copy's colours");
    }

    // A frame can be far larger than the picture: every pixel of the
    // picture and of a band around it is checked, the white beyond on a grid
    // and along the copy's edges.
    void requireFramedPixels(const Bitmap& copy, const Area& region) const
    {
        constexpr int64_t band = 40;
        uint32_t white = picture::whiteOf(original_);
        auto check = [&](int32_t x, int32_t y) {
            int64_t sx = int64_t(region.Left) + x, sy = int64_t(region.Top) + y;
            bool inside = sx >= 0 && sy >= 0 && sx < original_.width() && sy < original_.height();
            uint32_t expected = inside ? pixelAt(original_, int32_t(sx), int32_t(sy)) : white;
            if (pixelAt(copy, x, y) != expected)
                violated("a copy's pixel is not the framed pixel (or white outside the picture)");
        };
        int64_t nearFrom = std::max<int64_t>(0, -band - int64_t(region.Left));
        int64_t nearTo = std::min<int64_t>(copy.width(), original_.width() + band - int64_t(region.Left));
        for (int32_t y = 0; y < copy.height(); ++y) {
            int64_t sy = int64_t(region.Top) + y;
            bool rowNear = sy >= -band && sy < original_.height() + band;
            if (rowNear)
                for (int64_t x = nearFrom; x < nearTo; ++x)
                    check(int32_t(x), y);
            int32_t step = (y % 29 == 0 || y == copy.height() - 1) ? 37 : std::max(copy.width() - 1, 1);
            for (int32_t x = 0; x < copy.width(); x += step)
                check(x, y);
            if (copy.width() > 0)
                check(copy.width() - 1, y);
        }
    }

    void aspect(picture::AspectConversion conversion)
    {
        Area region = copiedRegion();
        int64_t width = int64_t(region.Right) - region.Left;
        int64_t height = int64_t(region.Bottom) - region.Top;
        int64_t newHeight = conversion == picture::AspectConversion::FourThreeToFiveFour ? height * 32 / 30
                                                                                          : height * 30 / 32;
        if (width > 0 && height > 0 && width * std::max(height, newHeight) > maxPixelsToCopy)
            return;
        std::optional<Bitmap> copy;
        try {
            picture::FrameErased erased(frame_, picture_);
            copy = picture::aspectCopy(picture_, frame_, conversion);
        } catch (const picture::Error& error) {
            bool noPixels = width <= 0 || newHeight <= 0;
            require(noPixels || !withinBounds(width, newHeight, original_.bitsPerPixel()),
                    "an aspect copy the program can make failed");
            require(!noPixels || error.kind() == picture::ErrorKind::EmptyPicture ||
                        error.kind() == picture::ErrorKind::InvalidGraphic,
                    "an aspect copy without pixels is refused with another error");
            return;
        }
        require(copy->width() == width && copy->height() == newHeight && width > 0 && newHeight > 0,
                "an aspect copy does not have the size its formula gives");
        require(copy->bitsPerPixel() == original_.bitsPerPixel() && copy->palette == original_.palette,
                "an aspect copy does not keep the picture's layout");
    }

    void bmpRoundTrip()
    {
        std::vector<uint8_t> file;
        try {
            picture::FrameErased erased(frame_, picture_);
            file = picture::encodeBmp(picture_);
        } catch (const picture::Error& error) {
            require(picture_.empty() && error.kind() == picture::ErrorKind::EmptyPicture,
                    "a picture with pixels did not make a BMP file");
            return;
        }
        Bitmap again = picture::readBmp(file);
        require(sameBytes(again, original_), "a BMP round trip changed the pixels");
        require(again.masks == original_.masks, "a BMP round trip changed the masks");
        // A short colour table comes back as written or padded with black.
        require(again.palette.size() >= original_.palette.size() &&
                    std::equal(original_.palette.begin(), original_.palette.end(), again.palette.begin()),
                "a BMP round trip changed the colour table");
    }

    Bitmap picture_;
    const Bitmap original_;
    FrameState frame_;
    int32_t zoom_ = 100;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    Session session(makePicture(in));
    session.run(in);
    return 0;
}
