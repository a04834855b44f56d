/*
 * Follows a nucleus outline from a clicked point, then keeps or removes whole nuclei in the
 * engine's shared analysis state. TraceNuclei records the clicked run and asks StepToNextBlock for
 * a neighbouring unvisited run again and again, parking any extra runs on the state's branch
 * stack. When the walk gets back to the loop start, ExploreBranches follows the parked runs and
 * StoreNuclei files, paints, tags and measures the record. Every cell a trace marks goes into the
 * undo log first, so UndoOutline can roll back a refused or rejected trace. RemoveNuclei and
 * CompactGroup take a stored nucleus away and close the gap in its group table.
 */
#include "core/Tracing.h"

#include "core/AnalysisEngine.h"
#include "core/Measurement.h"
#include "core/NucleusScan.h"
#include "core/NucleusTags.h"
#include "core/PixelMap.h"
#include "core/ThresholdWorkflow.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace zelvora {

const char* const Tracing::kMessageCaption = "Zelvora";
const char* const Tracing::kTooManyBlocksText =
    "Unable to close this nuclei. Too many blocks encircled this nuclei";
const char* const Tracing::kUnableToCloseFormat = "Error! Unable to close this nuclei at (%d, %d)";
const char* const Tracing::kGroupFullFormat =
    "number of the nuclei selected exceeds maximum of %d. Proceed to display the statistic";

namespace {

// The branch stack holds entries 0..512; a trace stops once its top passes 511.
constexpr int kBranchLimit = kMaxBranches - 1;

bool samePoint(const PointI32& a, const PointI32& b)
{
    return a.x == b.x && a.y == b.y;
}

// (-1, -1) is the Run default, so a nextRun_ that StepToNextBlock left untouched reads as none.
bool isNone(const PointI32& p)
{
    return p.x == -1 && p.y == -1;
}

}  // namespace

// state_ aliases the engine's writable state, so the branch stack, work record and group tables
// written here are the engine's own.
Tracing::Tracing(AnalysisEngine& engine) : engine_(engine), state_(engine.writableState()) {}

Tracing::~Tracing() = default;

void Tracing::showMessage(const char* text)
{
    engine_.prompts().messageBox(QString::fromLatin1(text), QString::fromLatin1(kMessageCaption),
                                 UserPrompts::Buttons::Ok, UserPrompts::Icon::Warning);
}

// Shared by every failed trace: the marks are rolled back and the branch stack is emptied, so the
// next trace starts clean.
void Tracing::refuseTrace(const AnalysedView& view, const char* text)
{
    showMessage(text);
    UndoOutline(view);
    state_.branchTop = -1;
    view.notifications().refreshViews();
}

void Tracing::NearestEdgePixel(int& x, int y) const
{
    int left = x;
    for (int c = x - 1; c >= 0; --c) {
        if (state_.cell(c, y).isEdge) {
            left = c;
            break;
        }
    }
    int right = x;
    for (int c = x + 1; c < state_.imageWidth; ++c) {
        if (state_.cell(c, y).isEdge) {
            right = c;
            break;
        }
    }
    // Example: x=10 with edges at 7 and 13 gives 3 < 3, which fails, so x becomes 13. A side with
    // no edge keeps its end at x, and its zero distance then leaves x where it was.
    x = (x - left < right - x) ? left : right;
}

void Tracing::FindEdgeRun(int x, int y, PointI32& left, PointI32& right) const
{
    // Cells outside the image read as non-edge, so both ends stay inside it.
    int x0 = x;
    while (state_.cell(x0 - 1, y).isEdge)
        --x0;
    int x1 = x;
    while (state_.cell(x1 + 1, y).isEdge)
        ++x1;
    left = {x0, y};
    right = {x1, y};
}

void Tracing::TraceNuclei(const AnalysedView& view, int x, int y)
{
    AnalysisEngine::BusyScope busy(engine_);
    // Only the two selection groups can take a nucleus; in any other mode the click is ignored.
    if (state_.selectGroup != kGroupA && state_.selectGroup != kGroupB)
        return;
    if (!state_.inside(x, y))
        return;

    AnalysisNotifications& notifications = view.notifications();
    NucleiRecord& current = state_.currentNuclei;
    // The log and the flag belong to one trace; a stale log would roll back the cells of a nucleus
    // stored earlier.
    undoLog_.clear();
    outlineOverflow_ = false;

    FindEdgeRun(x, y, currentRun_.left, currentRun_.right);
    // The left end of the first run is where the outline must close. lastBlock -1 makes
    // RecordBlock's first write land in block 0, and branchTop -1 empties the stack.
    current.loopStart = currentRun_.left;
    current.lastBlock = -1;
    state_.branchTop = -1;
    RecordBlock(view);

    for (;;) {
        StepToNextBlock();
        // RecordBlock only raises the flag, so it is tested after the step. The stack test catches
        // pushes that StepToNextBlock clamped into the last slot.
        if (outlineOverflow_ || state_.branchTop >= kBranchLimit) {
            refuseTrace(view, kTooManyBlocksText);
            return;
        }
        // Back at the start, the outline is closed. Runs still parked are followed before the
        // store, so branches of the edge join the outline.
        if (samePoint(nextRun_.left, current.loopStart)) {
            if (state_.branchTop >= 0 && !ExploreBranches(view)) {
                refuseTrace(view, kTooManyBlocksText);
                return;
            }
            // A refused store (wrong mode, full group, rejected measurement) leaves the cells
            // marked, so they are rolled back here.
            if (StoreNuclei(view) == 0) {
                UndoOutline(view);
                notifications.refreshViews();
            }
            // After a successful store the log is dropped, so a later refusal cannot undo this
            // nucleus.
            undoLog_.clear();
            return;
        }
        if (isNone(nextRun_.left)) {
            if (state_.branchTop >= 0) {
                // Dead end: the trace resumes from the newest parked run. The min keeps the read
                // inside the stack even after pushes went past the limit.
                const PointI32 p = state_.branchs[std::min(state_.branchTop, kBranchLimit)];
                --state_.branchTop;
                FindEdgeRun(p.x, p.y, currentRun_.left, currentRun_.right);
                RecordBlock(view);
                notifications.refreshViews();
                continue;
            }
            char text[128];
            std::snprintf(text, sizeof text, kUnableToCloseFormat, currentRun_.left.x,
                          currentRun_.left.y);
            refuseTrace(view, text);
            return;
        }
        // The overflow from this RecordBlock is seen at the top of the next pass.
        currentRun_ = nextRun_;
        RecordBlock(view);
        notifications.refreshViews();
    }
}

void Tracing::RecordBlock(const AnalysedView& view)
{
    NucleiRecord& current = state_.currentNuclei;
    // Example: a run over x 20..24 on row 9 has width 5 and fills x[0..4] of a new block, ending
    // with lastX 4.
    const int width = currentRun_.right.x - currentRun_.left.x + 1;
    // A run that does not fit its block, or a full outline table, stops the trace
    // rather than writing past either table.
    if (width > kMaxBlockX || current.lastBlock + 1 >= kMaxBlocks) {
        outlineOverflow_ = true;
        return;
    }
    ++current.lastBlock;
    OutlineBlock& block = current.blocks[current.lastBlock];
    const int y = currentRun_.left.y;
    block.y = static_cast<std::int16_t>(y);
    block.lastX = -1;
    const imaging::ImageHandle image = view.documentImage();
    PixelMap& map = engine_.pixelMap();
    for (int c = currentRun_.left.x; c <= currentRun_.right.x; ++c) {
        ++block.lastX;
        block.x[block.lastX] = static_cast<std::int16_t>(c);
        // The old group and index are logged before SetPixelGroup overwrites the group, so
        // UndoOutline can give them back. A cell for which cellAt finds nothing logs nothing.
        if (const PixelInfo* cell = state_.cellAt(c, y))
            undoLog_.push_back({static_cast<std::int16_t>(c), static_cast<std::int16_t>(y),
                                cell->group, cell->nucleiIndex});
        // The selected group's code on the run is what makes StepToNextBlock treat it as visited.
        map.SetPixelGroup(image, c, y, static_cast<std::int16_t>(state_.selectGroup));
    }
    view.notifications().refreshViews();
}

void Tracing::StepToNextBlock()
{
    const int x0 = currentRun_.left.x;
    const int x1 = currentRun_.right.x;
    const int y = currentRun_.left.y;
    // nextRun_ starts as none and stays so when no unvisited neighbour turns up and the loop start
    // is not next to the run.
    nextRun_ = Run{};
    bool loopStartSeen = false;

    // The run through the first edge pixel of a row within columns x0-1..x1+1.
    auto scan = [&](int row, bool rightwards, Run& found) {
        if (row < 0 || row >= state_.imageHeight)
            return false;
        // The window is one column wider than the run on each side, so diagonal contact counts.
        // Example: a run over x 5..8 has i from 0 to 5, which gives columns 4..9.
        for (int i = 0; i <= x1 - x0 + 2; ++i) {
            const int c = rightwards ? x0 - 1 + i : x1 + 1 - i;
            if (state_.cell(c, row).isEdge) {
                FindEdgeRun(c, row, found.left, found.right);
                return true;
            }
        }
        return false;
    };

    Run candidates[4];
    bool present[4];
    present[0] = scan(y + 1, true, candidates[0]);   // lower left
    present[1] = scan(y + 1, false, candidates[1]);  // lower right
    present[2] = scan(y - 1, false, candidates[2]);  // upper right
    present[3] = scan(y - 1, true, candidates[3]);   // upper left
    // When one run fills the window, scans from both sides find it twice; the second copy is
    // dropped.
    if (present[0] && present[1] && samePoint(candidates[0].left, candidates[1].left))
        present[1] = false;
    if (present[2] && present[3] && samePoint(candidates[2].left, candidates[3].left))
        present[3] = false;

    const PointI32& loopStart = state_.currentNuclei.loopStart;
    bool chosen = false;
    for (int k = 0; k < 4; ++k) {
        if (!present[k])
            continue;
        const Run& run = candidates[k];
        const bool isLoopStart = samePoint(run.left, loopStart);
        if (isLoopStart)
            loopStartSeen = true;
        // Only runs still at kDna are unvisited. The loop start already carries the selected
        // group, so it is never chosen, only noted as seen.
        if (state_.cell(run.left.x, run.left.y).group != kDna)
            continue;
        if (!chosen) {
            nextRun_ = run;
            chosen = true;
        } else if (!isLoopStart) {
            // Further unvisited runs are parked. The clamped index makes an overfull stack
            // overwrite its last slot, and TraceNuclei then stops on the raised top.
            ++state_.branchTop;
            state_.branchs[std::min(state_.branchTop, kBranchLimit)] = run.left;
        }
    }
    // With no unvisited neighbour but the loop start next to the run, nextRun_ reports the loop
    // start, which TraceNuclei takes as closed.
    if (!chosen && loopStartSeen)
        nextRun_.left = loopStart;
}

bool Tracing::ExploreBranches(const AnalysedView& view)
{
    AnalysisNotifications& notifications = view.notifications();
    const PointI32& loopStart = state_.currentNuclei.loopStart;
    // The top may grow while the entries are walked; past 511 the exploration ends
    // and the outline keeps what was recorded so far.
    for (int i = 0; i <= state_.branchTop && state_.branchTop < kBranchLimit; ++i) {
        const PointI32 p = state_.branchs[i];
        // An entry whose cell the trace has already marked is skipped, unless it is the topmost
        // one.
        if (state_.cell(p.x, p.y).group == state_.selectGroup && i < state_.branchTop)
            continue;
        FindEdgeRun(p.x, p.y, currentRun_.left, currentRun_.right);
        if (samePoint(currentRun_.left, loopStart))
            continue;
        RecordBlock(view);
        if (outlineOverflow_)
            return false;
        notifications.refreshViews();
        for (;;) {
            StepToNextBlock();
            if (isNone(nextRun_.left) || samePoint(nextRun_.left, loopStart))
                break;
            currentRun_ = nextRun_;
            RecordBlock(view);
            if (outlineOverflow_)
                return false;
            notifications.refreshViews();
        }
    }
    // The stack is emptied whether or not the walk stopped at the limit.
    state_.branchTop = -1;
    return true;
}

void Tracing::UndoOutline(const AnalysedView& view)
{
    // Newest first, so a cell recorded twice ends with what it held before the trace.
    const imaging::ImageHandle image = view.documentImage();
    PixelMap& map = engine_.pixelMap();
    for (auto it = undoLog_.rbegin(); it != undoLog_.rend(); ++it) {
        // The group goes back through the pixel map; the index goes straight into the cell.
        map.SetPixelGroup(image, it->x, it->y, it->group);
        if (PixelInfo* cell = state_.cellAt(it->x, it->y))
            cell->nucleiIndex = it->nucleiIndex;
    }
    undoLog_.clear();
    view.notifications().refreshViews();
}

int Tracing::StoreNuclei(const AnalysedView& view)
{
    AnalysisEngine::BusyScope busy(engine_);
    NucleiRecord* table = state_.group(state_.selectMode);
    std::int32_t* last = state_.lastIndex(state_.selectMode);
    // A trace whose group differs from the selection mode is not stored, and TraceNuclei then
    // undoes it.
    if (table == nullptr || last == nullptr || state_.selectGroup != state_.selectMode)
        return 0;

    // The next index must stay below kMaxNuclei, so a group can fill every slot. One more
    // selection shows the message and runs the red threshold commit, which shows the statistics of
    // the nuclei already stored.
    if (*last + 1 >= kMaxNuclei) {
        char text[160];
        std::snprintf(text, sizeof text, kGroupFullFormat, kMaxNuclei);
        showMessage(text);
        engine_.thresholds().CommitRedThreshold(view);
        state_.lastSelectionOk = 0;
        return 0;
    }

    // The group counts the new nucleus before its tag is made.
    ++*last;
    NucleiRecord& current = state_.currentNuclei;
    current.tagMark = engine_.tags().CreateNucleiTag(view, current.loopStart.x, current.loopStart.y, 1);
    // The extent is that of the cells given on this map, starting with the paint below.
    current.extent = CellExtent{};
    NucleiRecord& slot = table[*last];
    CopyRecord(slot, current);

    const imaging::ImageHandle image = view.documentImage();
    PixelMap& map = engine_.pixelMap();
    // The clamps keep the paint inside both tables even when a record's counters ran past them.
    const int lastBlock = std::min<int>(current.lastBlock, kMaxBlocks - 1);
    for (int b = 0; b <= lastBlock; ++b) {
        const OutlineBlock& block = current.blocks[b];
        const int lastX = std::min<int>(block.lastX, kMaxBlockX - 1);
        for (int i = 0; i <= lastX; ++i)
            map.PaintGroupPixel(image, block.x[i], block.y);
    }
    current.extent = slot.extent;

    // When the measurement refuses, 0 goes back and the caller undoes the outline's marks.
    if (engine_.measurement().AnalyseNuclei(view) == 0) {
        state_.lastSelectionOk = 0;
        return 0;
    }
    const int index = *last;
    // The tag text is set only after the measurement accepts the nucleus, and it is the index the
    // nucleus was stored under.
    engine_.tags().SetNucleiTagText(view, table[index].tagMark, static_cast<std::int16_t>(index));
    view.notifications().refreshViews();
    state_.lastSelectionOk = 1;
    return 1;
}

void Tracing::DeselectNuclei(const AnalysedView& view, int groupCode, int index)
{
    AnalysisEngine::BusyScope busy(engine_);
    // The deselect path always repaints edge cells in the removed-edge colour.
    RemoveNuclei(view, groupCode, index, 1);
}

void Tracing::RemoveNuclei(const AnalysedView& view, int groupCode, int index, int repaintEdges)
{
    NucleiRecord* table = state_.group(groupCode);
    std::int32_t* last = state_.lastIndex(groupCode);
    if (table == nullptr || last == nullptr)
        return;
    // An index with no record behind it (cells left by groups that a new view
    // emptied) only gives its cells back.
    const bool hasRecord = index >= 0 && index <= *last && index < kMaxNuclei;
    const CellExtent extent = hasRecord ? table[index].extent : CellExtent{};

    const imaging::ImageHandle image = view.documentImage();
    const Bgr edgeColor = state_.removedEdgeColor;
    // Every cell given to a nucleus widened its extent, so none lies outside it: the
    // walk over the extent finds what a scan of the whole image finds.
    engine_.scans().forEachCell(state_, extent, state_.imageHeight - 1, groupCode, index,
                                [&](PixelInfo& cell, int x, int y) {
        if (cell.isEdge) {
            if (repaintEdges)
                imaging::PixelWrite(image, x, y, edgeColor);
        } else {
            const Bgr own{static_cast<std::uint8_t>(cell.blue), static_cast<std::uint8_t>(cell.green),
                          static_cast<std::uint8_t>(cell.red)};
            imaging::PixelWrite(image, x, y, own);
        }
        cell.group = kDna;
    });

    if (!hasRecord) {
        view.notifications().refreshViews();
        return;
    }
    // The group's tags are deleted before its records move and are rebuilt from the compacted
    // table afterwards.
    engine_.tags().DeleteGroupTags(view, groupCode);
    CompactGroup(groupCode, index);
    engine_.tags().RebuildGroupTags(view, groupCode);
    view.notifications().refreshViews();
}

void Tracing::CompactGroup(int groupCode, int index)
{
    NucleiRecord* table = state_.group(groupCode);
    std::int32_t* last = state_.lastIndex(groupCode);
    if (table == nullptr || last == nullptr || *last < 0 || *last >= kMaxNuclei)
        return;
    if (index < 0 || index > *last)
        return;
    // The group's last record fills the gap; its cells take the freed number.
    const int moved = *last;
    if (moved != index) {
        const auto freed = static_cast<std::int16_t>(index);
        // The cells are found through the moved record's extent, by group and old index, before
        // the copy replaces slot index.
        engine_.scans().forEachCell(state_, table[moved].extent, state_.imageHeight - 1, groupCode, moved,
                                    [freed](PixelInfo& cell, int, int) { cell.nucleiIndex = freed; });
        CopyRecord(table[index], table[moved]);
    }
    --*last;
}

}  // namespace zelvora
