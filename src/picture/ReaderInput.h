#pragma once
// Where a format reader takes its bytes from: a file read as the reader goes
// (InputFile), or bytes already in memory. Decoder libraries call it from
// their C callbacks, so nothing here throws; a reader asks afterwards
// whether its input ended early or failed.
#include <cstdint>
#include <memory>
#include <span>

namespace picture {

class InputFile;

class ReaderInput {
public:
    explicit ReaderInput(std::span<const uint8_t> bytes) : bytes_(bytes), size_(bytes.size()) {}
    explicit ReaderInput(InputFile& file);

    uint64_t size() const { return size_; }
    uint64_t position() const { return position_; }
    // A position past the end reads nothing.
    void seek(uint64_t offset) noexcept { position_ = offset; }

    // Up to into.size() bytes from the position, fewer only at the end of the
    // input or when the system fails to read; either counts as cut short.
    size_t read(std::span<uint8_t> into) noexcept;

    // True once a read got fewer bytes than it asked for.
    bool cutShort() const { return cutShort_; }

private:
    size_t readFile(std::span<uint8_t> into) noexcept;
    size_t fromWindow(std::span<uint8_t> into) noexcept;
    bool fillWindow() noexcept;

    InputFile* file_ = nullptr;
    std::span<const uint8_t> bytes_;
    uint64_t size_ = 0;
    uint64_t position_ = 0;
    bool cutShort_ = false;
    // Libraries ask for a few bytes at a time (a chunk header, 8 KiB of
    // compressed data); a file is read a window at a time, so that a slow
    // disk sees a few large reads instead of thousands of small ones.
    static constexpr size_t windowCapacity = 64 * 1024;
    std::unique_ptr<uint8_t[]> window_;
    uint64_t windowStart_ = 0;
    size_t windowSize_ = 0;
};

}  // namespace picture
