// Files opened the way the open command opens them, by name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "TestPictures.h"
#include "jpeg_oracle.h"
#include "picture/PictureFiles.h"
#include "testsupport.h"

namespace fs = std::filesystem;
using picture::Bitmap;
using picture::ErrorKind;

namespace {

// A FIFO would make a blocking open wait for a writer that never comes (a
// test that hangs here has failed).
TEST(PictureFiles, AFifoWithAPictureNameIsRefusedWithoutBlocking)
{
    oracle::TempFolder folder;
    for (const char* name : {"x.bmp", "x.jpg"}) {
        std::string path = folder.file(name);
        ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
        EXPECT_TRUE(testsupport::failsWith([&] { picture::openPictureFile(path); }, ErrorKind::OpenFailed,
                                           "ﾌｧｲﾙ " + path + " は開けません"))
            << name;
    }
}

// The file holds the small picture, then zeros up to 64 GiB without using
// the disk: reading the whole file would never end or never fit.
TEST(PictureFiles, AFileFarLargerThanItsPictureOpensAsThePictureAlone)
{
    SKIP_WITHOUT_TEST_DATA("bmpsuite");
    SKIP_WITHOUT_TEST_DATA("jpeg");
    oracle::TempFolder folder;
    for (const char* name : {"bmpsuite/g/rgb24.bmp", "bmpsuite/g/pal8rle.bmp", "bmpsuite/g/pal4.bmp",
                             "jpeg/testorig.jpg", "jpeg/testimgp.jpg"}) {
        SCOPED_TRACE(name);
        std::string small = oracle::testFile(name);
        std::string large = folder.file("large" + fs::path(name).extension().string());
        fs::copy_file(small, large, fs::copy_options::overwrite_existing);
        fs::resize_file(large, uint64_t(64) << 30);
        Bitmap expected = picture::openPictureFile(small);
        Bitmap opened = picture::openPictureFile(large);
        EXPECT_EQ(opened.width(), expected.width());
        EXPECT_EQ(opened.height(), expected.height());
        EXPECT_EQ(opened.bitsPerPixel(), expected.bitsPerPixel());
        EXPECT_TRUE(opened.palette == expected.palette);
        EXPECT_TRUE(testpictures::bytesOf(opened) == testpictures::bytesOf(expected));
        fs::remove(large);
    }
}

}  // namespace
