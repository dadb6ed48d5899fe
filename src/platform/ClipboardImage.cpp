#include "ClipboardImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include <QBuffer>
#include <QImageReader>
#include <QMimeData>

#include "picture/FramedCopy.h"
#include "picture/PixelBuffer.h"

namespace platform {

namespace {

// Qt answers a failed allocation with a null image.
QImage allocated(QImage image)
{
    if (image.isNull())
        throw std::bad_alloc();
    return image;
}

// A display-format image (blue, green, red bytes, rows top to bottom) whose
// memory is a pixel buffer, page-aligned and reused, so that a large copy
// does not pay for faulting in fresh pages one by one. Its pixels are
// whatever the memory held until the caller writes them.
QImage uninitialisedImage(int32_t width, int32_t height)
{
    const size_t stride = picture::Bitmap::strideFor(width, 24);
    auto memory = std::make_unique<picture::PixelBuffer>(stride * size_t(height), picture::uninitialised);
    QImage image = allocated(QImage(
        memory->data(), width, height, qsizetype(stride), QImage::Format_BGR888,
        [](void* buffer) { delete static_cast<picture::PixelBuffer*>(buffer); }, memory.get()));
    memory.release();  // the image frees it with its last copy
    return image;
}

picture::Bitmap bitmapOfOpaque(const QImage& image)
{
    QImage bgr = allocated(image.convertToFormat(QImage::Format_BGR888));
    picture::Bitmap picture(bgr.width(), bgr.height(), 24);
    size_t rowBytes = size_t(bgr.width()) * 3;
    for (int32_t y = 0; y < picture.height(); ++y)
        std::memcpy(picture.row(y), bgr.constScanLine(y), rowBytes);
    return picture;
}

// Each channel laid on white at the pixel's alpha, c * a + white * (1 - a),
// rounded once to 8 bits. The arithmetic runs on 16-bit channels so that a
// 16-bit picture (a PNG from another program) is not rounded twice; a
// premultiplied channel already holds c * a.
uint8_t channelOnWhite(uint64_t channel, uint64_t alpha, bool premultiplied)
{
    constexpr uint64_t full = 65535;
    constexpr uint64_t perLevel = full * 257;  // 16-bit product to 8-bit level
    uint64_t scaledByFull = premultiplied ? (channel + full - alpha) * full : channel * alpha + full * (full - alpha);
    return uint8_t(std::min<uint64_t>((scaledByFull + perLevel / 2) / perLevel, 255));
}

picture::Bitmap bitmapOnWhite(const QImage& image)
{
    bool premultiplied = image.pixelFormat().premultiplied() == QPixelFormat::Premultiplied;
    QImage rgba =
        allocated(image.convertToFormat(premultiplied ? QImage::Format_RGBA64_Premultiplied : QImage::Format_RGBA64));
    picture::Bitmap picture(rgba.width(), rgba.height(), 24);
    for (int32_t y = 0; y < picture.height(); ++y) {
        const QRgba64* source = reinterpret_cast<const QRgba64*>(rgba.constScanLine(y));
        uint8_t* target = picture.row(y);
        for (int32_t x = 0; x < picture.width(); ++x) {
            uint64_t alpha = source[x].alpha();
            target[3 * x] = channelOnWhite(source[x].blue(), alpha, premultiplied);
            target[3 * x + 1] = channelOnWhite(source[x].green(), alpha, premultiplied);
            target[3 * x + 2] = channelOnWhite(source[x].red(), alpha, premultiplied);
        }
    }
    return picture;
}

// Qt decodes a picture into 32-bit pixels (more for deeper files): its limit,
// in MiB, lets through every 24-bit picture within the program's own bound.
constexpr int qtAllocationLimit = int((picture::maxPixelBytes / 3 * 4 + (1 << 20) - 1) >> 20);

bool withinBounds(QSize size)
{
    try {
        picture::checkPictureBounds(size.width(), size.height(), 24);
        return true;
    } catch (const picture::Error&) {
        return false;
    }
}

// The size a picture's header declares, (1, 1) when the reader cannot tell.
// Qt gives a top-down BMP's height as negative.
QSize declaredExtent(QImageReader& reader)
{
    const QSize declared = reader.size();
    if (declared == QSize(-1, -1))
        return QSize(1, 1);
    return QSize(std::abs(declared.width()), std::abs(declared.height()));
}

picture::Error unsupported()
{
    return picture::Error(picture::ErrorKind::Unsupported, std::string(picture::messages::unsupportedClipboard),
                          "offered as an image, but no offered form decodes");
}

}  // namespace

QImage toClipboardImage(const picture::Bitmap& picture, const picture::FrameState& frame)
{
    const picture::Area area = picture::copiedArea(picture, frame);
    if (area.empty())  // also a frame turned inside out, whose sizes are negative
        return QImage();
    picture::checkPictureBounds(area.width(), area.height(), 24);
    QImage image = uninitialisedImage(area.width(), area.height());
    picture::writeDisplayRows(picture, frame, {image.bits(), size_t(image.bytesPerLine())});
    return image;
}

ClipboardPicture readClipboardPicture(const QMimeData* offered)
{
    QImageReader::setAllocationLimit(qtAllocationLimit);
    if (!offered)
        return {};
    if (offered->hasImage()) {
        QImage image = qvariant_cast<QImage>(offered->imageData());
        if (!image.isNull())
            return {image, std::nullopt};
    }
    // Data only named as a picture (by another program): each form offered
    // is tried, its size looked at before it is decoded.
    bool named = offered->hasImage(), beyondBounds = false;
    for (const QString& format : offered->formats()) {
        if (!format.startsWith(QLatin1String("image/")))
            continue;
        named = true;
        QByteArray bytes = offered->data(format);
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        if (!withinBounds(declaredExtent(reader))) {
            beyondBounds = true;
            continue;
        }
        QImage image;
        if (reader.read(&image))
            return {image, std::nullopt};
    }
    if (beyondBounds)
        return {QImage(), picture::Error(picture::ErrorKind::InvalidGraphic, std::string(picture::messages::invalidBitmap),
                                         "an offered image beyond the size bounds")};
    if (named)
        return {QImage(), unsupported()};
    return {};
}

QImage toClipboardImage(const picture::Bitmap& picture)
{
    return toClipboardImage(picture, picture::FrameState{});
}

std::optional<picture::Bitmap> fromClipboardImage(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    if (image.hasAlphaChannel())
        return bitmapOnWhite(image);
    return bitmapOfOpaque(image);
}

}  // namespace platform
