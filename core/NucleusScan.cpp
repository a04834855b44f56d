/*
 * Gathers an outline's span ends by taking the block cells that lie in fillable rows and columns,
 * then sorting them row by row and left to right and dropping repeats.
 */
#include "core/NucleusScan.h"

namespace zelvora {

void outlineSpanEnds(const AnalysisState& state, const NucleiRecord& outline, std::vector<PointI32>& ends)
{
    const int width = std::min<int>(state.imageWidth, kMapSize);
    const int height = std::min<int>(state.imageHeight, kMapSize);
    // Clamping lastBlock and lastX keeps each index inside the fixed block arrays, even when a
    // record's counts run past them.
    const int lastBlock = std::min<int>(outline.lastBlock, kMaxBlocks - 1);
    ends.clear();
    for (int b = 0; b <= lastBlock; ++b) {
        const OutlineBlock& block = outline.blocks[b];
        if (block.y <= 0 || block.y >= height)
            continue;
        const int lastX = std::min<int>(block.lastX, kMaxBlockX - 1);
        for (int i = 0; i <= lastX; ++i)
            if (block.x[i] >= 0 && block.x[i] <= width - 2)
                ends.push_back({block.x[i], block.y});
    }
    std::sort(ends.begin(), ends.end(),
              [](const PointI32& a, const PointI32& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    // std::unique drops only adjacent repeats, so it must come after the sort for each cell to
    // appear once.
    ends.erase(std::unique(ends.begin(), ends.end(),
                           [](const PointI32& a, const PointI32& b) { return a.x == b.x && a.y == b.y; }),
               ends.end());
}

}  // namespace zelvora
