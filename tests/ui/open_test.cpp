// File > Open: the two roads, every failure and the state each leaves.
#include <QAction>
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

#include "MainFormFixture.h"
#include "platform/SpeedButton.h"

// libjpeg's message codes, for the "JPEG error #n" texts.
#include <jerror.h>

namespace {

QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

const QString testData = QStringLiteral(PICTRIM_TESTDATA);
const QString paletteBmp = testData + "/jpeg/testimg.bmp";  // 8 bits, 227 x 149
const QString colourJpeg = testData + "/jpeg/testorig.jpg"; // 227 x 149
const QString grayJpeg = testData + "/jpeg/testimggray.jpg";
const QString twelveBitJpeg = testData + "/jpeg/monkey12.jpg";

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

class OpenCommand : public MainFormFixture {
protected:
    // A file of the given bytes under the given name in a fresh folder.
    QString fileNamed(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    // A FIFO: opening it for reading the usual way waits for a writer.
    QString fifoNamed(const QString& name)
    {
        const QString path = folder.filePath(name);
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0666), 0);
        return path;
    }

    TMDIChild* open(const QString& path)
    {
        fake.dialogAnswers.push_back(path);
        form->FileOpenItem->trigger();
        return form->ActiveMDIChild();
    }

    QTemporaryDir folder;
};

// The state a finished open leaves: the zoom indicator for 100 %.
void expectShownAt100(TMainForm& form, TMDIChild& doc)
{
    EXPECT_EQ(doc.Zoom(), 100);
    EXPECT_EQ(form.StaticText1->text(), QStringLiteral("100%"));
    EXPECT_FALSE(form.mLarge->isEnabled());
    EXPECT_TRUE(form.mSmall->isEnabled());
}

}  // namespace

TEST_F(OpenCommand, BitmapKeepsItsOwnFormatAndEnablesTheWallpaperItems)
{
    TMDIChild* doc = open(paletteBmp);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(fake.errors.empty());
    EXPECT_EQ(doc->windowTitle(), paletteBmp);
    EXPECT_EQ(doc->Picture().bitsPerPixel(), 8);
    EXPECT_EQ(doc->clientSize(), QSize(227, 149));
    expectShownAt100(*form, *doc);
    EXPECT_TRUE(form->mWP->isEnabled());
    EXPECT_TRUE(form->mTile->isEnabled());
    EXPECT_TRUE(doc->Image1->sharesBitmapMemory());
}

TEST_F(OpenCommand, JpegComesIn24BitsAndLeavesTheWallpaperItemsAsTheyWere)
{
    for (bool wallpaperBefore : {false, true}) {
        form->mWP->setEnabled(wallpaperBefore);
        form->mTile->setEnabled(wallpaperBefore);
        TMDIChild* doc = open(colourJpeg);
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(fake.errors.empty());
        EXPECT_EQ(doc->Picture().bitsPerPixel(), 24);
        EXPECT_EQ(doc->clientSize(), QSize(227, 149));
        expectShownAt100(*form, *doc);
        // The JPEG road leaves them alone; the new window's activation has
        // already set them from its caption, which is no bitmap name.
        EXPECT_FALSE(form->mWP->isEnabled());
        EXPECT_FALSE(form->mTile->isEnabled());
    }

    // Gray files as the display shows them: 24 bits, each pixel gray.
    TMDIChild* gray = open(grayJpeg);
    ASSERT_EQ(gray->Picture().bitsPerPixel(), 24);
    EXPECT_TRUE(gray->Picture().palette.empty());
    const uint8_t* row = gray->Picture().row(gray->Picture().height() / 2);
    for (int x = 0; x < gray->Picture().width(); ++x)
        ASSERT_TRUE(row[3 * x] == row[3 * x + 1] && row[3 * x + 1] == row[3 * x + 2]) << x;
}

TEST_F(OpenCommand, TheLastThreeCharactersOfTheNameChooseTheRoad)
{
    const QByteArray jpeg = contentsOf(colourJpeg);
    const QByteArray bmp = contentsOf(paletteBmp);
    struct Case {
        const char* name;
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
        TMDIChild* doc = open(fileNamed(QString::fromUtf8(c.name), c.bytes));
        ASSERT_NE(doc, nullptr);
        if (*c.error) {
            ASSERT_EQ(fake.errors.size(), 1u);
            EXPECT_EQ(fake.errors[0], u(c.error));
            EXPECT_TRUE(doc->Picture().empty());
        } else {
            EXPECT_TRUE(fake.errors.empty());
            EXPECT_EQ(doc->Picture().bitsPerPixel(), c.bitsPerPixel);
        }
    }
}

// Each failure: the message if any, and what the new window and the menu are left with.
TEST_F(OpenCommand, EveryFailureLeavesItsOwnState)
{
    const QByteArray text = "this is not a picture\n";
    const QByteArray bmpHeaderOnly = contentsOf(paletteBmp).left(20);
    const QByteArray jpegHeaderCut = contentsOf(colourJpeg).left(30);
    struct Row {
        const char* what;
        QString path;
        QString error;       // empty: no message
        bool emptyClient;    // true: 0 x 0 at Zoom 100; false: 451 x 325 at Zoom 0
    };
    const QString missing = folder.filePath(QStringLiteral("missing"));
    const QString reported = QString();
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
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The zoom indicator and wallpaper items as a command last set them.
        form->ShowZoomIndicator(50);
        form->mWP->setEnabled(false);
        form->mTile->setEnabled(false);
        fake.errors.clear();

        TMDIChild* doc = open(row.path);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->windowTitle(), row.path);
        EXPECT_TRUE(doc->Picture().empty());
        // Set when the new window became active, from its caption alone.
        const bool bitmapName = row.path.endsWith(QStringLiteral("bmp"), Qt::CaseInsensitive);
        EXPECT_EQ(form->mWP->isEnabled(), bitmapName);
        EXPECT_EQ(form->mTile->isEnabled(), bitmapName);
        if (row.error.isEmpty())
            EXPECT_TRUE(fake.errors.empty());
        else
            EXPECT_EQ(fake.errors, std::vector<QString>{row.error});
        if (row.emptyClient) {
            EXPECT_EQ(doc->clientSize(), QSize(0, 0));
            expectShownAt100(*form, *doc);
        } else {
            EXPECT_EQ(doc->clientSize(), QSize(451, 325));
            EXPECT_EQ(doc->Zoom(), 0);
            EXPECT_TRUE(form->StaticText1->text().isEmpty());  // a window at Zoom 0 shows no scale
            EXPECT_TRUE(form->mLarge->isEnabled());
            EXPECT_TRUE(form->mSmall->isEnabled());
        }
    }
    EXPECT_EQ(form->MDIChildCount(), int(std::size(rows)));
}

TEST_F(OpenCommand, CancelledDialogChangesNothing)
{
    form->ShowZoomIndicator(25);
    fake.dialogAnswers.push_back(std::nullopt);
    form->OpenBtn->click();
    EXPECT_EQ(form->MDIChildCount(), 0);
    EXPECT_EQ(form->StaticText1->text(), QStringLiteral("25%"));
    EXPECT_TRUE(form->mLarge->isEnabled());
    EXPECT_FALSE(form->mSmall->isEnabled());
    EXPECT_TRUE(fake.errors.empty());
}

TEST_F(OpenCommand, TheClipboardIsNeverTouched)
{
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
    EXPECT_EQ(form->OpenDialog.FilterIndex, 3);
    ASSERT_GE(form->OpenDialog.filters.size(), 3u);
    EXPECT_EQ(form->OpenDialog.filters[0].text, u("ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ(*.bmp)"));
    EXPECT_EQ(form->OpenDialog.filters[1].text, u("JPEGﾌｧｲﾙ(*jpeg, *.jpg)"));
    EXPECT_EQ(form->OpenDialog.filters[2].text, u("すべての壁紙(*.bmp,*.jpeg.*.jpg)"));
    EXPECT_EQ(form->OpenDialog.filters[2].patterns, (QStringList{"*.BMP", "*.JPEG", "*.JPG"}));
}

TEST_F(OpenCommand, TheFourthFilterEntryListsTodaysPictureFiles)
{
    ASSERT_EQ(form->OpenDialog.filters.size(), 4u);
    EXPECT_EQ(form->OpenDialog.filters[3].text,
              u("その他の画像(*.png;*.webp;*.tif;*.tiff;*.gif;*.heic;*.heif;*.avif;*.jfif;*.jpe;*.jxl)"));
    EXPECT_EQ(form->OpenDialog.filters[3].patterns, (QStringList{"*.PNG", "*.WEBP", "*.TIF", "*.TIFF", "*.GIF", "*.HEIC",
                                                                 "*.HEIF", "*.AVIF", "*.JFIF", "*.JPE", "*.JXL"}));
}

// A PNG written by Qt opens with Qt's pixels, in its own palette, and leaves
// the wallpaper items as the JPEG road does.
TEST_F(OpenCommand, PngOpensThroughItsOwnReader)
{
    QImage written(37, 5, QImage::Format_Indexed8);
    written.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 0), qRgb(0, 255, 7)});
    for (int y = 0; y < written.height(); ++y)
        for (int x = 0; x < written.width(); ++x)
            written.setPixel(x, y, uint((x + y) % 3));
    const QString path = folder.filePath(QStringLiteral("drawing.Png"));
    ASSERT_TRUE(written.save(path, "PNG"));
    TMDIChild* doc = open(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(fake.errors.empty());
    EXPECT_EQ(doc->clientSize(), QSize(37, 5));
    expectShownAt100(*form, *doc);
    EXPECT_FALSE(form->mWP->isEnabled());
    ASSERT_EQ(doc->Picture().bitsPerPixel(), 8);
    for (int y = 0; y < written.height(); ++y) {
        for (int x = 0; x < written.width(); ++x) {
            const picture::PaletteEntry& shown = doc->Picture().palette.at(doc->Picture().row(y)[x]);
            ASSERT_EQ(qRgb(shown.red, shown.green, shown.blue), written.pixel(x, y)) << x << "," << y;
        }
    }
}
