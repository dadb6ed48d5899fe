// Files opened by their content: any bytes saved under a name of one format
// open (or are refused) exactly as under the name of the format their first
// bytes say, as long as that is another format. The first byte of the input
// chooses the name; the rest is the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "FuzzPicture.h"
#include "HugePictures.h"
#include "picture/Error.h"
#include "picture/FileIo.h"
#include "picture/PictureFiles.h"
#include "picture/PictureFormats.h"

namespace {

using picture::PictureFormat;

constexpr const char* names[] = {"a.jpg", "a.jfif", "a.png", "a.webp", "a.tif", "a.gif",
                                  "a.heic", "a.avif", "a.jxl", "a.bmp"};

// A name the format goes by: its first extension.
std::string ownName(const PictureFormat& format)
{
    return "own" + std::string(picture::extensionsIn(format.extensions).front());
}

// A folder of this run's own, in memory where the system has one.
const std::string& folder()
{
    static const std::string path = [] {
        std::string pattern = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/fuzz-sniff-XXXXXX");
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    return path;
}

// A digest of the picture's size, depth, colour table and pixels: two
// pictures within the bounds may not fit in the fuzzer's memory at once.
uint64_t digestOf(const picture::Bitmap& picture)
{
    uint64_t digest = 14695981039346656037u;
    auto add = [&](uint64_t value) { digest = (digest ^ value) * 1099511628211u; };
    add(uint64_t(picture.width()) << 32 | uint32_t(picture.height()));
    add(picture.bitsPerPixel());
    for (const picture::PaletteEntry& e : picture.palette)
        add(uint32_t(e.blue) | uint32_t(e.green) << 8 | uint32_t(e.red) << 16);
    const size_t rowBytes = (size_t(picture.width()) * picture.bitsPerPixel() + 7) / 8;
    for (int32_t y = 0; y < picture.height(); ++y)
        for (size_t i = 0; i < rowBytes; ++i)
            add(picture.row(y)[i]);
    return digest;
}

// What opening gives: the picture's digest, or the kind of the refusal.
struct Opened {
    std::optional<uint64_t> picture;
    picture::ErrorKind refusal{};
};

Opened open(const std::string& path, std::span<const uint8_t> bytes)
{
    picture::writeFileReplacing(path, bytes);
    Opened opened;
    try {
        opened.picture = digestOf(picture::openPictureFile(path));
    } catch (const picture::Error& error) {
        opened.refusal = error.kind();
    }
    std::remove(path.c_str());
    return opened;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1 << 20))
        return 0;
    const std::string name = names[data[0] % std::size(names)];
    const std::span<const uint8_t> file(data + 1, size - 1);
    const PictureFormat& named = picture::formatOfName(name);
    const PictureFormat* content = picture::formatOfContent(file.first(std::min(file.size(), picture::sniffedBytes)));
    for (const PictureFormat* format : {&named, content})
        if (format && fuzzing::declaresHugePicture(*format, file.data(), file.size()))
            return 0;
    const Opened asNamed = open(folder() + "/" + name, file);
    if (!content || content == &named)
        return 0;
    // Another format's signature: the named reader refuses it, and the
    // content's reader reads it as under its own name.
    const Opened asItself = open(folder() + "/" + ownName(*content), file);
    fuzzpicture::require(asNamed.picture == asItself.picture, "another picture, or none, under another name");
    if (!asNamed.picture)
        fuzzpicture::require(asNamed.refusal == asItself.refusal, "refused otherwise under another name");
    return 0;
}
