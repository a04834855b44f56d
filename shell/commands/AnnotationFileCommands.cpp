#include "shell/commands/AnnotationFileCommands.h"

#include "platform/annotation/AnnotationFiles.h"
#include "platform/annotation/AnnotationKit.h"
#include "shell/CommandIds.h"
#include "shell/ErrorReport.h"
#include "shell/OpenDialog.h"
#include "shell/ZelvoraApp.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"

#include <QPointer>

#include <functional>

namespace zelvora {

namespace {

// The command's image: the view's own document image, made the current one.
imaging::ImageHandle commandImage(ZelvoraView& view)
{
    const imaging::ImageHandle image = view.GetDocument()->image;
    view.makeImageCurrent();
    return image;
}

void importAnnotations(ZelvoraApp& app, ZelvoraView& view)
{
    QString path;
    if (!PromptAnnotationOpenFile(app.dialogs(), &view, path))
        return;
    if (annotation::ANN_file_import(commandImage(view), path, 1) != 0)
        ReportImageError(&view);
    view.repaint();
}

void exportAnnotations(ZelvoraApp& app, ZelvoraView& view)
{
    QString path;
    if (!PromptAnnotationSaveFile(app.dialogs(), &view, path))
        return;
    if (annotation::ANN_file_export(commandImage(view), path, 1, 0) != 0)
        ReportImageError(&view);
}

// The visible marks go into the pixels, then every mark goes as one undo step, so
// Undo brings the marks back but not the pixels. A burn-in that fails is reported
// and the marks stay.
void burnIn(ZelvoraApp&, ZelvoraView& view)
{
    const imaging::ImageHandle image = commandImage(view);
    if (annotation::ANN_image_burn_in(image, annotation::burn_in::kVisible, QByteArray(), {}) != 0) {
        ReportImageError(&view);
        return;
    }
    // Not looked at: the burn-in just worked on this image, so the undo step on it
    // cannot be refused.
    (void)annotation::ANN_edit_undo_record(image, 1);
    annotation::MarkHandle mark = annotation::kNoMark;
    while (annotation::ANN_mark_first(image, mark, nullptr) == 0 && mark != annotation::kNoMark) {
        if (annotation::ANN_mark_delete(image, mark) != 0)
            break;
    }
    // Not looked at, as above.
    (void)annotation::ANN_edit_undo_record(image, 0);
    if (ZelvoraDoc* document = view.GetDocument())
        document->RefreshViews();
    view.repaint();
}

}  // namespace

void AnnotationFileCommands::SetUpView(ZelvoraApp& app, ZelvoraView& view)
{
    using Command = void (*)(ZelvoraApp&, ZelvoraView&);
    const std::pair<int, Command> commands[] = {
        {cmd::ImportAnnotations, &importAnnotations},
        {cmd::ExportAnnotations, &exportAnnotations},
        {cmd::BurnInAnnotations, &burnIn},
    };
    QPointer<ZelvoraView> guarded(&view);
    for (const auto& [id, command] : commands) {
        view.commands().set(id, [&app, guarded, command = command] {
            if (guarded && guarded->GetDocument() != nullptr)
                command(app, *guarded);
        });
    }
}

}  // namespace zelvora
