#include "PixelBuffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <utility>

namespace picture {

namespace {

constexpr size_t pageSize = 4096;
constexpr size_t hugePageSize = 2u << 20;

struct Mapping {
    uint8_t* start = nullptr;
    size_t length = 0;
};

// A huge page can only back a whole 2 MiB-aligned stretch of a mapping, so a
// large buffer starts on such a boundary and fills its last huge page.
bool usesHugePages(size_t bytes)
{
    return bytes >= hugePageSize;
}

size_t mappedLength(size_t bytes)
{
    size_t unit = usesHugePages(bytes) ? hugePageSize : pageSize;
    return (bytes + unit - 1) / unit * unit;
}

// Over-maps by one huge page and gives back the unaligned head and the tail.
Mapping mapFresh(size_t length)
{
    size_t slack = usesHugePages(length) ? hugePageSize : 0;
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
    return {start, length};
}

// The last few large mappings released, for the next buffers to reuse. Only
// huge-page mappings are kept: a small buffer faults in few pages anyway.
// The bounds cap the memory held idle, and a buffer takes a mapping at most
// twice its size, so that reuse never wastes more than it asks for.
class KeptMappings {
public:
    // The smallest kept mapping that fits, the newest of equals.
    std::optional<Mapping> take(size_t length)
    {
        std::lock_guard lock(mutex_);
        size_t best = count_;
        for (size_t i = 0; i < count_; ++i)
            if (fits(mappings_[i], length) && (best == count_ || mappings_[i].length <= mappings_[best].length))
                best = i;
        if (best == count_)
            return std::nullopt;
        Mapping taken = mappings_[best];
        removeAt(best);
        return taken;
    }

    // Keeps the mapping as the newest, unmapping the oldest beyond the bounds.
    void keep(Mapping mapping)
    {
        if (!usesHugePages(mapping.length) || mapping.length > maxBytes) {
            munmap(mapping.start, mapping.length);
            return;
        }
        std::lock_guard lock(mutex_);
        while (count_ == maxCount || keptBytes() + mapping.length > maxBytes)
            unmapOldest();
        mappings_[count_++] = mapping;
    }

    void releaseAll()
    {
        std::lock_guard lock(mutex_);
        while (count_ != 0)
            unmapOldest();
    }

private:
    static constexpr size_t maxCount = 2;
    static constexpr size_t maxBytes = size_t(256) << 20;

    static bool fits(const Mapping& mapping, size_t length)
    {
        return mapping.length >= length && mapping.length / 2 <= length;
    }

    size_t keptBytes() const
    {
        size_t bytes = 0;
        for (size_t i = 0; i < count_; ++i)
            bytes += mappings_[i].length;
        return bytes;
    }

    void unmapOldest()
    {
        munmap(mappings_[0].start, mappings_[0].length);
        removeAt(0);
    }

    void removeAt(size_t index)
    {
        std::move(mappings_.begin() + index + 1, mappings_.begin() + count_, mappings_.begin() + index);
        --count_;
    }

    std::mutex mutex_;
    std::array<Mapping, maxCount> mappings_{};  // oldest first
    size_t count_ = 0;
};

// Never destroyed: buffers held by static objects are released after every
// destructor of this file's statics has run.
KeptMappings& keptMappings()
{
    static auto* kept = new KeptMappings;
    return *kept;
}

}  // namespace

PixelBuffer::PixelBuffer(size_t bytes)
{
    if (takeMapping(bytes))
        std::memset(data_, 0, bytes);
}

PixelBuffer::PixelBuffer(size_t bytes, Uninitialised)
{
    takeMapping(bytes);
}

bool PixelBuffer::takeMapping(size_t bytes)
{
    if (bytes == 0)
        return false;
    size_t length = mappedLength(bytes);
    std::optional<Mapping> kept = keptMappings().take(length);
    Mapping mapping = kept ? *kept : mapFresh(length);
    data_ = mapping.start;
    size_ = bytes;
    mapped_ = mapping.length;
    return kept.has_value();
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
        keptMappings().keep({data_, mapped_});
    data_ = nullptr;
    size_ = 0;
    mapped_ = 0;
}

void PixelBuffer::releaseKeptMappings()
{
    keptMappings().releaseAll();
}

}  // namespace picture
