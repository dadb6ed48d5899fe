#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "picture/Error.h"
#include "picture/FileIo.h"

namespace fs = std::filesystem;
using picture::Error;
using picture::ErrorKind;

namespace {

class FileIo : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("pictrim-fileio-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(FileIo, WritesThenReadsTheSameBytesAndLeavesNoTemporaryFile)
{
    std::string path = (folder / "a.bin").string();
    std::vector<uint8_t> bytes{1, 2, 3, 0, 255};
    picture::writeFileReplacing(path, bytes);
    EXPECT_EQ(picture::readFile(path), bytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// A file-size limit makes the write stop part-way, as a full disk would,
// and works for root too.
TEST_F(FileIo, AWriteThatStopsPartWayLeavesTheOldFileAndNoTemporaryFile)
{
    std::string path = (folder / "keep.bin").string();
    picture::writeFileReplacing(path, std::vector<uint8_t>{9, 9});

    struct rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    try {
        picture::writeFileReplacing(path, std::vector<uint8_t>(10000, 1));
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::WriteFailed);
        message = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    EXPECT_EQ(message, "ｽﾄﾘｰﾑへの書き込みｴﾗｰ");
    EXPECT_EQ(picture::readFile(path), (std::vector<uint8_t>{9, 9}));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(FileIo, MissingFileAndMissingFolderGiveTheirMessages)
{
    std::string missing = (folder / "none.bmp").string();
    try {
        picture::readFile(missing);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::OpenFailed);
        EXPECT_EQ(std::string(e.what()), "ﾌｧｲﾙ " + missing + " は開けません");
    }
    std::string nowhere = (folder / "no-such-folder" / "x.bmp").string();
    EXPECT_THROW(picture::writeFileReplacing(nowhere, std::vector<uint8_t>{1}), Error);
    EXPECT_FALSE(fs::exists(nowhere));
}

TEST_F(FileIo, WritingOntoAFolderNameIsRefused)
{
    EXPECT_THROW(picture::writeFileReplacing(folder.string(), std::vector<uint8_t>{1}), Error);
    EXPECT_TRUE(fs::is_directory(folder));
}

}  // namespace
