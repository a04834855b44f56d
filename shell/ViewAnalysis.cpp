#include "shell/ViewAnalysis.h"

#include "analysis/core/PixelMap.h"
#include "analysis/core/SpotAnalysis.h"
#include "shell/AnalysisSession.h"
#include "shell/CommandIds.h"
#include "shell/ImageOpen.h"
#include "shell/ZelvoraApp.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"

#include <QPointer>

#include <memory>

namespace zelvora {

ViewAnalysis::ViewAnalysis(ZelvoraApp& app, ZelvoraView& view) : app_(app), view_(view) {}

void ViewAnalysis::HideGreenSpotOutlines()
{
    if (AnalysisSession* analysis = app_.analysis()) {
        analysis->prepare(view_);
        analysis->engine().pixelMap().HideGreenSpotOutlines(analysis->engine().documentImage());
    }
}

void ViewAnalysis::HideRedSpotOutlines()
{
    if (AnalysisSession* analysis = app_.analysis()) {
        analysis->prepare(view_);
        analysis->engine().pixelMap().HideRedSpotOutlines(analysis->engine().documentImage());
    }
}

void ViewAnalysis::ShowGreenSpotOutlines()
{
    if (AnalysisSession* analysis = app_.analysis()) {
        analysis->prepare(view_);
        if (SpotOutlines* outlines = analysis->spotOutlines())
            outlines->ShowGreenSpotOutlines(view_);
    }
}

void ViewAnalysis::ShowRedSpotOutlines()
{
    if (AnalysisSession* analysis = app_.analysis()) {
        analysis->prepare(view_);
        if (SpotOutlines* outlines = analysis->spotOutlines())
            outlines->ShowRedSpotOutlines(view_);
    }
}

int ViewAnalysis::CheckRedSpots()
{
    AnalysisSession* analysis = app_.analysis();
    if (analysis == nullptr)
        return 1;
    analysis->prepare(view_);
    return analysis->engine().spots().CheckRedSpots();
}

int ViewAnalysis::CheckGreenSpots()
{
    AnalysisSession* analysis = app_.analysis();
    if (analysis == nullptr)
        return 1;
    analysis->prepare(view_);
    return analysis->engine().spots().CheckGreenSpots();
}

void ViewAnalysis::CommitRedThreshold()
{
    if (AnalysisSession* analysis = app_.analysis()) {
        analysis->prepare(view_);
        if (ThresholdSteps* steps = analysis->thresholdSteps())
            steps->CommitRedThreshold(view_);
    }
}

void ViewAnalysis::OpenImage(const QString& path)
{
    (void)zelvora::OpenImage(app_, view_, path);
}

void ViewAnalysis::SetUpView(ZelvoraApp& app, ZelvoraView& view)
{
    view.setOperations(std::make_unique<ViewAnalysis>(app, view));
    QPointer<ZelvoraView> guarded(&view);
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
