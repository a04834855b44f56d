#pragma once
// The annotation kit: the marks of every image, with their 164-byte attributes
// records (MarkAttributes.h) and named blocks (NamedBlock.h, TextBlock.h), the
// selection, grouped undo, the clipboard, the palette's tool template, and the
// drawing of the marks whenever the image library draws or prints an image.
//
// Conventions of every call here, as in the image library:
// - It returns the number of entries it left on the image library's error stack
//   (0 = success) and clears the stack first (ErrorStackCount / ErrorStackGet read
//   it). A call that fails changes nothing.
// - An image that is not live, or a mark handle that the image does not hold, gives
//   imaging::error::kInvalidHandle (-3060 "Invalid handle").
// - Mark handles are positive and name one mark of one image; a new mark gets the
//   smallest positive number not in use in its image. kNoMark (-1) stands for no
//   mark and ends every enumeration.
// - Undoable: creating, deleting, modifying and selecting marks, cut and paste.
//   Outside a group (ANN_edit_undo_record) each undoable call is one step; an undone
//   step brings marks back with their handles, z-order places and selection places.
//   Blocks, visibility and the tool template are not undo steps.
// - The kit copies what it is given: later changes to the caller's record or data
//   do not reach the mark.
// - A mark's text is kept and drawn as it stands; it is never interpreted.
// All calls are for the UI thread.
//
// Inside the kit: KitState.h (the process-wide state, mark creation), ImageMarks.h
// (one image's marks, selection and undo), AnnotationStream.h (the stream and
// clipboard byte layouts), MarkPainter.h (drawing). The palette window and its
// calls live with the widgets (tools/AnnotationToolbar.h).

#include "platform/annotation/MarkAttributes.h"
#include "platform/annotation/MarkWindow.h"
#include "platform/annotation/NamedBlock.h"
#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ImageLibrary.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <span>

namespace annotation {

using imaging::ImageHandle;

// Codes the kit pushes beyond those of imaging::error (texts in the error table).
namespace error {
inline constexpr std::int32_t kClipboardOpenFailed = -1009;   // no clipboard (no GUI application)
inline constexpr std::int32_t kClipboardWriteFailed = -1011;  // the clipboard refused the block
}  // namespace error

// Registers the kit's mark painter with the image library, which from then on draws
// every image with its marks. The program calls this once at start-up, before any
// image is drawn: a TIFF's marks come with the file, before any call below (each of
// which also registers the painter on first use). Calling it again puts back a
// painter another part replaced.
void LoadAnnotationEngine();

// ---- marks --------------------------------------------------------------------

// New mark on top, a copy of the record with markFlags kCreatedMarkFlags and, when
// the record's createdTime is 0, the current time; it gets an "OiIndex" block (its
// handle as text) and an "OiGroup" block (a copy of the global one). Undoable; not
// drawn until the window is painted. kTooManyHandles when no handle is left.
int ANN_mark_create(ImageHandle image, const MarkAttributes& attributes, MarkHandle& mark);
// Undoable; the mark also leaves the selection.
int ANN_mark_delete(ImageHandle image, MarkHandle mark);
// The mark's whole record.
int ANN_mark_query(ImageHandle image, MarkHandle mark, MarkAttributes& attributes);
// Replaces all 164 bytes of the mark's record as given. Undoable.
int ANN_mark_modify(ImageHandle image, MarkHandle mark, const MarkAttributes& attributes);
// Sets the record's visible field (0 hidden, otherwise shown); not an undo step.
int ANN_mark_visible(ImageHandle image, MarkHandle mark, int visible);
int ANN_mark_count(ImageHandle image, std::int32_t& count);
// The top-most mark, kNoMark when there is none; its record is copied when
// attributes is not null and there is a mark.
int ANN_mark_first(ImageHandle image, MarkHandle& mark, MarkAttributes* attributes);
// The next mark below `mark`, kNoMark at the bottom. A handle the image does not hold
// gives kInvalidHandle and kNoMark.
int ANN_mark_next(ImageHandle image, MarkHandle& mark, MarkAttributes* attributes);

// ---- named blocks of a mark ------------------------------------------------------

// Adds the block, or replaces the data of the mark's block of that name (which keeps
// its place in the mark's block order). A null name is kBadArgument.
int ANN_mark_block_create(ImageHandle image, MarkHandle mark, const BlockName& name, QByteArrayView data);
// size receives the block's size, 0 when the mark has no block of that name; data,
// when not null, receives its bytes (empty when absent).
int ANN_mark_block_query(ImageHandle image, MarkHandle mark, const BlockName& name, QByteArray* data,
                         std::int32_t& size);
// The names of the mark's blocks, oldest first: first puts the first name in `name`,
// next replaces the name in `name` by the one after it; a null name (all zero bytes)
// at the end, also when `name` is no block of the mark.
int ANN_mark_block_first(ImageHandle image, MarkHandle mark, BlockName& name);
int ANN_mark_block_next(ImageHandle image, MarkHandle mark, BlockName& name);

// ---- global blocks ---------------------------------------------------------------

// Sets a block of the kit as a whole; the image handle is not used (not checked).
// The kit starts with "OiGroup" ("[Untitled]") and "OiIndex" (a count of the marks
// created, as text).
int ANN_global_block_create(ImageHandle image, const BlockName& name, QByteArrayView data);
// The data of a global block, if there is one.
[[nodiscard]] std::optional<QByteArray> GlobalBlock(const BlockName& name);

// ---- selection ------------------------------------------------------------------

// Adds the mark to the end of the selection (on nonzero) or takes it out; an undo
// step only when that changes something.
int ANN_mark_select(ImageHandle image, MarkHandle mark, int on);
int ANN_mark_is_selected(ImageHandle image, MarkHandle mark, std::int32_t& flag);
int ANN_mark_select_count(ImageHandle image, std::int32_t& count);
// The selected marks in the order they were selected: first gives the first (kNoMark
// when none is selected); next replaces `mark` by the one selected after it, kNoMark
// at the end or when `mark` is not selected. kNoMark passed to next gives kNoMark;
// another handle the image does not hold gives kInvalidHandle and kNoMark.
int ANN_mark_selected_first(ImageHandle image, MarkHandle& mark);
int ANN_mark_selected_next(ImageHandle image, MarkHandle& mark);

// ---- undo -----------------------------------------------------------------------

// on nonzero opens a group, 0 closes it: every change in between is one undo step
// (groups nest; the outermost close ends the step; a group without changes makes no
// step). A close without an open group does nothing.
int ANN_edit_undo_record(ImageHandle image, int on);
// Reverts the newest step (an open group is closed first); nothing to undo is no
// error.
int ANN_edit_undo(ImageHandle image);
int ANN_edit_undo_count(ImageHandle image, std::int32_t& count);

// ---- clipboard ("ANN 2.0" block on the system clipboard) --------------------------

// Puts the listed marks on the clipboard in the order listed, positions relative to
// the smallest left and top among them (AnnotationStream.h has the layout). Every
// handle is checked first; an empty list is kBadArgument.
int ANN_edit_copy(ImageHandle image, std::span<const MarkHandle> marks);
// Copies, then deletes the listed marks as one undo step.
int ANN_edit_cut(ImageHandle image, std::span<const MarkHandle> marks);
// The number of marks of the clipboard's block; 0 when there is none. A malformed
// block counts 0 and gives kInvalidFileHeader.
int ANN_edit_paste_count(ImageHandle image, std::int32_t& count);
// Deselects every mark, then creates the block's marks on top, moved by the image
// point at the top-left corner of the image's display, and selects them: one undo
// step. No block on the clipboard changes nothing; a malformed block is refused
// whole with kInvalidFileHeader.
int ANN_edit_paste(ImageHandle image);

// ---- the palette's tool template ------------------------------------------------

// Sets the image's tool template (a copy), or the selection tool (a cleared record)
// for a null pointer.
int ANN_GUI_tool_set(ImageHandle image, const MarkAttributes* toolTemplate);
// The image's tool template; type 0 is the selection tool, as a new image has.
int ANN_GUI_tool_get(ImageHandle image, MarkAttributes& toolTemplate);

// ---- drawing ----------------------------------------------------------------------

// Asks window to redraw the device area of one mark (its bounds through the image's
// display transform, a little wider) or, for kNoMark, the whole window; with update
// nonzero the window draws before the call returns. A null window only checks the
// handles.
int ANN_GUI_mark_paint(ImageHandle image, MarkHandle mark, MarkWindow* window, int update);

}  // namespace annotation
