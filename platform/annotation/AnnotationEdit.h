#pragma once
// The edit commands on the annotation marks of one image (Undo, Cut, Copy, Paste,
// Delete Selected, Select All) and the selection of a mark by the mouse. The kit
// keeps the marks, the selection, the undo steps and the clipboard; these only call
// it in the right order and redraw the window that shows the image. A null window
// redraws nothing. The kit's results are not looked at: with no image every call
// fails and nothing changes. No widget: the view hands its window as a MarkWindow.
// The program's own commands over the kit, so they keep the program's namespace.

#include "platform/annotation/MarkAttributes.h"
#include "platform/annotation/MarkWindow.h"
#include "platform/imaging/ImageLibrary.h"

#include <QPoint>

namespace zelvora {

// Reverts the newest undo step, then redraws.
void AnnotationUndo(imaging::ImageHandle image, annotation::MarkWindow* window);
// Puts the selected marks, in selection order, on the clipboard and deletes them as
// one undo step, then redraws. Nothing selected: nothing happens at all.
void AnnotationCut(imaging::ImageHandle image, annotation::MarkWindow* window);
// Puts the selected marks on the clipboard; the image does not change, so nothing
// is redrawn. Nothing selected: the clipboard stays as it was.
void AnnotationCopy(imaging::ImageHandle image);
// Pastes the clipboard's marks (the kit selects them; one undo step), then redraws.
void AnnotationPaste(imaging::ImageHandle image, annotation::MarkWindow* window);
// Deletes every selected mark as one undo step, then redraws.
void DeleteSelectedMarks(imaging::ImageHandle image, annotation::MarkWindow* window);
// Selects every mark as one undo step, then redraws; when all are selected already
// nothing happens (no undo step, no redraw).
void SelectAllMarks(imaging::ImageHandle image, annotation::MarkWindow* window);

// The top-most visible mark whose bounds hold the image pixel, or kNoMark.
[[nodiscard]] annotation::MarkHandle MarkAt(imaging::ImageHandle image, QPoint pixel);
// A press on the image pixel: the mark there (MarkAt) becomes the selection, or is
// added to it when addToSelection is set, as one undo step, and the window is
// redrawn. False, with nothing changed, when no mark is there.
bool SelectMarkAt(imaging::ImageHandle image, QPoint pixel, bool addToSelection, annotation::MarkWindow* window);

}  // namespace zelvora
