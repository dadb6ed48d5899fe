#include "ReaderInput.h"

#include <algorithm>
#include <cstring>

#include "InputFile.h"

namespace picture {

ReaderInput::ReaderInput(InputFile& file) : file_(&file), size_(file.size()) {}

size_t ReaderInput::read(std::span<uint8_t> into) noexcept
{
    size_t got = 0;
    if (file_) {
        file_->seek(position_);
        got = file_->read(into).value_or(0);
    } else if (position_ < size_ && !into.empty()) {
        got = size_t(std::min<uint64_t>(into.size(), size_ - position_));
        std::memcpy(into.data(), bytes_.data() + position_, got);
    }
    position_ += got;
    if (got < into.size())
        cutShort_ = true;
    return got;
}

}  // namespace picture
