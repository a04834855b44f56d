/*
 * Carries out the kit's per-image calls on marks, their named blocks, the selection, undo groups,
 * the clipboard, the tool template and repainting. Most calls start with
 * kitState().beginCall(image), which yields the image's ImageMarks or nullptr; on nullptr the call
 * answers failures(), the count of codes then held on the shared error stack. A handle is resolved
 * through findMark before anything is changed, so a call given a bad handle leaves the marks as
 * they were. Copy turns marks into a clipboard block whose coordinates are relative to the group's
 * top-left corner; paste reads that block back, shifts it by the display's scroll and creates
 * fresh marks inside one undo group.
 */
#include "platform/annotation/AnnotationKit.h"

#include "platform/annotation/AnnotationStream.h"
#include "platform/annotation/KitState.h"
#include "platform/annotation/MarkPainter.h"
#include "platform/imaging/ErrorStack.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace annotation {

namespace {

// Room around a mark's bounds in a repaint, for anti-aliased edges and the
// selection frame.
constexpr int kPaintMargin = 2;

imaging::ErrorStack& stack()
{
    return imaging::errorStack();
}

// The answer of a failed call: the number of codes on the error stack, which is nonzero once
// anything has been pushed.
int failures()
{
    return stack().count();
}

// The mark, or nullptr with the invalid-handle code pushed.
Mark* findMark(ImageMarks& marks, MarkHandle handle, imaging::SourceLine where = imaging::SourceLine::current())
{
    Mark* mark = marks.find(handle);
    // The handle goes in the first detail field, and `where`, a default argument, is taken at the
    // caller's call site, so the report names the call that passed the bad handle.
    if (mark == nullptr)
        stack().push(imaging::error::kInvalidHandle, handle, 0, where);
    return mark;
}

// The clipboard of the GUI application, or nullptr with the code pushed.
QClipboard* clipboard(imaging::SourceLine where = imaging::SourceLine::current())
{
    // Only a QGuiApplication has a clipboard. Under a core-only application, or with no
    // application at all, the call fails with the open-failed code and
    // QGuiApplication::clipboard() is never touched.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        stack().push(error::kClipboardOpenFailed, 0, 0, where);
        return nullptr;
    }
    return QGuiApplication::clipboard();
}

// None: nothing in the kit's format is on the clipboard. Malformed: the format is there but its
// bytes do not decode. Block: decoded into the out-parameter.
enum class ClipboardRead { None, Malformed, Block };

// Reads the clipboard's block; nothing pushed.
ClipboardRead readClipboard(QClipboard& board, ClipboardBlock& block)
{
    const QMimeData* mime = board.mimeData();
    if (mime == nullptr || !mime->hasFormat(QString::fromLatin1(kClipboardFormat)))
        return ClipboardRead::None;
    std::optional<ClipboardBlock> decoded = DecodeClipboardBlock(mime->data(QString::fromLatin1(kClipboardFormat)));
    if (!decoded)
        return ClipboardRead::Malformed;
    block = std::move(*decoded);
    return ClipboardRead::Block;
}

// Writes the listed marks to the clipboard; every handle is checked first.
int copyToClipboard(ImageMarks& marks, std::span<const MarkHandle> handles)
{
    // An empty list is a bad argument, so the clipboard keeps whatever it held.
    if (handles.empty())
        return stack().push(imaging::error::kBadArgument);
    std::vector<const Mark*> listed;
    listed.reserve(handles.size());
    // Every handle is resolved before the clipboard is opened. One bad handle therefore fails the
    // whole copy and nothing is written.
    for (const MarkHandle handle : handles) {
        const Mark* mark = findMark(marks, handle);
        if (mark == nullptr)
            return failures();
        listed.push_back(mark);
    }
    QClipboard* board = clipboard();
    if (board == nullptr)
        return failures();

    // The group's origin is the smallest left and the smallest top among the listed marks. For
    // example, marks with left 40 and 15 and with top 10 and 30 give the origin (15, 10).
    std::int32_t left = std::numeric_limits<std::int32_t>::max();
    std::int32_t top = std::numeric_limits<std::int32_t>::max();
    for (const Mark* mark : listed) {
        left = std::min(left, mark->attributes.left);
        top = std::min(top, mark->attributes.top);
    }
    ClipboardBlock block;
    block.marks.reserve(listed.size());
    for (const Mark* mark : listed) {
        StreamMark copied;
        copied.attributes = mark->attributes;
        // Unsigned arithmetic: a wild record must not overflow.
        const auto relative = [](std::int32_t value, std::int32_t origin) {
            // Subtracting as uint32 wraps modulo 2^32 instead of overflowing a signed int.
            // Ordinary values come out as plain differences: 40 against an origin of 15 gives 25.
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) - static_cast<std::uint32_t>(origin));
        };
        // Each edge is stored relative to the origin. A mark at left 40, top 30 with origin (15,
        // 10) is copied as left 25, top 20; paste later adds the display offset back.
        copied.attributes.left = relative(copied.attributes.left, left);
        copied.attributes.right = relative(copied.attributes.right, left);
        copied.attributes.top = relative(copied.attributes.top, top);
        copied.attributes.bottom = relative(copied.attributes.bottom, top);
        // Newest block first.
        copied.blocks.assign(mark->blocks.rbegin(), mark->blocks.rend());
        block.marks.push_back(std::move(copied));
    }

    auto mime = std::make_unique<QMimeData>();
    mime->setData(QString::fromLatin1(kClipboardFormat), EncodeClipboardBlock(block));
    // QClipboard takes ownership of the QMimeData it is given, hence release() rather than letting
    // the unique_ptr delete it.
    board->setMimeData(mime.release());
    // The clipboard is read back to confirm the write took. A clipboard that dropped the data is
    // reported as a write failure.
    const QMimeData* now = board->mimeData();
    if (now == nullptr || !now->hasFormat(QString::fromLatin1(kClipboardFormat)))
        return stack().push(error::kClipboardWriteFailed);
    return 0;
}

// A pasted coordinate moved by the display's offset, kept within int32.
std::int32_t moved(std::int32_t value, int offset)
{
    // The sum is taken in 64 bits and clamped, so a coordinate near INT32_MAX plus a large scroll
    // gives INT32_MAX instead of wrapping to a negative value.
    const std::int64_t sum = static_cast<std::int64_t>(value) + offset;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// ---- marks ------------------------------------------------------------------------

int ANN_mark_create(ImageHandle image, const MarkAttributes& attributes, MarkHandle& mark)
{
    KitState& kit = kitState();
    ImageMarks* marks = kit.beginCall(image);
    if (marks == nullptr)
        return failures();
    const MarkHandle made = kit.createMark(*marks, attributes);
    // kNoMark from createMark means no handle could be given out; the mark out-parameter is then
    // left untouched.
    if (made == kNoMark)
        return stack().push(imaging::error::kTooManyHandles);
    mark = made;
    return 0;
}

int ANN_mark_delete(ImageHandle image, MarkHandle mark)
{
    ImageMarks* marks = kitState().beginCall(image);
    // The handle is checked first, so remove() is only ever given a mark that exists.
    if (marks == nullptr || findMark(*marks, mark) == nullptr)
        return failures();
    marks->remove(mark);
    return 0;
}

int ANN_mark_query(ImageHandle image, MarkHandle mark, MarkAttributes& attributes)
{
    ImageMarks* marks = kitState().beginCall(image);
    const Mark* found = marks == nullptr ? nullptr : findMark(*marks, mark);
    if (found == nullptr)
        return failures();
    attributes = found->attributes;
    return 0;
}

int ANN_mark_modify(ImageHandle image, MarkHandle mark, const MarkAttributes& attributes)
{
    ImageMarks* marks = kitState().beginCall(image);
    if (marks == nullptr || findMark(*marks, mark) == nullptr)
        return failures();
    marks->modify(mark, attributes);
    return 0;
}

int ANN_mark_visible(ImageHandle image, MarkHandle mark, int visible)
{
    ImageMarks* marks = kitState().beginCall(image);
    Mark* found = marks == nullptr ? nullptr : findMark(*marks, mark);
    if (found == nullptr)
        return failures();
    found->attributes.visible = visible;
    return 0;
}

int ANN_mark_count(ImageHandle image, std::int32_t& count)
{
    const ImageMarks* marks = kitState().beginCall(image);
    if (marks == nullptr)
        return failures();
    count = static_cast<std::int32_t>(marks->count());
    return 0;
}

int ANN_mark_first(ImageHandle image, MarkHandle& mark, MarkAttributes* attributes)
{
    const ImageMarks* marks = kitState().beginCall(image);
    if (marks == nullptr)
        return failures();
    // With no marks the handle becomes kNoMark and the call still succeeds.
    if (marks->marks().empty()) {
        mark = kNoMark;
        return 0;
    }
    // marks() runs bottom to top, so its last element is the first one answered and the walk goes
    // downward.
    const Mark& top = marks->marks().back();
    mark = top.handle;
    if (attributes != nullptr)
        *attributes = top.attributes;
    return 0;
}

int ANN_mark_next(ImageHandle image, MarkHandle& mark, MarkAttributes* attributes)
{
    ImageMarks* marks = kitState().beginCall(image);
    if (marks == nullptr)
        return failures();
    if (mark == kNoMark)
        return 0;
    // position() is the mark's index in marks(). The next mark is the one below it, at index minus
    // one; index 0 is the bottom and ends the walk with kNoMark.
    const std::ptrdiff_t at = marks->position(mark);
    if (at < 0) {
        // A stale handle is reset to kNoMark, so a caller looping until kNoMark stops, and the
        // stale value goes with the error code.
        const MarkHandle stale = mark;
        mark = kNoMark;
        return stack().push(imaging::error::kInvalidHandle, stale);
    }
    if (at == 0) {
        mark = kNoMark;
        return 0;
    }
    const Mark& below = marks->marks()[static_cast<std::size_t>(at - 1)];
    mark = below.handle;
    if (attributes != nullptr)
        *attributes = below.attributes;
    return 0;
}

// ---- named blocks ------------------------------------------------------------------

int ANN_mark_block_create(ImageHandle image, MarkHandle mark, const BlockName& name, QByteArrayView data)
{
    ImageMarks* marks = kitState().beginCall(image);
    Mark* found = marks == nullptr ? nullptr : findMark(*marks, mark);
    if (found == nullptr)
        return failures();
    // A null name, or data longer than an int32 size can report, is refused before any block is
    // set.
    if (name.isNull() || data.size() > std::numeric_limits<std::int32_t>::max())
        return stack().push(imaging::error::kBadArgument, mark);
    found->setBlock(name, data.toByteArray());
    return 0;
}

int ANN_mark_block_query(ImageHandle image, MarkHandle mark, const BlockName& name, QByteArray* data,
                         std::int32_t& size)
{
    ImageMarks* marks = kitState().beginCall(image);
    const Mark* found = marks == nullptr ? nullptr : findMark(*marks, mark);
    if (found == nullptr)
        return failures();
    const NamedBlock* block = found->block(name);
    // A missing block is no error: it answers size 0 and, when data is wanted, an empty array.
    // Passing nullptr for data asks for the size only.
    size = block == nullptr ? 0 : static_cast<std::int32_t>(block->data.size());
    if (data != nullptr)
        *data = block == nullptr ? QByteArray() : block->data;
    return 0;
}

int ANN_mark_block_first(ImageHandle image, MarkHandle mark, BlockName& name)
{
    ImageMarks* marks = kitState().beginCall(image);
    const Mark* found = marks == nullptr ? nullptr : findMark(*marks, mark);
    if (found == nullptr)
        return failures();
    // An empty BlockName is the end marker of the walk, answered at once for a mark with no
    // blocks.
    name = found->blocks.empty() ? BlockName() : found->blocks.front().name;
    return 0;
}

int ANN_mark_block_next(ImageHandle image, MarkHandle mark, BlockName& name)
{
    ImageMarks* marks = kitState().beginCall(image);
    const Mark* found = marks == nullptr ? nullptr : findMark(*marks, mark);
    if (found == nullptr)
        return failures();
    const auto& blocks = found->blocks;
    // The next name is the one after `name` in the mark's block list. An unknown name and the last
    // name both answer an empty BlockName, so a caller looping until empty stops either way.
    const auto it = std::find_if(blocks.begin(), blocks.end(), [&](const NamedBlock& b) { return b.name == name; });
    name = (it == blocks.end() || std::next(it) == blocks.end()) ? BlockName() : std::next(it)->name;
    return 0;
}

// ---- global blocks -----------------------------------------------------------------

int ANN_global_block_create(ImageHandle /*image*/, const BlockName& name, QByteArrayView data)
{
    // The image handle is never looked at: global blocks are set on the kit state, not on any one
    // image.
    KitState& kit = kitState();
    stack().clear();
    if (name.isNull() || data.size() > std::numeric_limits<std::int32_t>::max())
        return stack().push(imaging::error::kBadArgument);
    kit.setGlobal(name, data.toByteArray());
    return 0;
}

std::optional<QByteArray> GlobalBlock(const BlockName& name)
{
    const NamedBlock* block = kitState().global(name);
    // nullopt tells a block that was never set from one that was set with empty data.
    return block == nullptr ? std::nullopt : std::optional<QByteArray>(block->data);
}

// ---- selection -----------------------------------------------------------------------

int ANN_mark_select(ImageHandle image, MarkHandle mark, int on)
{
    ImageMarks* marks = kitState().beginCall(image);
    if (marks == nullptr || findMark(*marks, mark) == nullptr)
        return failures();
    marks->select(mark, on != 0);
    return 0;
}

int ANN_mark_is_selected(ImageHandle image, MarkHandle mark, std::int32_t& flag)
{
    ImageMarks* marks = kitState().beginCall(image);
    if (marks == nullptr || findMark(*marks, mark) == nullptr)
        return failures();
    flag = marks->isSelected(mark) ? 1 : 0;
    return 0;
}

int ANN_mark_select_count(ImageHandle image, std::int32_t& count)
{
    const ImageMarks* marks = kitState().beginCall(image);
    if (marks == nullptr)
        return failures();
    count = static_cast<std::int32_t>(marks->selection().size());
    return 0;
}

int ANN_mark_selected_first(ImageHandle image, MarkHandle& mark)
{
    const ImageMarks* marks = kitState().beginCall(image);
    if (marks == nullptr)
        return failures();
    // The walk follows the order kept by selection(), starting at its front.
    mark = marks->selection().empty() ? kNoMark : marks->selection().front();
    return 0;
}

int ANN_mark_selected_next(ImageHandle image, MarkHandle& mark)
{
    ImageMarks* marks = kitState().beginCall(image);
    if (marks == nullptr)
        return failures();
    if (mark == kNoMark)
        return 0;
    // A handle that no longer names any mark is reset and reported. One that names an existing but
    // unselected mark answers kNoMark without an error.
    if (marks->find(mark) == nullptr) {
        const MarkHandle stale = mark;
        mark = kNoMark;
        return stack().push(imaging::error::kInvalidHandle, stale);
    }
    const auto& selection = marks->selection();
    const auto it = std::find(selection.begin(), selection.end(), mark);
    mark = (it == selection.end() || std::next(it) == selection.end()) ? kNoMark : *std::next(it);
    return 0;
}

// ---- undo -----------------------------------------------------------------------------

int ANN_edit_undo_record(ImageHandle image, int on)
{
    ImageMarks* marks = kitState().beginCall(image);
    if (marks == nullptr)
        return failures();
    // Nonzero opens an undo group and zero closes it; cut and paste below use the same pair around
    // their edits.
    if (on != 0)
        marks->beginGroup();
    else
        marks->endGroup();
    return 0;
}

int ANN_edit_undo(ImageHandle image)
{
    ImageMarks* marks = kitState().beginCall(image);
    if (marks == nullptr)
        return failures();
    marks->undo();
    return 0;
}

int ANN_edit_undo_count(ImageHandle image, std::int32_t& count)
{
    const ImageMarks* marks = kitState().beginCall(image);
    if (marks == nullptr)
        return failures();
    count = static_cast<std::int32_t>(marks->undoCount());
    return 0;
}

// ---- clipboard ---------------------------------------------------------------------------

int ANN_edit_copy(ImageHandle image, std::span<const MarkHandle> marks)
{
    ImageMarks* state = kitState().beginCall(image);
    if (state == nullptr)
        return failures();
    return copyToClipboard(*state, marks);
}

int ANN_edit_cut(ImageHandle image, std::span<const MarkHandle> marks)
{
    ImageMarks* state = kitState().beginCall(image);
    if (state == nullptr)
        return failures();
    // The copy checks every handle and writes the clipboard first. The marks are removed only when
    // the copy succeeds, and all removals fall in one undo group.
    if (const int failed = copyToClipboard(*state, marks); failed != 0)
        return failed;
    state->beginGroup();
    for (const MarkHandle mark : marks)
        state->remove(mark);  // a handle listed twice is gone the second time
    state->endGroup();
    return 0;
}

int ANN_edit_paste_count(ImageHandle image, std::int32_t& count)
{
    if (kitState().beginCall(image) == nullptr)
        return failures();
    // The count is cleared only after the image check, so every failing path from here on answers
    // 0.
    count = 0;
    QClipboard* board = clipboard();
    if (board == nullptr)
        return failures();
    ClipboardBlock block;
    switch (readClipboard(*board, block)) {
    case ClipboardRead::None:
        return 0;
    // Data in the kit's format that fails to decode is reported as an invalid header, just as
    // paste reports it.
    case ClipboardRead::Malformed:
        return stack().push(imaging::error::kInvalidFileHeader);
    case ClipboardRead::Block:
        count = static_cast<std::int32_t>(block.marks.size());
        return 0;
    }
    return 0;
}

int ANN_edit_paste(ImageHandle image)
{
    KitState& kit = kitState();
    ImageMarks* marks = kit.beginCall(image);
    if (marks == nullptr)
        return failures();
    QClipboard* board = clipboard();
    if (board == nullptr)
        return failures();
    ClipboardBlock block;
    switch (readClipboard(*board, block)) {
    case ClipboardRead::None:
        return 0;
    case ClipboardRead::Malformed:
        return stack().push(imaging::error::kInvalidFileHeader);
    case ClipboardRead::Block:
        break;
    }

    // The group lands at the image point shown at the top-left corner of the display.
    const imaging::DisplayTransform display = imaging::DisplayGetTransform(image);
    // A negative scroll is taken as 0, so the group is never moved up or left.
    const int dx = std::max(0, display.scrollX);
    const int dy = std::max(0, display.scrollY);

    marks->beginGroup();
    // The old selection is dropped inside the undo group, so the pasted marks take its place as
    // the selection.
    while (!marks->selection().empty())
        marks->select(marks->selection().front(), false);
    for (StreamMark& pasted : block.marks) {
        MarkAttributes attributes = pasted.attributes;
        // For example, a mark copied at left 25 and pasted with scrollX 100 lands at left 125; the
        // other edges shift the same way.
        attributes.left = moved(attributes.left, dx);
        attributes.right = moved(attributes.right, dx);
        attributes.top = moved(attributes.top, dy);
        attributes.bottom = moved(attributes.bottom, dy);
        const MarkHandle handle = kit.createMark(*marks, attributes);
        // When no handle is left, the group is closed with the marks pasted so far kept, and the
        // error is reported.
        if (handle == kNoMark) {
            marks->endGroup();
            return stack().push(imaging::error::kTooManyHandles);
        }
        Mark* mark = marks->find(handle);
        // The block lists the newest first; attached oldest first they keep their order.
        for (auto it = pasted.blocks.rbegin(); it != pasted.blocks.rend(); ++it)
            mark->setBlock(it->name, std::move(it->data));
        // The index block names the mark's own handle, not the one it was copied from.
        mark->setBlock(block_name::kIndex, NumberText(handle));
        marks->select(handle, true);
    }
    marks->endGroup();
    return 0;
}

// ---- tool template ------------------------------------------------------------------------

int ANN_GUI_tool_set(ImageHandle image, const MarkAttributes* toolTemplate)
{
    ImageMarks* marks = kitState().beginCall(image);
    if (marks == nullptr)
        return failures();
    // A null template resets the tool template to default-constructed attributes.
    marks->toolTemplate = toolTemplate != nullptr ? *toolTemplate : MarkAttributes{};
    return 0;
}

int ANN_GUI_tool_get(ImageHandle image, MarkAttributes& toolTemplate)
{
    const ImageMarks* marks = kitState().beginCall(image);
    if (marks == nullptr)
        return failures();
    toolTemplate = marks->toolTemplate;
    return 0;
}

// ---- drawing ------------------------------------------------------------------------------

int ANN_GUI_mark_paint(ImageHandle image, MarkHandle mark, MarkWindow* window, int update)
{
    ImageMarks* marks = kitState().beginCall(image);
    if (marks == nullptr)
        return failures();
    QRect area;
    // With kNoMark the area stays a null QRect, and it is passed to invalidate as it is.
    if (mark != kNoMark) {
        const Mark* found = findMark(*marks, mark);
        if (found == nullptr)
            return failures();
        const imaging::DisplayTransform display = imaging::DisplayGetTransform(image);
        area = MarkDeviceRect(found->attributes, display);
        if (area.isEmpty())
            return 0;  // nothing of it can show
        // The stroke's width at the display's scale widens the area. Line width 3 at scale 2.0
        // gives 6, so the margin is 8 device pixels on each side. A negative width counts as 0,
        // and the scaled width is capped at 1000 before the int cast.
        const double line = std::max(0, found->attributes.lineWidth) * display.scale;
        const int margin = kPaintMargin + static_cast<int>(std::min(1000.0, line));
        area.adjust(-margin, -margin, margin, margin);
    }
    // With a null window only the checks are made. A nonzero update asks the window to repaint at
    // once after the area is invalidated.
    if (window != nullptr) {
        window->invalidate(area);
        if (update != 0)
            window->updateNow();
    }
    return 0;
}

MarkWindow::~MarkWindow() = default;

}  // namespace annotation
