#pragma once
// The pixel map of the analysed image: its build from the loaded pixels (channel
// values through the channel roles, DNA class by the DNA threshold, edge flags,
// mean background), the edge paint, and the single-pixel operations of the tracing
// and storing of nuclei.

#include "core/AnalysisState.h"
#include "core/ViewContext.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zelvora {

class PixelMap {
public:
    using ChannelHistogram = std::array<double, 256>;

    explicit PixelMap(AnalysisState& state);
    ~PixelMap();
    PixelMap(const PixelMap&) = delete;
    PixelMap& operator=(const PixelMap&) = delete;

    // Rebuilds the map, the background mean and the edge paint for a view: reads its
    // analysis copy (else its document image), paints the edges into its document
    // image and refills its channel histogram, as the form below. A build ends by
    // making the view's Statistic Summary window.
    [[nodiscard]] bool BuildPixelMap(const ViewContext& view);
    // The build itself, for no view. Channel values are read from `source` (the
    // document's untouched pixels) and the edges painted into `display`; the two may
    // be the same image. channelHistogram is cleared, then counts the first byte of
    // every pixel. Refuses, changing nothing, anything but a valid 24-bit image of at
    // most 1280 x 1280 pixels with a display of its size.
    // A build of a source whose pixels the last build read too keeps a copy of them
    // (about 5 MB), and builds of the same pixels take them from there.
    [[nodiscard]] bool BuildPixelMap(imaging::ImageHandle source, imaging::ImageHandle display,
                                     ChannelHistogram& channelHistogram);

    // The last build read source's pixels as they are now: the cells still hold them.
    [[nodiscard]] bool readPixelsOf(imaging::ImageHandle source) const;

    // The build's steps one at a time, over imageWidth x imageHeight as set by the
    // last build. A build runs them fused in one pass with the same results.
    void ScanColumn(imaging::ImageHandle source, int x, ChannelHistogram& channelHistogram);
    void MarkEdges();
    void ComputeBackground();
    void DrawEdges(imaging::ImageHandle image);

    // Single-pixel operations; nothing happens outside the image of the map.
    void SetPixelGroup(imaging::ImageHandle image, int x, int y, std::int16_t groupCode);
    void PaintGroupPixel(imaging::ImageHandle image, int x, int y);
    void ResetPixel(imaging::ImageHandle image, int x, int y);

    // Working storage of a build, one image column (defined with the build).
    struct Column;

private:
    // The source's pixels as the last build read them, column by column in the
    // three byte planes of a Column, and what they were read from (defined with
    // the build).
    struct SourceCopy;
    // What one build carries from step to step (defined with the build).
    struct Build;

    // The steps of a build, in their order:

    // Takes the images' dimensions; false, changing nothing, for images the map
    // cannot be built from.
    [[nodiscard]] bool checkImages(Build& build) const;
    // Makes the image the map's: clears the cells beyond it and keeps its dimensions.
    void takeImage(const Build& build);
    // Whether the build takes the pixels from the source copy or keeps them in it.
    void chooseSourceCopy(Build& build);
    // Scans every column into the map, marks its edges and paints them, counting the
    // histogram and the background as it goes.
    void scanColumns(Build& build);
    // Reads (or takes from the copy) and classifies column x into column, counts its
    // histogram and adds its background.
    void prepareColumn(Build& build, int x, Column& column);
    // The mean background from the build's sum.
    void computeBackground(Build& build);
    void fillChannelHistogram(const Build& build, ChannelHistogram& channelHistogram) const;
    // Keeps the pixels read as the source copy, when the build filled it.
    void keepSourceCopy(const Build& build);

    void clearStaleCells(int newWidth, int newHeight);
    // Reads column x of source into columnBuffer_; the number of pixels read.
    int readColumn(imaging::ImageHandle source, int x);
    // Reads column x and splits its bytes into rows (three planes of kMapSize),
    // zero below the pixels read; counts the first byte of each pixel into
    // histograms (four interleaved tables) and, given oneByOneSum, adds the
    // background values to it one at a time. The number of pixels read.
    int loadColumn(imaging::ImageHandle source, int x, std::uint8_t* const rows[3], int dnaFrom,
                   std::uint32_t* histograms, float* oneByOneSum);
    // Points column at the planes in rows, count of them read, and classifies its
    // pixels.
    void classifyColumn(Column& column, std::uint8_t* const rows[3], int count, int dnaFrom);

    AnalysisState& state_;
    // One column of pixels, 3 bytes each, reused by every read.
    std::vector<std::uint8_t> columnBuffer_;
    // Three neighbouring columns during a build.
    std::unique_ptr<Column[]> columns_;
    std::unique_ptr<SourceCopy> sourceCopy_;
};

}  // namespace zelvora
