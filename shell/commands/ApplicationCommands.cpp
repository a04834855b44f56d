/*
 * Binds the application-wide commands into the application's command table, and carries out the
 * three that need more than one call. Only the palette toggle gets an update rule, which always
 * enables it and checks it from the application's showAnnotationToolbar field.
 */
#include "shell/commands/ApplicationCommands.h"

#include "shell/AboutDlg.h"
#include "shell/ChildFrm.h"
#include "shell/CommandIds.h"
#include "shell/MainFrm.h"
#include "shell/PrinterSettings.h"
#include "shell/ZelvoraApp.h"
#include "shell/ZelvoraDoc.h"

namespace zelvora {

void ApplicationCommands::SetUp(ZelvoraApp& app)
{
    CommandTable& commands = app.commands();
    commands.set(cmd::AppAbout, [&app] { OnAppAbout(app); });
    commands.set(cmd::PrintSettings, [&app] { OnPrintSettings(app); });
    commands.set(
        cmd::ToggleAnnotationToolbar, [&app] { OnToggleAnnotationToolbar(app); },
        [&app](CommandState& state) {
            state.enable(true);
            state.setCheck(app.fields().showAnnotationToolbar != 0);
        });
    // Exit closes the main window; with no main window it does nothing.
    commands.set(cmd::AppExit, [&app] {
        if (MainFrm* frame = app.mainFrame())
            frame->close();
    });
}

void ApplicationCommands::OnAppAbout(ZelvoraApp& app)
{
    AboutDlg about(app.mainFrame());
    app.dialogs().runModal(about);
}

void ApplicationCommands::OnToggleAnnotationToolbar(ZelvoraApp& app)
{
    std::int32_t& shown = app.fields().showAnnotationToolbar;
    // Any nonzero value counts as shown, so 2 becomes 0 and 0 becomes 1.
    shown = shown ? 0 : 1;
    // An application command, routed from the current window: that window's palette
    // follows at once, the others' at their next image open.
    ChildFrm* child = app.mainFrame() ? app.mainFrame()->currentChild() : nullptr;
    // With no main window, no current child or no document, only the flag changes.
    ZelvoraDoc* doc = child == nullptr ? nullptr : child->document();
    if (doc != nullptr && doc->annotationToolbar)
        doc->annotationToolbar->setVisible(shown != 0);
}

void ApplicationCommands::OnPrintSettings(ZelvoraApp& app)
{
    // Without printer settings the command does nothing.
    if (PrinterSettings* settings = app.printerSettings())
        settings->OnPrintSettings(app.mainFrame());
}

}  // namespace zelvora
