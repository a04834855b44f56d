#pragma once
// The literal whole-map scans over one nucleus, kept as the reference the
// differential tests and the benchmarks compare the program's scans with: every
// cell of the map is visited whatever part of it the nucleus occupies, and an
// outline's span ends are found by walking every column of its rows. An engine
// given wholeMapScans() in its parts runs these instead of its own.

#include "core/NucleusScan.h"

#include <vector>

namespace zelvora {

// The whole image, rows stopping at lastRow, whatever the extent.
[[nodiscard]] ScanRect wholeMapScanRect(const AnalysisState& state, const CellExtent& extent, int lastRow);

// The span ends of outlineSpanEnds, found by flagging the outline's rows and, for
// each of them, walking every column of the image.
void wholeRowSpanEnds(const AnalysisState& state, const NucleiRecord& outline, std::vector<PointI32>& ends);

// Both, for AnalysisEngine::Parts::scans.
[[nodiscard]] NucleusScans wholeMapScans();

}  // namespace zelvora
