// Paste of the bytes another program offers on the clipboard: PNG, JPEG,
// TIFF and WebP read by the program's own readers, giving exactly the
// pictures Qt's decoders gave Paste; hostile files refused without the
// memory their headers claim; the forms tried in the order Paste has always
// preferred.
#include <QFile>
#include <QMimeData>
#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "../picture/TestData.h"
#include "MadePng.h"
#include "TransferFixture.h"
#include "picture/DisplayFormat.h"
#include "picture/TiffReader.h"
#include "picture/WebpReader.h"
#include "platform/ClipboardImage.h"

// The largest single block the process asks the C allocator for while a
// test watches: a decoder told a huge size by a file asks for it, though it
// never touches the memory.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
}

namespace {

constinit std::atomic<bool> watchingAllocations{false};
constinit std::atomic<size_t> largestAllocation{0};

void noteAllocation(size_t size)
{
    if (!watchingAllocations.load(std::memory_order_relaxed))
        return;
    size_t seen = largestAllocation.load(std::memory_order_relaxed);
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}

}  // namespace

extern "C" void* malloc(size_t size) noexcept
{
    noteAllocation(size);
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) noexcept
{
    noteAllocation(count * size);
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, size_t size) noexcept
{
    noteAllocation(size);
    return __libc_realloc(block, size);
}

namespace {

using picture::Bitmap;

const QString unsupportedClipboard = QStringLiteral("未対応のｸﾘｯﾌﾟﾎﾞｰﾄﾞ ﾃﾞｰﾀです.");

class LargestAllocation {
public:
    LargestAllocation()
    {
        largestAllocation = 0;
        watchingAllocations = true;
    }
    ~LargestAllocation() { watchingAllocations = false; }
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;
    size_t bytes() const { return largestAllocation; }
};

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    return file.readAll();
}

QByteArray formatFile(const char* name)
{
    return fileBytes(QStringLiteral(PICTRIM_FORMAT_FILES "/") + QLatin1String(name));
}

QByteArray testdataFile(const char* name)
{
    return fileBytes(QString::fromStdString(testsupport::testDataPath(name)));
}

// The JPEG with an EXIF block right after its start saying "turned a
// quarter clockwise".
QByteArray withExifOrientation6(const QByteArray& jpeg)
{
    const QByteArray tiff("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 26);
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(exif.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(exif);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

class ClipboardOffers : public TransferFixture {
protected:
    // Another program's bytes on the clipboard, under the given MIME types.
    static void offer(const QByteArray& bytes, const QStringList& types)
    {
        auto* offered = new QMimeData;
        for (const QString& type : types)
            offered->setData(type, bytes);
        QGuiApplication::clipboard()->setMimeData(offered);
    }

    // Paste, then the pasted picture's pixel rows; empty when it made none.
    std::vector<uint8_t> pasted()
    {
        run(Command::Paste);
        DocumentWindow* doc = mainWindow->activeDocument();
        if (!doc || doc->picture().empty())
            return {};
        EXPECT_EQ(doc->picture().bitsPerPixel(), 24);
        EXPECT_TRUE(doc->picture().palette.empty());
        std::vector<uint8_t> rows = rowsOf(doc->picture());
        doc->close();
        settle();
        return rows;
    }

    // Bytes another program offers under a MIME type, and what they are.
    struct Offer {
        const char* name;
        QByteArray bytes;
        const char* type;
    };

    // Each offer pastes as the picture Qt's decoder makes of its bytes.
    void expectPastedAsQtDecodedThem(const std::vector<Offer>& offers)
    {
        for (const Offer& o : offers) {
            SCOPED_TRACE(o.name);
            ASSERT_FALSE(o.bytes.isEmpty());
            const QImage decoded = QImage::fromData(o.bytes);
            ASSERT_FALSE(decoded.isNull());
            offer(o.bytes, {QString::fromLatin1(o.type)});
            EXPECT_EQ(pasted(), rowsOf(*platform::fromClipboardImage(decoded)));
            EXPECT_TRUE(fake.errors.empty());
        }
    }

    // The picture's width, then its pixel rows.
    static std::vector<uint8_t> rowsOf(const Bitmap& picture)
    {
        std::vector<uint8_t> rows = pixelBytes(picture);
        rows.insert(rows.begin(), {uint8_t(picture.width() >> 8), uint8_t(picture.width())});
        return rows;
    }
};

// What Paste made of these files when Qt's decoders read them is the oracle:
// QImage::fromData, then the clipboard image taken in.
TEST_F(ClipboardOffers, PngFilesPasteExactlyAsQtsDecodersGaveThem)
{
    expectPastedAsQtDecodedThem({
        {"PNG palette 1 bit", formatFile("png-palette1.png"), "image/png"},
        {"PNG palette 2 bits", formatFile("png-palette2.png"), "image/png"},
        {"PNG palette 8 bits", formatFile("png-palette8.png"), "image/png"},
        {"PNG palette with transparency", formatFile("png-palette-trns.png"), "image/png"},
        {"PNG gray 2 bits", formatFile("png-gray2.png"), "image/png"},
        {"PNG gray 8 bits", formatFile("png-gray8.png"), "image/png"},
        {"PNG gray 16 bits", formatFile("png-gray16.png"), "image/png"},
        {"PNG gray with alpha", formatFile("png-gray-alpha.png"), "image/png"},
        {"PNG RGB", formatFile("png-rgb8.png"), "image/png"},
        {"PNG RGBA", formatFile("png-rgba8.png"), "image/png"},
        {"PNG RGB 16 bits", formatFile("png-rgb16.png"), "image/png"},
        {"PNG RGBA 16 bits", formatFile("png-rgba16.png"), "image/png"},
        {"PNG interlaced", formatFile("png-rgb-interlaced.png"), "image/png"},
        {"PNG interlaced with alpha", formatFile("png-rgba-interlaced.png"), "image/png"},
    });
}

TEST_F(ClipboardOffers, JpegFilesPasteExactlyAsQtsDecodersGaveThem)
{
    SKIP_WITHOUT_TEST_DATA("jpeg");
    const QByteArray photo = testdataFile("jpeg/testorig.jpg");
    expectPastedAsQtDecodedThem({
        {"JPEG baseline", photo, "image/jpeg"},
        {"JPEG progressive", testdataFile("jpeg/testimgp.jpg"), "image/jpeg"},
        {"JPEG arithmetic-coded", testdataFile("jpeg/testimgari.jpg"), "image/jpeg"},
        {"JPEG gray", testdataFile("jpeg/testimggray.jpg"), "image/jpeg"},
        {"JPEG with an EXIF turn, not applied", withExifOrientation6(photo), "image/jpeg"},
        {"JPEG CMYK", formatFile("jpeg-cmyk.jpg"), "image/jpeg"},
        {"JPEG offered as PNG", photo, "image/png"},
    });
}

TEST_F(ClipboardOffers, TiffAndWebpOffersPasteAsTheirReadersReadThem)
{
    struct Case {
        const char* file;
        const char* type;
        Bitmap (*decode)(std::span<const uint8_t>);
    } cases[] = {
        {"tiff-strip-lzw.tif", "image/tiff", picture::decodeTiff},
        {"tiff-palette.tif", "image/tiff", picture::decodeTiff},
        {"tiff-rgba.tif", "image/tiff", picture::decodeTiff},
        {"webp-lossy.webp", "image/webp", picture::decodeWebp},
        {"webp-lossless-alpha.webp", "image/webp", picture::decodeWebp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = formatFile(c.file);
        const Bitmap read = c.decode({reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())});
        offer(bytes, {QString::fromLatin1(c.type)});
        EXPECT_EQ(pasted(), rowsOf(picture::toDisplayFormat(read)));
        EXPECT_TRUE(fake.errors.empty());
    }
}

// Qt's PNG decoder made room for a text chunk as long as the chunk said,
// though the file ended a few bytes further on.
TEST_F(ClipboardOffers, APngWhoseChunkClaimsGigabytesIsRefusedWithoutAskingForThem)
{
    std::string png = madepng::header(5, 3);
    madepng::appendChunk(png, "IDAT", madepng::compressedRows(5, 3, madepng::gray, [](uint32_t, uint8_t*) {}));
    madepng::appendChunk(png, "tEXt", std::string("Comment\0", 8), 0x5D3F0000);  // about 1.5 GB
    offer(QByteArray::fromStdString(png), {QStringLiteral("image/png")});

    LargestAllocation largest;
    run(Command::Paste);
    EXPECT_LT(largest.bytes(), size_t(16) << 20);
    EXPECT_EQ(fake.errors, std::vector<QString>{unsupportedClipboard});
}

// An owner offering several picture forms: PNG is asked for first, as Qt's
// clipboard always asked; when its bytes do not decode, the others follow in
// the owner's order. Text forms are never asked for.
TEST_F(ClipboardOffers, FormsAreTriedPngFirstThenInTheOwnersOrder)
{
    const QByteArray tiff = formatFile("tiff-strip-lzw.tif");
    QStringList asked;
    const platform::ClipboardPicture taken = platform::pictureOfOffers(
        {"text/plain", "image/tiff", "image/webp", "image/png"}, [&](const QString& form) {
            asked.append(form);
            return platform::OfferedForm{platform::OfferedForm::Answer::Given,
                                         form == "image/png" ? QByteArray("\x89PNG broken") : tiff};
        });
    EXPECT_EQ(asked, (QStringList{"image/png", "image/tiff"}));
    ASSERT_TRUE(taken.picture.has_value());
    EXPECT_EQ(taken.picture->width(), 300);
}

// An owner that stops answering is asked for nothing more.
TEST_F(ClipboardOffers, AnOwnerThatStopsAnsweringIsAskedNoFurther)
{
    QStringList asked;
    const platform::ClipboardPicture taken =
        platform::pictureOfOffers({"image/bmp", "image/png", "image/tiff"}, [&](const QString& form) {
            asked.append(form);
            return platform::OfferedForm{platform::OfferedForm::Answer::Unanswered, {}};
        });
    EXPECT_EQ(asked, QStringList{"image/png"});
    ASSERT_TRUE(taken.refusal.has_value());
    EXPECT_EQ(taken.refusal->what(), std::string("未対応のｸﾘｯﾌﾟﾎﾞｰﾄﾞ ﾃﾞｰﾀです"));
}

}  // namespace
