#pragma once
// Page-aligned, zero-filled memory for pixel rows. Large buffers are mapped
// straight from the kernel and advised for transparent huge pages: on these
// machines first-touch page faults cost more than decoding into the memory.
#include <cstddef>
#include <cstdint>

namespace picture {

class PixelBuffer {
public:
    PixelBuffer() = default;
    explicit PixelBuffer(size_t bytes);  // zero-filled; throws std::bad_alloc
    ~PixelBuffer();
    PixelBuffer(PixelBuffer&& other) noexcept;
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

private:
    void release();
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t mapped_ = 0;  // bytes mapped, 0 when nothing is
};

}  // namespace picture
