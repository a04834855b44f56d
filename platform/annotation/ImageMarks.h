#pragma once
// The annotation state of one image: its marks in z-order, their handles, the
// selection, the undo steps and the tool template. The kit's calls (AnnotationKit.h)
// check handles and report errors; this class keeps the state consistent and
// records every undoable change.
//
// Undo: every undoable change (add, remove, modify, select, deselect) is recorded as
// an action; outside a group each action is a step of its own, inside a group (which
// may nest) all actions until the outermost group closes are one step, and a group
// that changed nothing makes no step. Undoing a step reverts its actions newest
// first, so marks come back with their handles, their place in the z-order and their
// place in the selection.

#include "platform/annotation/MarkAttributes.h"
#include "platform/annotation/NamedBlock.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace annotation {

struct Mark {
    MarkHandle handle = kNoMark;
    MarkAttributes attributes;
    std::vector<NamedBlock> blocks;  // oldest first, one per name

    // The block of that name, or nullptr.
    [[nodiscard]] const NamedBlock* block(const BlockName& name) const noexcept;
    // Replaces the data of the block of that name where it stands, or adds the block
    // as the newest.
    void setBlock(const BlockName& name, QByteArray data);
};

// Which positive handles are free: intervals of free numbers, so the smallest free
// handle, taking and giving back are all logarithmic whatever the numbers.
class HandlePool {
public:
    HandlePool();
    // The smallest free handle; kNoMark when every positive number is in use.
    [[nodiscard]] MarkHandle smallest() const noexcept;
    [[nodiscard]] bool isFree(MarkHandle handle) const noexcept;
    // The smallest free handle at or above `from` (at least 1); kNoMark when none.
    [[nodiscard]] MarkHandle firstFreeFrom(MarkHandle from) const noexcept;
    // Marks a free handle as used; false when it is not free.
    bool take(MarkHandle handle);
    // Gives a used handle back.
    void release(MarkHandle handle);

private:
    std::map<MarkHandle, MarkHandle> free_;  // first -> last of each free run
};

class ImageMarks {
public:
    // ---- marks, bottom of the z-order first ----------------------------------
    [[nodiscard]] const std::vector<Mark>& marks() const noexcept { return marks_; }
    [[nodiscard]] std::size_t count() const noexcept { return marks_.size(); }
    [[nodiscard]] Mark* find(MarkHandle handle) noexcept;
    [[nodiscard]] const Mark* find(MarkHandle handle) const noexcept;
    // Position from the bottom, or -1.
    [[nodiscard]] std::ptrdiff_t position(MarkHandle handle) const noexcept;

    // Puts the mark on top under the smallest free handle, which it answers (kNoMark
    // when none is left). Undoable.
    MarkHandle add(Mark mark);
    // Takes the mark out of the z-order and the selection. Undoable.
    bool remove(MarkHandle handle);
    // Replaces the mark's whole record. Undoable.
    bool modify(MarkHandle handle, const MarkAttributes& attributes);
    // Gives a mark another handle, which must be free (false otherwise). Not undoable:
    // for rebuilding a whole state (a stream read), after which the undo steps go.
    bool renumber(MarkHandle from, MarkHandle to);
    // The handle a new mark would get at or above `from`.
    [[nodiscard]] MarkHandle firstFreeFrom(MarkHandle from) const noexcept { return handles_.firstFreeFrom(from); }

    // ---- selection, in the order the marks were selected ---------------------
    [[nodiscard]] const std::vector<MarkHandle>& selection() const noexcept { return selection_; }
    [[nodiscard]] bool isSelected(MarkHandle handle) const noexcept { return selected_.contains(handle); }
    // Adds to the end of the selection or takes out of it; an undoable step only
    // when it changes something. False for a handle of no mark.
    bool select(MarkHandle handle, bool on);

    // ---- undo ----------------------------------------------------------------
    void beginGroup() noexcept { ++groupDepth_; }
    void endGroup();
    // Reverts the newest step (closing an open group first); false when there is none.
    bool undo();
    [[nodiscard]] std::size_t undoCount() const noexcept { return steps_.size(); }
    // While off, changes record nothing (reading a whole new state).
    void setRecording(bool on) noexcept { recording_ = on; }
    void clearUndo();

    // ---- the palette's tool template (type 0: the selection tool) ------------
    MarkAttributes toolTemplate;
    // The first word of the stream the marks were read from (0 when none), written
    // back with them.
    std::int32_t streamWord = 0;

private:
    struct Action {
        enum class Kind { Add, Remove, Modify, Select, Deselect };
        Kind kind = Kind::Add;
        MarkHandle handle = kNoMark;
        Mark mark;                           // Remove: the whole mark; Modify: the old record
        std::size_t zIndex = 0;              // Remove: place from the bottom
        std::ptrdiff_t selectionIndex = -1;  // Remove, Deselect: place in the selection
    };

    void record(Action action);
    void revert(Action& action);
    // Inserts a mark at a place in the z-order, under its own handle when that is
    // free, else under the smallest free one.
    MarkHandle insert(Mark mark, std::size_t zIndex);
    // Takes the mark at a position out of the z-order and the selection; answers its
    // selection index (-1 when it was not selected).
    std::ptrdiff_t erase(std::size_t position, Mark& removed);
    void insertSelection(MarkHandle handle, std::ptrdiff_t index);
    std::ptrdiff_t eraseSelection(MarkHandle handle);
    void reindexFrom(std::size_t position);

    std::vector<Mark> marks_;
    std::unordered_map<MarkHandle, std::size_t> index_;  // handle -> position in marks_
    HandlePool handles_;
    std::vector<MarkHandle> selection_;
    std::unordered_set<MarkHandle> selected_;

    std::vector<std::vector<Action>> steps_;
    std::vector<Action> openGroup_;
    int groupDepth_ = 0;
    bool recording_ = true;
};

}  // namespace annotation
