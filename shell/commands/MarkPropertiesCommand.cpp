/*
 * Binds the mark-properties command to a view's own command table. When run, the handler checks
 * that the view and its document image are still there, then opens the properties sheet with a
 * mark window drawn in that view.
 */
#include "shell/commands/MarkPropertiesCommand.h"

#include "shell/CommandIds.h"
#include "shell/ZelvoraApp.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"
#include "tools/marks/MarkPropertySheet.h"
#include "tools/marks/WidgetMarkWindow.h"

#include <QPointer>

namespace zelvora {

void MarkPropertiesCommand::SetUpView(ZelvoraApp& app, ZelvoraView& view)
{
    // The handler can run after the view is destroyed; the guard then reads as null, and the
    // command returns without acting.
    QPointer<ZelvoraView> guarded(&view);
    view.commands().set(cmd::MarkProperties, [&app, guarded] {
        if (!guarded || guarded->GetDocument() == nullptr)
            return;
        const imaging::ImageHandle image = guarded->GetDocument()->image;
        if (image == 0)
            return;
        WidgetMarkWindow window(*guarded);
        OnMarkProperties(app.dialogs(), image, guarded.data(), &window);
    });
}

}  // namespace zelvora
