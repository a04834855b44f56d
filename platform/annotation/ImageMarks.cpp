/*
 * Keeps one image's marks in a vector ordered bottom to top, with index_ mapping each handle to
 * its position and a HandlePool of free handle runs. The selection is held twice: as an ordered
 * vector and as a set for lookups. The public changes (add, remove, modify, select) go through the
 * private helpers insert, erase, insertSelection and eraseSelection, which keep these structures
 * agreeing, and then call record to log an Action. record files actions into steps_, or into
 * openGroup_ while a group is open. undo pops one step and reverts its actions in reverse with
 * recording switched off, so the reverts log nothing.
 */
#include "platform/annotation/ImageMarks.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace annotation {

// ---- Mark ---------------------------------------------------------------------

const NamedBlock* Mark::block(const BlockName& name) const noexcept
{
    const auto it = std::find_if(blocks.begin(), blocks.end(), [&](const NamedBlock& b) { return b.name == name; });
    return it == blocks.end() ? nullptr : &*it;
}

void Mark::setBlock(const BlockName& name, QByteArray data)
{
    // Replacing in place keeps the blocks in age order; only a new name is appended, as the
    // newest.
    const auto it = std::find_if(blocks.begin(), blocks.end(), [&](const NamedBlock& b) { return b.name == name; });
    if (it != blocks.end())
        it->data = std::move(data);
    else
        blocks.push_back({name, std::move(data)});
}

// ---- HandlePool -----------------------------------------------------------------

HandlePool::HandlePool()
{
    // Starts with one run covering every positive handle, from 1 to the largest MarkHandle, so 0
    // and kNoMark are never free.
    free_.emplace(1, std::numeric_limits<MarkHandle>::max());
}

MarkHandle HandlePool::smallest() const noexcept
{
    // Runs are keyed by their first handle and never overlap, so the first run's start is the
    // smallest free number.
    return free_.empty() ? kNoMark : free_.begin()->first;
}

bool HandlePool::isFree(MarkHandle handle) const noexcept
{
    // upper_bound finds the first run starting after the handle, and only the run before it can
    // contain the handle. Example: with runs 2-4 and 6-max, handle 5 looks at run 2-4, and 5 > 4,
    // so it is not free.
    auto it = free_.upper_bound(handle);
    if (handle <= 0 || it == free_.begin())
        return false;
    --it;
    return handle <= it->second;
}

MarkHandle HandlePool::firstFreeFrom(MarkHandle from) const noexcept
{
    from = std::max<MarkHandle>(from, 1);
    if (isFree(from))
        return from;
    // A handle that is not free lies in a used gap, so the next run's start is the first free
    // number above it. With runs 2-4 and 6-max, from 5 gives 6.
    const auto next = free_.upper_bound(from);
    return next == free_.end() ? kNoMark : next->first;
}

bool HandlePool::take(MarkHandle handle)
{
    if (!isFree(handle))
        return false;
    // The run holding the handle is split around it: taking 5 from run 2-max leaves 2-4 and 6-max.
    // Taking an end of a run just shortens it, and a run of one number disappears.
    auto it = std::prev(free_.upper_bound(handle));
    const MarkHandle first = it->first;
    const MarkHandle last = it->second;
    free_.erase(it);
    if (first < handle)
        free_.emplace(first, handle - 1);
    if (handle < last)
        free_.emplace(handle + 1, last);
    return true;
}

void HandlePool::release(MarkHandle handle)
{
    // Non-positive and already free handles are ignored, which keeps runs disjoint; releasing
    // twice changes nothing.
    if (handle <= 0 || isFree(handle))
        return;
    MarkHandle last = handle;
    // The max guard keeps handle + 1 from overflowing. A run starting right after the handle is
    // absorbed into the new run.
    if (handle < std::numeric_limits<MarkHandle>::max()) {
        if (auto next = free_.find(handle + 1); next != free_.end()) {
            last = next->second;
            free_.erase(next);
        }
    }
    auto after = free_.upper_bound(handle);
    if (after != free_.begin()) {
        auto before = std::prev(after);
        // Joins a run that ends just below the handle. Example: with runs 2-4 and 6-max,
        // release(5) absorbs 6-max (last = max), then grows 2-4 into 2-max, leaving one run.
        if (before->second == handle - 1) {
            before->second = last;
            return;
        }
    }
    free_.emplace(handle, last);
}

// ---- ImageMarks -------------------------------------------------------------------

Mark* ImageMarks::find(MarkHandle handle) noexcept
{
    const auto it = index_.find(handle);
    return it == index_.end() ? nullptr : &marks_[it->second];
}

const Mark* ImageMarks::find(MarkHandle handle) const noexcept
{
    const auto it = index_.find(handle);
    return it == index_.end() ? nullptr : &marks_[it->second];
}

std::ptrdiff_t ImageMarks::position(MarkHandle handle) const noexcept
{
    const auto it = index_.find(handle);
    return it == index_.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
}

MarkHandle ImageMarks::add(Mark mark)
{
    // The mark goes on top (position count) under the smallest free handle. The Add action needs
    // only the handle, because reverting it erases the mark wherever it then sits.
    mark.handle = handles_.smallest();
    if (mark.handle == kNoMark)
        return kNoMark;
    const MarkHandle handle = insert(std::move(mark), marks_.size());
    record({Action::Kind::Add, handle, {}, 0, -1});
    return handle;
}

bool ImageMarks::remove(MarkHandle handle)
{
    const std::ptrdiff_t at = position(handle);
    if (at < 0)
        return false;
    // zIndex keeps the mark's place from the bottom, and erase fills in the whole mark and its
    // selection index, so reverting can restore both.
    Action action{Action::Kind::Remove, handle, {}, static_cast<std::size_t>(at), -1};
    action.selectionIndex = erase(static_cast<std::size_t>(at), action.mark);
    record(std::move(action));
    return true;
}

bool ImageMarks::modify(MarkHandle handle, const MarkAttributes& attributes)
{
    Mark* mark = find(handle);
    if (mark == nullptr)
        return false;
    Action action{Action::Kind::Modify, handle, {}, 0, -1};
    action.mark.attributes = mark->attributes;
    mark->attributes = attributes;
    record(std::move(action));
    return true;
}

bool ImageMarks::renumber(MarkHandle from, MarkHandle to)
{
    const std::ptrdiff_t at = position(from);
    // The new handle is taken before anything changes, so a busy `to` leaves the state untouched.
    // When from == to, take is skipped because this mark already holds that handle.
    if (at < 0 || (from != to && !handles_.take(to)))
        return false;
    if (from == to)
        return true;
    handles_.release(from);
    // The mark keeps its place in the z-order and in the selection order; only its handle changes,
    // in marks_, index_, the pool and both selection structures.
    marks_[static_cast<std::size_t>(at)].handle = to;
    index_.erase(from);
    index_[to] = static_cast<std::size_t>(at);
    if (selected_.erase(from) != 0) {
        std::replace(selection_.begin(), selection_.end(), from, to);
        selected_.insert(to);
    }
    return true;
}

bool ImageMarks::select(MarkHandle handle, bool on)
{
    if (find(handle) == nullptr)
        return false;
    // When the mark is already in the wanted state, the call succeeds without recording anything.
    if (on == isSelected(handle))
        return true;
    if (on) {
        insertSelection(handle, static_cast<std::ptrdiff_t>(selection_.size()));
        record({Action::Kind::Select, handle, {}, 0, -1});
    } else {
        const std::ptrdiff_t index = eraseSelection(handle);
        // The old selection index is kept so that undo puts the handle back where it was, not at
        // the end.
        record({Action::Kind::Deselect, handle, {}, 0, index});
    }
    return true;
}

void ImageMarks::endGroup()
{
    if (groupDepth_ == 0)
        return;
    // Only the outermost endGroup turns the collected actions into one step; a group that recorded
    // nothing adds no step, and extra calls at depth zero are ignored.
    if (--groupDepth_ == 0 && !openGroup_.empty()) {
        steps_.push_back(std::move(openGroup_));
        openGroup_.clear();
    }
}

bool ImageMarks::undo()
{
    // Forcing the depth to 1 closes all nested levels at once, so a half-open group's actions
    // become the step undone now.
    if (groupDepth_ > 0) {
        groupDepth_ = 1;
        endGroup();
    }
    if (steps_.empty())
        return false;
    std::vector<Action> step = std::move(steps_.back());
    steps_.pop_back();
    const bool wasRecording = recording_;
    recording_ = false;
    // Newest first: if a step removed mark A and then mark B, B is restored first, so A's saved
    // z-index and selection index match the arrangement they were taken from.
    for (auto it = step.rbegin(); it != step.rend(); ++it)
        revert(*it);
    recording_ = wasRecording;
    return true;
}

void ImageMarks::clearUndo()
{
    steps_.clear();
    openGroup_.clear();
    groupDepth_ = 0;
}

void ImageMarks::record(Action action)
{
    if (!recording_)
        return;
    if (groupDepth_ > 0)
        openGroup_.push_back(std::move(action));
    else
        steps_.push_back({std::move(action)});
}

void ImageMarks::revert(Action& action)
{
    switch (action.kind) {
    case Action::Kind::Add:
        if (const std::ptrdiff_t at = position(action.handle); at >= 0) {
            Mark removed;
            erase(static_cast<std::size_t>(at), removed);
        }
        break;
    case Action::Kind::Remove: {
        // The saved z-index is capped at the current count. insert may hand out another handle,
        // and the selection is restored only when a handle was obtained.
        const MarkHandle handle = insert(std::move(action.mark), std::min(action.zIndex, marks_.size()));
        if (handle != kNoMark && action.selectionIndex >= 0)
            insertSelection(handle, action.selectionIndex);
        break;
    }
    case Action::Kind::Modify:
        if (Mark* mark = find(action.handle))
            mark->attributes = action.mark.attributes;
        break;
    case Action::Kind::Select:
        if (isSelected(action.handle))
            eraseSelection(action.handle);
        break;
    case Action::Kind::Deselect:
        if (find(action.handle) != nullptr && !isSelected(action.handle))
            insertSelection(action.handle, action.selectionIndex);
        break;
    }
}

MarkHandle ImageMarks::insert(Mark mark, std::size_t zIndex)
{
    // A reinserted mark tries its old handle first, so that undo restores it unchanged.
    if (!handles_.take(mark.handle)) {
        // Only a change made while recording was off can have taken the number.
        mark.handle = handles_.smallest();
        if (mark.handle == kNoMark || !handles_.take(mark.handle))
            return kNoMark;
    }
    const MarkHandle handle = mark.handle;
    marks_.insert(marks_.begin() + static_cast<std::ptrdiff_t>(zIndex), std::move(mark));
    // Every mark from zIndex up moved one place higher, so their index_ entries are rewritten.
    reindexFrom(zIndex);
    return handle;
}

std::ptrdiff_t ImageMarks::erase(std::size_t position, Mark& removed)
{
    // The mark is moved out before the vector erase so the caller gets it for the undo record.
    removed = std::move(marks_[position]);
    marks_.erase(marks_.begin() + static_cast<std::ptrdiff_t>(position));
    index_.erase(removed.handle);
    reindexFrom(position);
    handles_.release(removed.handle);
    return isSelected(removed.handle) ? eraseSelection(removed.handle) : -1;
}

void ImageMarks::insertSelection(MarkHandle handle, std::ptrdiff_t index)
{
    // Clamping keeps a stale saved index in range: index 5 with 2 handles selected inserts at the
    // end.
    index = std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(selection_.size()));
    selection_.insert(selection_.begin() + index, handle);
    selected_.insert(handle);
}

std::ptrdiff_t ImageMarks::eraseSelection(MarkHandle handle)
{
    const auto it = std::find(selection_.begin(), selection_.end(), handle);
    if (it == selection_.end())
        return -1;
    const std::ptrdiff_t index = it - selection_.begin();
    selection_.erase(it);
    selected_.erase(handle);
    return index;
}

void ImageMarks::reindexFrom(std::size_t position)
{
    for (std::size_t i = position; i < marks_.size(); ++i)
        index_[marks_[i].handle] = i;
}

}  // namespace annotation
