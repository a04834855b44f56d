#include "shell/ImageOpen.h"

#include "core/AnalysisEngine.h"
#include "core/AnalysisRules.h"
#include "core/AnalysisState.h"
#include "core/ImageOpenAnalysis.h"
#include "core/UserPrompts.h"
#include "shell/ChildFrm.h"
#include "shell/CommandTable.h"
#include "shell/ErrorReport.h"
#include "shell/MainFrm.h"
#include "shell/ZelvoraApp.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"
#include "tools/marks/AnnotationToolPalette.h"

#include <QPointer>

#include <optional>
#include <vector>

namespace zelvora {

ZelvoraView* OpenImageInCurrentWindow(ZelvoraApp& app, ZelvoraView& from, const QString& path)
{
    MainFrm* frame = app.mainFrame();
    AnalysisEngine* engine = app.engine();
    if (frame == nullptr || engine == nullptr)
        return nullptr;
    ImageOpenAnalysis& analysis = engine->imageOpen();
    QPointer<ZelvoraView> caller(&from);

    imaging::ImageHandle image = 0;
    // A failed load's entries, kept for its report: the new window made before it
    // resizes the views, whose library calls clear the stack.
    std::vector<imaging::ErrorEntry> failure;
    // The wait cursor covers the load and the window's set-up, up to the pixel map.
    std::optional<WaitCursor> wait(std::in_place, engine->prompts());
    // The image goes into the current window, whichever view asked: the program's
    // design has every image open (File Open, an analysis file's replay) do so.
    if (frame->currentChild() == nullptr)
        app.NewDocument();
    analysis.BeginImageOpen();
    const int failed = imaging::ImageLoadFile(path, image);
    if (failed != 0)
        failure = imaging::ErrorStackEntries();
    if (ChildFrm* child = frame->currentChild();
        child != nullptr && child->document() != nullptr && child->document()->image != 0)
        app.NewDocument();
    if (failed != 0) {
        ReportImageError(caller ? static_cast<QWidget*>(caller.data()) : frame, failure);
        analysis.DiscardWaitingAnalysis();
        return nullptr;
    }

    ChildFrm* child = frame->currentChild();
    ZelvoraView* target = child == nullptr ? nullptr : child->view();
    ZelvoraDoc* document = child == nullptr ? nullptr : child->document();
    if (target == nullptr || document == nullptr) {
        imaging::ImageDelete(image);
        analysis.DiscardWaitingAnalysis();
        return nullptr;
    }

    // The document keeps the pixels as loaded: the displayed image gets the
    // analysis' paint, and every pixel-map build reads the copy.
    const bool copied = document->AttachImage(image) == 0 && document->sourceImage != 0;

    if (target->ShowAtOpenZoom() != 0)
        ReportImageError(target);

    document->setTitle(path);
    document->RefreshViews();
    document->imagePath = path;

    document->annotationToolbar = app.toolPalette().CreateToolPalette(*target, image);
    if (document->annotationToolbar)
        document->annotationToolbar->setVisible(app.fields().showAnnotationToolbar != 0);

    wait.reset();
    const ImageOpenAnalysis::OpenedImageMap map = analysis.BuildOpenedImageMap(target->context(), copied);
    if (!map.built && map.refusal.isEmpty())
        ReportImageError(target);
    child->showMaximized();
    document->RefreshViews();

    switch (analysis.FinishImageOpen(target->context(), map)) {
    case ImageOpenAnalysis::Outcome::Replayed:
        document->RefreshViews();
        break;
    case ImageOpenAnalysis::Outcome::DnaThresholdStep:
        // The wheel and the Up and Down keys reach the view from here on.
        target->setFocus();
        break;
    case ImageOpenAnalysis::Outcome::NotAnalysed:
        break;
    }
    return target;
}

void OnUpdateFileOpen(const AnalysisState& state, CommandState& command)
{
    command.enable(FileOpenOffered(state));
}

}  // namespace zelvora
