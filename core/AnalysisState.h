#pragma once
// The analysis state the whole process shares: the pixel map of the analysed image,
// the two nucleus groups and the work record, thresholds, channel roles, the method
// in force, the workflow flags and the paint colours. One object, held by the
// analysis engine, whose operations alone write it; views and dialogs read it.

#include "core/Methods.h"
#include "platform/imaging/ImageLibrary.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace zelvora {

inline constexpr int kMapSize = 1280;          // pixel map columns and rows
inline constexpr int kMaxNuclei = 60;          // records per group
inline constexpr int kMaxBlocks = 3072;        // outline blocks per nucleus
inline constexpr int kMaxBlockX = 256;         // x positions per block
inline constexpr int kMaxBranches = 513;       // tracing branch stack entries 0..512
inline constexpr int kMethodNameSize = 24;
// Thresholds and spot offsets are channel values: every step keeps them in 0..kMaxThreshold.
inline constexpr float kMaxThreshold = 255.0f;

// Group codes of a pixel-map cell.
inline constexpr std::int16_t kBackground = 0;
inline constexpr std::int16_t kDna = 1;
inline constexpr std::int16_t kGroupA = 2;
inline constexpr std::int16_t kGroupB = 3;

// Channel colour codes of the probes.
inline constexpr std::int16_t kColorRed = 0;
inline constexpr std::int16_t kColorGreen = 1;
inline constexpr std::int16_t kColorAbsent = -1;

struct PixelInfo {
    std::int16_t red;     // byte at centromereChannelOffset
    std::int16_t green;   // byte at telomereChannelOffset
    std::int16_t blue;    // byte at dnaChannelOffset
    std::int16_t group;   // kBackground, kDna, kGroupA, kGroupB
    std::int32_t isEdge;  // DNA pixel with a background 4-neighbour at the last build
    std::int16_t nucleiIndex;  // owning record in its group's table, -1 none
};

struct OutlineBlock {
    std::int16_t y;
    std::int16_t x[kMaxBlockX];
    std::int16_t lastX;  // -1 none
};

struct PointI32 {
    std::int32_t x;
    std::int32_t y;
};

// The rectangle of map cells given to one nucleus (its outline and fill). Never
// stored in a file: it lets every scan over a nucleus visit only its cells,
// in the same column-by-column order as a scan of the whole map. Widened by every
// operation that gives cells to a nucleus, moved with the record.
struct CellExtent {
    std::int32_t valid;  // 0: no cell given yet (a zero-filled record)
    std::int32_t minX, minY, maxX, maxY;

    void add(int x, int y)
    {
        if (!valid) {
            valid = 1;
            minX = maxX = x;
            minY = maxY = y;
            return;
        }
        if (x < minX) minX = x;
        if (x > maxX) maxX = x;
        if (y < minY) minY = y;
        if (y > maxY) maxY = y;
    }
};

struct NucleiRecord {
    PointI32 loopStart;
    OutlineBlock blocks[kMaxBlocks];
    std::int16_t lastBlock;  // -1 none
    // 32-bit bins: a large nucleus can hold more than 65535 pixels of one value.
    std::uint32_t centromereHistogram[256];
    std::uint32_t telomereHistogram[256];
    std::uint32_t dnaHistogram[256];
    float telomereLevels[5];
    float centromereLevels[5];
    std::int32_t hasPositiveSpot;
    std::int32_t tagMark;
    MethodValues methodValues;
    CellExtent extent;
};
static_assert(offsetof(NucleiRecord, methodValues) == offsetof(NucleiRecord, tagMark) + sizeof(std::int32_t));

using Bgr = imaging::PixelValue;  // blue, green, red

// Copies a record whole, but for the outline entries past its last block and last x,
// which nothing reads (a record is 1.6 MB, its outline mostly a few kB).
void CopyRecord(NucleiRecord& to, const NucleiRecord& from);

class AnalysisState {
public:
    // The state is large (the map and 121 records of 3072 blocks); it is made
    // zero-filled without touching its pages, like static storage.
    [[nodiscard]] static std::unique_ptr<AnalysisState> create();
    static void operator delete(void* p);

    AnalysisState(const AnalysisState&) = delete;
    AnalysisState& operator=(const AnalysisState&) = delete;

    // The cell at (x, y); outside the map's image a background cell.
    [[nodiscard]] const PixelInfo& cell(int x, int y) const
    {
        return inside(x, y) ? pixelMap[x][y] : kOutsideCell;
    }
    // Writable cell, nullptr outside the image the map was built from.
    [[nodiscard]] PixelInfo* cellAt(int x, int y) { return inside(x, y) ? &pixelMap[x][y] : nullptr; }
    [[nodiscard]] bool inside(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < imageWidth && y < imageHeight;
    }

    [[nodiscard]] NucleiRecord* group(int groupCode)
    {
        return groupCode == kGroupA ? nucleiA : groupCode == kGroupB ? nucleiB : nullptr;
    }
    [[nodiscard]] std::int32_t* lastIndex(int groupCode)
    {
        return groupCode == kGroupA ? &lastNucleiA : groupCode == kGroupB ? &lastNucleiB : nullptr;
    }
    // A threshold is being adjusted: wheel and keys move it, a left click commits it.
    [[nodiscard]] bool adjustingThreshold() const { return adjustingBlue || adjustingGreen || adjustingRed; }

    // The reset a new document window makes. The thresholds, the exclude-holes
    // flag and the groups are kept while an analysis file awaits its replay, and when
    // keepAnalysis is set (a further window onto the image the map was built from);
    // otherwise the groups are emptied as forgetGroups() does.
    void resetForNewView(bool keepAnalysis = false);
    // Empties both groups and gives the map's cells of their nuclei back to plain DNA
    // (releaseNucleusCells), so that nothing shows, measures or removes a nucleus that
    // no group holds any more.
    void forgetGroups();
    // Every map cell of a nucleus (group A or B) becomes plain DNA: group code 1,
    // nucleus index -1. The groups themselves and the image's pixels stay.
    void releaseNucleusCells();
    void setMethodNames();

    // ---- pixel map of the analysed image -------------------------------------
    // Dimensions of the image the map was last built from; only a build changes them.
    std::int32_t imageWidth = 0;
    std::int32_t imageHeight = 0;
    std::int32_t imageBitsPerPixel = 0;
    imaging::ImageHandle mapImage = 0;  // displayed image of the last build (0 none)
    PixelInfo pixelMap[kMapSize][kMapSize];  // [x][y]

    // ---- nucleus groups --------------------------------------------------------
    NucleiRecord nucleiA[kMaxNuclei];
    NucleiRecord nucleiB[kMaxNuclei];
    std::int32_t lastNucleiA = -1;
    std::int32_t lastNucleiB = -1;
    NucleiRecord currentNuclei;

    // ---- methods ---------------------------------------------------------------
    Method currentMethod = Method::Top5Bot20;
    char methodNames[kMethodCount][kMethodNameSize];

    // ---- group statistics ----------------------------------------------------------
    // Written only by a successful fill of the Statistic Summary; the export writes what
    // the last one left. Group 0 is A, 1 is B.
    MethodValues groupMean[2];    // [group][quantity][method]
    MethodValues groupStd[2];     // [group][quantity][method]
    QuantityValues ratioAB;       // [method][quantity]
    QuantityValues ratioErrorAB;  // [method][quantity]
    std::int32_t statRow = -1;  // last grid row used by the fill under way

    // ---- thresholds --------------------------------------------------------------
    float thresholdBlue = 50.0f;
    float thresholdGreen = 50.0f;
    float thresholdRed = 50.0f;
    float dnaBackground = 0.0f;

    // ---- channel roles: the Image Colors dialog's defaults ---------------------
    // (DNA blue, centromere red, telomere green)
    std::int16_t centromereColor = kColorRed;
    std::int16_t telomereColor = kColorGreen;
    std::int16_t dnaChannelOffset = 0;
    std::int16_t centromereChannelOffset = 2;
    std::int16_t telomereChannelOffset = 1;

    // ---- selection state -----------------------------------------------------------
    std::int32_t selectGroup = 0;
    std::int32_t selectMode = 0;
    std::int32_t analysedIndex = 0;
    std::int32_t excludeDonutHoles = 0;
    PointI32 branchs[kMaxBranches];
    std::int32_t branchTop = -1;

    // ---- workflow flags ----------------------------------------------------------
    std::int32_t adjustingBlue = 0;
    std::int32_t adjustingGreen = 0;
    std::int32_t adjustingRed = 0;
    std::int32_t lastSelectionOk = 1;
    std::int32_t spotPromptOff = 0;
    std::int32_t greenAutoDecrement = 0;
    std::int32_t redAutoDecrement = 0;
    std::int32_t redAcceptAsIs = 0;
    std::int32_t showDoublePositive = 0;
    std::int32_t tagGreenPositive = 0;
    std::int32_t tagRedPositive = 0;
    std::int32_t exportPending = 0;
    std::int32_t analysisLoaded = 0;
    // Shared with the shell: an image open has begun; the next idle pass closes the
    // surplus window of an analysis-file open.
    std::int32_t imageOpened = 0;
    std::int32_t closePending = 0;

    // ---- tags --------------------------------------------------------------------------
    // The kit's result of the last tag made, kept for the record and not acted on.
    std::int32_t lastImageError = 0;

    // ---- paint colours (blue, green, red) ------------------------------------------
    Bgr edgeColor{0, 240, 240};
    Bgr removedEdgeColor{0, 255, 255};
    Bgr groupAColor{255, 0, 255};
    Bgr groupBColor{255, 255, 0};
    Bgr greenSpotOutlineColor{255, 0, 0};
    Bgr redSpotOutlineColor{0, 200, 200};
    Bgr doublePositiveOutlineColor{255, 255, 255};

private:
    AnalysisState();
    static const PixelInfo kOutsideCell;
};

}  // namespace zelvora
