// libFuzzer target for the clipboard image conversion. Either the first
// byte asks for bytes another program offers under a picture's name, which
// Paste must take as a picture within the bounds or refuse in its words; or
// a clipboard image in any of Qt's pixel formats is taken in as a picture and
// put back: the picture must have the image's size and its colours laid on
// white, and a picture put on the clipboard must come back byte for byte.
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <utility>

#include "FuzzPicture.h"
#include "picture/Error.h"
#include "picture/OfferedPicture.h"
#include "platform/ClipboardImage.h"

namespace {

using fuzzpicture::require;
using picture::Bitmap;

constexpr std::array formats{
    QImage::Format_Mono,          QImage::Format_MonoLSB,       QImage::Format_Indexed8,
    QImage::Format_RGB32,         QImage::Format_ARGB32,        QImage::Format_ARGB32_Premultiplied,
    QImage::Format_RGB16,         QImage::Format_ARGB8565_Premultiplied, QImage::Format_RGB666,
    QImage::Format_RGB555,        QImage::Format_RGB888,        QImage::Format_RGB444,
    QImage::Format_ARGB4444_Premultiplied, QImage::Format_RGBX8888, QImage::Format_RGBA8888,
    QImage::Format_RGBA8888_Premultiplied, QImage::Format_BGR30, QImage::Format_A2RGB30_Premultiplied,
    QImage::Format_Alpha8,        QImage::Format_Grayscale8,    QImage::Format_RGBX64,
    QImage::Format_RGBA64,        QImage::Format_RGBA64_Premultiplied, QImage::Format_Grayscale16,
    QImage::Format_BGR888,
};

// Colours from the input in 16 bits a channel, with alpha, converted by Qt
// into the format a clipboard owner might offer. The colours are written
// premultiplied: Qt 6.4 premultiplies a 16-bit picture's alpha by itself.
QImage offeredImage(FuzzedDataProvider& in)
{
    int width = in.ConsumeIntegralInRange(0, 64);
    int height = in.ConsumeIntegralInRange(0, 64);
    QImage::Format format = formats[in.ConsumeIntegralInRange<size_t>(0, formats.size() - 1)];
    bool opaque = in.ConsumeBool();
    QImage source(width, height, QImage::Format_RGBA64_Premultiplied);
    uint32_t state = in.ConsumeIntegral<uint32_t>() | 1;
    auto next = [&state](uint32_t limit) {
        state = state * 1103515245u + 12345u;
        return uint16_t((state >> 16) % (limit + 1));
    };
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgba64*>(source.scanLine(y));
        for (int x = 0; x < width; ++x) {
            uint16_t alpha = opaque ? 65535 : next(65535);
            row[x] = QRgba64::fromRgba64(next(alpha), next(alpha), next(alpha), alpha);
        }
    }
    return source.convertToFormat(format);
}

int onWhite(float channel, float alpha)
{
    return int(std::lround((channel * alpha + (1 - alpha)) * 255));
}

void requireTakenOnWhite(const QImage& image, const Bitmap& picture)
{
    require(picture.width() == image.width() && picture.height() == image.height() && picture.bitsPerPixel() == 24,
            "a pasted picture does not have the image's size in 24 bits");
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* row = picture.row(y);
        for (int x = 0; x < image.width(); ++x) {
            QColor colour = image.pixelColor(x, y);
            // Qt reads the unused top bits of a 30-bit pixel as alpha.
            float alpha = image.hasAlphaChannel() ? colour.alphaF() : 1;
            std::array<int, 3> expected{onWhite(colour.blueF(), alpha), onWhite(colour.greenF(), alpha),
                                        onWhite(colour.redF(), alpha)};
            // Premultiplied pixels read back unpremultiplied lose a level.
            for (int c = 0; c < 3; ++c)
                require(std::abs(int(row[3 * x + c]) - expected[size_t(c)]) <= 1,
                        "a pasted pixel is not the image's colour laid on white");
        }
    }
}

// A picture file of hundreds of megapixels within the bounds decodes for
// seconds into as many bytes: the fuzzer would spend its time and memory
// there. Files declaring more are passed over; the fault tests offer one.
constexpr int64_t maxPixelsToDecode = 4 << 20;

// The size the bytes' header declares, as the program's readers or Qt's read
// it. A top-down BMP's height comes negative from Qt.
std::pair<int64_t, int64_t> declaredSize(const QByteArray& bytes)
{
    std::span<const uint8_t> content(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    if (std::optional<picture::PictureSize> own = picture::declaredOfferedSize(content))
        return {own->width, own->height};
    QByteArray peeked = bytes;
    QBuffer buffer(&peeked);
    QSize declared = QImageReader(&buffer).size();
    return {std::abs(int64_t(declared.width())), std::abs(int64_t(declared.height()))};
}

void takeOfferedBytes(const QByteArray& bytes, const QString& type)
{
    // Sides beyond the bounds are refused before decoding, so those files are kept.
    const auto [width, height] = declaredSize(bytes);
    if (width <= picture::maxPictureSide && height <= picture::maxPictureSide && width * height > maxPixelsToDecode)
        return;
    QMimeData offered;
    offered.setData(type, bytes);
    platform::ClipboardPicture taken = platform::readClipboardPicture(&offered);
    require(!taken.offersNothing(), "data named as a picture was taken for no picture at all");
    if (taken.refusal) {
        require(taken.refusal->kind() == picture::ErrorKind::Unsupported ||
                    taken.refusal->kind() == picture::ErrorKind::InvalidGraphic,
                "picture data is refused with a message of another kind");
        return;
    }
    const Bitmap& pasted = *taken.picture;
    require(pasted.bitsPerPixel() == 24 && !pasted.topDown && pasted.palette.empty() && !pasted.masks,
            "a pasted picture is not in the display format");
    require(!pasted.empty(), "a pasted picture has no pixels");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0 && data[0] < 64) {
        const char* types[] = {"image/png", "image/bmp", "image/jpeg", "image/x-portable-pixmap"};
        takeOfferedBytes(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)),
                         QString::fromLatin1(types[data[0] % 4]));
        return 0;
    }
    FuzzedDataProvider in(data, size);
    QImage image = offeredImage(in);
    std::optional<Bitmap> taken = platform::fromClipboardImage(image);
    require(taken.has_value() == !image.isNull(), "only a null image is nothing to paste");
    if (!taken)
        return 0;
    requireTakenOnWhite(image, *taken);

    QImage offered = platform::toClipboardImage(*taken);
    require(offered.width() == taken->width() && offered.height() == taken->height(),
            "a copied picture does not have its size on the clipboard");
    std::optional<Bitmap> again = platform::fromClipboardImage(offered);
    require(again && again->width() == taken->width() && again->height() == taken->height(),
            "a copied picture does not come back at its size");
    for (int32_t y = 0; y < taken->height(); ++y)
        require(std::memcmp(again->row(y), taken->row(y), size_t(taken->width()) * 3) == 0,
                "a copied picture does not come back byte for byte");
    return 0;
}
