#pragma once
// PNG files made byte by byte for the tests and benchmarks: pictures of any
// size at the cost of a few bytes a row, and chunks that lie about their
// length.
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace madepng {

inline void appendBigEndian(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char(value >> shift));
}

// One chunk: the data's length (or the length `claimed`), the type, the
// data and the CRC of type and data.
inline void appendChunk(std::string& png, const char* type, const std::string& data,
                        std::optional<uint32_t> claimed = std::nullopt)
{
    appendBigEndian(png, claimed.value_or(uint32_t(data.size())));
    const std::string typed = std::string(type) + data;
    png += typed;
    appendBigEndian(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

enum ColourType : uint8_t { gray = 0, rgb = 2, rgba = 6 };

inline int channelsOf(ColourType type)
{
    return type == rgba ? 4 : type == rgb ? 3 : 1;
}

// The signature and the header of a picture of 8-bit samples, not
// interlaced.
inline std::string header(uint32_t width, uint32_t height, ColourType type = gray)
{
    std::string fields;
    appendBigEndian(fields, width);
    appendBigEndian(fields, height);
    fields += std::string{8, char(type), 0, 0, 0};
    std::string png = "\x89PNG\r\n\x1a\n";
    appendChunk(png, "IHDR", fields);
    return png;
}

// Fills the samples of row y (without its filter byte).
using RowSamples = std::function<void(uint32_t y, uint8_t* samples)>;

// The picture data of an IDAT chunk: each row unfiltered, compressed fast.
inline std::string compressedRows(uint32_t width, uint32_t height, ColourType type, const RowSamples& fill)
{
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    std::vector<Bytef> row(size_t(width) * size_t(channelsOf(type)) + 1, 0), out(1 << 16);
    std::string data;
    for (uint32_t y = 0; y <= height; ++y) {
        if (y < height)
            fill(y, row.data() + 1);
        z.next_in = row.data();
        z.avail_in = y < height ? uInt(row.size()) : 0;
        const int flush = y < height ? Z_NO_FLUSH : Z_FINISH;
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            data.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return data;
}

// A whole, valid PNG of the rows `fill` gives.
inline std::string withRows(uint32_t width, uint32_t height, ColourType type, const RowSamples& fill)
{
    std::string png = header(width, height, type);
    appendChunk(png, "IDAT", compressedRows(width, height, type, fill));
    appendChunk(png, "IEND", "");
    return png;
}

// A PNG of diagonal stripes: sample c of pixel (x, y) is (x + y) * (c + 1),
// modulo 256. Its rows compress to a few hundred bytes each.
inline std::string stripes(uint32_t width, uint32_t height, ColourType type)
{
    const int channels = channelsOf(type);
    return withRows(width, height, type, [width, channels](uint32_t y, uint8_t* samples) {
        for (uint32_t x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                samples[size_t(x) * size_t(channels) + size_t(c)] = uint8_t((x + y) * uint32_t(c + 1));
    });
}

// A gray PNG of pixels of one value: 30000 x 30000 is a few megabytes.
inline std::string flat(uint32_t width, uint32_t height)
{
    return withRows(width, height, gray, [width](uint32_t, uint8_t* samples) {
        std::fill(samples, samples + width, uint8_t(0x80));
    });
}

}  // namespace madepng
