#include "ReaderInput.h"

#include <algorithm>
#include <cstring>

#include "InputFile.h"

namespace picture {

ReaderInput::ReaderInput(InputFile& file)
    : file_(&file), size_(file.size()), window_(std::make_unique_for_overwrite<uint8_t[]>(windowCapacity))
{
}

size_t ReaderInput::read(std::span<uint8_t> into) noexcept
{
    size_t got = 0;
    if (file_) {
        got = readFile(into);
    } else if (position_ < size_ && !into.empty()) {
        got = size_t(std::min<uint64_t>(into.size(), size_ - position_));
        std::memcpy(into.data(), bytes_.data() + position_, got);
        position_ += got;
    }
    if (got < into.size())
        cutShort_ = true;
    return got;
}

// What the window holds from the position on, then either one read straight
// into the caller's memory (a request as large as the window) or the window
// filled again from the position.
size_t ReaderInput::readFile(std::span<uint8_t> into) noexcept
{
    size_t got = fromWindow(into);
    while (got < into.size()) {
        std::span<uint8_t> rest = into.subspan(got);
        if (rest.size() >= windowCapacity) {
            file_->seek(position_);
            const size_t direct = file_->read(rest).value_or(0);
            position_ += direct;
            return got + direct;
        }
        if (!fillWindow())
            break;
        got += fromWindow(rest);
    }
    return got;
}

size_t ReaderInput::fromWindow(std::span<uint8_t> into) noexcept
{
    if (position_ < windowStart_ || position_ >= windowStart_ + windowSize_)
        return 0;
    const size_t offset = size_t(position_ - windowStart_);
    const size_t count = std::min(into.size(), windowSize_ - offset);
    if (count == 0)
        return 0;  // an empty request may come with no buffer at all
    std::memcpy(into.data(), window_.get() + offset, count);
    position_ += count;
    return count;
}

bool ReaderInput::fillWindow() noexcept
{
    file_->seek(position_);
    windowStart_ = position_;
    windowSize_ = file_->read(std::span(window_.get(), windowCapacity)).value_or(0);
    return windowSize_ > 0;
}

}  // namespace picture
