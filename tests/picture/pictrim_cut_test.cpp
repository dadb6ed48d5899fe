// The command-line program, run as a user runs it, against djpeg, cjpeg and
// ImageMagick as independent references.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "DiskFaults.h"
#include "PictureDistance.h"
#include "jpeg_oracle.h"
#include "picture/PictureFiles.h"
#include "picture/PictureFormats.h"

namespace fs = std::filesystem;
using oracle::commandOutput;
using oracle::parsePnm;
using oracle::readBytes;
using oracle::shellQuoted;
using oracle::testFile;

namespace {

// The program is built beside the windows, not in the core-only build.
#ifdef PICTRIM_CUT

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

class PictrimCut : public ::testing::Test {
protected:
    // prefix runs the program through another, such as prlimit.
    Outcome run(const std::string& arguments, const std::string& prefix = "")
    {
        fs::path out = folder / "stdout", err = folder / "stderr";
        std::string command = prefix + "'" + PICTRIM_CUT + "' " + arguments + " >" + shellQuoted(out) + " 2>" +
                              shellQuoted(err);
        int raw = std::system(command.c_str());
        Outcome result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        auto text = [](const fs::path& p) {
            auto bytes = readBytes(p);
            return std::string(bytes.begin(), bytes.end());
        };
        result.out = text(out);
        result.err = text(err);
        fs::remove(out);
        fs::remove(err);
        return result;
    }

    // The usage's words, each run of spaces and line ends made one space, so
    // that what it says is found wherever its lines are broken.
    std::string usageWords()
    {
        std::istringstream usage(run("--help").out);
        std::string words;
        for (std::string word; usage >> word;)
            words += " " + word;
        return words;
    }

    // The pixels of any picture file as ImageMagick reads them, as a binary PPM.
    std::vector<uint8_t> magickPpm(const std::string& file, const std::string& operations = "")
    {
        return commandOutput("convert " + shellQuoted(file) + " " + operations + " -depth 8 ppm:-");
    }

    // The pixels djpeg decodes from a JPEG file, then ImageMagick's operations on them.
    std::vector<uint8_t> djpegThen(const std::string& jpeg, const std::string& operations)
    {
        return commandOutput("djpeg -pnm " + shellQuoted(jpeg) + " | convert ppm:- " + operations + " -depth 8 ppm:-");
    }

    // Cuts the evening-glow photo into output; says why when the program failed or complained.
    ::testing::AssertionResult cutsGlow(const std::string& options, const fs::path& output)
    {
        Outcome r = run(options + " " + shellQuoted(glow) + " " + shellQuoted(output));
        if (r.status != 0 || !r.err.empty())
            return ::testing::AssertionFailure() << options << ": exit status " << r.status << ", " << r.err;
        return ::testing::AssertionSuccess();
    }

    oracle::TempFolder folder;
    const std::string glow = testFile("photos/eveningglow.jpg");  // 2560 x 1600
};

uint16_t bitsPerPixelOf(const std::vector<uint8_t>& bmp)
{
    return uint16_t(bmp.at(28) | bmp.at(29) << 8);
}

TEST_F(PictrimCut, FrameRegionsOfAJpegAreExactlyDjpegsPixels)
{
    struct Case {
        const char* options;
        const char* reference;  // ImageMagick operations on djpeg's decode
    } cases[] = {
        {"--area 1024x768", "-crop 1024x768+768+416 +repage"},
        {"--area 1024x768 --move 100,-50", "-crop 1024x768+868+366 +repage"},
        {"--move=5000,-5000 --area=1024x768", "-crop 1024x768+1536+0 +repage"},  // held at the edges
        {"--area 640x480 --move -3,2", "-crop 640x480+957+562 +repage"},
        {"--area 1024x768 --convert 4:3-5:4", "-crop 1024x768+768+416 +repage -sample 1024x819!"},
    };
    for (const Case& c : cases) {
        fs::path output = folder / "out.bmp";
        ASSERT_TRUE(cutsGlow(c.options, output));
        EXPECT_EQ(bitsPerPixelOf(readBytes(output)), 24) << c.options;
        EXPECT_EQ(magickPpm(output.string()), djpegThen(glow, c.reference)) << c.options;
        fs::remove(output);
    }
}

// Resampled copies against ImageMagick's Lanczos resize of the same region
// of djpeg's decode: the same up to the rounding of two implementations.
TEST_F(PictrimCut, SizeAndFitResampleTheCutAsImageMagicksLanczosDoes)
{
    struct Case {
        const char* options;
        const char* reference;  // ImageMagick operations on djpeg's decode
    } cases[] = {
        {"--area 1024x768 --size 640x480", "-crop 1024x768+768+416 +repage -resize 640x480!"},
        {"--size 1000x700", "-resize 1000x700!"},  // the whole picture, its shape changed
        {"--area 1024x768 --move 100,-50 --size 3000x2000", "-crop 1024x768+868+366 +repage -resize 3000x2000!"},
        {"--fit 1920x1080", "-crop 2560x1440+0+80 +repage -resize 1920x1080!"},
        {"--fit 1080x1920", "-crop 900x1600+830+0 +repage -resize 1080x1920!"},
        {"--fit 1920x1080 --move 30,-500", "-crop 2560x1440+0+0 +repage -resize 1920x1080!"},  // held inside
        {"--area 1024x768 --convert 4:3-5:4 --size 1280x1024",
         "-crop 1024x768+768+416 +repage -sample 1024x819! -resize 1280x1024!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        fs::path output = folder / "out.bmp";
        ASSERT_TRUE(cutsGlow(c.options, output));
        EXPECT_GE(testsupport::psnr(parsePnm(djpegThen(glow, std::string("-filter Lanczos ") + c.reference)),
                                    parsePnm(magickPpm(output.string()))),
                  46.0);
        fs::remove(output);
    }
}

// A palette picture resampled gets colours its table lacks: the copy is 24-bit.
TEST_F(PictrimCut, AResampledBmpIsTwentyFourBit)
{
    SKIP_WITHOUT_TEST_DATA("bmpsuite");
    fs::path output = folder / "out.bmp";
    ASSERT_EQ(run("--size 300x100 " + shellQuoted(testFile("bmpsuite/g/pal8.bmp")) + " " + shellQuoted(output)).status,
              0);
    const std::vector<uint8_t> written = readBytes(output);
    EXPECT_EQ(bitsPerPixelOf(written), 24);
    EXPECT_EQ(written.at(18) | written.at(19) << 8, 300);
    EXPECT_EQ(written.at(22) | written.at(23) << 8, 100);
}

TEST_F(PictrimCut, TheWholePictureWithoutAFrame)
{
    SKIP_WITHOUT_TEST_DATA("jpeg");
    std::string jpeg = testFile("jpeg/testorig.jpg");
    fs::path input = folder / "Photo.JPEG";  // the extension in any case
    fs::create_symlink(jpeg, input);
    fs::path output = folder / "whole.BMP";
    ASSERT_EQ(run(shellQuoted(input) + " " + shellQuoted(output)).status, 0);
    EXPECT_EQ(magickPpm(output.string()), djpegThen(jpeg, ""));
}

TEST_F(PictrimCut, AJpegOutputIsWhatCjpegMakesOfTheRegion)
{
    fs::path output = folder / "out.jpeg";
    ASSERT_EQ(run("--area 800x600 " + shellQuoted(glow) + " " + shellQuoted(output)).status, 0);
    auto expected = commandOutput("djpeg -pnm " + shellQuoted(glow) +
                                  " | convert ppm:- -crop 800x600+880+500 +repage -depth 8 ppm:- | " +
                                  oracle::cjpegAsSaved(folder));
    EXPECT_TRUE(readBytes(output) == expected);
}

TEST_F(PictrimCut, ABmpKeepsItsPixelFormatAndAFrameLargerThanThePictureIsWhiteAround)
{
    SKIP_WITHOUT_TEST_DATA("bmpsuite");
    std::string pal8 = testFile("bmpsuite/g/pal8.bmp");  // 127 x 64, 8 bits
    fs::path inside = folder / "inside.bmp";
    ASSERT_EQ(run("--area 100x50 " + shellQuoted(pal8) + " " + shellQuoted(inside)).status, 0);
    EXPECT_EQ(bitsPerPixelOf(readBytes(inside)), 8);
    EXPECT_EQ(magickPpm(inside.string()), magickPpm(pal8, "-crop 100x50+13+7 +repage"));

    std::string rgb24 = testFile("bmpsuite/g/rgb24.bmp");  // 127 x 64, 24 bits
    fs::path larger = folder / "larger.bmp";
    ASSERT_EQ(run("--area 200x100 " + shellQuoted(rgb24) + " " + shellQuoted(larger)).status, 0);
    // The frame is (-36, -18)-(163, 81): the picture lands at (36, 18).
    EXPECT_EQ(magickPpm(larger.string()), magickPpm(rgb24, "-background white -extent 200x100-36-18"));
}

// A failure with a file names the file, unless the program's words do.
TEST_F(PictrimCut, FailuresSayWhyExitWithOneAndWriteNothing)
{
    SKIP_WITHOUT_TEST_DATA("bmpsuite");
    fs::path text = folder / "notes.jpg";
    oracle::writeBytes(text, std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', '\n'});
    fs::path empty = folder / "empty.jpeg";
    oracle::writeBytes(empty, std::vector<uint8_t>{});
    const auto jpeg = readBytes(testFile("jpeg/testorig.jpg"));
    fs::path noExtension = folder / "photo";
    oracle::writeBytes(noExtension, jpeg);
    fs::path jp2 = folder / "photo.jp2";
    oracle::writeBytes(jp2, jpeg);
    fs::path truncated = folder / "cut.bmp";
    auto bmp = readBytes(testFile("bmpsuite/g/rgb24.bmp"));
    oracle::writeBytes(truncated, std::vector<uint8_t>(bmp.begin(), bmp.begin() + 30));
    fs::path png = folder / "picture.png";
    oracle::writeBytes(png, std::vector<uint8_t>{0x89, 'P', 'N', 'G'});
    fs::path pcx = folder / "picture.pcx";
    oracle::writeBytes(pcx, bmp);
    fs::path noDot = folder / "photobmp";  // a bitmap name, but not a .bmp extension
    oracle::writeBytes(noDot, bmp);
    fs::path oneRow = folder / "row.bmp";
    oracle::writeBytes(oneRow, commandOutput("convert -size 7x1 xc:red bmp3:-"));
    fs::path missing = folder / "missing.jpg";
    fs::path output = folder / "out.bmp";
    std::string noFolder = (folder / "no-such-folder" / "out.bmp").string();
    auto about = [](const fs::path& file, const std::string& message) { return file.string() + ": " + message; };
    const std::string invalid = "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です";

    struct Case {
        std::string arguments;
        std::string message;
        std::string written;  // the output path that must not appear
    } cases[] = {
        {shellQuoted(missing) + " " + shellQuoted(output), "ﾌｧｲﾙ " + missing.string() + " は開けません", output},
        // JPEG failures in the program's words, libjpeg's own as the reason.
        {shellQuoted(text) + " " + shellQuoted(output), about(text, invalid + " (Not a JPEG file: starts with 0x68 0x65)"),
         output},
        {shellQuoted(empty) + " " + shellQuoted(output), about(empty, invalid + " (Empty input file)"), output},
        {shellQuoted(truncated) + " " + shellQuoted(output), about(truncated, "ｽﾄﾘｰﾑからの読み込みｴﾗｰ"), output},
        {shellQuoted(png) + " " + shellQuoted(output), about(png, "ｽﾄﾘｰﾑからの読み込みｴﾗｰ"), output},
        {shellQuoted(pcx) + " " + shellQuoted(output), about(pcx, "拡張子 .pcx の画像形式は処理できません"), output},
        {shellQuoted(jp2) + " " + shellQuoted(output), about(jp2, "拡張子 .jp2 の画像形式は処理できません"), output},
        {shellQuoted(noDot) + " " + shellQuoted(output), "ﾌｧｲﾙ " + noDot.string() + " には拡張子がありません", output},
        {shellQuoted(noExtension) + " " + shellQuoted(output),
         "ﾌｧｲﾙ " + noExtension.string() + " には拡張子がありません", output},
        {shellQuoted(glow) + " " + shellQuoted(noFolder), "ﾌｧｲﾙ " + noFolder + " を作成できません", noFolder},
        {shellQuoted(glow) + " /proc/out.bmp", "ﾌｧｲﾙ /proc/out.bmp を作成できません", "/proc/out.bmp"},
        {"--area 0x768 " + shellQuoted(glow) + " " + shellQuoted(output), "--area wants WIDTHxHEIGHT, each from 1 to 65535, not \"0x768\"", output},
        {"--move 1,2 " + shellQuoted(glow) + " " + shellQuoted(output), "--move moves the frame of --area or --fit; give one of them too", output},
        {"--convert 5:4-4:3 " + shellQuoted(oneRow) + " " + shellQuoted(output), "画像がありません", output},
        {"--area 640x1 --convert 5:4-4:3 " + shellQuoted(glow) + " " + shellQuoted(output), "画像がありません", output},
        {"--convert 16:9 " + shellQuoted(glow) + " " + shellQuoted(output), "--convert wants 4:3-5:4 or 5:4-4:3, not \"16:9\"", output},
                {"--size 0x768 " + shellQuoted(glow) + " " + shellQuoted(output), "--size wants WIDTHxHEIGHT, each from 1 to 65535, not \"0x768\"", output},
        {"--fit 16:9 " + shellQuoted(glow) + " " + shellQuoted(output), "--fit wants WIDTHxHEIGHT, each from 1 to 65535, not \"16:9\"", output},
        {"--fit 1920x1080 --area 640x480 " + shellQuoted(glow) + " " + shellQuoted(output),
         "--fit places the frame itself; give --area or --fit, not both", output},
        {"--fit 1920x1080 --size 640x480 " + shellQuoted(glow) + " " + shellQuoted(output),
         "--fit resamples to its own size; give --size or --fit, not both", output},
        {"--size 20000x20000 " + shellQuoted(glow) + " " + shellQuoted(output), "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です", output},
        {"--zoom 50 " + shellQuoted(glow) + " " + shellQuoted(output), "unknown option --zoom", output},
        {shellQuoted(glow), "wants an INPUT and an OUTPUT file", output},
    };
    for (const Case& c : cases) {
        Outcome r = run(c.arguments);
        EXPECT_EQ(r.status, 1) << c.arguments;
        EXPECT_NE(r.err.find("pictrim-cut: " + c.message + "\n"), std::string::npos)
            << c.arguments << " said: " << r.err;
        EXPECT_EQ(r.out, "") << c.arguments;
        EXPECT_FALSE(fs::exists(c.written)) << c.arguments;
    }
    // Nothing but the inputs is left in the folder: no temporary files either.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / ""), fs::directory_iterator()), 9);
}

// The output's name chooses its writer: the formats without one are refused,
// every other name (with any extension or none) is written as JPEG. The
// usage says so.
TEST_F(PictrimCut, OutputNamesAreTakenAsTheUsageSays)
{
    SKIP_WITHOUT_TEST_DATA("jpeg");
    const std::string input = testFile("jpeg/testorig.jpg");
    for (const char* name : {"wall.webp", "wall.tif", "wall.TIFF", "wall.gif", "wall.heic", "wall.heif", "wall.jxl"}) {
        SCOPED_TRACE(name);
        const fs::path output = folder / name;
        Outcome r = run(shellQuoted(input) + " " + shellQuoted(output));
        EXPECT_EQ(r.status, 1);
        const std::string extension = output.extension().string();
        EXPECT_EQ(r.err, "pictrim-cut: " + output.string() + ": 拡張子 " + extension + " の画像形式は処理できません\n");
        EXPECT_FALSE(fs::exists(output));
    }
    const auto cjpegOfInput = commandOutput("djpeg -pnm " + shellQuoted(input) + " | " + oracle::cjpegAsSaved(folder));
    for (const char* name : {"wall", "wall.jpe", "wall.txt"}) {
        SCOPED_TRACE(name);
        const fs::path output = folder / name;
        ASSERT_EQ(run(shellQuoted(input) + " " + shellQuoted(output)).status, 0);
        EXPECT_TRUE(readBytes(output) == cjpegOfInput);
    }
    const std::string usage = usageWords();
    for (const char* stated : {".jpg, .jpeg, .jpe and .jfif as JPEG", "one without an extension too", "refused (no writer)",
                               "with any extension or none, is"})
        EXPECT_NE(usage.find(stated), std::string::npos) << stated;
}

// Every output name the usage calls refused is refused, and every name of a
// format without a writer is among them.
TEST_F(PictrimCut, TheUsageNamesEveryOutputItRefuses)
{
    const fs::path input = folder / "in.bmp";
    commandOutput("convert -size 4x3 xc:red BMP3:" + shellQuoted(input));
    ASSERT_TRUE(fs::exists(input));
    // The clause before "are refused" in what the usage says of OUTPUT.
    const std::string usage = usageWords();
    const size_t output = usage.find(" OUTPUT ");
    const size_t areRefused = usage.find(" are refused", output);
    ASSERT_NE(areRefused, std::string::npos);
    const size_t clauseStart = usage.rfind(';', areRefused) + 1;
    std::istringstream clause(usage.substr(clauseStart, areRefused - clauseStart));
    std::vector<std::string> told;
    for (std::string word; clause >> word;)
        if (word != "and")
            told.push_back(word.substr(0, word.find(',')));

    std::vector<std::string> withoutWriter;
    for (const picture::PictureFormat& format : picture::pictureFormats())
        if (!format.write)
            for (std::string_view extension : picture::extensionsIn(format.extensions))
                withoutWriter.emplace_back(extension);
    EXPECT_EQ(told, withoutWriter);
    for (const std::string& extension : told) {
        const fs::path refused = folder / ("wall" + extension);
        EXPECT_EQ(run(shellQuoted(input) + " " + shellQuoted(refused)).status, 1) << extension;
        EXPECT_FALSE(fs::exists(refused)) << extension;
    }
}

// The same name rules as the windows: the input's name chooses its reader,
// an output named .png is written as PNG.
TEST_F(PictrimCut, ReadsAndWritesTodaysFormatsByTheirNames)
{
    for (const char* name : {"png-palette4.png", "webp-lossy.webp", "tiff-tile-lzw.tif", "gif-transparent.gif",
                             "heic-photo.heic"}) {
        SCOPED_TRACE(name);
        const std::string input = std::string(PICTRIM_FORMAT_FILES) + "/" + name;
        fs::path output = folder / "copy.PNG";
        Outcome r = run(shellQuoted(input) + " " + shellQuoted(output));
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<uint8_t> written = readBytes(output);
        ASSERT_GE(written.size(), 8u);
        EXPECT_EQ(std::string(written.begin() + 1, written.begin() + 4), "PNG");
        EXPECT_TRUE(testsupport::sameColours(testsupport::coloursOf(picture::openPictureFile(input)),
                                             testsupport::readWithImageMagick(output.string())));
    }
}

TEST_F(PictrimCut, AFailureLeavesAnExistingOutputAsItWas)
{
    fs::path output = folder / "keep.bmp";
    oracle::writeBytes(output, std::vector<uint8_t>{1, 2, 3});
    Outcome r = run(shellQuoted(folder / "missing.bmp") + " " + shellQuoted(output));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(readBytes(output), (std::vector<uint8_t>{1, 2, 3}));
}

// A BMP header declaring the largest 8-bit picture the bounds allow (just
// under 2^30 bytes of pixels), without the pixels.
std::vector<uint8_t> largestBmpHeader()
{
    std::vector<uint8_t> file(14 + 40 + 1024, 0);
    auto put = [&file](size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file[at + size_t(i)] = uint8_t(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, uint32_t(file.size()), 4);
    put(10, uint32_t(file.size()), 4);
    put(14, 40, 4);
    put(18, 65535, 4);
    put(22, 16383, 4);
    put(26, 1, 2);
    put(28, 8, 2);
    return file;
}

// Faults of the disk and of memory: the program says what happened, the
// old output stays whole, and no temporary file is left beside it.
TEST_F(PictrimCut, DiskAndMemoryFaultsKeepTheOldOutputAndLeaveNothingBehind)
{
    const std::vector<uint8_t> old{'t', 'h', 'e', ' ', 'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
    diskfaults::FullDisk full(folder / "full", {"old.bmp", "old.jpg"}, old);
    // Without the right to mount, a file-size limit stops the write as a full disk would.
    const std::string fullDisk = full.mounted() ? "" : "prlimit --fsize=4096 ";

    fs::create_directory(folder / "locked");
    diskfaults::writeBytes(folder / "locked" / "old.bmp", old);
    diskfaults::LockedFile locked(folder / "locked" / "old.bmp");

    fs::create_directory(folder / "memory");
    diskfaults::writeBytes(folder / "memory" / "largest.bmp", largestBmpHeader());

    struct Case {
        std::string name;
        std::string prefix;
        fs::path input;
        fs::path output;
        std::string message;
        bool applies = true;
    } cases[] = {
        {"full disk, BMP", fullDisk, glow, folder / "full" / "old.bmp",
         (folder / "full" / "old.bmp").string() + ": ｽﾄﾘｰﾑへの書き込みｴﾗｰ"},
        {"full disk, JPEG", fullDisk, glow, folder / "full" / "old.jpg",
         (folder / "full" / "old.jpg").string() + ": ｽﾄﾘｰﾑへの書き込みｴﾗｰ"},
        {"read-only file", "", glow, folder / "locked" / "old.bmp",
         "ﾌｧｲﾙ " + (folder / "locked" / "old.bmp").string() + " を作成できません", locked.unreplaceable()},
        // The sanitizers reserve more address space than the limit leaves.
        {"short memory", "prlimit --as=" + std::to_string(512 << 20) + " ", folder / "memory" / "largest.bmp",
         folder / "memory" / "out.bmp", "メモリが足りません", !testsupport::addressSanitized},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.applies)
            continue;
        const fs::path where = c.output.parent_path();
        const auto before = diskfaults::namesIn(where);
        const bool existed = fs::exists(c.output);
        Outcome r = run(shellQuoted(c.input) + " " + shellQuoted(c.output), c.prefix);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("pictrim-cut: " + c.message), std::string::npos) << r.err;
        if (existed) {
            EXPECT_EQ(diskfaults::readBytes(c.output), old);
        }
        EXPECT_EQ(diskfaults::namesIn(where), before);
    }
}

// Reading and writing go the way the windows' Open and Save go.
TEST_F(PictrimCut, FilesAreTakenAndReplacedAsTheWindowsDo)
{
    fs::permissions(folder / "", fs::perms::all);  // anyone may make and rename files here
    fs::path readOnly = folder / "read-only.bmp";
    oracle::writeBytes(readOnly, std::vector<uint8_t>{1, 2, 3});
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Root may write any file: the refusal is seen as an ordinary user.
    std::string asUser = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    Outcome refused = run("--area 64x48 " + shellQuoted(glow) + " " + shellQuoted(readOnly), asUser);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "pictrim-cut: ﾌｧｲﾙ " + readOnly.string() + " を作成できません\n");
    EXPECT_EQ(readBytes(readOnly), (std::vector<uint8_t>{1, 2, 3}));

    fs::path pipe = folder / "pipe.jpg";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    Outcome fromFifo = run(shellQuoted(pipe) + " " + shellQuoted(folder / "out.bmp"));
    EXPECT_EQ(fromFifo.status, 1);
    EXPECT_EQ(fromFifo.err, "pictrim-cut: ﾌｧｲﾙ " + pipe.string() + " は開けません\n");

    // A file of 64 GiB, almost all of it a hole after the picture, through a link.
    fs::path large = folder / "large.jpg";
    fs::copy_file(glow, large);
    fs::resize_file(large, uint64_t(64) << 30);
    fs::create_directory(folder / "cuts");
    fs::path cut = folder / "cuts" / "cut.bmp";
    oracle::writeBytes(cut, std::vector<uint8_t>{0});
    fs::path link = folder / "link.bmp";
    fs::create_symlink("cuts/cut.bmp", link);
    Outcome followed = run("--area 64x48 " + shellQuoted(large) + " " + shellQuoted(link));
    ASSERT_EQ(followed.status, 0) << followed.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(magickPpm(cut.string()), djpegThen(glow, "-crop 64x48+1248+776 +repage"));
    fs::remove(large);
}

TEST_F(PictrimCut, HelpPrintsTheUsage)
{
    Outcome r = run("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Usage: pictrim-cut [--area WxH | --fit WxH] [--move DX,DY] [--convert 4:3-5:4|5:4-4:3]\n"
                          "                   [--size WxH] INPUT OUTPUT\n",
                          0),
              0u);
    EXPECT_EQ(r.err, "");
}

TEST_F(PictrimCut, VersionPrintsTheProjectVersion)
{
    Outcome r = run("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("pictrim-cut ") + PICTRIM_PROJECT_VERSION + "\n");
    EXPECT_EQ(r.err, "");
}

#endif

}  // namespace
