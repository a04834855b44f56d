/*
 * Binds the six annotation edit commands into a view's command table from one table of function
 * pointers. Each handler holds the view through a guarded pointer, so it does nothing once the
 * view or its document is gone. Otherwise it takes the document's image, makes the view's image
 * current and runs the edit with a mark window built on the view.
 */
#include "shell/commands/AnnotationEditCommands.h"

#include "platform/annotation/AnnotationEdit.h"
#include "shell/CommandIds.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"
#include "tools/marks/WidgetMarkWindow.h"

#include <QPointer>

#include <array>
#include <utility>

namespace zelvora {

namespace {

using EditCommand = void (*)(imaging::ImageHandle image, annotation::MarkWindow* window);

// Copy needs no mark window; this wrapper drops it so Copy fits the EditCommand shape the table
// needs.
void copyCommand(imaging::ImageHandle image, annotation::MarkWindow*)
{
    AnnotationCopy(image);
}

constexpr std::array<std::pair<int, EditCommand>, 6> kEditCommands = {{
    {cmd::EditUndo, &AnnotationUndo},
    {cmd::EditCut, &AnnotationCut},
    {cmd::EditCopy, &copyCommand},
    {cmd::EditPaste, &AnnotationPaste},
    {cmd::DeleteSelectedMarks, &DeleteSelectedMarks},
    {cmd::SelectAllMarks, &SelectAllMarks},
}};

}  // namespace

void AnnotationEditCommands::SetUpView(ZelvoraView& view)
{
    QPointer<ZelvoraView> guarded(&view);
    for (const auto& [id, command] : kEditCommands) {
        view.commands().set(id, [guarded, command = command] {
            if (!guarded || guarded->GetDocument() == nullptr)
                return;
            const imaging::ImageHandle image = guarded->GetDocument()->image;
            guarded->makeImageCurrent();
            WidgetMarkWindow window(*guarded);
            command(image, &window);
        });
    }
}

}  // namespace zelvora
