/*
 * Binds a new view's commands to closures: the view's image open, File Open, Zoom In, Zoom Out and
 * each method button in the table. Every closure holds the view through a QPointer, so a command
 * that arrives after the view is deleted does nothing. The update handlers read the application's
 * AnalysisState each time they run, so enabling and check marks follow the analysis as it changes.
 */
#include "shell/ViewAnalysis.h"

#include "analysis/core/AnalysisState.h"
#include "analysis/core/Methods.h"
#include "shell/CommandIds.h"
#include "shell/ImageOpen.h"
#include "shell/ZelvoraApp.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"

#include <QPointer>

#include <array>
#include <utility>

namespace zelvora {

namespace {

// The toolbar's method buttons and the method each one chooses.
constexpr std::array<std::pair<int, Method>, kMethodCount> kMethodCommands = {{
    {cmd::Top5Bot20, Method::Top5Bot20},
    {cmd::Top5Bot40, Method::Top5Bot40},
    {cmd::Top20Bot20, Method::Top20Bot20},
    {cmd::Top20Bot40, Method::Top20Bot40},
    {cmd::Top40Bot40, Method::Top40Bot40},
    {cmd::SpotIntensity, Method::SpotIntensity},
    {cmd::SpotArea, Method::SpotArea},
    {cmd::SpotIntegrate, Method::SpotIntegral},
    {cmd::ColocalizationArea, Method::ColocalAreaView},
    {cmd::ColocalizationRed, Method::ColocalRedView},
    {cmd::ColocalizationGreen, Method::ColocalGreenView},
}};

// A method button is offered while a group holds a nucleus, and shown pressed while
// its method is the current one.
void OnUpdateMethod(const AnalysisState& state, Method method, CommandState& command)
{
    // Both groups must hold a negative last-nucleus index for the button to be disabled; a nucleus
    // in either group enables it.
    command.enable(state.lastNucleiA >= 0 || state.lastNucleiB >= 0);
    // currentMethod is held as an index, so the enum is turned into an index before comparing.
    command.setCheck(state.currentMethod == indexOf(method));
}

}  // namespace

void ViewAnalysis::SetUpView(ZelvoraApp& app, ZelvoraView& view)
{
    QPointer<ZelvoraView> guarded(&view);
    // app is captured by reference, so the application must outlive every view it sets up.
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
            // The document's handler is looked up each time the command runs, so whatever the
            // document has bound by then is what runs; without a document or a run function,
            // nothing happens.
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
    for (const auto& command : kMethodCommands) {
        // The method is copied into each closure, so the closure no longer depends on the table
        // entry after the loop ends.
        const Method method = command.second;
        view.commands().set(
            command.first,
            [guarded, method] {
                if (guarded)
                    guarded->OnMethod(indexOf(method));
            },
            [&app, method](CommandState& state) { OnUpdateMethod(app.state(), method, state); });
    }
}

}  // namespace zelvora
