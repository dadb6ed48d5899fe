#pragma once
// A picture file opened for a reader that takes what it needs as it goes:
// headers first, then rows or a compressed stream in pieces, never the whole
// file at once. Only a regular file is opened; a FIFO, a device or a folder
// is refused before anything could wait for data that may never come.
// A file opened under a read control (ReadControl.h) counts its bytes there
// and reads nothing more once the read is cancelled.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace picture {

class ReadControl;

class InputFile {
public:
    // Throws Error(OpenFailed) with the cannot-open message when the path
    // names no regular file or the file cannot be opened for reading.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::string& path() const { return path_; }
    // The file's size when it was opened.
    uint64_t size() const { return size_; }
    uint64_t position() const { return position_; }

    // Up to into.size() bytes from the position, fewer only at the end of the
    // file; nothing when the system fails to read or the read is cancelled.
    // It never throws, so that a decoder library's C callbacks can call it.
    std::optional<size_t> read(std::span<uint8_t> into) noexcept;
    // Moves the position; a position past the end reads nothing.
    void seek(uint64_t offset) noexcept { position_ = offset; }

    // True once the read this file was opened under is cancelled.
    bool cancelled() const noexcept;
    // Its read's progress counts again from 0 (ReadControl::countAgain).
    void countAgain() noexcept;

    // read, throwing Error(OpenFailed) with the cannot-open message when the system fails.
    size_t readOrThrow(std::span<uint8_t> into);

private:
    std::string path_;
    int fd_ = -1;
    uint64_t size_ = 0;
    uint64_t position_ = 0;
    ReadControl* control_ = nullptr;
};

}  // namespace picture
