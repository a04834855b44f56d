#include "platform/annotation/AnnotationEdit.h"

#include "platform/annotation/AnnotationKit.h"

#include <cstdint>
#include <vector>

namespace zelvora {

namespace {

using annotation::kNoMark;
using annotation::MarkHandle;

// The kit's results are not looked at in these commands: they show no message, and a
// call that fails (no image: "Invalid handle") changes nothing and leaves a walk's
// handle at kNoMark, which ends the walk.

void repaint(imaging::ImageHandle image, annotation::MarkWindow* window)
{
    // Not looked at: a window that cannot be redrawn keeps its picture until its
    // next paint.
    (void)annotation::ANN_GUI_mark_paint(image, kNoMark, window, 1);
}

// The selected marks in selection order: each handle is found from the one before it.
std::vector<MarkHandle> selectedMarks(imaging::ImageHandle image)
{
    std::int32_t count = 0;
    // Not looked at: a failed count stays 0, an empty selection.
    (void)annotation::ANN_mark_select_count(image, count);
    if (count <= 0)
        return {};
    std::vector<MarkHandle> marks(static_cast<std::size_t>(count), kNoMark);
    // Not looked at: the count came from a valid image, whose selection walk cannot fail.
    (void)annotation::ANN_mark_selected_first(image, marks[0]);
    for (std::size_t i = 1; i < marks.size(); ++i) {
        marks[i] = marks[i - 1];
        (void)annotation::ANN_mark_selected_next(image, marks[i]);
    }
    return marks;
}

}  // namespace

void AnnotationUndo(imaging::ImageHandle image, annotation::MarkWindow* window)
{
    // Not looked at: nothing to undo changes nothing.
    (void)annotation::ANN_edit_undo(image);
    repaint(image, window);
}

void AnnotationCut(imaging::ImageHandle image, annotation::MarkWindow* window)
{
    const std::vector<MarkHandle> marks = selectedMarks(image);
    if (marks.empty())
        return;
    // Not looked at: a cut that cannot fill the clipboard deletes nothing.
    (void)annotation::ANN_edit_cut(image, marks);
    repaint(image, window);
}

void AnnotationCopy(imaging::ImageHandle image)
{
    const std::vector<MarkHandle> marks = selectedMarks(image);
    if (marks.empty())
        return;
    // Not looked at: the image is unchanged either way.
    (void)annotation::ANN_edit_copy(image, marks);
}

void AnnotationPaste(imaging::ImageHandle image, annotation::MarkWindow* window)
{
    // Not looked at: an empty or unreadable clipboard pastes nothing.
    (void)annotation::ANN_edit_paste(image);
    repaint(image, window);
}

void DeleteSelectedMarks(imaging::ImageHandle image, annotation::MarkWindow* window)
{
    // Not looked at: without an image the walk starts at kNoMark and nothing is
    // deleted; a handle that went stale gives kNoMark and ends it.
    (void)annotation::ANN_edit_undo_record(image, 1);
    MarkHandle mark = kNoMark;
    (void)annotation::ANN_mark_selected_first(image, mark);
    while (mark != kNoMark) {
        // The next one is found while the current mark is still selected.
        const MarkHandle current = mark;
        (void)annotation::ANN_mark_selected_next(image, mark);
        (void)annotation::ANN_mark_delete(image, current);
    }
    (void)annotation::ANN_edit_undo_record(image, 0);
    repaint(image, window);
}

void SelectAllMarks(imaging::ImageHandle image, annotation::MarkWindow* window)
{
    std::int32_t selected = 0;
    std::int32_t count = 0;
    // Not looked at: without an image both stay 0 and the command ends here.
    (void)annotation::ANN_mark_select_count(image, selected);
    (void)annotation::ANN_mark_count(image, count);
    if (selected == count)
        return;
    // Not looked at: the walk ends at kNoMark, or at the first failed step.
    (void)annotation::ANN_edit_undo_record(image, 1);
    MarkHandle mark = kNoMark;
    (void)annotation::ANN_mark_first(image, mark, nullptr);
    while (mark != kNoMark) {
        std::int32_t isSelected = 0;
        (void)annotation::ANN_mark_is_selected(image, mark, isSelected);
        if (isSelected == 0)
            (void)annotation::ANN_mark_select(image, mark, 1);
        if (annotation::ANN_mark_next(image, mark, nullptr) != 0)
            break;
    }
    (void)annotation::ANN_edit_undo_record(image, 0);
    repaint(image, window);
}

MarkHandle MarkAt(imaging::ImageHandle image, QPoint pixel)
{
    annotation::MarkAttributes attributes;
    MarkHandle mark = kNoMark;
    if (annotation::ANN_mark_first(image, mark, &attributes) != 0)
        return kNoMark;
    while (mark != kNoMark) {
        if (attributes.visible != 0 && pixel.x() >= attributes.left && pixel.x() < attributes.right &&
            pixel.y() >= attributes.top && pixel.y() < attributes.bottom)
            return mark;
        if (annotation::ANN_mark_next(image, mark, &attributes) != 0)
            return kNoMark;
    }
    return kNoMark;
}

bool SelectMarkAt(imaging::ImageHandle image, QPoint pixel, bool addToSelection, annotation::MarkWindow* window)
{
    const MarkHandle hit = MarkAt(image, pixel);
    if (hit == kNoMark)
        return false;
    // Not looked at: the mark was just found on this image, so these calls on it
    // cannot fail.
    (void)annotation::ANN_edit_undo_record(image, 1);
    if (!addToSelection) {
        for (const MarkHandle other : selectedMarks(image))
            if (other != hit)
                (void)annotation::ANN_mark_select(image, other, 0);
    }
    std::int32_t isSelected = 0;
    (void)annotation::ANN_mark_is_selected(image, hit, isSelected);
    if (isSelected == 0)
        (void)annotation::ANN_mark_select(image, hit, 1);
    (void)annotation::ANN_edit_undo_record(image, 0);
    repaint(image, window);
    return true;
}

}  // namespace zelvora
