#include "shell/commands/AnalysisCommands.h"

#include "analysis/HelpDialogs.h"
#include "core/AnalysisEngine.h"
#include "core/AnalysisRules.h"
#include "core/AnalysisState.h"
#include "core/DisplayToggles.h"
#include "core/Methods.h"
#include "core/NucleusTags.h"
#include "core/ThresholdWorkflow.h"
#include "shell/CommandIds.h"
#include "shell/ImageOpen.h"
#include "shell/MainFrm.h"
#include "shell/commands/ExportCommand.h"
#include "shell/ZelvoraApp.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"

#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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

// A toggle of the view's own fields: it flips in any window.
template <void (DisplayToggles::*toggle)(const ViewContext&)>
void ViewToggle(DisplayToggles& toggles, ZelvoraView& view)
{
    (toggles.*toggle)(view.context());
}

// An overlay toggle flips a flag of the analysis and paints into the analysed image:
// in a window showing another image it changes nothing.
template <void (DisplayToggles::*toggle)(const AnalysedView&)>
void OverlayToggle(DisplayToggles& toggles, ZelvoraView& view)
{
    if (const std::optional<AnalysedView> analysed = view.analysedView())
        (toggles.*toggle)(*analysed);
}

// The display toggles of the toolbar: the engine operation each runs for the view,
// and the flag that shows its button pressed.
struct Toggle {
    int id;
    void (*run)(DisplayToggles& toggles, ZelvoraView& view);
    bool (*pressed)(const AnalysisState& state, const ViewFields& view);
};

const Toggle kToggles[] = {
    {cmd::TurnOnRed, &ViewToggle<&DisplayToggles::OnTurnOnRed>,
     [](const AnalysisState&, const ViewFields& view) { return view.showRed != 0; }},
    {cmd::TurnOnGreen, &ViewToggle<&DisplayToggles::OnTurnOnGreen>,
     [](const AnalysisState&, const ViewFields& view) { return view.showGreen != 0; }},
    {cmd::TurnOnBlue, &ViewToggle<&DisplayToggles::OnTurnOnBlue>,
     [](const AnalysisState&, const ViewFields& view) { return view.showBlue != 0; }},
    {cmd::Zoom, &ViewToggle<&DisplayToggles::OnZoom>,
     [](const AnalysisState&, const ViewFields& view) { return view.zoomMode != 0; }},
    {cmd::ShowDoublePositive, &OverlayToggle<&DisplayToggles::OnShowDoublePositive>,
     [](const AnalysisState& state, const ViewFields&) { return state.showDoublePositive != 0; }},
    {cmd::TagGreenPositive, &OverlayToggle<&DisplayToggles::OnTagGreenPositive>,
     [](const AnalysisState& state, const ViewFields&) { return state.tagGreenPositive != 0; }},
    {cmd::TagRedPositive, &OverlayToggle<&DisplayToggles::OnTagRedPositive>,
     [](const AnalysisState& state, const ViewFields&) { return state.tagRedPositive != 0; }},
};

// The help commands of the document window's Help menu and the help window each shows.
constexpr std::array<std::pair<int, HelpTopic>, 4> kHelpCommands = {{
    {cmd::AboutDonutHole, HelpTopic::DnaThreshold},
    {cmd::AboutTopBottom, HelpTopic::TopBottomMethod},
    {cmd::AboutSpotAnalysis, HelpTopic::SpotAnalysis},
    {cmd::AboutColocalization, HelpTopic::Colocalization},
}};

// A command the view handles: what it runs for the view, and the rule that offers it
// and shows it pressed (empty: always offered, never pressed).
struct ViewCommand {
    int id;
    std::function<void(ZelvoraApp& app, ZelvoraView& view)> run;
    std::function<void(ZelvoraApp& app, ZelvoraView& view, CommandState& state)> update;
};

// The document runs File Open; the view decides whether it is offered.
void RunFileOpen(ZelvoraApp&, ZelvoraView& view)
{
    if (ZelvoraDoc* document = view.GetDocument())
        document->OnFileOpen(view);
}

// The threshold being adjusted: Up and Down step it by 10, Enter commits it; each
// leaves the keyboard focus with the view. A key pressed while the engine is busy or
// a modal window is up changes no threshold, nor does one in a window whose image is
// not the analysed one.
template <void (ThresholdWorkflow::*step)(const AnalysedView&)>
void StepThreshold(ZelvoraApp&, ZelvoraView& view)
{
    if (!view.engineBlocked())
        if (const std::optional<AnalysedView> analysed = view.analysedView())
            (view.engine().thresholds().*step)(*analysed);
    view.setFocus();
}

void CommitThreshold(ZelvoraApp&, ZelvoraView& view)
{
    if (view.engineBlocked())
        return;
    const std::optional<AnalysedView> analysed = view.analysedView();
    if (analysed && view.engine().thresholds().OnCommitThreshold(*analysed))
        view.setFocus();
}

// The commands that measure, repaint or tag the selected nuclei are offered only in a
// window showing the image the nuclei were selected in, and only while a group holds
// a nucleus. Where they are greyed the registry refuses them; the roads that run a
// handler without asking (the waiting export, a handler called directly) meet the
// engine's own refusal.
void OfferWithNuclei(ZelvoraApp& app, ZelvoraView& view, CommandState& state)
{
    const bool analysesImage = view.ownsPixelMap();
    state.enable(analysesImage && GroupsHoldANucleus(app.state()));
}

std::vector<ViewCommand> MakeViewCommands()
{
    std::vector<ViewCommand> commands = {
        {cmd::FileOpen, &RunFileOpen,
         [](ZelvoraApp& app, ZelvoraView&, CommandState& state) { OnUpdateFileOpen(app.state(), state); }},
        {cmd::ZoomIn, [](ZelvoraApp&, ZelvoraView& view) { view.OnZoomIn(); }, nullptr},
        {cmd::ZoomOut, [](ZelvoraApp&, ZelvoraView& view) { view.OnZoomOut(); }, nullptr},
        {cmd::ThresholdUp, &StepThreshold<&ThresholdWorkflow::OnThresholdUp>, nullptr},
        {cmd::ThresholdDown, &StepThreshold<&ThresholdWorkflow::OnThresholdDown>, nullptr},
        {cmd::CommitThreshold, &CommitThreshold, nullptr},
        // Set Spot Thresholds: the green and then the red spot threshold.
        {cmd::SetSpotThresholds,
         [](ZelvoraApp&, ZelvoraView& view) {
             if (view.engineBlocked())
                 return;
             if (const std::optional<AnalysedView> analysed = view.analysedView())
                 view.engine().thresholds().OnSetSpotThresholds(*analysed);
         },
         &OfferWithNuclei},
        {cmd::WriteDataToExcel, [](ZelvoraApp& app, ZelvoraView& view) { OnWriteDataToExcel(app, view); },
         [](ZelvoraApp& app, ZelvoraView& view, CommandState& state) {
             OnUpdateWriteDataToExcel(app.state(), state);
             // Its statistics run the spot checks, which may reject nuclei.
             if (!view.ownsPixelMap())
                 state.enable(false);
         }},
        // Show/Hide Nuclei Tag is shown pressed while the view shows the tags.
        {cmd::ShowHideNucleiTag,
         [](ZelvoraApp&, ZelvoraView& view) {
             // Tag handles are numbered per image: another image's marks are not ours.
             if (const std::optional<AnalysedView> analysed = view.analysedView())
                 view.engine().tags().OnShowHideNucleiTag(*analysed);
         },
         [](ZelvoraApp& app, ZelvoraView& view, CommandState& state) {
             OfferWithNuclei(app, view, state);
             state.setCheck(view.fields().showNucleiTag != 0);
         }},
    };
    // A method button is shown pressed while its method is the current one.
    for (const auto& [id, method] : kMethodCommands) {
        commands.push_back({id,
                            [method = method](ZelvoraApp&, ZelvoraView& view) {
                                view.statisticWindow().OnMethod(method);
                            },
                            [method = method](ZelvoraApp& app, ZelvoraView& view, CommandState& state) {
                                OfferWithNuclei(app, view, state);
                                state.setCheck(app.state().currentMethod == method);
                            }});
    }
    // The toggles are always offered.
    for (const Toggle& toggle : kToggles) {
        commands.push_back({toggle.id,
                            [run = toggle.run](ZelvoraApp&, ZelvoraView& view) {
                                DisplayToggles toggles(view.engine());
                                run(toggles, view);
                            },
                            [pressed = toggle.pressed](ZelvoraApp& app, ZelvoraView& view, CommandState& state) {
                                state.setCheck(pressed(app.state(), view.fields()));
                            }});
    }
    // Each help window is owned by the main window and shown modally; what it answers
    // does not matter.
    for (const auto& [id, topic] : kHelpCommands) {
        commands.push_back({id,
                            [topic = topic](ZelvoraApp& app, ZelvoraView&) {
                                const std::unique_ptr<HelpPictureDialog> dialog =
                                    MakeHelpDialog(topic, app.mainFrame());
                                if (dialog)
                                    (void)app.dialogs().runModal(*dialog);
                            },
                            nullptr});
    }
    return commands;
}

const std::vector<ViewCommand>& ViewCommands()
{
    static const std::vector<ViewCommand> commands = MakeViewCommands();
    return commands;
}

}  // namespace

void AnalysisCommands::SetUpView(ZelvoraApp& app, ZelvoraView& view)
{
    QPointer<ZelvoraView> guarded(&view);
    view.setImageOpen([&app, guarded](const QString& path) {
        // Not looked at: a failed open has shown the Error Report itself.
        if (guarded)
            (void)OpenImageInCurrentWindow(app, *guarded, path);
    });

    // The handlers live in the view's own command table, which goes with the view, so
    // the view is there whenever one of them runs, whichever road reaches it.
    for (const ViewCommand& command : ViewCommands()) {
        std::function<void(CommandState&)> update;
        if (command.update)
            update = [&app, &view, rule = command.update](CommandState& state) { rule(app, view, state); };
        view.commands().set(command.id, [&app, &view, run = command.run] { run(app, view); }, std::move(update));
    }
}

}  // namespace zelvora
