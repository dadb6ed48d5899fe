#include "PixelBuffer.h"

#include <sys/mman.h>

#include <new>
#include <utility>

namespace picture {

namespace {
constexpr size_t pageSize = 4096;
constexpr size_t hugePageSize = 2u << 20;
}  // namespace

PixelBuffer::PixelBuffer(size_t bytes)
{
    if (bytes == 0)
        return;
    // A huge page can only back a whole 2 MiB-aligned stretch of the mapping,
    // so a large buffer starts on such a boundary and fills its last huge
    // page: over-map by one huge page and give back the unaligned head and
    // the tail.
    size_t slack = bytes >= hugePageSize ? hugePageSize : 0;
    size_t unit = slack != 0 ? hugePageSize : pageSize;
    size_t length = (bytes + unit - 1) / unit * unit;
    void* memory = mmap(nullptr, length + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    auto* start = static_cast<uint8_t*>(memory);
    if (slack != 0) {
        auto* aligned = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(start) + slack - 1) & ~(slack - 1));
        size_t head = size_t(aligned - start);
        if (head != 0)
            munmap(start, head);
        if (slack - head != 0)
            munmap(aligned + length, slack - head);
        start = aligned;
        madvise(start, length, MADV_HUGEPAGE);
    }
    data_ = start;
    size_ = bytes;
    mapped_ = length;
}

PixelBuffer::~PixelBuffer()
{
    release();
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0))
{
}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept
{
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

void PixelBuffer::release()
{
    if (mapped_ != 0)
        munmap(data_, mapped_);
    data_ = nullptr;
    size_ = 0;
    mapped_ = 0;
}

}  // namespace picture
