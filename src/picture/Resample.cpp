#include "Resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "DisplayFormat.h"
#include "Error.h"
#include "FramedCopy.h"
#include "RowBands.h"
#include "RowSums.h"

namespace picture {

namespace {

constexpr double lobes = 3.0;

double sinc(double x)
{
    if (x == 0.0)
        return 1.0;
    x *= std::numbers::pi;
    return std::sin(x) / x;
}

double lanczos3(double x)
{
    x = std::abs(x);
    return x < lobes ? sinc(x) * sinc(x / lobes) : 0.0;
}

// The filter along one direction: output pixel i is the sum of count[i]
// source pixels from first[i] on, weighted by weights[i * stride ...].
struct FilterTaps {
    std::vector<int32_t> first;
    std::vector<int32_t> count;
    std::vector<float> weights;
    size_t stride = 0;
};

// The taps that resample `length` pixels from `start` on, within a source of
// `from` pixels, to `to`: the filter is centred on each output pixel's centre
// mapped into the source, and stretched by the shrinking factor so that it
// averages over every source pixel it covers.
FilterTaps filterTaps(int32_t from, int32_t to, double start, double length)
{
    const double factor = double(to) / length;
    const double stretch = std::max(1.0 / factor, 1.0);
    const double support = lobes * stretch;
    FilterTaps taps;
    // Room for every tap, and one more with no weight where the count is odd.
    taps.stride = size_t(std::ceil(2 * support)) + 3;
    taps.first.resize(size_t(to));
    taps.count.resize(size_t(to));
    taps.weights.assign(size_t(to) * taps.stride, 0.0f);
    std::vector<double> weights(taps.stride);
    for (int32_t i = 0; i < to; ++i) {
        const double centre = start + (i + 0.5) / factor;
        const auto begin = std::max<int64_t>(int64_t(centre - support + 0.5), 0);
        const auto end = std::min<int64_t>(int64_t(centre + support + 0.5), from);
        double sum = 0;
        for (int64_t j = begin; j < end; ++j)
            sum += weights[size_t(j - begin)] = lanczos3((double(j) + 0.5 - centre) / stretch);
        float* out = taps.weights.data() + size_t(i) * taps.stride;
        for (int64_t j = begin; j < end; ++j)
            out[j - begin] = float(weights[size_t(j - begin)] / sum);
        taps.first[size_t(i)] = int32_t(begin);
        taps.count[size_t(i)] = int32_t(end - begin);
    }
    return taps;
}

typedef float Floats4 __attribute__((vector_size(16)));

uint8_t toByte(float value)
{
    return uint8_t(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

// One output row from a line of column sums (three floats a pixel, blue,
// green, red, with room to spare at the end). The taps are taken two at a
// time into two sums, so that each addition need not wait for the one before.
void sumColumns(const float* line, const FilterTaps& taps, uint8_t* out)
{
    const size_t width = taps.first.size();
    for (size_t x = 0; x < width; ++x) {
        const float* w = taps.weights.data() + x * taps.stride;
        const float* pixel = line + size_t(taps.first[x]) * 3;
        Floats4 even{}, odd{};
        for (int32_t t = 0; t < taps.count[x]; t += 2, pixel += 6) {
            Floats4 p, q;
            std::memcpy(&p, pixel, sizeof p);
            std::memcpy(&q, pixel + 3, sizeof q);
            even += w[t] * p;
            odd += w[t + 1] * q;
        }
        const Floats4 sum = even + odd;
        out[3 * x] = toByte(sum[0]);
        out[3 * x + 1] = toByte(sum[1]);
        out[3 * x + 2] = toByte(sum[2]);
    }
}

// Where the region lies on the picture: the columns [spanBegin, spanEnd) of
// the region that are picture columns (the rest is white), and each region
// row's pixels from spanBegin on, or a white row.
class RegionRows {
public:
    RegionRows(const Bitmap& picture, const Area& area) : picture_(picture), area_(area)
    {
        spanBegin_ = int32_t(std::clamp<int64_t>(-int64_t(area.Left), 0, area.width()));
        spanEnd_ = int32_t(std::clamp<int64_t>(int64_t(picture.width()) - area.Left, spanBegin_, area.width()));
        white_.assign(spanBytes(), 0xFF);
    }

    size_t bytes() const { return size_t(area_.width()) * 3; }
    int32_t spanBegin() const { return spanBegin_; }
    size_t spanBytes() const { return size_t(spanEnd_ - spanBegin_) * 3; }

    const uint8_t* row(int32_t y) const
    {
        const int64_t py = int64_t(area_.Top) + y;
        if (py < 0 || py >= picture_.height())
            return white_.data();
        return picture_.row(int32_t(py)) + (int64_t(area_.Left) + spanBegin_) * 3;
    }

private:
    const Bitmap& picture_;
    Area area_;
    int32_t spanBegin_ = 0;
    int32_t spanEnd_ = 0;
    std::vector<uint8_t> white_;
};

// White as the vertical sums give it for the columns of the picture, so that
// a region reaching past the picture resamples exactly as its copy would.
float whiteSum(const float* weights, int32_t count)
{
    float sum = 0;
    for (int32_t t = 0; t < count; ++t)
        sum += weights[t] * 255.0f;
    return sum;
}

void whitenOutsideSpan(std::vector<float>& line, const RegionRows& source, float white)
{
    const auto spanBegin = line.begin() + ptrdiff_t(source.spanBegin()) * 3;
    std::fill(line.begin(), spanBegin, white);
    std::fill(spanBegin + ptrdiff_t(source.spanBytes()), line.end(), white);
}

struct Resampling {
    const RegionRows& source;
    const FilterTaps& vertical;
    const FilterTaps& horizontal;
    Bitmap& target;
};

// What one thread works in: a line of column sums and the rows a sum takes.
// Made before any thread starts, so that no thread can fail for memory.
struct Workspace {
    // The line has room for the horizontal sums' spare tap and spare lane.
    explicit Workspace(const Resampling& r) : line(r.source.bytes() + 6, 0.0f), rows(r.vertical.stride) {}
    std::vector<float> line;
    std::vector<const uint8_t*> rows;
};

// Output rows [begin, end): each the vertical sums of the rows it covers,
// then the horizontal sums of those.
void resampleRows(const Resampling& r, Workspace& work, int32_t begin, int32_t end)
{
    float* span = work.line.data() + size_t(r.source.spanBegin()) * 3;
    for (int32_t y = begin; y < end; ++y) {
        const int32_t first = r.vertical.first[size_t(y)], count = r.vertical.count[size_t(y)];
        for (int32_t t = 0; t < count; ++t)
            work.rows[size_t(t)] = r.source.row(first + t);
        const float* weights = r.vertical.weights.data() + size_t(y) * r.vertical.stride;
        sumRows(work.rows.data(), weights, count, r.source.spanBytes(), span);
        if (r.source.spanBytes() < r.source.bytes())
            whitenOutsideSpan(work.line, r.source, whiteSum(weights, count));
        sumColumns(work.line.data(), r.horizontal, r.target.row(y));
    }
}

void resampleInBands(const Resampling& r)
{
    const int32_t bands = bandsFor(r.target.height());
    std::vector<Workspace> workspaces(size_t(bands), Workspace{r});
    inRowBands(r.target.height(), bands, [&](int32_t band, int32_t begin, int32_t end) {
        resampleRows(r, workspaces[size_t(band)], begin, end);
    });
}

// `region` in the coordinates of `area`, whose pixels are all the filter reads.
Bitmap resampledWithin(const Bitmap& picture, const Area& area, const PictureRegion& region, FramePreset size)
{
    Bitmap target(size.width, size.height, 24, uninitialised);
    const RegionRows source(picture, area);
    const FilterTaps vertical = filterTaps(area.height(), size.height, region.top, region.height);
    const FilterTaps horizontal = filterTaps(area.width(), size.width, region.left, region.width);
    resampleInBands({source, vertical, horizontal, target});
    return target;
}

}  // namespace

Bitmap resampled(const Bitmap& picture, const Area& area, FramePreset size)
{
    const int64_t width = int64_t(area.Right) - area.Left, height = int64_t(area.Bottom) - area.Top;
    if (width <= 0 || height <= 0 || size.width <= 0 || size.height <= 0)
        throw Error(ErrorKind::EmptyPicture, std::string(messages::emptyPicture));
    checkPictureBounds(width, height, 24);
    return resampledWithin(picture, area, {0, 0, double(width), double(height)}, size);
}

Bitmap resampledRegion(const Bitmap& picture, const PictureRegion& region, FramePreset size)
{
    if (!(region.width > 0) || !(region.height > 0) || size.width <= 0 || size.height <= 0)
        throw Error(ErrorKind::EmptyPicture, std::string(messages::emptyPicture));
    const Area covered{int32_t(std::clamp(std::floor(region.left), 0.0, double(picture.width()))),
                       int32_t(std::clamp(std::floor(region.top), 0.0, double(picture.height()))),
                       int32_t(std::clamp(std::ceil(region.left + region.width), 0.0, double(picture.width()))),
                       int32_t(std::clamp(std::ceil(region.top + region.height), 0.0, double(picture.height())))};
    if (covered.empty())
        throw Error(ErrorKind::EmptyPicture, std::string(messages::emptyPicture));
    return resampledWithin(picture, covered,
                           {region.left - covered.Left, region.top - covered.Top, region.width, region.height}, size);
}

Bitmap resampledCopy(const Bitmap& picture, const FrameState& frame, FramePreset size)
{
    if (picture.bitsPerPixel() == 24)
        return resampled(picture, copiedArea(picture, frame), size);
    const Bitmap display = toDisplayFormat(regionCopy(picture, frame));
    return resampled(display, {0, 0, display.width(), display.height()}, size);
}

}  // namespace picture
