/*
 * Handles a click on a DNA pixel: a pixel of no nucleus starts tracing a new nucleus into the
 * clicked group, and a pixel of that group's nucleus copies its record into currentNuclei before
 * deselecting it.
 */
#include "core/NucleusSelection.h"

#include "core/AnalysisEngine.h"
#include "core/AnalysisRules.h"
#include "core/Tracing.h"

namespace zelvora {

void NucleusSelection::SelectOrRemoveNuclei(const AnalysedView& view, int x, int y, std::int16_t groupCode)
{
    AnalysisState& s = engine_.writableState();
    if (!s.inside(x, y))
        return;
    const PixelInfo& cell = s.cell(x, y);
    if (!IsDna(cell.blue, s.thresholdBlue))
        return;
    Tracing& tracing = engine_.tracing();
    // selectMode takes the group code when tracing and 1 when removing, while a cell of the other
    // group changes nothing.
    if (cell.group == kDna) {
        tracing.NearestEdgePixel(x, y);
        s.selectGroup = groupCode;
        s.selectMode = groupCode;
        tracing.TraceNuclei(view, x, y);
    } else if (cell.group == groupCode) {
        const int index = cell.nucleiIndex;
        s.selectGroup = groupCode;
        s.selectMode = 1;
        // An index past the group's end names no record in use: nothing is read from it.
        if (index >= 0 && index <= *s.lastIndex(groupCode))
            CopyRecord(s.currentNuclei, s.group(groupCode)[index]);
        tracing.DeselectNuclei(view, groupCode, index);
    }
}

}  // namespace zelvora
