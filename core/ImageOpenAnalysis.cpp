#include "core/ImageOpenAnalysis.h"

#include "core/AnalysisEngine.h"
#include "core/AnalysisFile.h"
#include "core/AnalysisState.h"
#include "core/SpotAnalysis.h"
#include "core/ThresholdWorkflow.h"
#include "core/Tracing.h"

#include <algorithm>
#include <optional>

namespace zelvora {

const char* const ImageOpenAnalysis::kImageOpenCaption = "Zelvora";
const char* const ImageOpenAnalysis::kNotColourImageFormat =
    "This image has %d bits per pixel. Nuclei can be measured only on 24-bit colour images, so it is shown "
    "without analysis.";
const char* const ImageOpenAnalysis::kImageTooLargeFormat =
    "This image is %d x %d pixels. Nuclei can be measured only on images of at most 1280 x 1280 pixels, so it "
    "is shown without analysis.";

QString ImageOpenAnalysis::ImageRefusal(imaging::ImageHandle image)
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

void ImageOpenAnalysis::FileOpenChosen(bool analysisFile)
{
    AnalysisState& state = engine_.writableState();
    state.imageOpened = 0;
    if (!analysisFile)
        state.analysisLoaded = 0;
}

void ImageOpenAnalysis::AcceptAnalysisFile(const AnalysisFile& content)
{
    AnalysisState& state = engine_.writableState();
    state.analysisLoaded = 1;
    // The file's groups replace the ones of the image analysed so far: the map's cells
    // of those nuclei must not name records that now hold others.
    state.forgetGroups();
    content.ApplyTo(state);
}

void ImageOpenAnalysis::AcceptEmptyAnalysisFile()
{
    engine_.writableState().analysisLoaded = 1;
}

void ImageOpenAnalysis::StartNewView(const ViewContext& view)
{
    AnalysisState& state = engine_.writableState();
    state.resetForNewView(AnalysedViewOf(state, view).has_value());
}

void ImageOpenAnalysis::MarkSurplusWindow()
{
    engine_.writableState().closePending = 1;
}

bool ImageOpenAnalysis::TakeSurplusWindow()
{
    AnalysisState& state = engine_.writableState();
    if (state.closePending == 0)
        return false;
    state.closePending = 0;
    return true;
}

void ImageOpenAnalysis::BeginImageOpen()
{
    engine_.writableState().imageOpened = 1;
}

ImageOpenAnalysis::OpenedImageMap ImageOpenAnalysis::BuildOpenedImageMap(const ViewContext& view,
                                                                         bool sourceCopied)
{
    OpenedImageMap map;
    map.refusal = ImageRefusal(view.documentImage);
    // Without the untouched copy the map would read painted pixels later on.
    if (map.refusal.isEmpty() && sourceCopied) {
        AnalysisEngine::BusyScope busy(engine_);
        map.built = engine_.pixelMap().BuildPixelMap(view);
    }
    return map;
}

ImageOpenAnalysis::Outcome ImageOpenAnalysis::FinishImageOpen(const ViewContext& view, const OpenedImageMap& map)
{
    const std::optional<AnalysedView> analysed =
        map.built ? AnalysedViewOf(engine_.state(), view) : std::optional<AnalysedView>();
    if (!analysed) {
        DiscardWaitingAnalysis();
        if (!map.refusal.isEmpty())
            engine_.prompts().messageBox(map.refusal, QString::fromLatin1(kImageOpenCaption),
                                         UserPrompts::Buttons::Ok, UserPrompts::Icon::Information);
        return Outcome::NotAnalysed;
    }
    if (engine_.state().analysisLoaded) {
        ReplayAnalysis(*analysed);
        return Outcome::Replayed;
    }
    engine_.thresholds().DnaThresholdStep(*analysed);
    return Outcome::DnaThresholdStep;
}

void ImageOpenAnalysis::replayGroup(const AnalysedView& view, int groupCode)
{
    AnalysisState& state = engine_.writableState();
    std::int32_t* last = state.lastIndex(groupCode);
    const NucleiRecord* table = state.group(groupCode);
    const int n = std::min<int>(*last, kMaxNuclei - 1);
    *last = -1;
    for (int i = 0; i <= n; ++i) {
        // Stores write only slots at or below i, so slot i is still as read.
        CopyRecord(state.currentNuclei, table[i]);
        state.selectGroup = groupCode;
        state.selectMode = groupCode;
        // Not looked at: a nucleus its measurement rejects is simply not stored,
        // and the ones read after it move up.
        (void)engine_.tracing().StoreNuclei(view);
    }
}

void ImageOpenAnalysis::ReplayAnalysis(const AnalysedView& view)
{
    {
        AnalysisEngine::BusyScope busy(engine_);
        replayGroup(view, kGroupA);
        replayGroup(view, kGroupB);
        // Not looked at: the checks compute the spot values and ask what they need
        // to ask themselves; the replay ends here either way.
        (void)engine_.spots().CheckRedSpots(view);
        (void)engine_.spots().CheckGreenSpots(view);
    }
    engine_.writableState().analysisLoaded = 0;
}

void ImageOpenAnalysis::DiscardWaitingAnalysis()
{
    AnalysisState& state = engine_.writableState();
    if (!state.analysisLoaded)
        return;
    state.analysisLoaded = 0;
    state.forgetGroups();
}

}  // namespace zelvora
