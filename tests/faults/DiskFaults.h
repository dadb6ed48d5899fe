#pragma once
// Faulty disks made by a test: a file system with no room left, a file that
// nobody may replace. Both are undone when the object goes.
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace diskfaults {

namespace fs = std::filesystem;

inline void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<uint8_t> readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names in a folder, sorted: what a failed save must leave is exactly
// what was there before (no temporary file).
inline std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A small tmpfs on `folder` holding the named old files (which a save must
// not harm), each of the bytes `old`, and a filler that takes every byte left. Mounting needs root: where
// it is refused, mounted() is false and the folder is an ordinary one.
class FullDisk {
public:
    FullDisk(const fs::path& folder, const std::vector<std::string>& names, const std::vector<uint8_t>& old)
        : folder_(folder)
    {
        fs::create_directories(folder);
        mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") == 0;
        for (const std::string& name : names)
            writeBytes(folder / name, old);
        if (!mounted_)
            return;
        std::FILE* filler = std::fopen((folder / "filler").c_str(), "wb");
        std::vector<char> block(4096, 'f');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
        }
        std::fclose(filler);
        // What fwrite buffered and could not write: fill the last bytes one by one.
        filler = std::fopen((folder / "filler").c_str(), "ab");
        std::setvbuf(filler, nullptr, _IONBF, 0);
        while (std::fputc('f', filler) != EOF) {
        }
        std::fclose(filler);
    }
    ~FullDisk()
    {
        if (mounted_)
            ::umount(folder_.c_str());
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    bool mounted() const { return mounted_; }

private:
    fs::path folder_;
    bool mounted_ = false;
};

// A file its owner cannot replace: immutable where the file system and the
// user allow it (chattr +i holds root back too), else read-only (mode 0444,
// which holds back anyone but root). unreplaceable() tells whether the
// file is now out of this process's reach.
class LockedFile {
public:
    explicit LockedFile(const fs::path& file) : file_(file)
    {
        immutable_ = std::system(("chattr +i '" + file.string() + "' 2>/dev/null").c_str()) == 0;
        if (!immutable_)
            fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    ~LockedFile()
    {
        if (immutable_ && std::system(("chattr -i '" + file_.string() + "'").c_str()) != 0)
            ADD_FAILURE() << "could not make " << file_ << " writable again";
    }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    bool unreplaceable() const { return immutable_ || ::geteuid() != 0; }

private:
    fs::path file_;
    bool immutable_ = false;
};

// Writes beyond `limit` bytes to any file fail as on a full disk, for as
// long as this lives (root included).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        savedSignal_ = signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, savedSignal_);
    }

private:
    rlimit saved_{};
    sighandler_t savedSignal_;
};

}  // namespace diskfaults
