#include "shell/commands/PixelMapCommands.h"

#include "core/AnalysedView.h"
#include "core/AnalysisEngine.h"
#include "core/AnalysisRules.h"
#include "core/PixelMap.h"
#include "shell/CommandIds.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"

#include <QPointer>

#include <optional>
namespace zelvora {

namespace {

// A command carries no column, so Scan Column reads the first one.
constexpr int kScannedColumn = 0;

// The view, when it is still there and its image is the analysed one.
std::optional<AnalysedView> analysedViewOf(const QPointer<ZelvoraView>& view)
{
    return view ? view->analysedView() : std::nullopt;
}

}  // namespace

void PixelMapCommands::SetUpView(ZelvoraView& view)
{
    QPointer<ZelvoraView> guarded(&view);
    // The map, background mean and edges of the image again, read from its untouched
    // pixels; the edges are painted anew.
    view.commands().set(cmd::BuildPixelMap, [guarded] {
        const std::optional<AnalysedView> analysed = analysedViewOf(guarded);
        if (!analysed)
            return;
        AnalysisEngine& engine = guarded->engine();
        {
            const AnalysisEngine::BusyScope busy(engine);
            // A build the map cannot take changes nothing, and there is nothing to tell.
            (void)engine.pixelMap().BuildPixelMap(analysed->context());
        }
        analysed->notifications().refreshViews();
    });
    view.commands().set(cmd::ScanColumn, [guarded] {
        if (const std::optional<AnalysedView> analysed = analysedViewOf(guarded))
            guarded->engine().pixelMap().ScanColumn(analysed->mapSource(), kScannedColumn,
                                                    analysed->fields().channelHistogram);
    });
}

}  // namespace zelvora
