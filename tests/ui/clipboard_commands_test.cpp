// Copy, Paste, the aspect-converting copies and Cut, driven through the main
// window against the (in-process) system clipboard.
#include <QAction>
#include <QBuffer>
#include <QLabel>
#include <QMimeData>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "../picture/TestData.h"
#include "TransferFixture.h"
#include "picture/BmpReader.h"
#include "picture/Zoom.h"
#include "platform/ClipboardImage.h"
#include "platform/SpeedButton.h"

namespace {

using picture::Bitmap;
using picture::FrameRect;

// Every test here starts from a shown, active main window whose clipboard the fixture has just
// cleared.
class ClipboardCommands : public TransferFixture {};

// The largest difference in any single channel, e.g. (10, 20, 30) against (11, 18, 30) gives 2;
// used to allow for rounding in narrow channels.
int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Frame corners are inclusive, so the copy is Right - Left + 1 by Bottom - Top + 1: {10, 20, 109,
// 69} gives 100 x 50, and {150, 100, 249, 179} on a 200 x 150 picture leaves its last 50 columns
// and 30 rows white.
TEST_F(ClipboardCommands, CopyWithAFrameGivesExactlyTheFramedPixelsAndShowsTheFrameAgain)
{
    struct Case {
        int pictureWidth, pictureHeight;
        FrameRect frame;
        int width, height;
    };
    const Case cases[] = {
        {200, 150, {10, 20, 109, 69}, 100, 50},
        {200, 150, {5, 7, 6, 7}, 2, 1},                    // both corners count
        {800, 600, {-112, -84, 911, 683}, 1024, 768},      // larger than the picture: white around it
        {200, 150, {150, 100, 249, 179}, 100, 80},         // past the right and bottom edges
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        DocumentWindow* doc = showPicture(patterned(c.pictureWidth, c.pictureHeight));
        placeFrame(doc, c.frame);
        // Taken with the XOR frame drawn, so the check after the copy shows the frame was drawn
        // back exactly where it was.
        const std::vector<uint8_t> shown = pixelBytes(doc->picture());
        // Text put there first lets the test see that Copy empties the clipboard before putting
        // the picture on it.
        putTextOnClipboard(QStringLiteral("earlier text"));

        run(Command::Copy);

        QImage copied = clipboardImage();
        ASSERT_EQ(copied.size(), QSize(c.width, c.height));
        EXPECT_EQ(firstDifference(copied, framedPattern(doc->picture(), c.frame)), "");
        EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasText()) << "the clipboard was not emptied";
        EXPECT_EQ(pixelBytes(doc->picture()), shown) << "the frame is not shown again as it was";
        EXPECT_TRUE(doc->frame().HasSelection);
        EXPECT_EQ(doc->frame().Selection, c.frame);
        EXPECT_TRUE(fake.errors.empty());
        // Closing and settling lets the document go before the next case opens its own.
        doc->close();
        settle();
    }
}

TEST_F(ClipboardCommands, CopyTakesPicturePixelsWhateverTheZoom)
{
    // The same 400 x 300 picture at each zoom; the copy must still be 400 x 300 and pixel for
    // pixel the pattern.
    for (int zoom : {100, 50, 25}) {
        SCOPED_TRACE(zoom);
        DocumentWindow* doc = showPicture(patterned(400, 300));
        mainWindow->setZoom(*doc, zoom);
        mainWindow->action(Command::Copy)->setEnabled(true);  // as it is with a document open

        // The toolbar button runs the same command as the menu item, so this also checks the
        // button.
        mainWindow->toolbarButton(Command::Copy)->click();
        QImage whole = clipboardImage();
        ASSERT_EQ(whole.size(), QSize(400, 300));
        EXPECT_EQ(firstDifference(whole, patternColour), "");

        // 320 x 240 frame with its top left corner at picture pixel (30, 40).
        const FrameRect frame{30, 40, 30 + 319, 40 + 239};
        placeFrame(doc, frame);
        mainWindow->toolbarButton(Command::Copy)->click();
        QImage framed = clipboardImage();
        ASSERT_EQ(framed.size(), QSize(320, 240));
        EXPECT_EQ(firstDifference(framed, framedPattern(doc->picture(), frame)), "");
        doc->close();
        settle();
    }
}

// The selection frame lies on the picture in XOR; a copy of any layout must
// leave it out and come out in the colours the picture shows. The BMP
// Suite's reference pictures say what those are.
TEST_F(ClipboardCommands, EveryPixelLayoutCopies)
{
    SKIP_WITHOUT_TEST_DATA("bmpsuite");
    struct Case {
        const char* file;
        const char* ref;
        int tolerance;  // rounding of channels narrower than 8 bits
    };
    // Files laid out differently but showing the same picture share a reference: pal8os2 and
    // pal8topdown use pal8.png, and rgb32 and rgb32bf use rgb24.png.
    const Case cases[] = {
        {"g/pal1.bmp", "pal1.png", 0},         {"g/pal4.bmp", "pal4.png", 0},
        {"g/pal8.bmp", "pal8.png", 0},         {"g/pal8os2.bmp", "pal8.png", 0},
        {"g/pal8topdown.bmp", "pal8.png", 0},  {"g/rgb16.bmp", "rgb16.png", 1},
        {"g/rgb16-565.bmp", "rgb16-565.png", 1}, {"q/rgb16-231.bmp", "rgb16-231.png", 1},
        {"g/rgb24.bmp", "rgb24.png", 0},       {"g/rgb32.bmp", "rgb24.png", 0},
        {"g/rgb32bf.bmp", "rgb24.png", 0},     {"q/rgb32-7187.bmp", "rgb32-7187.png", 1},
    };
    // 99 - (-5) + 1 = 105 columns and 69 - 10 + 1 = 60 rows, which is why the copy below must be
    // 105 x 60.
    const FrameRect frame{-5, 10, 99, 69};  // reaches past the left and bottom edges: white there
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        DocumentWindow* doc =
            showPicture(picture::loadBmpFile(testsupport::testDataPath(std::string("bmpsuite/") + c.file)));
        placeFrame(doc, frame);
        const std::vector<uint8_t> shown = pixelBytes(doc->picture());
        const QImage ref(QString::fromStdString(testsupport::testDataPath(std::string("bmpsuite/ref/") + c.ref)));
        ASSERT_FALSE(ref.isNull());

        run(Command::Copy);
        ASSERT_TRUE(fake.errors.empty()) << fake.errors.front().toStdString();
        QImage copied = clipboardImage();
        ASSERT_EQ(copied.size(), QSize(105, 60));
        for (int y = 0; y < copied.height(); ++y)
            for (int x = 0; x < copied.width(); ++x) {
                QRgb seen = copied.pixel(x, y);
                // Copy pixel (x, y) stands for reference pixel (x - 5, y + 10); e.g. (7, 3) is
                // compared with (2, 13), while the first five columns and the rows below the
                // reference's last row must be white.
                QRgb wanted = x < 5 || y + 10 >= ref.height() ? white : ref.pixel(x - 5, y + 10);
                ASSERT_LE(channelDistance(seen, wanted), c.tolerance) << "at (" << x << ", " << y << ")";
            }
        EXPECT_EQ(pixelBytes(doc->picture()), shown);

        // The stretched copy must also succeed for every layout and leave the shown picture as it
        // was.
        run(Command::CopyStretchedTo5x4);
        ASSERT_TRUE(fake.errors.empty()) << fake.errors.front().toStdString();
        EXPECT_EQ(clipboardImage().size(), QSize(105, 64));
        EXPECT_EQ(pixelBytes(doc->picture()), shown);
        doc->close();
        settle();
    }
}

TEST_F(ClipboardCommands, ACopyThatCannotBeMadeShowsTheErrorAndDrawsTheFrameBack)
{
    // The two messages the failing copies below may give: one for a picture too large to make, one
    // for a copy with no pixels.
    const QString invalid = QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です.");
    const QString empty = QStringLiteral("画像がありません.");
    struct Case {
        const char* what;
        int pictureWidth, pictureHeight;
        std::optional<FrameRect> frame;
        Command command;
        QString message;
    };
    // 40000 - (-40000) + 1 = 80001 columns, on a picture only 300 wide.
    const FrameRect tooWide{-40000, 10, 40000, 20};  // 80001 pixels wide: more than a picture may have
    // Bottom one less than Top means no rows and Right one less than Left no columns; inside out
    // has both Right below Left and Bottom below Top.
    const Case cases[] = {
        {"too wide, copy", 300, 200, tooWide, Command::Copy, invalid},
        {"too wide, to 5:4", 300, 200, tooWide, Command::CopyStretchedTo5x4, invalid},
        {"too wide, to 4:3", 300, 200, tooWide, Command::CopyStretchedTo4x3, invalid},
        // One row shrunk to 4:3 leaves no row at all.
        {"one-row frame, to 4:3", 300, 200, FrameRect{10, 20, 649, 20}, Command::CopyStretchedTo4x3, empty},
        {"one-row picture, to 4:3", 7, 1, std::nullopt, Command::CopyStretchedTo4x3, empty},
        // A frame with no pixels, whichever copy takes it.
        {"no rows, copy", 300, 200, FrameRect{10, 20, 649, 19}, Command::Copy, empty},
        {"no rows, to 5:4", 300, 200, FrameRect{10, 20, 649, 19}, Command::CopyStretchedTo5x4, empty},
        {"no columns, copy", 300, 200, FrameRect{10, 20, 9, 30}, Command::Copy, empty},
        {"inside out, copy", 800, 600, FrameRect{888, -84, 799, -151}, Command::Copy, empty},
        {"inside out, to 5:4", 800, 600, FrameRect{888, -84, 799, -151}, Command::CopyStretchedTo5x4, empty},
        {"inside out, to 4:3", 800, 600, FrameRect{888, -84, 799, -151}, Command::CopyStretchedTo4x3, empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentWindow* doc = showPicture(patterned(c.pictureWidth, c.pictureHeight));
        if (c.frame)
            placeFrame(doc, *c.frame);
        const std::vector<uint8_t> shown = pixelBytes(doc->picture());
        // After a failed copy this text must still be there, so a failed copy does not empty the
        // clipboard.
        putTextOnClipboard(QStringLiteral("kept"));
        // Cleared for each case, so the check after the run sees exactly one message.
        fake.errors.clear();
        run(c.command);
        EXPECT_EQ(fake.errors, std::vector<QString>{c.message});
        EXPECT_EQ(pixelBytes(doc->picture()), shown) << "the frame was not drawn back";
        EXPECT_EQ(clipboardText(), QStringLiteral("kept"));
        doc->close();
        settle();
    }
}

// The frame {100, 50, 419, 289} is 320 x 240, and the pasted document must match it pixel for
// pixel.
TEST_F(ClipboardCommands, PasteOpensTheCopyAsANewImageAt100Percent)
{
    DocumentWindow* source = showPicture(patterned(640, 480));
    const FrameRect frame{100, 50, 419, 289};
    placeFrame(source, frame);
    run(Command::Copy);
    // Enabled by hand so the test can see that showing the pasted picture, which has no file,
    // turns the wallpaper commands off.
    mainWindow->action(Command::WallpaperCentred)->setEnabled(true);
    mainWindow->action(Command::WallpaperTiled)->setEnabled(true);

    run(Command::Paste);
    DocumentWindow* pasted = mainWindow->activeDocument();
    ASSERT_NE(pasted, source);
    EXPECT_EQ(mainWindow->documentCount(), 2);
    EXPECT_EQ(pasted->windowTitle(), QStringLiteral("New Image"));
    EXPECT_FALSE(pasted->file());
    EXPECT_EQ(pasted->picture().bitsPerPixel(), 24);
    EXPECT_TRUE(pasted->picture().palette.empty());
    ASSERT_EQ(QSize(pasted->picture().width(), pasted->picture().height()), QSize(320, 240));
    EXPECT_EQ(firstDifference(platform::toClipboardImage(pasted->picture()), framedPattern(source->picture(), frame)),
              "");
    EXPECT_EQ(pasted->clientSize(), QSize(320, 240));
    EXPECT_EQ(pasted->zoom(), 100);
    EXPECT_FALSE(pasted->frame().HasSelection);
    EXPECT_EQ(mainWindow->zoomText()->text(), QStringLiteral("100%"));
    EXPECT_FALSE(mainWindow->action(Command::WallpaperCentred)->isEnabled());
    EXPECT_FALSE(mainWindow->action(Command::WallpaperTiled)->isEnabled());
    EXPECT_FALSE(mainWindow->action(Command::Enlarge)->isEnabled());
    EXPECT_TRUE(mainWindow->action(Command::Reduce)->isEnabled());
    // Paste only reads the clipboard; the copy taken above must still be on it.
    EXPECT_EQ(clipboardImage().size(), QSize(320, 240)) << "Paste must leave the clipboard as it was";

    // A second paste opens a third window with the same pixels, not a view of the second.
    mainWindow->toolbarButton(Command::Paste)->click();  // enabled at all times
    EXPECT_EQ(mainWindow->documentCount(), 3);
    DocumentWindow* second = mainWindow->activeDocument();
    EXPECT_NE(second, pasted);
    EXPECT_EQ(second->windowTitle(), QStringLiteral("New Image"));
    EXPECT_EQ(pixelBytes(second->picture()), pixelBytes(pasted->picture()));
}

TEST_F(ClipboardCommands, APictureThatCannotBeTakenInLeavesTheNewWindowEmpty)
{
    // 70000 columns is more than a picture may have, so taking it in fails after the new window is
    // made.
    QGuiApplication::clipboard()->setImage(QImage(70000, 1, QImage::Format_RGB32));  // wider than a picture may be
    run(Command::Paste);
    ASSERT_EQ(fake.errors, std::vector<QString>{QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です.")});
    ASSERT_EQ(mainWindow->documentCount(), 1);
    DocumentWindow* doc = mainWindow->activeDocument();
    EXPECT_EQ(doc->windowTitle(), QStringLiteral("New Image"));
    EXPECT_TRUE(doc->picture().empty());
    // With no picture the window has no zoom, shown as 0 and as an empty zoom readout.
    EXPECT_EQ(doc->zoom(), 0);
    EXPECT_EQ(mainWindow->zoomText()->text(), QString());
}

// Picture data as another program offers it: bytes named by their MIME type.
void offerOnClipboard(const QString& type, const QByteArray& bytes)
{
    // QClipboard takes ownership of the data it is given, so it is not freed here.
    auto* offered = new QMimeData;
    offered->setData(type, bytes);
    QGuiApplication::clipboard()->setMimeData(offered);
}

// The 54 bytes of headers of a 24-bit BMP of this size, and no pixels.
QByteArray bmpHeadersClaiming(int32_t width, int32_t height)
{
    // The standard BMP file header and 40-byte info header, little-endian; the file size at offset
    // 2 and the pixel offset at 10 are both 54, so the headers promise pixels that never follow.
    QByteArray bytes(54, '\0');
    auto put32 = [&](int at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    bytes[26] = 1;   // planes
    bytes[28] = 24;  // bits per pixel
    return bytes;
}

// Garbage bytes under image/png give the unsupported data message; well-formed BMP headers
// claiming 70000 columns give the invalid bitmap message. Either way one empty New Image window
// stays.
TEST_F(ClipboardCommands, PictureDataThatCannotBeTakenInOpensAnEmptyWindowAndSaysWhy)
{
    struct Case {
        const char* type;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"image/png", "no picture at all", QStringLiteral("未対応のｸﾘｯﾌﾟﾎﾞｰﾄﾞ ﾃﾞｰﾀです.")},
        {"image/bmp", bmpHeadersClaiming(70000, 2), QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        offerOnClipboard(QString::fromLatin1(c.type), c.bytes);
        run(Command::Paste);
        EXPECT_EQ(fake.errors, std::vector<QString>{c.message});
        ASSERT_EQ(mainWindow->documentCount(), 1);
        DocumentWindow* doc = mainWindow->activeDocument();
        EXPECT_EQ(doc->windowTitle(), QStringLiteral("New Image"));
        EXPECT_TRUE(doc->picture().empty());
        doc->close();
        settle();
        fake.errors.clear();
    }
}

// 6000 x 6000 is past Qt's own allocation limit for 32-bit pixels, well within the program's.
TEST_F(ClipboardCommands, ALargePictureFromAnotherProgramIsPasted)
{
    // A single odd pixel in the last corner shows the whole picture arrived, not just its start.
    QImage large(6000, 6000, QImage::Format_RGB32);
    large.fill(qRgb(10, 200, 30));
    large.setPixel(5999, 5999, qRgb(1, 2, 3));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(large.save(&buffer, "PNG"));
    // The 6000 x 6000 image is dropped before pasting, leaving only the PNG bytes on the
    // clipboard.
    large = QImage();
    offerOnClipboard(QStringLiteral("image/png"), png);

    run(Command::Paste);
    ASSERT_TRUE(fake.errors.empty()) << fake.errors.front().toStdString();
    DocumentWindow* doc = mainWindow->activeDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->picture().width(), 6000);
    ASSERT_EQ(doc->picture().height(), 6000);
    // Pixels are stored blue, green, red in three bytes, so qRgb(1, 2, 3) at column 5999 reads
    // back as 3, 2, 1.
    const uint8_t* last = doc->picture().row(5999) + 3 * 5999;
    EXPECT_EQ((std::vector<int>{last[0], last[1], last[2]}), (std::vector<int>{3, 2, 1}));
    const uint8_t* first = doc->picture().row(0);
    EXPECT_EQ((std::vector<int>{first[0], first[1], first[2]}), (std::vector<int>{30, 200, 10}));
}

TEST_F(ClipboardCommands, PasteLaysAPictureWithTransparencyOnWhite)
{
    // A blue picture with one fully clear pixel and one half-clear red one.
    QImage drawn(4, 2, QImage::Format_ARGB32);
    drawn.fill(qRgba(0, 0, 255, 255));
    drawn.setPixel(1, 0, qRgba(0, 0, 0, 0));
    drawn.setPixel(2, 1, qRgba(255, 0, 0, 128));
    QGuiApplication::clipboard()->setImage(drawn);

    run(Command::Paste);
    DocumentWindow* pasted = mainWindow->activeDocument();
    ASSERT_NE(pasted, nullptr);
    QImage seen = platform::toClipboardImage(pasted->picture());
    EXPECT_EQ(seen.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(seen.pixel(1, 0), white);
    // Half-clear red on white: red stays 255, green and blue are 255 - 128 = 127.
    EXPECT_EQ(seen.pixel(2, 1), qRgb(255, 127, 127));
}

TEST_F(ClipboardCommands, NothingOnTheClipboardOrNoDocumentLeavesEverythingAsItWas)
{
    // Text alone is no picture, so Paste must open no window.
    putTextOnClipboard(QStringLiteral("only text"));
    run(Command::Paste);
    EXPECT_EQ(mainWindow->documentCount(), 0);
    EXPECT_EQ(mainWindow->zoomText()->text(), QString());

    // With no document every copy command and Cut do nothing and report no error, so the text must
    // survive all four.
    for (auto command : {Command::Copy, Command::CopyStretchedTo5x4, Command::CopyStretchedTo4x3,
                         Command::Cut})
        run(command);
    EXPECT_EQ(clipboardText(), QStringLiteral("only text"));
    EXPECT_TRUE(fake.errors.empty());

    // An empty clipboard gives no window either.
    QGuiApplication::clipboard()->clear();
    run(Command::Paste);
    EXPECT_EQ(mainWindow->documentCount(), 0);
}

TEST_F(ClipboardCommands, AnEightBitPictureCopiesInItsColours)
{
    Bitmap picture(64, 32, 8);
    picture.palette.resize(256);
    // Entry i holds red i, green 255 - i and blue i * 3; that blue wraps past 255 in the uint8_t
    // cast.
    for (int i = 0; i < 256; ++i)
        picture.palette[size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), 0};
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 64; ++x)
            picture.row(y)[x] = uint8_t(x * 4 + y);
    // An unframed copy to compare against, since the shown picture later carries the XOR frame.
    const Bitmap original = picture.clone();
    auto colour = [&](int x, int y) {
        const picture::PaletteEntry& e = original.palette[uint8_t(x * 4 + y)];
        return qRgb(e.red, e.green, e.blue);
    };
    DocumentWindow* doc = showPicture(std::move(picture));

    run(Command::Copy);
    QImage whole = clipboardImage();
    ASSERT_EQ(whole.size(), QSize(64, 32));
    EXPECT_EQ(firstDifference(whole, colour), "");

    // 32 x 24 frame, so copy pixel (0, 0) is picture pixel (8, 4).
    placeFrame(doc, {8, 4, 39, 27});
    run(Command::Copy);
    QImage framed = clipboardImage();
    ASSERT_EQ(framed.size(), QSize(32, 24));
    EXPECT_EQ(firstDifference(framed, [&](int x, int y) { return colour(x + 8, y + 4); }), "");

    // Drawing the XOR frame once more takes it off, so the bytes must then equal the original
    // exactly.
    doc->drawFrame();
    EXPECT_EQ(pixelBytes(doc->picture()), pixelBytes(original)) << "the frame did not come off cleanly";
}

// Which row of the framed region (0 at the top) each row of a stretched copy
// holds: of the rows near the copy row's proportional place and not above
// the row before's, the one it holds exactly, the nearest to that place when
// several are alike (white outside the picture); -1 when none is.
std::vector<int> regionRowsHeld(const QImage& copied, int regionHeight, const std::function<QRgb(int, int)>& region)
{
    // For each copy row, looks two rows either side of its proportional place and keeps the
    // exactly matching region row nearest that place.
    std::vector<int> rows;
    int previous = 0;
    for (int y = 0; y < copied.height(); ++y) {
        // Worked in 64 bits so the product cannot overflow int; e.g. copy row 818 of 819 over a
        // 768-row region gives 818 * 768 / 819 = 767.
        int place = int(int64_t(y) * regionHeight / copied.height());
        int found = -1;
        // Never below the largest row already found, so alike rows cannot send the match back up
        // the region.
        for (int r = std::max(previous, place - 2); r <= std::min(regionHeight - 1, place + 2); ++r) {
            bool held = TransferFixture::firstDifference(copied.copy(0, y, copied.width(), 1),
                                                         [&](int x, int) { return region(x, r); })
                            .empty();
            if (held && (found < 0 || std::abs(r - place) < std::abs(found - place)))
                found = r;
        }
        rows.push_back(found);
        // A row with no match (-1) leaves previous where it was.
        previous = std::max(previous, found);
    }
    return rows;
}

// A growing copy repeats rows: every region row appears, in order, once or twice.
::testing::AssertionResult eachRowOnceOrTwiceInOrder(const std::vector<int>& rows, int regionHeight)
{
    // The copy must start on region row 0 and end on the last.
    if (rows.empty() || rows.front() != 0 || rows.back() != regionHeight - 1)
        return ::testing::AssertionFailure() << "does not run from the first row to the last";
    for (size_t y = 0; y < rows.size(); ++y) {
        if (rows[y] < 0)
            return ::testing::AssertionFailure() << "copy row " << y << " is no region row";
        // Each row repeats the one before or takes the next one; e.g. 4 then 6 fails as a skip.
        if (y > 0 && rows[y] != rows[y - 1] && rows[y] != rows[y - 1] + 1)
            return ::testing::AssertionFailure() << "copy row " << y << " skips from " << rows[y - 1] << " to "
                                                 << rows[y];
        // With the step rule above, a row equal to the one two back means three in a row, e.g. 4,
        // 4, 4.
        if (y > 1 && rows[y] == rows[y - 2])
            return ::testing::AssertionFailure() << "region row " << rows[y] << " appears three times";
    }
    return ::testing::AssertionSuccess();
}

TEST_F(ClipboardCommands, SpecialCopiesStretchTheHeightAroundTheErasedFrame)
{
    // At 1300 x 1100 the 5:4 copy is offered and the 4:3 one hidden.
    DocumentWindow* doc = showPicture(patterned(1300, 1100));
    EXPECT_TRUE(mainWindow->action(Command::CopyStretchedTo5x4)->isVisible());
    EXPECT_FALSE(mainWindow->action(Command::CopyStretchedTo4x3)->isVisible());

    const FrameRect frame{100, 40, 1123, 807};  // 1024 x 768
    placeFrame(doc, frame);
    const std::vector<uint8_t> shown = pixelBytes(doc->picture());
    putTextOnClipboard(QStringLiteral("earlier"));
    // 1024 x 768 stretched to 5:4 keeps the width and makes the height 1024 * 4 / 5 = 819.2, taken
    // as 819.
    run(Command::CopyStretchedTo5x4);
    QImage grown = clipboardImage();
    ASSERT_EQ(grown.size(), QSize(1024, 819));
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasText());
    EXPECT_TRUE(eachRowOnceOrTwiceInOrder(regionRowsHeld(grown, 768, framedPattern(doc->picture(), frame)), 768));
    EXPECT_EQ(pixelBytes(doc->picture()), shown);

    // A 1280 x 1024 frame to 4:3 gives 1280 * 3 / 4 = 960 rows, fewer than it had.
    placeFrame(doc, {0, 0, 1279, 1023});
    run(Command::CopyStretchedTo4x3);
    EXPECT_EQ(clipboardImage().size(), QSize(1280, 960));
    EXPECT_TRUE(fake.errors.empty());
}

TEST_F(ClipboardCommands, SpecialCopyWithoutAFrameTakesTheWholePictureAtAnyZoom)
{
    DocumentWindow* doc = showPicture(patterned(160, 120));
    // At 25 % the copy still takes picture pixels: 160 x 120 becomes 160 x 128, since 160 * 4 / 5
    // = 128.
    mainWindow->setZoom(*doc, 25);
    run(Command::CopyStretchedTo5x4);
    QImage grown = clipboardImage();
    ASSERT_EQ(grown.size(), QSize(160, 128));
    EXPECT_TRUE(eachRowOnceOrTwiceInOrder(regionRowsHeld(grown, 120, patternColour), 120));
}

TEST_F(ClipboardCommands, SpecialCopyOfAFrameLargerThanThePictureIsWhiteAroundIt)
{
    DocumentWindow* doc = showPicture(patterned(800, 600));
    // 1024 x 768 around an 800 x 600 picture, 112 columns and 84 rows of white on each side,
    // stretched like any frame.
    const FrameRect frame{-112, -84, 911, 683};
    placeFrame(doc, frame);
    run(Command::CopyStretchedTo5x4);
    QImage grown = clipboardImage();
    ASSERT_EQ(grown.size(), QSize(1024, 819));
    EXPECT_TRUE(eachRowOnceOrTwiceInOrder(regionRowsHeld(grown, 768, framedPattern(doc->picture(), frame)), 768));
}

TEST_F(ClipboardCommands, CutIsHiddenAndDoesNothing)
{
    DocumentWindow* doc = showPicture(patterned(50, 40));
    placeFrame(doc, {1, 1, 20, 20});
    const std::vector<uint8_t> shown = pixelBytes(doc->picture());
    putTextOnClipboard(QStringLiteral("kept"));
    // Hidden from the menu, yet run directly it must leave the clipboard text and the shown
    // picture alone.
    EXPECT_FALSE(mainWindow->action(Command::Cut)->isVisible());
    run(Command::Cut);
    EXPECT_EQ(clipboardText(), QStringLiteral("kept"));
    EXPECT_EQ(pixelBytes(doc->picture()), shown);
}

}  // namespace
