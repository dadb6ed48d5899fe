#pragma once
// Page-aligned memory for pixel rows. Large buffers are mapped straight from
// the kernel and advised for transparent huge pages: on these machines
// first-touch page faults cost more than decoding into the memory. For the
// same reason the last large mappings released are kept for reuse, so that
// a picture made again and again (every copy command makes one) writes into
// pages already faulted in rather than fresh ones the kernel must clear.
#include <cstddef>
#include <cstdint>

namespace picture {

// Asks for memory whose bytes the caller writes in full before anything
// reads them: a reused mapping still holds what its last owner left there.
struct Uninitialised {
    explicit Uninitialised() = default;
};
inline constexpr Uninitialised uninitialised{};

class PixelBuffer {
public:
    PixelBuffer() = default;
    explicit PixelBuffer(size_t bytes);  // zero-filled; throws std::bad_alloc
    PixelBuffer(size_t bytes, Uninitialised);  // contents unspecified; throws std::bad_alloc
    ~PixelBuffer();
    PixelBuffer(PixelBuffer&& other) noexcept;
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

    // Unmaps the mappings kept for reuse, giving their memory back.
    static void releaseKeptMappings();

private:
    bool takeMapping(size_t bytes);  // true when the mapping was used before
    void release();
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t mapped_ = 0;  // bytes mapped, 0 when nothing is
};

}  // namespace picture
