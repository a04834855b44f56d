#pragma once
// The literal whole-map scans over one nucleus, kept as the reference the
// differential tests and the benchmarks compare the program's scans with. They share
// nothing with the program's walk: every cell of the map is looked at, column by
// column, whatever part of it the nucleus occupies, and an outline's span ends are
// found by walking every column of its rows. An engine given wholeMapScans() in its
// parts runs these instead of its own.

#include "core/NucleusScan.h"

#include <vector>

namespace zelvora {

// Looks at every cell of columns 0..W-1 and rows 0..lastRow, x outer and y inner, and
// lists those of nucleus `index` of group `groupCode`.
void wholeMapWalk(const AnalysisState& state, int lastRow, int groupCode, int index, std::vector<PointI32>& cells);

// The span ends of outlineSpanEnds, found by flagging the outline's rows and, for
// each of them, walking every column of the image.
void wholeRowSpanEnds(const AnalysisState& state, const NucleiRecord& outline, std::vector<PointI32>& ends);

// Both, for AnalysisEngine::Parts::scans.
[[nodiscard]] NucleusScans wholeMapScans();

}  // namespace zelvora
