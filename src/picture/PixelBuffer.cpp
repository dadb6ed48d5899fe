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
    size_t length = (bytes + pageSize - 1) / pageSize * pageSize;
    void* memory = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    if (length >= hugePageSize)
        madvise(memory, length, MADV_HUGEPAGE);
    data_ = static_cast<uint8_t*>(memory);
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
