#include "shell/ViewAnalysis.h"

#include "shell/CommandIds.h"
#include "shell/ImageOpen.h"
#include "shell/ZelvoraApp.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"

#include <QPointer>

namespace zelvora {

void ViewAnalysis::SetUpView(ZelvoraApp& app, ZelvoraView& view)
{
    QPointer<ZelvoraView> guarded(&view);
    view.setImageOpen([&app, guarded](const QString& path) {
        if (guarded)
            (void)OpenImage(app, *guarded, path);
    });
    // The document runs File Open; the view decides whether it is offered.
    view.commands().set(
        cmd::FileOpen,
        [guarded] {
            if (!guarded || guarded->GetDocument() == nullptr)
                return;
            const CommandHandler* open = guarded->GetDocument()->commands().find(cmd::FileOpen);
            if (open != nullptr && open->run)
                open->run();
        },
        [&app](CommandState& state) { OnUpdateFileOpen(app.state(), state); });
    view.commands().set(cmd::ZoomIn, [guarded] {
        if (guarded)
            guarded->OnZoomIn();
    });
    view.commands().set(cmd::ZoomOut, [guarded] {
        if (guarded)
            guarded->OnZoomOut();
    });
}

}  // namespace zelvora
