#include "shell/commands/MarkCommandBindings.h"

#include "shell/CommandIds.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"
#include "tools/marks/MarkCommands.h"

namespace zelvora {

void MarkCommandBindings::SetUpView(MarkCommands& marks, ZelvoraView& view)
{
    // Each command takes the host's target when it starts: the current window's
    // document, which is this view's (commands reach the current window's view
    // first).
    for (const int id : MarkCommands::CreateMarkCommands())
        view.commands().set(id, [&marks, id] { marks.OnCreateMark(id); });
    view.commands().set(cmd::MarkPixelsAtLeast, [&marks] { marks.OnMarkPixelsAtLeast(); });
    view.commands().set(cmd::MarkPixelsEqual, [&marks] { marks.OnMarkPixelsEqual(); });
}

}  // namespace zelvora
