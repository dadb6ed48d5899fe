// File > Open: the two roads, every failure and the state each leaves.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <cstdio>
#include <jpeglib.h>
#include <optional>
#include <string>

#include "../picture/TestData.h"
#include "MainWindowFixture.h"
#include "platform/SpeedButton.h"

// libjpeg's message codes, for the "JPEG error #n" texts.
#include <jerror.h>

namespace {

// Expected messages are written as UTF-8 literals; this turns them into QString so they compare
// equal with the errors the fake records.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// These paths are fixed once, when the tests load. Every test that reads them first calls
// SKIP_WITHOUT_TEST_DATA("jpeg").
const QString testData = QString::fromStdString(testsupport::testDataFolder());
const QString paletteBmp = testData + "/jpeg/testimg.bmp";  // 8 bits, 227 x 149
const QString colourJpeg = testData + "/jpeg/testorig.jpg"; // 227 x 149
const QString grayJpeg = testData + "/jpeg/testimggray.jpg";
const QString twelveBitJpeg = testData + "/jpeg/monkey12.jpg";

// Reads the whole file as bytes. The tests use it to build cut-off copies and renamed copies of
// the test data.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Each test gets its own temporary folder for the files it makes, and runs File > Open by queueing
// the answer the fake dialog will give.
class OpenCommand : public MainWindowFixture {
protected:
    // A file of the given bytes under the given name in a fresh folder.
    QString fileNamed(const QString& name, const QByteArray& bytes)
    {
        // The name alone picks the road a file takes, so the same bytes can be saved under several
        // names. Truncate makes a repeated name start from empty.
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    // A FIFO: opening it for reading the usual way waits for a writer.
    QString fifoNamed(const QString& name)
    {
        // The rows built from this expect the "cannot be opened" message, so Open must give up on
        // the FIFO rather than block waiting for a writer.
        const QString path = folder.filePath(name);
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0666), 0);
        return path;
    }

    // The answer must be queued before the trigger, because the fake dialog takes it from
    // dialogAnswers while the command runs. waitForReads lets any pending read finish before the
    // test looks at state. The active document is the new window even when the open failed.
    DocumentWindow* open(const QString& path)
    {
        fake.dialogAnswers.push_back(path);
        mainWindow->action(Command::Open)->trigger();
        waitForReads();
        return mainWindow->activeDocument();
    }

    // Removed together with the fixture, so no file outlives its test.
    QTemporaryDir folder;
};

// The state a finished open leaves: the zoom indicator for 100 %.
void expectShownAt100(MainWindow& mainWindow, DocumentWindow& doc)
{
    // At 100 % Enlarge is disabled and Reduce enabled, so 100 is the top step of the scale.
    EXPECT_EQ(doc.zoom(), 100);
    EXPECT_EQ(mainWindow.zoomText()->text(), QStringLiteral("100%"));
    EXPECT_FALSE(mainWindow.action(Command::Enlarge)->isEnabled());
    EXPECT_TRUE(mainWindow.action(Command::Reduce)->isEnabled());
}

}  // namespace

// On the bitmap road the file keeps its own 8 bits per pixel. The title is the full path, and at
// 100 % the client size equals the picture size. The view draws straight from the bitmap's memory.
TEST_F(OpenCommand, BitmapKeepsItsOwnFormatAndEnablesTheWallpaperItems)
{
    SKIP_WITHOUT_TEST_DATA("jpeg");
    DocumentWindow* doc = open(paletteBmp);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(fake.errors.empty());
    EXPECT_EQ(doc->file(), paletteBmp);
    EXPECT_EQ(doc->windowTitle(), paletteBmp);
    EXPECT_EQ(doc->picture().bitsPerPixel(), 8);
    EXPECT_EQ(doc->clientSize(), QSize(227, 149));
    expectShownAt100(*mainWindow, *doc);
    EXPECT_TRUE(mainWindow->action(Command::WallpaperCentred)->isEnabled());
    EXPECT_TRUE(mainWindow->action(Command::WallpaperTiled)->isEnabled());
    EXPECT_TRUE(doc->view()->sharesBitmapMemory());
}

TEST_F(OpenCommand, JpegComesIn24BitsAndLeavesTheWallpaperItemsAsTheyWere)
{
    SKIP_WITHOUT_TEST_DATA("jpeg");
    // This runs with the wallpaper items both off and on beforehand. Both times they end disabled,
    // so their state before the open has no effect.
    for (bool wallpaperBefore : {false, true}) {
        mainWindow->action(Command::WallpaperCentred)->setEnabled(wallpaperBefore);
        mainWindow->action(Command::WallpaperTiled)->setEnabled(wallpaperBefore);
        DocumentWindow* doc = open(colourJpeg);
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(fake.errors.empty());
        EXPECT_EQ(doc->picture().bitsPerPixel(), 24);
        EXPECT_EQ(doc->clientSize(), QSize(227, 149));
        expectShownAt100(*mainWindow, *doc);
        // The JPEG road leaves them alone; the new window's activation has
        // already set them from its caption, which is no bitmap name.
        EXPECT_FALSE(mainWindow->action(Command::WallpaperCentred)->isEnabled());
        EXPECT_FALSE(mainWindow->action(Command::WallpaperTiled)->isEnabled());
    }

    // Gray files as the display shows them: 24 bits, each pixel gray.
    DocumentWindow* gray = open(grayJpeg);
    // A gray JPEG is widened to three equal bytes per pixel and gets no palette. The loop checks
    // every pixel of the middle row.
    ASSERT_EQ(gray->picture().bitsPerPixel(), 24);
    EXPECT_TRUE(gray->picture().palette.empty());
    const uint8_t* row = gray->picture().row(gray->picture().height() / 2);
    for (int x = 0; x < gray->picture().width(); ++x)
        ASSERT_TRUE(row[3 * x] == row[3 * x + 1] && row[3 * x + 1] == row[3 * x + 2]) << x;
}

// The road follows the end of the name, in any case. "f.bmp.jpg" takes the JPEG road. "photobmp"
// ends in "bmp" with no dot, so it takes the bitmap road and is reported with the extension ".".
// "g.BMP" holds JPEG bytes and still opens at 24 bits.
TEST_F(OpenCommand, TheLastThreeCharactersOfTheNameChooseTheRoad)
{
    SKIP_WITHOUT_TEST_DATA("jpeg");
    const QByteArray jpeg = contentsOf(colourJpeg);
    const QByteArray bmp = contentsOf(paletteBmp);
    struct Case {
        const char* name;
        // This is a reference to the arrays declared above, which outlive the table.
        const QByteArray& bytes;
        int bitsPerPixel;       // 0: no picture
        const char* error;      // "" for none
    };
    const Case cases[] = {
        {"a.BMP", bmp, 8, ""},
        {"b.Bmp", bmp, 8, ""},
        {"c.JPG", jpeg, 24, ""},
        {"d.Jpeg", jpeg, 24, ""},
        {"e.jpeg", jpeg, 24, ""},
        {"f.bmp.jpg", jpeg, 24, ""},                                      // JPEG road: ends in "jpg"
        {"g.BMP", jpeg, 24, ""},                                        // JPEG data on the bitmap road: read as what it is
        {"photobmp", bmp, 0, "拡張子 . の画像形式は処理できません."},    // bitmap road, no extension
        {"h.xbmp", bmp, 0, "拡張子 .xbmp の画像形式は処理できません."},  // bitmap road, another extension
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.errors.clear();
        DocumentWindow* doc = open(fileNamed(QString::fromUtf8(c.name), c.bytes));
        ASSERT_NE(doc, nullptr);
        // A non-empty error text means a message is expected. The window still opens, but with an
        // empty picture.
        if (*c.error) {
            ASSERT_EQ(fake.errors.size(), 1u);
            EXPECT_EQ(fake.errors[0], u(c.error));
            EXPECT_TRUE(doc->picture().empty());
        } else {
            EXPECT_TRUE(fake.errors.empty());
            EXPECT_EQ(doc->picture().bitsPerPixel(), c.bitsPerPixel);
        }
    }
}

// Each failure: the message if any, and what the new window and the menu are left with.
TEST_F(OpenCommand, EveryFailureLeavesItsOwnState)
{
    SKIP_WITHOUT_TEST_DATA("jpeg");
    const QByteArray text = "this is not a picture\n";
    // The first 20 bytes of the bitmap: the file stops inside its headers.
    const QByteArray bmpHeaderOnly = contentsOf(paletteBmp).left(20);
    // The first 30 bytes of the JPEG: the file stops inside its header.
    const QByteArray jpegHeaderCut = contentsOf(colourJpeg).left(30);
    struct Row {
        const char* what;
        QString path;
        QString error;       // empty: no message
        bool emptyClient;    // true: 0 x 0 at Zoom 100; false: 451 x 325 at Zoom 0
    };
    // This file is never created. Each extension added to it below makes a different missing file.
    const QString missing = folder.filePath(QStringLiteral("missing"));
    // A null QString. Rows that use it expect no message at all, and a 0 x 0 client at 100 %.
    const QString reported = QString();
    // Most JPEG-road failures are silent. An empty JPEG gives libjpeg's JERR_INPUT_EMPTY code
    // inside the "JPEG error #n." text. Files that cannot be opened, on either road, give the same
    // message. PNG, GIF and HEIC failures reuse the bitmap road's texts.
    const Row rows[] = {
        {"bitmap: cannot be opened", missing + ".bmp", u("ﾌｧｲﾙ ") + missing + u(".bmp は開けません."), false},
        {"bitmap: not a bitmap", fileNamed("text.bmp", text), u("ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です."), false},
        {"bitmap: cut off in its headers", fileNamed("cut.bmp", bmpHeaderOnly), u("ｽﾄﾘｰﾑからの読み込みｴﾗｰ."), false},
        {"bitmap: ends in bmp, no extension", fileNamed("photobmp", text), u("拡張子 . の画像形式は処理できません."), false},
        {"jpeg: extension not in the table", fileNamed("picture.pcx", text), reported, true},
        {"jpeg: no extension", fileNamed("picture", text), reported, true},
        {"jpeg: unknown extension, no such file", missing + ".pcx", reported, true},
        {"jpeg: icon", fileNamed("picture.ico", text), reported, true},
        {"jpeg: metafile", fileNamed("picture.wmf", text), reported, true},
        {"jpeg: enhanced metafile", fileNamed("picture.emf", text), reported, true},
        {"jpeg: header unreadable", fileNamed("text.jpg", text), reported, true},
        {"jpeg: cut off in its header", fileNamed("cut.jpg", jpegHeaderCut), reported, true},
        {"jpeg: 12-bit precision", twelveBitJpeg, reported, true},
        {"jpeg: cannot be opened", missing + ".jpg", u("ﾌｧｲﾙ ") + missing + u(".jpg は開けません."), false},
        {"bitmap: a FIFO", fifoNamed("pipe.bmp"), u("ﾌｧｲﾙ ") + folder.filePath("pipe.bmp") + u(" は開けません."), false},
        {"jpeg: a FIFO", fifoNamed("pipe.jpg"), u("ﾌｧｲﾙ ") + folder.filePath("pipe.jpg") + u(" は開けません."), false},
        {"jpeg: empty file", fileNamed("empty.jpg", QByteArray()),
         QStringLiteral("JPEG error #%1.").arg(JERR_INPUT_EMPTY), false},
        {"png: not a PNG", fileNamed("text.PNG", text), u("ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です."), false},
        {"gif: cut off in its header", fileNamed("cut.gif", "GIF89a"), u("ｽﾄﾘｰﾑからの読み込みｴﾗｰ."), false},
        {"heic: cannot be opened", missing + ".heic", u("ﾌｧｲﾙ ") + missing + u(".heic は開けません."), false},
    };
    // Before each row the zoom is set to 50 and the wallpaper items are turned off. Any change
    // seen afterwards must come from this open.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The zoom indicator and wallpaper items as a command last set them.
        mainWindow->commandState().showZoom(50);
        mainWindow->action(Command::WallpaperCentred)->setEnabled(false);
        mainWindow->action(Command::WallpaperTiled)->setEnabled(false);
        fake.errors.clear();

        DocumentWindow* doc = open(row.path);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->windowTitle(), row.path);
        EXPECT_TRUE(doc->picture().empty());
        // Set when the new window became active, from its caption alone.
        const bool bitmapName = row.path.endsWith(QStringLiteral("bmp"), Qt::CaseInsensitive);
        EXPECT_EQ(mainWindow->action(Command::WallpaperCentred)->isEnabled(), bitmapName);
        EXPECT_EQ(mainWindow->action(Command::WallpaperTiled)->isEnabled(), bitmapName);
        if (row.error.isEmpty())
            EXPECT_TRUE(fake.errors.empty());
        else
            EXPECT_EQ(fake.errors, std::vector<QString>{row.error});
        // A silent failure resets to 100 %. A reported failure leaves the window at Zoom 0 with no
        // scale shown, and with both Enlarge and Reduce enabled.
        if (row.emptyClient) {
            EXPECT_EQ(doc->clientSize(), QSize(0, 0));
            expectShownAt100(*mainWindow, *doc);
        } else {
            EXPECT_EQ(doc->clientSize(), QSize(451, 325));
            EXPECT_EQ(doc->zoom(), 0);
            EXPECT_TRUE(mainWindow->zoomText()->text().isEmpty());  // a window at Zoom 0 shows no scale
            EXPECT_TRUE(mainWindow->action(Command::Enlarge)->isEnabled());
            EXPECT_TRUE(mainWindow->action(Command::Reduce)->isEnabled());
        }
    }
    // Every row leaves its window open, failures included.
    EXPECT_EQ(mainWindow->documentCount(), int(std::size(rows)));
}

// A nullopt answer stands for a dismissed dialog. The toolbar button is checked here, and 25 %
// with Enlarge on and Reduce off must stay as it was.
TEST_F(OpenCommand, CancelledDialogChangesNothing)
{
    mainWindow->commandState().showZoom(25);
    fake.dialogAnswers.push_back(std::nullopt);
    mainWindow->toolbarButton(Command::Open)->click();
    EXPECT_EQ(mainWindow->documentCount(), 0);
    EXPECT_EQ(mainWindow->zoomText()->text(), QStringLiteral("25%"));
    EXPECT_TRUE(mainWindow->action(Command::Enlarge)->isEnabled());
    // At 25 % Reduce is disabled, so 25 is the bottom step of the scale.
    EXPECT_FALSE(mainWindow->action(Command::Reduce)->isEnabled());
    EXPECT_TRUE(fake.errors.empty());
}

// Both roads run here, with successes and failures. Only the empty JPEG reports a message, which
// is why exactly one error is expected.
TEST_F(OpenCommand, TheClipboardIsNeverTouched)
{
    SKIP_WITHOUT_TEST_DATA("jpeg");
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("kept"));
    open(colourJpeg);
    open(fileNamed("text.jpg", "not a jpeg"));
    open(fileNamed("empty.jpg", QByteArray()));
    open(paletteBmp);
    EXPECT_EQ(clipboard->text(), QStringLiteral("kept"));
    EXPECT_EQ(fake.errors.size(), 1u);  // the empty file
}

TEST_F(OpenCommand, TheDialogStartsOnTheThirdFilterEntry)
{
    // FilterIndex counts from one, so 3 selects filters[2], the combined entry.
    EXPECT_EQ(mainWindow->openDialog().FilterIndex, 3);
    ASSERT_GE(mainWindow->openDialog().filters.size(), 3u);
    EXPECT_EQ(mainWindow->openDialog().filters[0].text, u("ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ(*.bmp)"));
    EXPECT_EQ(mainWindow->openDialog().filters[1].text, u("JPEGﾌｧｲﾙ(*jpeg, *.jpg)"));
    EXPECT_EQ(mainWindow->openDialog().filters[2].text, u("すべての壁紙(*.bmp,*.jpeg.*.jpg)"));
    // The patterns are matched in upper case. They are kept separate from the shown text, so the
    // text's punctuation does not affect matching.
    EXPECT_EQ(mainWindow->openDialog().filters[2].patterns, (QStringList{"*.BMP", "*.JPEG", "*.JPG"}));
}

TEST_F(OpenCommand, TheFourthFilterEntryListsTodaysPictureFiles)
{
    // There are exactly four entries. The last one covers the formats beyond bitmap and JPEG.
    ASSERT_EQ(mainWindow->openDialog().filters.size(), 4u);
    EXPECT_EQ(mainWindow->openDialog().filters[3].text, u("その他の画像(*.png;*.webp;*.tif;*.tiff;*.gif;*.heic;*.heif;*.avif;*.jxl;*.jfif;*.jpe)"));
    EXPECT_EQ(mainWindow->openDialog().filters[3].patterns,
              (QStringList{"*.PNG", "*.WEBP", "*.TIF", "*.TIFF", "*.GIF", "*.HEIC", "*.HEIF", "*.AVIF", "*.JXL", "*.JFIF", "*.JPE"}));
}

// A PNG written by Qt opens with Qt's pixels, in its own palette, and leaves
// the wallpaper items as the JPEG road does.
TEST_F(OpenCommand, PngOpensThroughItsOwnReader)
{
    // An indexed picture with three colours. Each pixel's index is (x + y) % 3, so every colour
    // appears in every row.
    QImage written(37, 5, QImage::Format_Indexed8);
    written.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 0), qRgb(0, 255, 7)});
    for (int y = 0; y < written.height(); ++y)
        for (int x = 0; x < written.width(); ++x)
            written.setPixel(x, y, uint((x + y) % 3));
    const QString path = folder.filePath(QStringLiteral("drawing.Png"));
    ASSERT_TRUE(written.save(path, "PNG"));
    DocumentWindow* doc = open(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(fake.errors.empty());
    EXPECT_EQ(doc->clientSize(), QSize(37, 5));
    expectShownAt100(*mainWindow, *doc);
    // "drawing.Png" does not end in "bmp", so the wallpaper items stay off, as on the JPEG road.
    EXPECT_FALSE(mainWindow->action(Command::WallpaperCentred)->isEnabled());
    ASSERT_EQ(doc->picture().bitsPerPixel(), 8);
    for (int y = 0; y < written.height(); ++y) {
        for (int x = 0; x < written.width(); ++x) {
            // Each pixel's colour is looked up in the document's palette before comparing. The
            // palette's order may therefore differ from Qt's, as long as every pixel shows the
            // same colour. at() throws on an index outside the palette.
            const picture::PaletteEntry& shown = doc->picture().palette.at(doc->picture().row(y)[x]);
            ASSERT_EQ(qRgb(shown.red, shown.green, shown.blue), written.pixel(x, y)) << x << "," << y;
        }
    }
}

// Files named on the command line or handed over by a second start: each in
// its own window, in order, with File > Open's messages; one that fails does
// not stop the next.
TEST_F(OpenCommand, NamedFilesOpenInOrderEachInItsOwnWindowWithOpensMessages)
{
    SKIP_WITHOUT_TEST_DATA("jpeg");
    const QString missing = folder.filePath(QStringLiteral("missing.bmp"));
    // The middle file does not exist. Its message is the only one, and the third file still opens
    // after it.
    mainWindow->openFiles({paletteBmp, missing, colourJpeg});
    waitForReads();
    ASSERT_EQ(mainWindow->documentCount(), 3);
    EXPECT_EQ(fake.errors, std::vector<QString>{u("ﾌｧｲﾙ ") + missing + u(" は開けません.")});
    // The order is reversed, so documents[0] is the last path given, and it is also the active
    // window.
    const QList<DocumentWindow*> documents = mainWindow->documents();  // the most recent first
    EXPECT_EQ(documents[2]->file(), paletteBmp);
    EXPECT_EQ(documents[1]->file(), missing);
    EXPECT_EQ(documents[0]->file(), colourJpeg);
    EXPECT_EQ(documents[0]->clientSize(), QSize(227, 149));
    EXPECT_EQ(mainWindow->activeDocument(), documents[0]);
    expectShownAt100(*mainWindow, *documents[0]);
    // Named files never show the dialog.
    EXPECT_TRUE(fake.dialogsStarted.empty());
}

// The shortcut keys run their commands where the keyboard is, a document
// included: Ctrl+O opens, Ctrl+Plus and Ctrl+Minus step the scale, Ctrl+W closes.
TEST_F(OpenCommand, ShortcutKeysRunTheirCommandsFromTheDocument)
{
    SKIP_WITHOUT_TEST_DATA("jpeg");
    fake.dialogAnswers.push_back(paletteBmp);
    // The queued answer is used by Ctrl+O just as by the menu.
    QTest::keyClick(mainWindow.get(), Qt::Key_O, Qt::ControlModifier);
    waitForReads();
    DocumentWindow* doc = mainWindow->activeDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->file(), paletteBmp);
    // Later keys go to whichever widget has focus after the open, so the shortcuts must work from
    // inside the document.
    QWidget* keyboard = QApplication::focusWidget();
    ASSERT_NE(keyboard, nullptr);
    // One step down from 100 % gives 50 %, and Ctrl+Plus brings it back to 100 %.
    QTest::keyClick(keyboard, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(doc->zoom(), 50);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(doc->zoom(), 100);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    // settle() runs pending events before the windows are counted.
    settle();
    EXPECT_EQ(mainWindow->documentCount(), 0);
    EXPECT_TRUE(fake.errors.empty());
}
