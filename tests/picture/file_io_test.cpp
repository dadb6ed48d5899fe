#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "picture/Error.h"
#include "picture/FileIo.h"
#include "picture/InputFile.h"
#include "DiskFaults.h"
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
    auto refused = testsupport::failsWith([&] { picture::writeFileReplacing(path, std::vector<uint8_t>(10000, 1)); },
                                          ErrorKind::WriteFailed, "ｽﾄﾘｰﾑへの書き込みｴﾗｰ", "write: File too large");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    EXPECT_TRUE(refused);
    EXPECT_EQ(picture::readFile(path), (std::vector<uint8_t>{9, 9}));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(FileIo, MissingFileAndMissingFolderGiveTheirMessages)
{
    std::string missing = (folder / "none.bmp").string();
    EXPECT_TRUE(testsupport::failsWith([&] { picture::readFile(missing); }, ErrorKind::OpenFailed,
                                       "ﾌｧｲﾙ " + missing + " は開けません", "stat: No such file or directory"));
    std::string nowhere = (folder / "no-such-folder" / "x.bmp").string();
    EXPECT_TRUE(testsupport::failsWith([&] { picture::writeFileReplacing(nowhere, std::vector<uint8_t>{1}); },
                                       ErrorKind::CreateFailed, "ﾌｧｲﾙ " + nowhere + " を作成できません",
                                       "temporary file: No such file or directory"));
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
                                           ErrorKind::CreateFailed, "ﾌｧｲﾙ " + path.string() + " を作成できません",
                                           "write access: Permission denied"));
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

    fs::path loop = folder / "loop.bmp";
    fs::create_symlink("loop.bmp", loop);
    EXPECT_TRUE(testsupport::failsWith([&] { picture::writeFileReplacing(loop.string(), std::vector<uint8_t>{1}); },
                                       ErrorKind::CreateFailed, "ﾌｧｲﾙ " + loop.string() + " を作成できません",
                                       "too many symbolic links"));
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

struct Owner {
    uid_t user;
    gid_t group;
    mode_t mode;
    ino_t inode;
};

Owner ownerOf(const fs::path& path)
{
    struct stat info{};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return {info.st_uid, info.st_gid, info.st_mode & 07777, info.st_ino};
}

// A saved file keeps its owner, group and mode, whoever saves it: root gives
// the new file the old owner; a user who may not (a file of a group they share)
// writes the file itself, its old content kept aside until the new is on the disk.
TEST_F(FileIo, ASavedFileKeepsItsOwnerGroupAndMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make files of other users";
    fs::permissions(folder, fs::perms::all);
    const fs::path path = folder / "shared.bmp";
    picture::writeFileReplacing(path.string(), std::vector<uint8_t>{9, 9});

    // root saves a file of nobody's
    ASSERT_EQ(::chown(path.c_str(), testsupport::nobody, testsupport::nobody), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    picture::writeFileReplacing(path.string(), std::vector<uint8_t>{1, 2, 3});
    Owner owner = ownerOf(path);
    EXPECT_EQ(owner.user, testsupport::nobody);
    EXPECT_EQ(owner.group, testsupport::nobody);
    EXPECT_EQ(owner.mode, 0640u);
    EXPECT_EQ(contentsOf(path), (std::vector<uint8_t>{1, 2, 3}));

    // nobody saves root's file of a group nobody is in
    ASSERT_EQ(::chown(path.c_str(), 0, testsupport::nobody), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    const ino_t inode = ownerOf(path).inode;
    {
        testsupport::AsOrdinaryUser user;
        picture::writeFileReplacing(path.string(), std::vector<uint8_t>{4, 5, 6, 7});
        // and a save that stops part-way puts the old content back
        diskfaults::FileSizeLimit limit(4096);
        EXPECT_TRUE(testsupport::failsWith(
            [&] { picture::writeFileReplacing(path.string(), std::vector<uint8_t>(10000, 1)); },
            ErrorKind::WriteFailed, "ｽﾄﾘｰﾑへの書き込みｴﾗｰ", "write: File too large"));
    }
    owner = ownerOf(path);
    EXPECT_EQ(owner.user, 0u);
    EXPECT_EQ(owner.group, testsupport::nobody);
    EXPECT_EQ(owner.mode, 0664u);
    EXPECT_EQ(owner.inode, inode);
    EXPECT_EQ(contentsOf(path), (std::vector<uint8_t>{4, 5, 6, 7}));
    EXPECT_EQ(filesIn(folder), 1u) << "the copy of the old content is left";
}

// The bytes a process has written so far, as the kernel counts them.
uint64_t writtenBy(pid_t process)
{
    std::ifstream io("/proc/" + std::to_string(process) + "/io");
    std::string name;
    uint64_t value = 0;
    while (io >> name >> value)
        if (name == "wchar:")
            return value;
    return 0;
}

// A save killed at any point (while writing, while putting its data on the
// disk, as it ends) leaves the old file or the new one whole, and nothing
// beside it.
TEST_F(FileIo, ASaveKilledHalfWayLeavesNothingBehind)
{
    const fs::path path = folder / "large.bmp";
    const std::vector<uint8_t> old(10, 7);
    picture::writeFileReplacing(path.string(), old);
    constexpr size_t size = 96u << 20;
    for (uint64_t killAfter : {uint64_t(1) << 20, uint64_t(size / 2), uint64_t(size)}) {
        SCOPED_TRACE(killAfter);
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            picture::writeFileReplacing(path.string(), std::vector<uint8_t>(size, 3));
            ::_exit(0);
        }
        while (writtenBy(saver) < killAfter && ::waitpid(saver, nullptr, WNOHANG) == 0)
            ::usleep(1000);
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
        EXPECT_EQ(filesIn(folder), 1u);
        const auto size_on_disk = fs::file_size(path);
        EXPECT_TRUE(size_on_disk == old.size() || size_on_disk == size) << size_on_disk;
    }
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
                                           "ﾌｧｲﾙ " + path.string() + " は開けません", "not a regular file"));
        EXPECT_TRUE(testsupport::failsWith([&] { picture::readFile(path.string()); }, ErrorKind::OpenFailed,
                                           "ﾌｧｲﾙ " + path.string() + " は開けません"));
    }
    for (const fs::path& path : {fifo, toNull, folder}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(testsupport::failsWith([&] { picture::writeFileReplacing(path.string(), std::vector<uint8_t>{1}); },
                                           ErrorKind::CreateFailed, "ﾌｧｲﾙ " + path.string() + " を作成できません",
                                           "not a regular file"));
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
