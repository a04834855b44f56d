/*
 * Creates, copies and resets the shared state. create puts the object in calloc'd memory, and the
 * class's operator delete frees it, so the unique_ptr's delete matches calloc. CopyRecord copies
 * only the used outline entries, then every field from lastBlock on byte for byte. resetForNewView
 * restores colours, method and flags, and keeps thresholds and groups only while a file is loaded
 * or keepAnalysis is set. forgetGroups releases the map cells before emptying the groups.
 */
#include "core/AnalysisState.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace zelvora {

void CopyRecord(NucleiRecord& to, const NucleiRecord& from)
{
    // Copying a record onto itself would make the memcpy calls overlap, so it returns at once.
    if (&to == &from)
        return;
    to.loopStart = from.loopStart;
    // Clamped so that a damaged lastBlock or lastX cannot index past the tables. Example: a
    // lastBlock of -1 copies no blocks.
    const int blocks = std::clamp<int>(from.lastBlock + 1, 0, kMaxBlocks);
    for (int b = 0; b < blocks; ++b) {
        const OutlineBlock& source = from.blocks[b];
        OutlineBlock& target = to.blocks[b];
        target.y = source.y;
        target.lastX = source.lastX;
        const int xs = std::clamp<int>(source.lastX + 1, 0, kMaxBlockX);
        std::memcpy(target.x, source.x, sizeof(std::int16_t) * static_cast<std::size_t>(xs));
    }
    static_assert(std::is_standard_layout_v<NucleiRecord>);
    // This copies the histograms, levels, flags, methodValues and extent. It relies on lastBlock
    // following blocks, and every field after it belonging to the tail.
    constexpr std::size_t tail = offsetof(NucleiRecord, lastBlock);
    std::memcpy(reinterpret_cast<char*>(&to) + tail, reinterpret_cast<const char*>(&from) + tail,
                sizeof(NucleiRecord) - tail);
}

const PixelInfo AnalysisState::kOutsideCell{0, 0, 0, kBackground, 0, -1};

std::unique_ptr<AnalysisState> AnalysisState::create()
{
    // calloc hands out fresh zero pages for a block this large, so the tables cost
    // nothing until they are used; the constructor sets only the scalar fields.
    void* memory = std::calloc(1, sizeof(AnalysisState));
    // A null from calloc is reported as new would report it.
    if (memory == nullptr)
        throw std::bad_alloc();
    return std::unique_ptr<AnalysisState>(new (memory) AnalysisState());
}

void AnalysisState::operator delete(void* p)
{
    // Pairs with the calloc in create.
    std::free(p);
}

AnalysisState::AnalysisState()
{
    setMethodNames();
}

void AnalysisState::setMethodNames()
{
    // Zeroing first pads every name. Copying at most kMethodNameSize - 1 bytes keeps each name
    // terminated.
    std::memset(methodNames, 0, sizeof methodNames);
    for (const Method m : kMethods)
        std::strncpy(methodNames[indexOf(m)], methodName(m), kMethodNameSize - 1);
}

void AnalysisState::resetForNewView(bool keepAnalysis)
{
    if (!analysisLoaded && !keepAnalysis) {
        thresholdRed = 50.0f;
        thresholdGreen = 50.0f;
        thresholdBlue = 50.0f;
        forgetGroups();
        excludeDonutHoles = 0;
    }
    edgeColor = {0, 240, 240};
    doublePositiveOutlineColor = {255, 255, 255};
    greenSpotOutlineColor = {255, 0, 0};
    redSpotOutlineColor = {0, 200, 200};
    removedEdgeColor = {0, 255, 255};
    spotPromptOff = 0;
    groupAColor = {255, 0, 255};
    groupBColor = {255, 255, 0};
    currentMethod = Method::Top5Bot20;
    setMethodNames();
    showDoublePositive = 0;
    tagGreenPositive = 0;
    tagRedPositive = 0;
    lastSelectionOk = 1;
}

void AnalysisState::forgetGroups()
{
    // Cells go back to DNA first, so no cell keeps a nucleiIndex into an emptied group.
    releaseNucleusCells();
    lastNucleiA = -1;
    lastNucleiB = -1;
}

void AnalysisState::releaseNucleusCells()
{
    // A build clears the whole map and only cells inside the image change after it,
    // so no nucleus cell lies beyond the image's width and height.
    const int width = std::clamp<int>(imageWidth, 0, kMapSize);
    const int height = std::clamp<int>(imageHeight, 0, kMapSize);
    for (int x = 0; x < width; ++x) {
        PixelInfo* column = pixelMap[x];
        for (int y = 0; y < height; ++y) {
            PixelInfo& cell = column[y];
            if (cell.group == kGroupA || cell.group == kGroupB) {
                cell.group = kDna;
                cell.nucleiIndex = -1;
            }
        }
    }
}

}  // namespace zelvora
