#include "shell/AnalysisCommands.h"

#include "analysis/HelpDialogs.h"
#include "analysis/core/AnalysisEngine.h"
#include "analysis/core/AnalysisRules.h"
#include "analysis/core/AnalysisState.h"
#include "analysis/core/DisplayToggles.h"
#include "analysis/core/Methods.h"
#include "analysis/core/NucleusTags.h"
#include "analysis/core/ThresholdWorkflow.h"
#include "shell/CommandIds.h"
#include "shell/ImageOpen.h"
#include "shell/MainFrm.h"
#include "shell/ExportCommand.h"
#include "shell/ZelvoraApp.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"

#include <QPointer>

#include <array>
#include <memory>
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

// The commands that measure, repaint or tag the selected nuclei act only in a window
// showing the image they were selected in; elsewhere they are greyed.
bool AnalysesImage(const QPointer<ZelvoraView>& view)
{
    return view && view->ownsPixelMap();
}

// A method button is offered while a group holds a nucleus, and shown pressed while
// its method is the current one.
void OnUpdateMethod(const AnalysisState& state, Method method, bool analysesImage, CommandState& command)
{
    command.enable(analysesImage && GroupsHoldANucleus(state));
    command.setCheck(state.currentMethod == indexOf(method));
}

// The display toggles of the toolbar: the engine operation each runs for the view,
// and the flag that shows its button pressed.
struct Toggle {
    int id;
    void (DisplayToggles::*run)(const ViewContext& view);
    bool (*pressed)(const AnalysisState& state, const ViewFields& view);
};

const Toggle kToggles[] = {
    {cmd::TurnOnRed, &DisplayToggles::OnTurnOnRed,
     [](const AnalysisState&, const ViewFields& view) { return view.showRed != 0; }},
    {cmd::TurnOnGreen, &DisplayToggles::OnTurnOnGreen,
     [](const AnalysisState&, const ViewFields& view) { return view.showGreen != 0; }},
    {cmd::TurnOnBlue, &DisplayToggles::OnTurnOnBlue,
     [](const AnalysisState&, const ViewFields& view) { return view.showBlue != 0; }},
    {cmd::Zoom, &DisplayToggles::OnZoom,
     [](const AnalysisState&, const ViewFields& view) { return view.zoomMode != 0; }},
    {cmd::ShowDoublePositive, &DisplayToggles::OnShowDoublePositive,
     [](const AnalysisState& state, const ViewFields&) { return state.showDoublePositive != 0; }},
    {cmd::TagGreenPositive, &DisplayToggles::OnTagGreenPositive,
     [](const AnalysisState& state, const ViewFields&) { return state.tagGreenPositive != 0; }},
    {cmd::TagRedPositive, &DisplayToggles::OnTagRedPositive,
     [](const AnalysisState& state, const ViewFields&) { return state.tagRedPositive != 0; }},
};

// The help commands of the document window's Help menu and the help window each shows.
constexpr std::array<std::pair<int, HelpTopic>, 4> kHelpCommands = {{
    {cmd::AboutDonutHole, HelpTopic::DnaThreshold},
    {cmd::AboutTopBottom, HelpTopic::TopBottomMethod},
    {cmd::AboutSpotAnalysis, HelpTopic::SpotAnalysis},
    {cmd::AboutColocalization, HelpTopic::Colocalization},
}};

// Set Spot Thresholds is offered while a group holds a nucleus.
void OnUpdateSetSpotThresholds(const AnalysisState& state, bool analysesImage, CommandState& command)
{
    command.enable(analysesImage && GroupsHoldANucleus(state));
}

}  // namespace

void AnalysisCommands::SetUpView(ZelvoraApp& app, ZelvoraView& view)
{
    QPointer<ZelvoraView> guarded(&view);
    view.setImageOpen([&app, guarded](const QString& path) {
        // Not looked at: a failed open has shown the Error Report itself.
        if (guarded)
            (void)OpenImageInView(app, *guarded, path);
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
    // The threshold being adjusted: Up and Down step it by 10, Enter commits it;
    // each leaves the keyboard focus with the view.
    for (const auto& [id, step] : {std::pair{cmd::ThresholdUp, &ThresholdWorkflow::OnThresholdUp},
                                   std::pair{cmd::ThresholdDown, &ThresholdWorkflow::OnThresholdDown}}) {
        view.commands().set(id, [guarded, step = step] {
            if (!guarded)
                return;
            if (!guarded->engineBlocked())
                (guarded->engine().thresholds().*step)(guarded->handlerContext());
            guarded->setFocus();
        });
    }
    view.commands().set(cmd::CommitThreshold, [guarded] {
        if (!guarded || guarded->engineBlocked())
            return;
        if (guarded->engine().thresholds().OnCommitThreshold(guarded->handlerContext()))
            guarded->setFocus();
    });
    // Set Spot Thresholds: the green and then the red spot threshold.
    view.commands().set(
        cmd::SetSpotThresholds,
        [guarded] {
            if (guarded && !guarded->engineBlocked())
                guarded->engine().thresholds().OnSetSpotThresholds(guarded->handlerContext());
        },
        [&app, guarded](CommandState& state) { OnUpdateSetSpotThresholds(app.state(), AnalysesImage(guarded), state); });
    view.commands().set(
        cmd::WriteDataToExcel,
        [&app, guarded] {
            if (guarded)
                OnWriteDataToExcel(app, *guarded);
        },
        [&app, guarded](CommandState& state) {
            OnUpdateWriteDataToExcel(app.state(), state);
            // Its statistics run the spot checks, which may reject nuclei.
            if (!AnalysesImage(guarded))
                state.enable(false);
        });
    for (const auto& command : kMethodCommands) {
        const Method method = command.second;
        view.commands().set(
            command.first,
            [guarded, method] {
                if (guarded)
                    guarded->statisticWindow().OnMethod(indexOf(method));
            },
            [&app, guarded, method](CommandState& state) {
                OnUpdateMethod(app.state(), method, AnalysesImage(guarded), state);
            });
    }
    // The toggles are always offered.
    for (const Toggle& toggle : kToggles) {
        view.commands().set(
            toggle.id,
            [guarded, run = toggle.run] {
                if (!guarded)
                    return;
                DisplayToggles toggles(guarded->engine());
                (toggles.*run)(guarded->handlerContext());
            },
            [&app, guarded, pressed = toggle.pressed](CommandState& state) {
                if (guarded)
                    state.setCheck(pressed(app.state(), guarded->fields()));
            });
    }
    // Show/Hide Nuclei Tag is offered while a group holds a nucleus and shown
    // pressed while the view shows the tags.
    view.commands().set(
        cmd::ShowHideNucleiTag,
        [guarded] {
            if (!guarded)
                return;
            guarded->engine().tags().OnShowHideNucleiTag(guarded->handlerContext());
        },
        [&app, guarded](CommandState& state) {
            state.enable(AnalysesImage(guarded) && GroupsHoldANucleus(app.state()));
            if (guarded)
                state.setCheck(guarded->fields().showNucleiTag != 0);
        });
    // Each help window is owned by the main window and shown modally; what it
    // answers does not matter.
    for (const auto& [id, topic] : kHelpCommands) {
        view.commands().set(id, [&app, topic = topic] {
            const std::unique_ptr<HelpPictureDialog> dialog = MakeHelpDialog(topic, app.mainFrame());
            if (dialog)
                (void)app.dialogs().runModal(*dialog);
        });
    }
}

}  // namespace zelvora
