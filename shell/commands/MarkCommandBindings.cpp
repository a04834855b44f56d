#include "shell/commands/MarkCommandBindings.h"

#include "shell/CommandIds.h"
#include "shell/ShellToolHost.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"
#include "tools/marks/MarkCommands.h"

namespace zelvora {

void MarkCommandBindings::SetUpView(MarkCommands& marks, ZelvoraView& view)
{
    // Each command is handed this view's target when it starts, whichever window is
    // current: its marks go on this view's image and are drawn in this view. The
    // handlers live in the view's own command table, which goes with the view.
    for (const int id : MarkCommands::CreateMarkCommands())
        view.commands().set(id, [&marks, &view, id] { marks.OnCreateMark(id, ShellToolHost::TargetOf(view)); });
    view.commands().set(cmd::MarkPixelsAtLeast,
                        [&marks, &view] { marks.OnMarkPixelsAtLeast(ShellToolHost::TargetOf(view)); });
    view.commands().set(cmd::MarkPixelsEqual,
                        [&marks, &view] { marks.OnMarkPixelsEqual(ShellToolHost::TargetOf(view)); });
}

}  // namespace zelvora
