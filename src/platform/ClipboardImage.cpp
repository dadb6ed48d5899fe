#include "ClipboardImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <span>

#include <QBuffer>
#include <QImageReader>
#include <QMimeData>

#include "picture/FramedCopy.h"
#include "picture/OfferedPicture.h"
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

// Qt converts the rows a band at a time, straight into the picture: no
// converted copy of the whole picture is held beside it.
constexpr int rowsPerBand = 64;

// Calls take(first row, band) for each band of the image's rows, converted
// to the format.
template <class Take>
void forEachBand(const QImage& image, QImage::Format format, Take take)
{
    for (int top = 0; top < image.height(); top += rowsPerBand) {
        const int rows = std::min(rowsPerBand, image.height() - top);
        take(top, allocated(image.copy(0, top, image.width(), rows).convertToFormat(format)));
    }
}

picture::Bitmap bitmapOfOpaque(const QImage& image)
{
    picture::Bitmap picture(image.width(), image.height(), 24, picture::uninitialised);
    const size_t rowBytes = size_t(image.width()) * 3;
    forEachBand(image, QImage::Format_BGR888, [&](int top, const QImage& band) {
        for (int i = 0; i < band.height(); ++i)
            std::memcpy(picture.row(top + i), band.constScanLine(i), rowBytes);
    });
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
    const bool premultiplied = image.pixelFormat().premultiplied() == QPixelFormat::Premultiplied;
    picture::Bitmap picture(image.width(), image.height(), 24, picture::uninitialised);
    const QImage::Format deep = premultiplied ? QImage::Format_RGBA64_Premultiplied : QImage::Format_RGBA64;
    forEachBand(image, deep, [&](int top, const QImage& band) {
        for (int i = 0; i < band.height(); ++i) {
            const QRgba64* source = reinterpret_cast<const QRgba64*>(band.constScanLine(i));
            uint8_t* target = picture.row(top + i);
            for (int32_t x = 0; x < picture.width(); ++x) {
                const uint64_t alpha = source[x].alpha();
                target[3 * x] = channelOnWhite(source[x].blue(), alpha, premultiplied);
                target[3 * x + 1] = channelOnWhite(source[x].green(), alpha, premultiplied);
                target[3 * x + 2] = channelOnWhite(source[x].red(), alpha, premultiplied);
            }
        }
    });
    return picture;
}

// Qt decodes a picture into 32-bit pixels (more for deeper files): its limit,
// in MiB, lets through every 24-bit picture within the program's own bound.
constexpr int qtAllocationLimit = int((picture::maxPixelBytes / 3 * 4 + (1 << 20) - 1) >> 20);

// The size a picture's header declares, (1, 1) when the reader cannot tell.
// Qt gives a top-down BMP's height as negative.
QSize declaredExtent(QImageReader& reader)
{
    const QSize declared = reader.size();
    if (declared == QSize(-1, -1))
        return QSize(1, 1);
    return QSize(std::abs(declared.width()), std::abs(declared.height()));
}

picture::Error outOfMemory()
{
    return picture::Error(picture::ErrorKind::Unsupported, std::string(picture::messages::outOfMemory),
                          "no memory for the pasted picture");
}

// This process's own picture, as Copy put it there. Another program's data
// comes as Qt's internal mime data, whose image Qt would decode itself.
std::optional<QImage> imageOfThisProcess(const QMimeData* offered)
{
    if (offered->inherits("QInternalMimeData") || !offered->hasImage())
        return std::nullopt;
    QImage image = qvariant_cast<QImage>(offered->imageData());
    if (image.isNull())
        return std::nullopt;
    return image;
}

// Formats the program has no reader of (BMP, GIF, the portable maps and
// others) go to Qt's readers, as Paste has always read them, their declared
// size held to the bounds first.
picture::Bitmap decodedByQt(QByteArray bytes)
{
    QImageReader::setAllocationLimit(qtAllocationLimit);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    const QSize declared = declaredExtent(reader);
    picture::checkPictureBounds(declared.width(), declared.height(), 24);
    QImage image;
    if (!reader.read(&image))
        throw unsupportedClipboardData("Qt's reader: " + reader.errorString().toStdString());
    return *fromClipboardImage(image);
}

picture::Bitmap pictureOfBytes(const QByteArray& bytes)
{
    const std::span<const uint8_t> content(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    if (std::optional<picture::Bitmap> own = picture::decodeOfferedPicture(content))
        return std::move(*own);
    return decodedByQt(bytes);
}

bool isPictureForm(const QString& form)
{
    return form.startsWith(QLatin1String("image/"));
}

// The picture forms in the order Qt's clipboard has always looked for an
// image: "image/" and each format Qt reads, PNG first.
QStringList preferredForms()
{
    QStringList forms;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        forms.append(QLatin1String("image/") + QString::fromLatin1(format.toLower()));
    if (qsizetype png = forms.indexOf(QLatin1String("image/png")); png > 0)
        forms.move(png, 0);
    return forms;
}

// Offered forms tried one after the other, each fetched once, until one
// decodes or the owner stops answering.
class Search {
public:
    explicit Search(const FetchForm& fetch) : fetch_(fetch) {}

    // False when the owner gave no bytes for the form.
    bool tryForm(const QString& form)
    {
        tried_.append(form);
        OfferedForm offered = fetch_(form);
        unanswered_ = offered.answer == OfferedForm::Answer::Unanswered;
        if (offered.bytes.isEmpty())
            return false;
        try {
            picture_ = pictureOfBytes(offered.bytes);
        } catch (const picture::Error& error) {
            beyondBounds_ = beyondBounds_ || error.kind() == picture::ErrorKind::InvalidGraphic;
        }
        return true;
    }

    bool tried(const QString& form) const { return tried_.contains(form); }
    bool finished() const { return picture_ || unanswered_; }

    ClipboardPicture outcome()
    {
        if (picture_)
            return {std::move(picture_), std::nullopt};
        if (unanswered_)
            return unansweredClipboard();
        if (beyondBounds_)
            return {std::nullopt, picture::Error(picture::ErrorKind::InvalidGraphic,
                                                 std::string(picture::messages::invalidBitmap),
                                                 "an offered picture beyond the size bounds")};
        return {std::nullopt, unsupportedClipboardData("offered as a picture, but no offered form decodes")};
    }

private:
    const FetchForm& fetch_;
    QStringList tried_;
    std::optional<picture::Bitmap> picture_;
    bool unanswered_ = false;
    bool beyondBounds_ = false;
};

// The first preferred form that holds anything, then every picture form in
// the owner's order.
ClipboardPicture searchOffers(const QStringList& forms, const FetchForm& fetch)
{
    if (!offersPicture(forms))
        return {};
    Search search(fetch);
    for (const QString& form : preferredForms()) {
        if (forms.contains(form) && (search.tryForm(form) || search.finished()))
            break;
    }
    for (const QString& form : forms) {
        if (search.finished())
            break;
        if (isPictureForm(form) && !search.tried(form))
            search.tryForm(form);
    }
    return search.outcome();
}

ClipboardPicture takenIn(const QImage& image)
{
    try {
        return {fromClipboardImage(image), std::nullopt};
    } catch (const picture::Error& error) {
        return {std::nullopt, error};
    } catch (const std::bad_alloc&) {
        return {std::nullopt, outOfMemory()};
    }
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

picture::Error unsupportedClipboardData(std::string reason)
{
    return picture::Error(picture::ErrorKind::Unsupported, std::string(picture::messages::unsupportedClipboard),
                          std::move(reason));
}

bool offersPicture(const QStringList& forms)
{
    return std::any_of(forms.begin(), forms.end(), isPictureForm);
}

ClipboardPicture pictureOfOffers(const QStringList& forms, const FetchForm& fetch)
{
    try {
        return searchOffers(forms, fetch);
    } catch (const std::bad_alloc&) {
        return {std::nullopt, outOfMemory()};
    }
}

ClipboardPicture unansweredClipboard()
{
    return {std::nullopt, unsupportedClipboardData("the clipboard's owner stopped answering")};
}

ClipboardPicture readClipboardPicture(const QMimeData* offered)
{
    if (!offered)
        return {};
    if (std::optional<QImage> own = imageOfThisProcess(offered))
        return takenIn(*own);
    return pictureOfOffers(offered->formats(), [offered](const QString& form) {
        return OfferedForm{OfferedForm::Answer::Given, offered->data(form)};
    });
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
