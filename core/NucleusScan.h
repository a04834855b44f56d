#pragma once
// The scan over one nucleus's cells that the measurement, the spot checks, the spot
// outlines and the removal of a nucleus share: the rectangle it visits and the
// prefetch of its columns.

#include "core/AnalysisState.h"

#include <algorithm>

namespace zelvora {

// The columns x0..x1 and rows y0..y1 a scan over one nucleus visits (empty when
// x0 > x1 or y0 > y1). With wholeMap, or when the record has no extent yet, the
// whole image; otherwise the record's extent clipped to the image. Rows stop at
// lastRow. Every scan visits them column by column (x outer, y inner), so sums
// come out the same either way.
struct ScanRect {
    int x0, x1, y0, y1;
};

[[nodiscard]] inline ScanRect nucleusScanRect(const AnalysisState& state, const CellExtent& extent, int lastRow,
                                              bool wholeMap)
{
    ScanRect r{0, std::min<int>(state.imageWidth, kMapSize) - 1, 0,
               std::min({lastRow, static_cast<int>(state.imageHeight) - 1, kMapSize - 1})};
    if (wholeMap || !extent.valid)
        return r;
    r.x0 = std::max(r.x0, static_cast<int>(extent.minX));
    r.x1 = std::min(r.x1, static_cast<int>(extent.maxX));
    r.y0 = std::max(r.y0, static_cast<int>(extent.minY));
    r.y1 = std::min(r.y1, static_cast<int>(extent.maxY));
    return r;
}

// Asks for the cells of column x of the rectangle ahead of its scan: the columns of a
// nucleus lie a whole map column apart, too short a run for the hardware to foresee.
inline void prefetchColumn(const AnalysisState& state, const ScanRect& r, int x)
{
    if (x > r.x1)
        return;
    const PixelInfo* column = state.pixelMap[x];
    for (int y = r.y0; y <= r.y1; y += 4)
        __builtin_prefetch(column + y);
    __builtin_prefetch(column + r.y1);
}

}  // namespace zelvora
