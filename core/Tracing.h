#pragma once
// Selection of nuclei by their outline: a click is moved onto an edge pixel of its
// row, the edge is followed run by run until it closes, and the closed outline is
// stored in its group, painted, tagged and measured. A click on a stored nucleus of
// the same group removes it again and the group is compacted.
//
// A run is a maximal horizontal stretch of edge pixels of one row. While a trace
// runs, every recorded run carries the group code being selected, and a run still
// at code 1 is one not visited yet.

#include "core/AnalysisState.h"
#include "core/AnalysedView.h"
#include "core/ViewContext.h"

#include <cstdint>
#include <vector>

namespace zelvora {

class AnalysisEngine;

class Tracing {
public:
    // A run: its left and right end on one row. A left end of (-1, -1) means none.
    struct Run {
        PointI32 left{-1, -1};
        PointI32 right{-1, -1};
    };

    // The user's texts; the message boxes carry the program's title and an OK button.
    static const char* const kMessageCaption;
    static const char* const kTooManyBlocksText;
    static const char* const kUnableToCloseFormat;  // x, y of the run reached last
    static const char* const kGroupFullFormat;      // the group's capacity

    explicit Tracing(AnalysisEngine& engine);
    ~Tracing();
    Tracing(const Tracing&) = delete;
    Tracing& operator=(const Tracing&) = delete;

    // Moves x along row y to the nearer of the first edge pixels left and right of
    // it (the right one at equal distance); it stays when one side has none. The
    // clicked pixel itself is not looked at.
    void NearestEdgePixel(int& x, int y) const;

    // Traces the outline through (x, y), then stores and measures the nucleus in
    // group selectGroup (selectMode must equal it). The operations below that write
    // pixels or marks write them into the view's document image.
    void TraceNuclei(const AnalysedView& view, int x, int y);

    // The run through (x, y); (x, y) belongs to it whether or not it is an edge pixel.
    void FindEdgeRun(int x, int y, PointI32& left, PointI32& right) const;

    // Appends currentRun to the work record's outline and marks its cells. A run
    // that does not fit (a full outline table, a run wider than a block) is not
    // recorded; the trace is then refused.
    void RecordBlock(const AnalysedView& view);

    // Looks at the runs diagonally next to currentRun: sets nextRun and pushes the
    // other unvisited runs on the branch stack.
    void StepToNextBlock();

    // Traces every run left on the branch stack once the outline is closed. Returns
    // false when the outline no longer fits its table (the nucleus is refused).
    bool ExploreBranches(const AnalysedView& view);

    // Gives every cell recorded by the trace back the group code and nucleus index
    // it had before the trace.
    void UndoOutline(const AnalysedView& view);

    // Adds the work record to group selectMode, paints and tags it and has it
    // measured. 1: stored and accepted; 0: not stored, or rejected by the measurement.
    int StoreNuclei(const AnalysedView& view);

    // Removes record index of the group and compacts the group.
    void DeselectNuclei(const AnalysedView& view, int groupCode, int index);
    void RemoveNuclei(const AnalysedView& view, int groupCode, int index, int repaintEdges);
    void CompactGroup(int groupCode, int index);

    [[nodiscard]] const Run& currentRun() const { return currentRun_; }
    [[nodiscard]] const Run& nextRun() const { return nextRun_; }

private:
    struct UndoEntry {
        std::int16_t x;
        std::int16_t y;
        std::int16_t group;
        std::int16_t nucleiIndex;
    };

    void showMessage(const char* text);
    void refuseTrace(const AnalysedView& view, const char* text);

    AnalysisEngine& engine_;
    AnalysisState& state_;
    Run currentRun_;
    Run nextRun_;
    // Set when a run could not be recorded; the trace in progress is refused.
    bool outlineOverflow_ = false;
    // What each cell marked by the trace held before, in marking order (at most one
    // entry per recorded column, so bounded by the outline table).
    std::vector<UndoEntry> undoLog_;
};

}  // namespace zelvora
