/*
 * Whole-map versions of the two nucleus scans, which wholeMapScans bundles into a NucleusScans.
 * wholeMapWalk lists every map cell holding the given group and index, column by column, down to
 * lastRow. wholeRowSpanEnds lists, row by row, the columns an outline's blocks cover. Both clip
 * their bounds to the image size and kMapSize.
 */
#include "core/WholeMapScans.h"

#include <algorithm>

namespace zelvora {

void wholeMapWalk(const AnalysisState& state, int lastRow, int groupCode, int index, std::vector<PointI32>& cells)
{
    cells.clear();
    const int width = std::min<int>(state.imageWidth, kMapSize);
    // The last row is the smallest of lastRow, the image's last row and the map's last row.
    const int lastY = std::min({lastRow, static_cast<int>(state.imageHeight) - 1, kMapSize - 1});
    for (int x = 0; x < width; ++x)
        for (int y = 0; y <= lastY; ++y) {
            const PixelInfo& cell = state.pixelMap[x][y];
            if (cell.group == groupCode && cell.nucleiIndex == index)
                cells.push_back({x, y});
        }
}

void wholeRowSpanEnds(const AnalysisState& state, const NucleiRecord& outline, std::vector<PointI32>& ends)
{
    const int width = std::min<int>(state.imageWidth, kMapSize);
    const int height = std::min<int>(state.imageHeight, kMapSize);
    const int lastBlock = std::min<int>(outline.lastBlock, kMaxBlocks - 1);
    // rowFlag picks the rows holding any block, so the column pass runs only for those. columnFlag
    // is cleared for each row because several blocks can share one row.
    bool rowFlag[kMapSize] = {};
    bool columnFlag[kMapSize];
    for (int b = 0; b <= lastBlock; ++b)
        if (outline.blocks[b].y > 0 && outline.blocks[b].y < kMapSize)
            rowFlag[outline.blocks[b].y] = true;
    ends.clear();
    for (int y = 0; y < height; ++y) {
        if (!rowFlag[y])
            continue;
        std::fill(std::begin(columnFlag), std::end(columnFlag), false);
        for (int b = 0; b <= lastBlock; ++b) {
            const OutlineBlock& block = outline.blocks[b];
            if (block.y != y)
                continue;
            const int lastX = std::min<int>(block.lastX, kMaxBlockX - 1);
            for (int i = 0; i <= lastX; ++i)
                if (block.x[i] >= 0 && block.x[i] < kMapSize)
                    columnFlag[block.x[i]] = true;
        }
        for (int x = 0; x <= width - 2; ++x)
            if (columnFlag[x])
                ends.push_back({x, y});
    }
}

NucleusScans wholeMapScans()
{
    NucleusScans scans;
    scans.walk = wholeMapWalk;
    scans.spanEnds = wholeRowSpanEnds;
    return scans;
}

}  // namespace zelvora
