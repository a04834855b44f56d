#include "shell/ImageOpen.h"

#include "analysis/core/AnalysisState.h"
#include "analysis/core/ImageOpenAnalysis.h"
#include "analysis/core/PixelMap.h"
#include "analysis/core/UserPrompts.h"
#include "shell/AnalysisSession.h"
#include "shell/ChildFrm.h"
#include "shell/CommandTable.h"
#include "shell/ErrorReport.h"
#include "shell/MainFrm.h"
#include "shell/ZelvoraApp.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"

#include <QPointer>

#include <optional>

namespace zelvora {

const char* const kImageOpenCaption = "Zelvora";
const char* const kNotColourImageFormat =
    "This image has %d bits per pixel. Nuclei can be measured only on 24-bit colour images, so it is shown "
    "without analysis.";
const char* const kImageTooLargeFormat =
    "This image is %d x %d pixels. Nuclei can be measured only on images of at most 1280 x 1280 pixels, so it "
    "is shown without analysis.";

namespace {

// Why the analysis cannot take this image, or an empty text when it can.
QString refusal(imaging::ImageHandle image)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bits = 0;
    if (imaging::ImageGetDimensions(image, width, height, bits) != 0)
        return QString::asprintf(kNotColourImageFormat, 0);
    if (bits != 24)
        return QString::asprintf(kNotColourImageFormat, bits);
    if (width > kMapSize || height > kMapSize)
        return QString::asprintf(kImageTooLargeFormat, width, height);
    return {};
}

}  // namespace

bool OpenImage(ZelvoraApp& app, ZelvoraView& view, const QString& path)
{
    MainFrm* frame = app.mainFrame();
    AnalysisSession* analysis = app.analysis();
    if (frame == nullptr || analysis == nullptr)
        return false;
    AnalysisState& state = app.state();
    UserPrompts& prompts = analysis->prompts();
    QPointer<ZelvoraView> caller(&view);

    imaging::ImageHandle image = 0;
    // The wait cursor covers the load and the window's set-up, up to the pixel map.
    std::optional<WaitCursor> wait(std::in_place, prompts);
    if (frame->currentChild() == nullptr)
        app.NewDocument();
    state.imageOpened = 1;
    const int failed = imaging::ImageLoadFile(path, image);
    if (ChildFrm* child = frame->currentChild();
        child != nullptr && child->document() != nullptr && child->document()->image != 0)
        app.NewDocument();
    if (failed != 0) {
        ReportImageError(caller ? static_cast<QWidget*>(caller.data()) : frame);
        analysis->engine().imageOpen().DiscardWaitingAnalysis();
        return false;
    }

    ChildFrm* child = frame->currentChild();
    ZelvoraView* target = child == nullptr ? nullptr : child->view();
    ZelvoraDoc* document = child == nullptr ? nullptr : child->document();
    if (target == nullptr || document == nullptr) {
        imaging::ImageDelete(image);
        analysis->engine().imageOpen().DiscardWaitingAnalysis();
        return false;
    }

    // The document keeps the pixels as loaded: the displayed image gets the
    // analysis' paint, and every pixel-map build reads the copy.
    const bool copied = document->AttachImage(image) == 0 && document->sourceImage != 0;
    analysis->prepare(*target);

    target->displayRect = target->clientRect();
    target->zoomPercent = 125;
    if (imaging::DisplaySetZoom(image, 125, target->displayRect) != 0)
        ReportImageError(target);

    document->setTitle(path);
    document->RefreshViews();
    document->imagePath = path;

    if (ToolPalette* palette = analysis->toolPalette())
        palette->CreateToolPalette(*target, *document);

    wait.reset();
    const QString why = refusal(image);
    if (why.isEmpty() && copied) {
        AnalysisEngine::BusyScope busy(analysis->engine());
        (void)analysis->engine().pixelMap().BuildPixelMap(document->sourceImage, image, target->channelHistogram);
    } else if (why.isEmpty()) {
        // Without the untouched copy the map would read painted pixels later on.
        ReportImageError(target);
    }
    child->showMaximized();
    document->RefreshViews();

    if (!why.isEmpty() || !copied) {
        analysis->engine().imageOpen().DiscardWaitingAnalysis();
        if (why.isEmpty())
            return true;
        prompts.messageBox(why, QString::fromLatin1(kImageOpenCaption), UserPrompts::Buttons::Ok,
                           UserPrompts::Icon::Information);
        return true;
    }

    if (state.analysisLoaded) {
        ReplayAnalysis(app, *target);
        return true;
    }
    if (ThresholdSteps* steps = analysis->thresholdSteps())
        steps->DnaThresholdStep(*target);
    return true;
}

void ReplayAnalysis(ZelvoraApp& app, ZelvoraView& target)
{
    AnalysisSession* analysis = app.analysis();
    if (analysis == nullptr)
        return;
    analysis->prepare(target);
    analysis->engine().imageOpen().ReplayAnalysis();
    if (ZelvoraDoc* document = target.GetDocument())
        document->RefreshViews();
}

void OnUpdateFileOpen(const AnalysisState& state, CommandState& command)
{
    command.enable(state.imageOpened <= 0);
}

}  // namespace zelvora
