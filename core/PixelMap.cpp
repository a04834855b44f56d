#include "core/PixelMap.h"

#include "core/AnalysisRules.h"
#include "core/AnalysisNotifications.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#define ZELVORA_SSE2 1
#else
#define ZELVORA_SSE2 0
#endif

namespace zelvora {

// One column of the image during a build, channel by channel, so the classification,
// the edge test and the cell writes run as straight loops over arrays.
struct PixelMap::Column {
    // The stored bytes of each pixel, byte 0, 1 and 2 in three rows; the channel
    // roles pick their rows.
    std::array<std::array<std::uint8_t, kMapSize>, 3> bytes;
    const std::uint8_t* red;
    const std::uint8_t* green;
    const std::uint8_t* blue;
    // Group code of row y at y+1, with a DNA row above and below the image, so the
    // border never makes an edge.
    std::array<std::uint8_t, kMapSize + 2> groups;
    std::array<std::uint8_t, kMapSize> edges;
    int count;  // rows the library delivered; the rest stay cleared cells
};

// While an image and its pixels stay the same, the bytes a build reads do too:
// a build of the same revision of the same source (the DNA threshold moving, the
// channel roles changing) takes them from here instead of from the library. The
// channel roles only pick planes, and the histogram counts byte 0 whatever they
// are, so neither is part of what the copy depends on.
struct PixelMap::SourceCopy {
    using Planes = std::array<std::array<std::uint8_t, kMapSize>, 3>;

    imaging::ImageHandle source = 0;
    std::uint64_t revision = 0;  // 0: the copy holds nothing
    int width = 0;
    int height = 0;
    // What the last build read. A build copies the pixels it reads only when they
    // are the ones the last build read too: a newly opened image is often built
    // once only, and the copy would cost it more memory traffic than it saves.
    imaging::ImageHandle lastSource = 0;
    std::uint64_t lastRevision = 0;
    // Column x's planes, zero below the rows read; made by the first build that
    // has the memory for them.
    std::unique_ptr<Planes[]> columns;
    std::array<int, kMapSize> counts{};  // rows read of each column
    std::array<std::uint32_t, 256> histogram{};

    [[nodiscard]] bool holds(imaging::ImageHandle image, std::uint64_t imageRevision, int imageWidth,
                             int imageHeight) const
    {
        return revision != 0 && source == image && revision == imageRevision && width == imageWidth
               && height == imageHeight;
    }
};

// What one build carries from step to step.
struct PixelMap::Build {
    // The background is summed one value at a time in a 32-bit float, column by
    // column: that order shows in the reports' last decimals. While the total stays
    // within 2^24 every float partial sum is an exact integer, so an integer sum
    // gives the same bits without the float adds' serial latency.
    struct BackgroundSum {
        static constexpr std::uint32_t kExactFloatIntegers = 1u << 24;

        std::uint32_t exactSum = 0;
        bool exact = true;  // the sum so far is exactSum
        float sum = 0.0f;   // the float sum once it is no longer exact
        std::int32_t count = 0;
    };

    imaging::ImageHandle source = 0;
    imaging::ImageHandle display = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bits = 0;
    // A pixel is DNA when its value, compared as a real number, reaches the
    // threshold: from this byte value up (256: none).
    int dnaFrom = 0;
    std::uint64_t revision = 0;  // the source's
    bool reuse = false;          // the pixels are taken from the source copy
    bool fill = false;           // the pixels read are kept in the source copy
    std::array<std::uint32_t, 4 * 256> histograms{};
    BackgroundSum background;
};

namespace {

constexpr std::size_t kColumnBytes = 3 * static_cast<std::size_t>(kMapSize);

static_assert(sizeof(PixelInfo) == 16 && offsetof(PixelInfo, red) == 0 && offsetof(PixelInfo, green) == 2
                  && offsetof(PixelInfo, blue) == 4 && offsetof(PixelInfo, group) == 6
                  && offsetof(PixelInfo, isEdge) == 8 && offsetof(PixelInfo, nucleiIndex) == 12,
              "a map cell is written as one 16-byte block");

// Builds a whole cell with its padding zeroed.
inline PixelInfo makeCell(std::int16_t red, std::int16_t green, std::int16_t blue, std::int16_t group,
                          std::int32_t isEdge, std::int16_t nucleiIndex)
{
    PixelInfo value;
    std::memset(&value, 0, sizeof value);
    value.red = red;
    value.green = green;
    value.blue = blue;
    value.group = group;
    value.isEdge = isEdge;
    value.nucleiIndex = nucleiIndex;
    return value;
}

// Writes rows 0 to height-1 of a built column into the map. A build writes all
// 26 MB of the map and reads none of it back, so on x86 the cells bypass the cache
// (streaming stores), which halves the cost of the write; eight cells are assembled
// at a time from the channel arrays.
void storeColumn(PixelInfo* cells, const PixelMap::Column& column, int height)
{
    int y = 0;
#if ZELVORA_SSE2
    const bool streaming = reinterpret_cast<std::uintptr_t>(cells) % alignof(__m128i) == 0;
    if (streaming) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i noNucleus = _mm_set1_epi16(-1);
        for (; y + 8 <= column.count; y += 8) {
            auto widen = [&](const std::uint8_t* bytes) {
                return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes)), zero);
            };
            const __m128i r = widen(column.red + y);
            const __m128i g = widen(column.green + y);
            const __m128i b = widen(column.blue + y);
            const __m128i group = _mm_unpacklo_epi8(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&column.groups[y + 1])), zero);
            const __m128i edge =
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&column.edges[y])), zero);
            // Per cell, in memory order: red, green, blue, group, isEdge (two
            // halves), nucleiIndex, padding.
            const __m128i rg[2] = {_mm_unpacklo_epi16(r, g), _mm_unpackhi_epi16(r, g)};
            const __m128i bp[2] = {_mm_unpacklo_epi16(b, group), _mm_unpackhi_epi16(b, group)};
            const __m128i ez[2] = {_mm_unpacklo_epi16(edge, zero), _mm_unpackhi_epi16(edge, zero)};
            const __m128i iz = _mm_unpacklo_epi16(noNucleus, zero);
            auto* out = reinterpret_cast<__m128i*>(cells + y);
            for (int half = 0; half < 2; ++half) {
                const __m128i front[2] = {_mm_unpacklo_epi32(rg[half], bp[half]),
                                          _mm_unpackhi_epi32(rg[half], bp[half])};
                const __m128i back[2] = {_mm_unpacklo_epi32(ez[half], iz), _mm_unpackhi_epi32(ez[half], iz)};
                for (int pair = 0; pair < 2; ++pair) {
                    _mm_stream_si128(out++, _mm_unpacklo_epi64(front[pair], back[pair]));
                    _mm_stream_si128(out++, _mm_unpackhi_epi64(front[pair], back[pair]));
                }
            }
        }
    }
#endif
    for (; y < height; ++y) {
        if (y < column.count)
            cells[y] = makeCell(column.red[y], column.green[y], column.blue[y], column.groups[y + 1], column.edges[y], -1);
        else
            cells[y] = makeCell(0, 0, 0, kBackground, 0, 0);
    }
#if ZELVORA_SSE2
    // Orders the streamed cells before any later access to the map.
    _mm_sfence();
#endif
}

// An edge pixel is a DNA pixel with a background pixel among its four neighbours.
void markColumnEdges(const std::uint8_t* __restrict before, const std::uint8_t* __restrict groups,
                     const std::uint8_t* __restrict after, std::uint8_t* __restrict edges, int height)
{
    // groups, before and after hold row y at y+1.
    for (int y = 0; y < height; ++y)
        edges[y] = groups[y + 1] & ~(groups[y] & groups[y + 2] & before[y + 1] & after[y + 1]) & 1;
}

int countDna(const std::uint8_t* __restrict groups, int height)
{
    int count = 0;
    for (int y = 0; y < height; ++y)
        count += groups[y];
    return count;
}

// Adds the DNA values below dnaFrom (the background) to the float sum one at a
// time, in row order.
inline float addBackground(float sum, const std::uint8_t* __restrict dna, int count, int dnaFrom)
{
    for (int i = 0; i < count; ++i)
        if (dna[i] < dnaFrom)
            sum += static_cast<float>(dna[i]);
    return sum;
}

// Splits stored pixels into their three bytes (16 pixels at a time where SSE2 has
// them: rounds of byte interleaves that end with each byte position gathered),
// counts the first byte of each pixel, and with OneByOne continues the float sum
// of the background. The counting and the float adds' latency hide behind the
// shuffles when they share the loop.
template <bool OneByOne>
void splitColumn(const std::uint8_t* __restrict pixels, int count, std::uint8_t* const rows[3], int dnaRow,
                 int dnaFrom, std::uint32_t* __restrict histograms, float& sum)
{
    std::uint8_t* __restrict byte0 = rows[0];
    std::uint8_t* __restrict byte1 = rows[1];
    std::uint8_t* __restrict byte2 = rows[2];
    const std::uint8_t* dna = rows[dnaRow];
    int y = 0;
#if ZELVORA_SSE2
    for (; y + 16 <= count; y += 16, pixels += 48) {
        const __m128i t00 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
        const __m128i t01 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 16));
        const __m128i t02 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 32));
        const __m128i t10 = _mm_unpacklo_epi8(t00, _mm_unpackhi_epi64(t01, t01));
        const __m128i t11 = _mm_unpacklo_epi8(_mm_unpackhi_epi64(t00, t00), t02);
        const __m128i t12 = _mm_unpacklo_epi8(t01, _mm_unpackhi_epi64(t02, t02));
        const __m128i t20 = _mm_unpacklo_epi8(t10, _mm_unpackhi_epi64(t11, t11));
        const __m128i t21 = _mm_unpacklo_epi8(_mm_unpackhi_epi64(t10, t10), t12);
        const __m128i t22 = _mm_unpacklo_epi8(t11, _mm_unpackhi_epi64(t12, t12));
        const __m128i t30 = _mm_unpacklo_epi8(t20, _mm_unpackhi_epi64(t21, t21));
        const __m128i t31 = _mm_unpacklo_epi8(_mm_unpackhi_epi64(t20, t20), t22);
        const __m128i t32 = _mm_unpacklo_epi8(t21, _mm_unpackhi_epi64(t22, t22));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(byte0 + y), _mm_unpacklo_epi8(t30, _mm_unpackhi_epi64(t31, t31)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(byte1 + y),
                         _mm_unpacklo_epi8(_mm_unpackhi_epi64(t30, t30), t32));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(byte2 + y), _mm_unpacklo_epi8(t31, _mm_unpackhi_epi64(t32, t32)));
        for (int i = 0; i < 16; i += 4) {
            ++histograms[pixels[3 * i]];
            ++histograms[256 + pixels[3 * i + 3]];
            ++histograms[512 + pixels[3 * i + 6]];
            ++histograms[768 + pixels[3 * i + 9]];
        }
        if constexpr (OneByOne)
            sum = addBackground(sum, dna + y, 16, dnaFrom);
    }
#endif
    const int from = y;
    for (; y < count; ++y, pixels += 3) {
        byte0[y] = pixels[0];
        byte1[y] = pixels[1];
        byte2[y] = pixels[2];
        ++histograms[pixels[0]];
    }
    if constexpr (OneByOne)
        sum = addBackground(sum, dna + from, count - from, dnaFrom);
}

std::uint32_t sumBackground(const std::uint8_t* __restrict groups, const std::uint8_t* __restrict blue, int height)
{
    std::uint32_t sum = 0;
    // The mask keeps the value of a background pixel (group 0) only.
    for (int y = 0; y < height; ++y)
        sum += blue[y] & static_cast<std::uint8_t>(groups[y] - 1);
    return sum;
}

bool validChannelOffset(std::int16_t offset)
{
    return offset >= 0 && offset <= 2;
}

// The first byte value that is DNA under threshold, compared as a real number (256
// when none is, as for a NaN threshold).
int firstDnaValue(float threshold)
{
    int dnaFrom = 0;
    while (dnaFrom < 256 && !IsDna(dnaFrom, threshold))
        ++dnaFrom;
    return dnaFrom;
}

// Paints the edge pixels of column x of the display.
void drawColumnEdges(imaging::ImageHandle display, int x, const std::uint8_t* edges, int height, const Bgr& colour)
{
    for (int y = 0; y < height; ++y) {
        // Most of a column has no edge: skip it eight rows at a time.
        if (y + 8 <= height) {
            std::uint64_t eight;
            std::memcpy(&eight, edges + y, sizeof eight);
            if (eight == 0) {
                y += 7;
                continue;
            }
        }
        if (edges[y])
            imaging::PixelWrite(display, x, y, colour);
    }
}

}  // namespace

PixelMap::PixelMap(AnalysisState& state)
    : state_(state), columnBuffer_(kColumnBytes, 0), columns_(std::make_unique<Column[]>(3)),
      sourceCopy_(std::make_unique<SourceCopy>())
{
}

PixelMap::~PixelMap() = default;

bool PixelMap::readPixelsOf(imaging::ImageHandle source) const
{
    return source != 0 && sourceCopy_->lastSource == source
           && sourceCopy_->lastRevision == imaging::ImageGetRevision(source);
}

bool PixelMap::BuildPixelMap(imaging::ImageHandle source, imaging::ImageHandle display,
                             ChannelHistogram& channelHistogram)
{
    Build build;
    build.source = source;
    build.display = display;
    if (!checkImages(build))
        return false;
    takeImage(build);
    build.dnaFrom = firstDnaValue(state_.thresholdBlue);
    chooseSourceCopy(build);
    // The column scan, the edge marks and the edge paint run fused, column by column.
    scanColumns(build);
    computeBackground(build);
    fillChannelHistogram(build, channelHistogram);
    keepSourceCopy(build);
    return true;
}

bool PixelMap::checkImages(Build& build) const
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bits = 0;
    if (!imaging::ImageIsValid(build.source) || imaging::ImageGetDimensions(build.source, width, height, bits) != 0)
        return false;
    if (bits != 24 || width < 1 || height < 1 || width > kMapSize || height > kMapSize)
        return false;
    std::int32_t displayWidth = 0;
    std::int32_t displayHeight = 0;
    std::int32_t displayBits = 0;
    if (!imaging::ImageIsValid(build.display)
        || imaging::ImageGetDimensions(build.display, displayWidth, displayHeight, displayBits) != 0)
        return false;
    if (displayWidth != width || displayHeight != height || displayBits != 24)
        return false;
    if (!validChannelOffset(state_.dnaChannelOffset) || !validChannelOffset(state_.centromereChannelOffset)
        || !validChannelOffset(state_.telomereChannelOffset))
        return false;
    build.width = width;
    build.height = height;
    build.bits = bits;
    return true;
}

void PixelMap::takeImage(const Build& build)
{
    clearStaleCells(build.width, build.height);
    state_.imageWidth = build.width;
    state_.imageHeight = build.height;
    state_.imageBitsPerPixel = build.bits;
    state_.mapImage = build.display;
}

void PixelMap::chooseSourceCopy(Build& build)
{
    // Pixels the copy holds are taken from it (reuse). Otherwise the build reads
    // the source, into the copy when the last build read the same pixels (fill;
    // not without memory for it) and else into the working columns.
    SourceCopy& copy = *sourceCopy_;
    build.revision = imaging::ImageGetRevision(build.source);
    build.reuse = copy.columns != nullptr && copy.holds(build.source, build.revision, build.width, build.height);
    build.fill = !build.reuse && copy.lastSource == build.source && copy.lastRevision == build.revision;
    copy.lastSource = build.source;
    copy.lastRevision = build.revision;
    if (build.fill && copy.columns == nullptr) {
        try {
            copy.columns = std::make_unique_for_overwrite<SourceCopy::Planes[]>(kMapSize);
        } catch (const std::bad_alloc&) {
            build.fill = false;
        }
    }
    if (build.fill)
        copy.revision = 0;  // holds nothing until it is complete
}

void PixelMap::scanColumns(Build& build)
{
    // One pass over the columns, each read once: column x is finished (edges,
    // cells, edge paint) once column x+1 is known. A DNA column stands in for the
    // columns beyond the image.
    const int width = build.width;
    const int height = build.height;
    Column* left = &columns_[0];
    Column* mid = &columns_[1];
    Column* right = &columns_[2];
    std::fill(left->groups.begin(), left->groups.end(), std::uint8_t{1});
    prepareColumn(build, 0, *mid);
    for (int x = 0; x < width; ++x) {
        if (x + 1 < width) {
            prepareColumn(build, x + 1, *right);
        } else {
            std::fill(right->groups.begin(), right->groups.end(), std::uint8_t{1});
        }

        std::uint8_t* edges = mid->edges.data();
        markColumnEdges(left->groups.data(), mid->groups.data(), right->groups.data(), edges, height);

        storeColumn(state_.pixelMap[x], *mid, height);

        drawColumnEdges(build.display, x, edges, height, state_.edgeColor);

        Column* oldLeft = left;
        left = mid;
        mid = right;
        right = oldLeft;
    }
}

void PixelMap::prepareColumn(Build& build, int x, Column& column)
{
    // Every partial sum of a column stays an exact integer when even a column
    // of 255s would not pass 2^24; from the first column that might, the float
    // sum goes on one value at a time.
    Build::BackgroundSum& background = build.background;
    const int height = build.height;
    if (background.exact
        && background.exactSum + 255u * static_cast<std::uint32_t>(height) > Build::BackgroundSum::kExactFloatIntegers) {
        background.exact = false;
        background.sum = static_cast<float>(background.exactSum);
    }
    float* oneByOneSum = background.exact ? nullptr : &background.sum;
    SourceCopy& copy = *sourceCopy_;
    SourceCopy::Planes& planes = build.reuse || build.fill ? copy.columns[x] : column.bytes;
    std::uint8_t* const rows[3] = {planes[0].data(), planes[1].data(), planes[2].data()};
    int count = 0;
    if (build.reuse) {
        count = copy.counts[x];
        if (oneByOneSum != nullptr)
            *oneByOneSum = addBackground(*oneByOneSum, rows[state_.dnaChannelOffset], count, build.dnaFrom);
    } else {
        count = loadColumn(build.source, x, rows, build.dnaFrom, build.histograms.data(), oneByOneSum);
        if (build.fill)
            copy.counts[x] = count;
    }
    classifyColumn(column, rows, count, build.dnaFrom);
    const std::uint8_t* groups = column.groups.data() + 1;
    background.count += height - countDna(groups, height);
    if (background.exact)
        background.exactSum += sumBackground(groups, column.blue, height);
}

void PixelMap::computeBackground(Build& build)
{
    Build::BackgroundSum& background = build.background;
    if (background.exact)
        background.sum = static_cast<float>(background.exactSum);
    // With no background pixel there is no mean; nothing is subtracted then.
    state_.dnaBackground =
        background.count > 0 ? background.sum / static_cast<float>(background.count) : 0.0f;
}

void PixelMap::fillChannelHistogram(const Build& build, ChannelHistogram& channelHistogram) const
{
    if (build.reuse) {
        for (int v = 0; v < 256; ++v)
            channelHistogram[v] = sourceCopy_->histogram[v];
    } else {
        for (int v = 0; v < 256; ++v)
            channelHistogram[v] = build.histograms[v] + build.histograms[256 + v] + build.histograms[512 + v]
                                  + build.histograms[768 + v];
    }
}

void PixelMap::keepSourceCopy(const Build& build)
{
    if (!build.fill)
        return;
    SourceCopy& copy = *sourceCopy_;
    for (int v = 0; v < 256; ++v)
        copy.histogram[v] = build.histograms[v] + build.histograms[256 + v] + build.histograms[512 + v]
                            + build.histograms[768 + v];
    copy.source = build.source;
    copy.revision = build.revision;
    copy.width = build.width;
    copy.height = build.height;
}

bool PixelMap::BuildPixelMap(const ViewContext& view)
{
    if (!BuildPixelMap(view.mapSource(), view.documentImage, view.fields.channelHistogram))
        return false;
    view.notifications.ensureStatisticWindow();
    return true;
}

int PixelMap::loadColumn(imaging::ImageHandle source, int x, std::uint8_t* const rows[3], int dnaFrom,
                         std::uint32_t* histograms, float* oneByOneSum)
{
    const int height = state_.imageHeight;
    const int count = readColumn(source, x);
    float unused = 0.0f;
    if (oneByOneSum != nullptr)
        splitColumn<true>(columnBuffer_.data(), count, rows, state_.dnaChannelOffset, dnaFrom, histograms, *oneByOneSum);
    else
        splitColumn<false>(columnBuffer_.data(), count, rows, state_.dnaChannelOffset, dnaFrom, histograms, unused);
    // Rows the library did not deliver stay cleared cells: values 0, background.
    for (int i = 0; i < 3; ++i)
        std::fill(rows[i] + count, rows[i] + height, std::uint8_t{0});
    return count;
}

void PixelMap::classifyColumn(Column& column, std::uint8_t* const rows[3], int count, int dnaFrom)
{
    const int height = state_.imageHeight;
    column.red = rows[state_.centromereChannelOffset];
    column.green = rows[state_.telomereChannelOffset];
    column.blue = rows[state_.dnaChannelOffset];

    std::uint8_t* groups = column.groups.data() + 1;
    if (dnaFrom > 255) {
        std::fill(groups, groups + height, std::uint8_t{0});
    } else {
        // Compared as bytes, sixteen to an instruction.
        const std::uint8_t from = static_cast<std::uint8_t>(dnaFrom);
        const std::uint8_t* blue = column.blue;
        for (int y = 0; y < height; ++y)
            groups[y] = blue[y] >= from ? 1 : 0;
    }
    for (int y = count; y < height; ++y)
        groups[y] = 0;
    column.groups[0] = 1;
    column.groups[height + 1] = 1;
    column.count = count;
}

void PixelMap::clearStaleCells(int newWidth, int newHeight)
{
    // Cells beyond the image are cleared; only a previous, larger build can have
    // left anything there, and only within its own bounds.
    const int oldWidth = std::clamp(state_.imageWidth, 0, kMapSize);
    const int oldHeight = std::clamp(state_.imageHeight, 0, kMapSize);
    if (oldHeight > newHeight) {
        for (int x = 0; x < std::min(oldWidth, newWidth); ++x)
            std::memset(&state_.pixelMap[x][newHeight], 0, sizeof(PixelInfo) * (oldHeight - newHeight));
    }
    for (int x = newWidth; x < oldWidth; ++x)
        std::memset(&state_.pixelMap[x][0], 0, sizeof(PixelInfo) * oldHeight);
}

int PixelMap::readColumn(imaging::ImageHandle source, int x)
{
    std::uint8_t* buffer = columnBuffer_.data();
    std::int32_t count = 0;
    if (imaging::PixelReadColumn(source, x, 0, state_.imageHeight - 1, buffer, kColumnBytes, count) != 0)
        return 0;
    return std::clamp<std::int32_t>(count, 0, state_.imageHeight);
}

void PixelMap::ScanColumn(imaging::ImageHandle source, int x, ChannelHistogram& channelHistogram)
{
    if (x < 0 || x >= state_.imageWidth || x >= kMapSize)
        return;
    if (!validChannelOffset(state_.dnaChannelOffset) || !validChannelOffset(state_.centromereChannelOffset)
        || !validChannelOffset(state_.telomereChannelOffset))
        return;
    const int count = readColumn(source, x);
    const std::uint8_t* pixels = columnBuffer_.data();
    PixelInfo* column = state_.pixelMap[x];
    for (int y = 0; y < count; ++y) {
        const std::uint8_t* b = pixels + 3 * y;
        channelHistogram[b[0]] += 1.0;
        const std::uint8_t blue = b[state_.dnaChannelOffset];
        const std::int16_t group = IsDna(blue, state_.thresholdBlue) ? kDna : kBackground;
        column[y] = makeCell(b[state_.centromereChannelOffset], b[state_.telomereChannelOffset], blue, group, 0, -1);
    }
    for (int y = count; y < state_.imageHeight; ++y)
        column[y] = makeCell(0, 0, 0, kBackground, 0, 0);
}

void PixelMap::MarkEdges()
{
    const int width = std::min<int>(state_.imageWidth, kMapSize);
    const int height = std::min<int>(state_.imageHeight, kMapSize);
    auto mark = [](PixelInfo& a, PixelInfo& b) {
        if (a.group != b.group) {
            if (a.group > 0)
                a.isEdge = 1;
            else
                b.isEdge = 1;
        }
    };
    for (int x = 0; x < width; ++x)
        for (int y = 0; y + 1 < height; ++y)
            mark(state_.pixelMap[x][y], state_.pixelMap[x][y + 1]);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x + 1 < width; ++x)
            mark(state_.pixelMap[x][y], state_.pixelMap[x + 1][y]);
}

void PixelMap::ComputeBackground()
{
    const int width = std::min<int>(state_.imageWidth, kMapSize);
    const int height = std::min<int>(state_.imageHeight, kMapSize);
    float sum = 0.0f;
    std::int32_t count = 0;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const PixelInfo& cell = state_.pixelMap[x][y];
            if (cell.group == kBackground) {
                sum += static_cast<float>(cell.blue);
                ++count;
            }
        }
    }
    // With no background pixel there is no mean; nothing is subtracted then.
    state_.dnaBackground = count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

void PixelMap::DrawEdges(imaging::ImageHandle image)
{
    const int width = std::min<int>(state_.imageWidth, kMapSize);
    const int height = std::min<int>(state_.imageHeight, kMapSize);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (state_.pixelMap[x][y].isEdge == 1)
                imaging::PixelWrite(image, x, y, state_.edgeColor);
}

void PixelMap::SetPixelGroup(imaging::ImageHandle /*image*/, int x, int y, std::int16_t groupCode)
{
    if (PixelInfo* cell = state_.cellAt(x, y))
        cell->group = groupCode;
}

void PixelMap::PaintGroupPixel(imaging::ImageHandle image, int x, int y)
{
    PixelInfo* cell = state_.cellAt(x, y);
    const int groupCode = state_.selectGroup;
    if (cell == nullptr || (groupCode != kGroupA && groupCode != kGroupB))
        return;
    const std::int32_t last = *state_.lastIndex(groupCode);
    cell->group = static_cast<std::int16_t>(groupCode);
    cell->nucleiIndex = static_cast<std::int16_t>(last);
    // The nucleus's rectangle grows with every pixel it is given, so scans over
    // its pixels can stay inside it.
    if (last >= 0 && last < kMaxNuclei)
        state_.group(groupCode)[last].extent.add(x, y);
    imaging::PixelWrite(image, x, y, groupCode == kGroupA ? state_.groupAColor : state_.groupBColor);
}

void PixelMap::ResetPixel(imaging::ImageHandle image, int x, int y)
{
    PixelInfo* cell = state_.cellAt(x, y);
    if (cell == nullptr)
        return;
    cell->group = kDna;
    cell->nucleiIndex = -1;
    imaging::PixelWrite(image, x, y, state_.edgeColor);
}

}  // namespace zelvora
