#pragma once
// The walk over one nucleus's cells that the measurement, the spot checks, the spot
// outlines and the removal and renumbering of a nucleus share: the rectangle it
// visits and the walk itself; the walk over a group's records that the spot checks
// and the spot outlines share; and the span ends of an outline the measurement fills
// between.

#include "core/AnalysisState.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace zelvora {

// The columns x0..x1 and rows y0..y1 a scan over one nucleus visits (empty when
// x0 > x1 or y0 > y1): the record's extent clipped to the image, or the whole image
// when the record has no extent yet. Rows stop at lastRow. Every scan visits them
// column by column (x outer, y inner), so sums come out the same as over the whole
// map.
struct ScanRect {
    int x0, x1, y0, y1;
};

[[nodiscard]] inline ScanRect nucleusScanRect(const AnalysisState& state, const CellExtent& extent, int lastRow)
{
    ScanRect r{0, std::min<int>(state.imageWidth, kMapSize) - 1, 0,
               std::min({lastRow, static_cast<int>(state.imageHeight) - 1, kMapSize - 1})};
    if (!extent.valid)
        return r;
    r.x0 = std::max(r.x0, static_cast<int>(extent.minX));
    r.x1 = std::min(r.x1, static_cast<int>(extent.maxX));
    r.y0 = std::max(r.y0, static_cast<int>(extent.minY));
    r.y1 = std::min(r.y1, static_cast<int>(extent.maxY));
    return r;
}

// The cells of an outline that can start or end a span of its fill, row by row and
// left to right, each once: row 0 is never filled and a cell in the last column
// never starts or ends a span. Sorting the outline's few cells replaces a walk over
// every column of every row.
void outlineSpanEnds(const AnalysisState& state, const NucleiRecord& outline, std::vector<PointI32>& ends);

// Asks for the cells of column x of the rectangle ahead of its scan: the columns of a
// nucleus lie a whole map column apart, too short a run for the hardware to foresee.
inline void prefetchColumn(const PixelInfo (*cells)[kMapSize], const ScanRect& r, int x)
{
    if (x > r.x1)
        return;
    const PixelInfo* column = cells[x];
    for (int y = r.y0; y <= r.y1; y += 4)
        __builtin_prefetch(column + y);
    __builtin_prefetch(column + r.y1);
}

// The test of a walk that wants every cell of the nucleus.
struct EveryCell {
    constexpr bool operator()(const PixelInfo&) const { return true; }
};

// Calls visit(cell, x, y) for every cell of r (a rectangle of the map cells) with this
// group code and nucleus index, column by column (x outer, y inner): the order every
// float sum over a nucleus is made in, that of the whole-map scans. Given a test that
// few cells pass, only the cells that also pass it are visited, and a run of cells
// none of which passes is passed over in one branch. Cell is PixelInfo or const
// PixelInfo.
template <typename Cell, typename Visit, typename Test = EveryCell>
inline void forEachNucleusCell(Cell (*cells)[kMapSize], const ScanRect& r, int groupCode, int index, Visit&& visit,
                               Test&& test = {})
{
    // Cells tested together for one worth a closer look.
    constexpr int kRun = 8;
    const auto visitCell = [&](Cell& cell, int x, int y) {
        if (!test(cell) || cell.group != groupCode || cell.nucleiIndex != index)
            return;
        visit(cell, x, y);
    };
    prefetchColumn(cells, r, r.x0);
    for (int x = r.x0; x <= r.x1; ++x) {
        prefetchColumn(cells, r, x + 1);
        Cell* column = cells[x];
        int y = r.y0;
        if constexpr (!std::is_same_v<std::remove_cvref_t<Test>, EveryCell>) {
            for (; y + kRun - 1 <= r.y1; y += kRun) {
                bool any = false;
                for (int k = 0; k < kRun; ++k)
                    any |= test(column[y + k]);
                if (!any) [[likely]]
                    continue;
                for (int k = 0; k < kRun; ++k)
                    visitCell(column[y + k], x, y + k);
            }
        }
        for (; y <= r.y1; ++y)
            visitCell(column[y], x, y);
    }
}

// How the scans over one nucleus find its cells and the span ends the measurement
// fills between. An engine runs the program's own unless it was given others; the
// differential tests and the benchmarks give it the literal whole-map ones
// (WholeMapScans.h), which find everything themselves and must come out the same.
struct NucleusScans {
    // Lists the cells of nucleus `index` of group `groupCode` in rows 0..lastRow of the
    // map, in the order they are visited. Unset: the program's walk over the nucleus's
    // rectangle (forEachNucleusCell). A list rather than a callback, so that the sums
    // of the program's walk stay in registers: no address of them reaches a call.
    using Walk = void (*)(const AnalysisState& state, int lastRow, int groupCode, int index,
                          std::vector<PointI32>& cells);
    Walk walk = nullptr;
    void (*spanEnds)(const AnalysisState& state, const NucleiRecord& outline,
                     std::vector<PointI32>& ends) = outlineSpanEnds;

    // Calls visit(cell, x, y) for every cell of the nucleus with this extent in rows
    // 0..lastRow that passes test, in the order of a whole-map scan. State is
    // AnalysisState, or const AnalysisState for a walk that only reads.
    template <typename State, typename Visit, typename Test = EveryCell>
    void forEachCell(State& state, const CellExtent& extent, int lastRow, int groupCode, int index, Visit&& visit,
                     Test&& test = {}) const
    {
        static_assert(std::is_same_v<std::remove_const_t<State>, AnalysisState>);
        if (walk == nullptr) [[likely]] {
            forEachNucleusCell(state.pixelMap, nucleusScanRect(state, extent, lastRow), groupCode, index, visit, test);
            return;
        }
        std::vector<PointI32> cells;
        walk(state, lastRow, groupCode, index, cells);
        for (const PointI32& p : cells) {
            auto& cell = state.pixelMap[p.x][p.y];
            if (test(cell))
                visit(cell, p.x, p.y);
        }
    }
};

// Calls visit(record, i, nucleus) for the records 0..last of a group's table (at most
// its kMaxNuclei), in order, with the nucleus index the map holds at the record's loop
// start: the cells the scans over that record look for. Record is NucleiRecord or
// const NucleiRecord; nothing without a table.
template <typename Record, typename Visit>
inline void forEachRecord(const AnalysisState& state, Record* table, int last, Visit&& visit)
{
    if (table == nullptr)
        return;
    last = std::min(last, kMaxNuclei - 1);
    for (int i = 0; i <= last; ++i) {
        Record& record = table[i];
        const std::int16_t nucleus = state.cell(record.loopStart.x, record.loopStart.y).nucleiIndex;
        visit(record, i, nucleus);
    }
}

}  // namespace zelvora
