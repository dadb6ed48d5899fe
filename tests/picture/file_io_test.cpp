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
#include "picture/InputFile.h"
#include "OrdinaryUser.h"
#include "testsupport.h"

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

std::vector<uint8_t> contentsOf(const fs::path& path)
{
    return picture::readFile(path.string());
}

size_t filesIn(const fs::path& folder)
{
    return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST_F(FileIo, AFileTheUserCouldNotOpenForWritingIsRefusedAndKept)
{
    fs::permissions(folder, fs::perms::all);  // the folder would let anyone rename over the file
    fs::path path = folder / "read-only.bmp";
    picture::writeFileReplacing(path.string(), std::vector<uint8_t>{9, 9});
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    {
        testsupport::AsOrdinaryUser user;
        EXPECT_TRUE(testsupport::failsWith([&] { picture::writeFileReplacing(path.string(), std::vector<uint8_t>{1}); },
                                           ErrorKind::CreateFailed, "ﾌｧｲﾙ " + path.string() + " を作成できません"));
    }
    EXPECT_EQ(contentsOf(path), (std::vector<uint8_t>{9, 9}));
    EXPECT_EQ(filesIn(folder), 1u);
    if (::geteuid() == 0) {  // root keeps its right to write any file
        picture::writeFileReplacing(path.string(), std::vector<uint8_t>{1});
        EXPECT_EQ(contentsOf(path), (std::vector<uint8_t>{1}));
    }
}

TEST_F(FileIo, ASymbolicLinkIsFollowedAndTheFileItLeadsToReplaced)
{
    fs::create_directories(folder / "pictures");
    fs::path target = folder / "pictures" / "photo.bmp";
    struct Case {
        const char* link;
        fs::path pointsTo;
    } cases[] = {
        {"same-folder.bmp", "pictures/photo.bmp"},
        {"absolute.bmp", target},
        {"pictures/sibling.bmp", "photo.bmp"},
        {"chain.bmp", "same-folder.bmp"},  // a link to a link
        {"dangling.bmp", "pictures/new.bmp"},  // the file is made where the link leads
    };
    uint8_t next = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        if (c.link != std::string("dangling.bmp"))
            picture::writeFileReplacing(target.string(), std::vector<uint8_t>{0});
        fs::path link = folder / c.link;
        fs::create_symlink(c.pointsTo, link);
        picture::writeFileReplacing(link.string(), std::vector<uint8_t>{next});
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(contentsOf(link), std::vector<uint8_t>{next});
        ++next;
    }
    EXPECT_EQ(contentsOf(folder / "pictures" / "new.bmp"), std::vector<uint8_t>{5});
    EXPECT_EQ(filesIn(folder / "pictures"), 3u);  // no temporary file left: photo, new and the sibling link
}

// Only the name saved to gets the new contents: the file is replaced, never
// written into, so no name ever shows a half-written file.
TEST_F(FileIo, AFileWithOtherHardLinksIsReplacedUnderTheNameGivenOnly)
{
    fs::path saved = folder / "saved.bmp", other = folder / "other.bmp";
    picture::writeFileReplacing(saved.string(), std::vector<uint8_t>{1});
    fs::create_hard_link(saved, other);
    picture::writeFileReplacing(saved.string(), std::vector<uint8_t>{2});
    EXPECT_EQ(contentsOf(saved), std::vector<uint8_t>{2});
    EXPECT_EQ(contentsOf(other), std::vector<uint8_t>{1});
}

// A FIFO would make a blocking open wait for a writer that never comes;
// these calls return at once (a test that hangs here has failed).
TEST_F(FileIo, AnythingButARegularFileIsRefusedWithoutBlocking)
{
    fs::path fifo = folder / "x.bmp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    fs::path toNull = folder / "null.jpg";
    fs::create_symlink("/dev/null", toNull);
    for (const fs::path& path : {fifo, toNull, folder, fs::path("/dev/zero")}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(testsupport::failsWith([&] { picture::InputFile file(path.string()); }, ErrorKind::OpenFailed,
                                           "ﾌｧｲﾙ " + path.string() + " は開けません"));
        EXPECT_TRUE(testsupport::failsWith([&] { picture::readFile(path.string()); }, ErrorKind::OpenFailed,
                                           "ﾌｧｲﾙ " + path.string() + " は開けません"));
    }
    for (const fs::path& path : {fifo, toNull, folder}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(testsupport::failsWith([&] { picture::writeFileReplacing(path.string(), std::vector<uint8_t>{1}); },
                                           ErrorKind::CreateFailed, "ﾌｧｲﾙ " + path.string() + " を作成できません"));
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_symlink(toNull));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(filesIn(folder), 2u);
}

TEST_F(FileIo, AnInputFileReadsInPiecesFromWhereItWasMoved)
{
    fs::path path = folder / "ten.bin";
    picture::writeFileReplacing(path.string(), std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    picture::InputFile file(path.string());
    EXPECT_EQ(file.size(), 10u);
    std::vector<uint8_t> piece(4);
    file.seek(3);
    EXPECT_EQ(file.read(piece), 4u);
    EXPECT_EQ(piece, (std::vector<uint8_t>{3, 4, 5, 6}));
    EXPECT_EQ(file.read(piece), 3u);  // short only at the end
    EXPECT_EQ(piece, (std::vector<uint8_t>{7, 8, 9, 6}));
    EXPECT_EQ(file.position(), 10u);
    file.seek(1000);
    EXPECT_EQ(file.read(piece), 0u);
}

}  // namespace
