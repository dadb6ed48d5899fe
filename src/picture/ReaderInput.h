#pragma once
// Where a format reader takes its bytes from: a file read as the reader goes
// (InputFile), or bytes already in memory. Decoder libraries call it from
// their C callbacks, so nothing here throws; a reader asks afterwards
// whether its input ended early or failed.
#include <cstdint>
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
    InputFile* file_ = nullptr;
    std::span<const uint8_t> bytes_;
    uint64_t size_ = 0;
    uint64_t position_ = 0;
    bool cutShort_ = false;
};

}  // namespace picture
