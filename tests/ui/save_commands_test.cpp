// Save and Save As driven through the main window, the files checked with
// readers other than our own: Qt's BMP reader and libjpeg's cjpeg.
#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <cstdint>
#include <span>
#include <string>
#include <tuple>

#include "../picture/OrdinaryUser.h"
#include "DiskFaults.h"
#include "TransferFixture.h"
#include "picture/SrgbProfile.h"

namespace {

using diskfaults::FileSizeLimit;
using picture::Bitmap;

// Fixture for the Save and Save As tests. It adds a temporary folder that the documents are saved
// into and is listed after each run, and a second folder for the files the oracles need, so that
// those files never appear in the listing.
class SaveCommands : public TransferFixture {
protected:
    QString pathIn(const QString& name) const { return folder.filePath(name); }

    // The files in the folder and below it, by their paths from it.
    QStringList filesInFolder() const
    {
        QStringList names;
        QDir dir(folder.path());
        // Hidden and system entries are listed as well, so a temporary or hidden file left next to
        // a saved document makes a comparison with the expected names fail.
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            names << name;
        // Looks only one level down and lists files, not folders. A case that saves into "my.pics"
        // therefore lists as "my.pics/photo.bmp", and an empty subfolder adds nothing.
        for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString& name : QDir(dir.filePath(sub)).entryList(QDir::Files | QDir::Hidden))
                names << sub + "/" + name;
        return names;
    }

    static QByteArray contentsOf(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened gives an empty array, so a missing file reads the same as
        // an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // A failed ASSERT ends only this helper; the calling test goes on and then sees whatever
        // was or was not written.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static bool isBmp(const QByteArray& bytes) { return bytes.startsWith("BM"); }
    // The JPEG start-of-image marker followed by the first byte of the next marker.
    static bool isJpeg(const QByteArray& bytes) { return bytes.startsWith("\xFF\xD8\xFF"); }
    static bool isPng(const QByteArray& bytes) { return bytes.startsWith("\x89PNG\r\n\x1A\n"); }

    // What cjpeg -quality 90 writes for the pattern with the sRGB profile
    // saved files carry: the same libjpeg settings our JPEG files are
    // written with.
    QByteArray cjpegOfPattern(int width, int height)
    {
        // Binary PPM: a header with the width, height and a maximum value of 255, then three bytes
        // per pixel, row by row. A 3 x 2 pattern gives 18 pixel bytes after the header.
        QByteArray ppm = QByteArray("P6\n") + QByteArray::number(width) + " " + QByteArray::number(height) + "\n255\n";
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                QRgb c = patternColour(x, y);
                ppm += char(qRed(c));
                ppm += char(qGreen(c));
                ppm += char(qBlue(c));
            }
        QString ppmPath = scratch.filePath("pattern.ppm");
        writeFile(ppmPath, ppm);
        // The profile is written to a file because cjpeg takes it by path with -icc.
        const std::span<const uint8_t> profile = picture::srgbProfile();
        QString profilePath = scratch.filePath("srgb.icc");
        writeFile(profilePath, QByteArray(reinterpret_cast<const char*>(profile.data()), qsizetype(profile.size())));
        QProcess cjpeg;
        // cjpeg is looked up on PATH and writes the JPEG to standard output, which is read once it
        // has finished. If it cannot be started, the result is empty.
        cjpeg.start("cjpeg", {"-quality", "90", "-icc", profilePath, ppmPath});
        cjpeg.waitForFinished();
        return cjpeg.readAllStandardOutput();
    }

    // Little-endian 32-bit read, as the BMP headers store their numbers. The bytes 36 00 00 00 at
    // the offset give 0x36, which is 54. The caller must make sure offset + 3 is inside the array.
    static uint32_t u32At(const QByteArray& bytes, int offset)
    {
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | uint8_t(bytes[offset + i]);
        return value;
    }

    QTemporaryDir folder;   // where the documents are saved
    QTemporaryDir scratch;  // the oracles' files
};

TEST_F(SaveCommands, SaveAsCompletesTheNameAndTheNameChoosesTheFormat)
{
    enum Format { Bmp, Jpeg, Png };
    struct Case {
        const char* typed;
        int entry;  // 1 bitmap, 2 JPEG, 3 PNG
        const char* written;
        Format format;
    };
    // The filter entry adds an extension only when the typed name has none. An extension the
    // program knows decides the format whatever its case ("photo.PNG" on entry 2 gives PNG). A dot
    // in a folder name does not count. A long unknown extension, or a bare trailing dot, is kept
    // as typed and gets JPEG data.
    const Case cases[] = {
        {"photo", 1, "photo.bmp", Bmp},
        {"photo", 2, "photo.jpg", Jpeg},
        {"photo", 3, "photo.png", Png},
        {"photo.bmp", 2, "photo.bmp", Bmp},
        {"photo.png", 1, "photo.png", Png},
        {"photo.PNG", 2, "photo.PNG", Png},
        {"photo.jpg", 3, "photo.jpg", Jpeg},
        {"photo.abcdefghijklmnopqrstuvwxyz", 1, "photo.abcdefghijklmnopqrstuvwxyz", Jpeg},
        {"photo.", 1, "photo.", Jpeg},
        {"my.pics/photo", 1, "my.pics/photo.bmp", Bmp},
        {"photobmp", 2, "photobmp.jpg", Jpeg},
        {"photobmp", 1, "photobmp.bmp", Bmp},
    };
    // The folder must exist before the "my.pics/photo" case, or its file could not be created.
    QDir(folder.path()).mkdir("my.pics");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh unnamed 40 x 30 document for each case, so every Save As starts from "New
        // Image".
        DocumentWindow* doc = showPicture(patterned(40, 30), std::nullopt);
        // Both wallpaper items are disabled first, so the checks further down show that the
        // successful Save As enabled them.
        mainWindow->action(Command::WallpaperCentred)->setEnabled(false);
        mainWindow->action(Command::WallpaperTiled)->setEnabled(false);
        // One typed path and one filter entry are queued for the dialog this Save As opens.
        fake.dialogAnswers.push_back(pathIn(c.typed));
        fake.filterAnswers.push_back(c.entry);

        run(Command::SaveAs);

        // The message is built only when the assertion fails, and that is when errors has at least
        // one entry.
        ASSERT_TRUE(fake.errors.empty()) << fake.errors.front().toStdString();
        EXPECT_EQ(filesInFolder(), QStringList{c.written});
        QByteArray bytes = contentsOf(pathIn(c.written));
        EXPECT_TRUE(c.format == Bmp ? isBmp(bytes) : c.format == Png ? isPng(bytes) : isJpeg(bytes));
        if (c.format == Png) {  // lossless: Qt's reader sees the picture itself
            EXPECT_EQ(firstDifference(QImage::fromData(bytes, "PNG"), patternColour), "");
        }
        EXPECT_EQ(doc->file(), pathIn(c.written));
        EXPECT_EQ(doc->windowTitle(), pathIn(c.written));
        // The dialog keeps the name that was written, extension included.
        EXPECT_EQ(mainWindow->saveDialog().FileName, pathIn(c.written));
        EXPECT_TRUE(mainWindow->action(Command::WallpaperCentred)->isEnabled());
        EXPECT_TRUE(mainWindow->action(Command::WallpaperTiled)->isEnabled());
        // Removing the file and closing the document leaves the folder empty for the next case;
        // settle lets the close finish.
        QFile::remove(pathIn(c.written));
        doc->close();
        settle();
    }
}

// Only BMP, JPEG and PNG are written: JPEG data under a photo's own name
// would replace it with a file that its reader refuses.
TEST_F(SaveCommands, ANameOfAFormatWithoutAWriterIsRefusedAndNothingIsWritten)
{
    // One document serves all four names; because each is refused, its title never changes.
    DocumentWindow* doc = showPicture(patterned(8, 8), std::nullopt);
    for (const char* typed : {"photo.heic", "photo.GIF", "photo.tiff", "photo.webp"}) {
        SCOPED_TRACE(typed);
        // Cleared for each name so that exactly one error is expected per attempt.
        fake.errors.clear();
        fake.dialogAnswers.push_back(pathIn(typed));
        // Entry 3 would add ".png", but the typed name already has an extension, and that
        // extension decides.
        fake.filterAnswers.push_back(3);
        run(Command::SaveAs);
        // The text after the last dot, case kept: "photo.GIF" gives "GIF", which appears as typed
        // in the message.
        const QString extension = QString::fromUtf8(typed).section('.', -1);
        ASSERT_EQ(fake.errors.size(), 1u);
        EXPECT_EQ(fake.errors[0], QStringLiteral("拡張子 .%1 の画像形式は処理できません.").arg(extension));
        EXPECT_TRUE(filesInFolder().isEmpty());
        EXPECT_EQ(doc->windowTitle(), QStringLiteral("New Image"));
    }
}

TEST_F(SaveCommands, TheDialogStartsEmptyOnTheEntryLastConfirmed)
{
    DocumentWindow* doc = showPicture(patterned(8, 8), std::nullopt);
    // The second run is cancelled (nullopt) and takes no filter answer. The two entries go to the
    // first and third runs: 2 gives first.jpg and 1 gives third.bmp.
    fake.dialogAnswers = {pathIn("first"), std::nullopt, pathIn("third")};
    fake.filterAnswers = {2, 1};
    for (int i = 0; i < 3; ++i)
        run(Command::SaveAs);

    ASSERT_EQ(fake.dialogsStarted.size(), 3u);
    // The first dialog opens on entry 1, the bitmap entry.
    EXPECT_EQ(fake.dialogsStarted[0].FilterIndex, 1);
    EXPECT_EQ(fake.dialogsStarted[1].FilterIndex, 2);  // confirmed on the JPEG entry
    EXPECT_EQ(fake.dialogsStarted[2].FilterIndex, 2);  // a cancelled run changes nothing
    for (const platform::FileDialog& started : fake.dialogsStarted) {
        // Every dialog opens with an empty name, even once the document has one.
        EXPECT_TRUE(started.FileName.isEmpty());
        ASSERT_EQ(started.filters.size(), 3u);
        EXPECT_EQ(started.filters[0].text, QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ(*.bmp)"));
        EXPECT_EQ(started.filters[1].text, QStringLiteral("JPEGﾌｧｲﾙ(*.jpg)"));
        EXPECT_EQ(started.filters[2].text, QStringLiteral("PNGﾌｧｲﾙ(*.png)"));
        EXPECT_EQ(started.filters[2].patterns, QStringList{"*.png"});
    }
    EXPECT_EQ(filesInFolder(), (QStringList{"first.jpg", "third.bmp"}));
    EXPECT_EQ(doc->windowTitle(), pathIn("third.bmp"));
}

TEST_F(SaveCommands, SaveWritesBackUnderTheDocumentsNameAndSaveOfANewImageAsksForOne)
{
    // An upper-case ".BMP" is still written as a bitmap, and Qt's reader reads it back.
    DocumentWindow* bitmap = showPicture(patterned(64, 48), pathIn("sunset.BMP"));
    run(Command::Save);
    QImage read(pathIn("sunset.BMP"), "BMP");
    ASSERT_EQ(read.size(), QSize(64, 48));
    EXPECT_EQ(firstDifference(read, patternColour), "");
    EXPECT_EQ(bitmap->windowTitle(), pathIn("sunset.BMP"));

    DocumentWindow* jpeg = showPicture(patterned(64, 48), pathIn("sunset.jpeg"));
    run(Command::Save);
    // A ".jpeg" name is written as JPEG, byte for byte what cjpeg makes of the pattern.
    EXPECT_EQ(contentsOf(pathIn("sunset.jpeg")), cjpegOfPattern(64, 48));
    EXPECT_EQ(jpeg->windowTitle(), pathIn("sunset.jpeg"));
    // Save of a document that has a name opens no dialog.
    EXPECT_TRUE(fake.dialogsStarted.empty());
    EXPECT_FALSE(mainWindow->action(Command::WallpaperCentred)->isEnabled());

    DocumentWindow* pasted = showPicture(patterned(8, 8), std::nullopt);
    // Cancelling the dialog that Save opens for an unnamed document writes nothing and reports no
    // error.
    fake.dialogAnswers = {std::nullopt};
    run(Command::Save);
    EXPECT_EQ(fake.dialogsStarted.size(), 1u);
    EXPECT_EQ(pasted->windowTitle(), QStringLiteral("New Image"));
    EXPECT_EQ(filesInFolder(), (QStringList{"sunset.BMP", "sunset.jpeg"}));
    EXPECT_FALSE(mainWindow->action(Command::WallpaperCentred)->isEnabled());
    EXPECT_TRUE(fake.errors.empty());
}

// Nothing in the program changes an opened picture: Save leaves the file it
// came from alone (a photo is never re-encoded), and so it does after Save
// As has written the picture. A file changed or gone since holds the
// picture no more, and Save writes it.
TEST_F(SaveCommands, SaveWritesNothingWhileTheFileHoldsThePicture)
{
    // A fixed modification time earlier than any write this test makes, so any write moves the
    // time past it.
    const QDateTime longAgo = QDateTime::fromSecsSinceEpoch(1'000'000'000);
    // The file must exist, because it is opened ReadWrite before its time is set.
    auto setModified = [&](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    };
    // The file's contents, its place on the disk and when it last changed.
    auto seen = [](const QString& path) {
        // The inode shows whether the file was replaced by a new one, and the nanoseconds show a
        // write within the same second.
        struct stat file {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &file), 0) << path.toStdString();
        return std::tuple(contentsOf(path), file.st_ino, file.st_mtim.tv_sec, file.st_mtim.tv_nsec);
    };

    // The three files are written by Qt, not by this program, so a Save that re-encoded them would
    // change their bytes.
    QImage pattern(48, 32, QImage::Format_RGB32);
    for (int y = 0; y < pattern.height(); ++y)
        for (int x = 0; x < pattern.width(); ++x)
            pattern.setPixel(x, y, patternColour(x, y));
    ASSERT_TRUE(pattern.save(pathIn("photo.jpg"), "JPG"));
    ASSERT_TRUE(pattern.save(pathIn("photo.bmp"), "BMP"));
    ASSERT_TRUE(pattern.save(pathIn("photo.png"), "PNG"));
    for (const char* name : {"photo.jpg", "photo.bmp", "photo.png"}) {
        SCOPED_TRACE(name);
        const QString path = pathIn(name);
        setModified(path);
        const auto opened = seen(path);
        fake.dialogAnswers.push_back(path);
        run(Command::Open);
        // Open finishes its read before the document is looked at.
        waitForReads();
        DocumentWindow* doc = mainWindow->activeDocument();
        ASSERT_FALSE(doc->picture().empty());
        placeFrame(doc, {2, 2, 21, 17});  // drawn into the picture's pixels, never saved

        run(Command::Save);
        // Contents, inode and modification time are all as they were before Save.
        EXPECT_EQ(seen(path), opened);

        // Written once by Save As, the new file is left alone by Save.
        const QString copy = pathIn(QStringLiteral("copy of ") + name);
        fake.dialogAnswers.push_back(copy);
        run(Command::SaveAs);
        ASSERT_EQ(doc->windowTitle(), copy);
        const auto written = seen(copy);
        EXPECT_FALSE(std::get<0>(written).isEmpty());
        run(Command::Save);
        EXPECT_EQ(seen(copy), written);
        EXPECT_EQ(seen(path), opened);

        // Touched by another program, or removed: Save writes the picture.
        setModified(copy);
        run(Command::Save);
        // A time after the earlier one means Save wrote the file again, and the next check shows
        // it wrote the same bytes as Save As did.
        EXPECT_GT(QFileInfo(copy).lastModified(), longAgo);
        EXPECT_EQ(std::get<0>(seen(copy)), std::get<0>(written));
        ASSERT_TRUE(QFile::remove(copy));
        run(Command::Save);
        EXPECT_EQ(std::get<0>(seen(copy)), std::get<0>(written));
    }
    EXPECT_TRUE(fake.errors.empty());
    EXPECT_EQ(fake.dialogsStarted.size(), 6u);  // the three opens and the three Save As

    // A file that gave no picture does not hold the document's: Save refuses it.
    writeFile(pathIn("notes.jpg"), "not a picture");
    fake.dialogAnswers.push_back(pathIn("notes.jpg"));
    run(Command::Open);
    waitForReads();
    run(Command::Save);
    // The only error in the test, since the earlier checks found none.
    EXPECT_EQ(fake.errors, std::vector<QString>{QStringLiteral("画像がありません.")});
    EXPECT_EQ(contentsOf(pathIn("notes.jpg")), QByteArray("not a picture"));
}

TEST_F(SaveCommands, BmpFilesHaveTheSizesOfThePicturesDepth)
{
    struct Case {
        int width, height, bits, tableEntries;
        uint32_t fileSize, pixelOffset, imageSize, coloursUsed;
    };
    // Rows are padded to four bytes. 640 × 3 = 1920; 3 × 3 = 9, padded to 12, × 2 rows = 24; 10
    // one-byte pixels are padded to 12, × 4 rows = 48. The headers take 14 + 40 = 54 bytes, and
    // each colour-table entry 4: 256 entries give 1078, 16 give 118.
    const Case cases[] = {
        {640, 480, 24, 0, 54 + 480 * 1920, 54, 480 * 1920, 0},
        {3, 2, 24, 0, 78, 54, 24, 0},
        {10, 4, 8, 256, 1078 + 12 * 4, 1078, 12 * 4, 256},
        {10, 4, 8, 16, 118 + 12 * 4, 118, 12 * 4, 16},
    };
    for (const Case& c : cases) {
        // Tells the cases apart: 10 wide with 16 entries traces as 10016.
        SCOPED_TRACE(c.width * 1000 + c.tableEntries);
        // The 24-bit cases use the pattern. The 8-bit cases use a blank bitmap of that depth,
        // whose palette size sets the table that is written.
        Bitmap picture = c.bits == 24 ? patterned(c.width, c.height) : Bitmap(c.width, c.height, uint16_t(c.bits));
        picture.palette.resize(size_t(c.tableEntries));
        // Every case saves under the same name, each over the one before.
        showPicture(std::move(picture), pathIn("sized.bmp"));
        run(Command::Save);
        QByteArray bytes = contentsOf(pathIn("sized.bmp"));
        // The size is asserted first, so the header reads below stay inside the file.
        ASSERT_EQ(uint32_t(bytes.size()), c.fileSize);
        EXPECT_EQ(u32At(bytes, 2), c.fileSize);
        EXPECT_EQ(u32At(bytes, 10), c.pixelOffset);
        EXPECT_EQ(u32At(bytes, 14), 40u);
        EXPECT_EQ(u32At(bytes, 34), c.imageSize);
        EXPECT_EQ(u32At(bytes, 46), c.coloursUsed);
    }
    // Only the last case, the 10 x 4 file with 16 colours, is read back with Qt's reader.
    QImage read(pathIn("sized.bmp"), "BMP");
    EXPECT_EQ(read.size(), QSize(10, 4));
}

TEST_F(SaveCommands, TheFrameIsNotWrittenAndIsStillShownAfterwards)
{
    DocumentWindow* doc = showPicture(patterned(200, 150), std::nullopt);
    placeFrame(doc, {20, 10, 179, 129});
    // These bytes include the frame outline drawn into the picture.
    const std::vector<uint8_t> shown = pixelBytes(doc->picture());

    fake.dialogAnswers = {pathIn("framed")};
    run(Command::SaveAs);
    QImage read(pathIn("framed.bmp"), "BMP");
    ASSERT_EQ(read.size(), QSize(200, 150));
    // The saved bitmap is the plain pattern, with no trace of the frame.
    EXPECT_EQ(firstDifference(read, patternColour), "");
    EXPECT_EQ(pixelBytes(doc->picture()), shown);

    fake.dialogAnswers = {pathIn("framed.jpg")};
    run(Command::SaveAs);
    EXPECT_EQ(contentsOf(pathIn("framed.jpg")), cjpegOfPattern(200, 150));
    EXPECT_EQ(pixelBytes(doc->picture()), shown);

    // Still a frame like any other: erasing it gives the plain picture back.
    doc->drawFrame();
    EXPECT_EQ(pixelBytes(doc->picture()), pixelBytes(patterned(200, 150)));
    EXPECT_TRUE(fake.errors.empty());
}

TEST_F(SaveCommands, AFailedWriteLeavesThePreviousFileAsItWasAndTheDocumentUnchanged)
{
    const QByteArray previous = "the previous file's own bytes";
    for (const char* name : {"previous.bmp", "previous.jpg"}) {
        SCOPED_TRACE(name);
        writeFile(pathIn(name), previous);
        DocumentWindow* doc = showPicture(patterned(300, 200), pathIn(name));
        {
            // While this block lasts the limit is in force. The 300 x 200 bitmap would take 54 +
            // 200 × 900 = 180054 bytes, far past it, so the write fails.
            FileSizeLimit full(1000);
            run(Command::Save);
        }
        ASSERT_EQ(fake.errors.size(), 1u);
        EXPECT_EQ(fake.errors[0], QStringLiteral("ｽﾄﾘｰﾑへの書き込みｴﾗｰ."));
        EXPECT_EQ(contentsOf(pathIn(name)), previous);
        // Nothing else was left beside the file, such as a partly written copy.
        EXPECT_EQ(filesInFolder(), QStringList{name});
        EXPECT_EQ(doc->windowTitle(), pathIn(name));
        fake.errors.clear();
        // Removed so that the next name starts with an empty folder.
        QFile::remove(pathIn(name));
    }

    DocumentWindow* doc = showPicture(patterned(300, 200), std::nullopt);
    fake.dialogAnswers = {pathIn("photo")};
    {
        FileSizeLimit full(1000);
        run(Command::SaveAs);
    }
    ASSERT_EQ(fake.errors.size(), 1u);
    EXPECT_TRUE(filesInFolder().isEmpty());
    // The document still has no file name after the failed Save As.
    EXPECT_FALSE(doc->file());
    EXPECT_EQ(doc->windowTitle(), QStringLiteral("New Image"));
    EXPECT_FALSE(mainWindow->action(Command::WallpaperCentred)->isEnabled());
    EXPECT_FALSE(mainWindow->action(Command::WallpaperTiled)->isEnabled());
}

TEST_F(SaveCommands, AFileThatCannotBeCreatedIsNamedInTheError)
{
    DocumentWindow* doc = showPicture(patterned(30, 20), std::nullopt);
    // The error names the completed path, with ".bmp" added, not the path as typed.
    const QString target = pathIn("missing folder/photo.bmp");
    fake.dialogAnswers = {pathIn("missing folder/photo")};
    run(Command::SaveAs);
    ASSERT_EQ(fake.errors.size(), 1u);
    EXPECT_EQ(fake.errors[0], QStringLiteral("ﾌｧｲﾙ %1 を作成できません.").arg(target));
    EXPECT_EQ(doc->windowTitle(), QStringLiteral("New Image"));
    EXPECT_FALSE(mainWindow->action(Command::WallpaperCentred)->isEnabled());
    EXPECT_FALSE(mainWindow->action(Command::WallpaperTiled)->isEnabled());
}

TEST_F(SaveCommands, SaveRefusesAReadOnlyFileAndReplacesTheFileALinkLeadsTo)
{
    // Everyone may create and rename files in this folder, so the refusal can only come from the
    // file's own read-only mode.
    QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7777));  // anyone may rename files here
    const QString readOnly = pathIn("read-only.bmp");
    writeFile(readOnly, "old");
    // Readable by all, writable by none.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    showPicture(patterned(30, 20), readOnly);
    {
        testsupport::AsOrdinaryUser user;  // root may write any file
        run(Command::Save);
    }
    EXPECT_EQ(fake.errors, std::vector<QString>{QStringLiteral("ﾌｧｲﾙ %1 を作成できません.").arg(readOnly)});
    EXPECT_EQ(contentsOf(readOnly), QByteArray("old"));

    QDir(folder.path()).mkdir("pictures");
    writeFile(pathIn("pictures/photo.bmp"), "old");
    // The link's target is relative and resolves from the folder that holds the link.
    ASSERT_TRUE(QFile::link("pictures/photo.bmp", pathIn("link.bmp")));
    showPicture(patterned(30, 20), pathIn("link.bmp"));
    fake.errors.clear();
    run(Command::Save);
    EXPECT_TRUE(fake.errors.empty());
    // The link stays a link, and the file it leads to now holds the bitmap.
    EXPECT_TRUE(QFileInfo(pathIn("link.bmp")).isSymLink());
    EXPECT_TRUE(isBmp(contentsOf(pathIn("pictures/photo.bmp"))));
}

TEST_F(SaveCommands, APictureWithoutPixelsIsRefusedAndTheFileLeftAlone)
{
    const QByteArray previous = "a picture saved earlier";
    writeFile(pathIn("earlier.jpg"), previous);
    // A picture with no pixels, shown under an existing file's name.
    DocumentWindow* doc = showPicture(Bitmap(), pathIn("earlier.jpg"));
    run(Command::Save);

    fake.dialogAnswers = {pathIn("other")};
    run(Command::SaveAs);

    // Save and Save As are each refused with the same message.
    EXPECT_EQ(fake.errors, (std::vector<QString>{QStringLiteral("画像がありません."), QStringLiteral("画像がありません.")}));
    EXPECT_EQ(contentsOf(pathIn("earlier.jpg")), previous);
    EXPECT_EQ(filesInFolder(), QStringList{"earlier.jpg"});
    EXPECT_EQ(doc->windowTitle(), pathIn("earlier.jpg"));
    EXPECT_FALSE(mainWindow->action(Command::WallpaperCentred)->isEnabled());
}

TEST_F(SaveCommands, NoDocumentNoDialog)
{
    // With no document open, neither command opens a dialog or reports an error.
    run(Command::Save);
    run(Command::SaveAs);
    EXPECT_TRUE(fake.dialogsStarted.empty());
    EXPECT_TRUE(fake.errors.empty());
}

}  // namespace
