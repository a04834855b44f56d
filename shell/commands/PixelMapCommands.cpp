#include "shell/commands/PixelMapCommands.h"

#include "core/AnalysisEngine.h"
#include "core/AnalysisRules.h"
#include "core/PixelMap.h"
#include "shell/CommandIds.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"

#include <QPointer>

namespace zelvora {

namespace {

// A command carries no column, so Scan Column reads the first one.
constexpr int kScannedColumn = 0;

// The engine, or nullptr when the view's image is not the analysed one (or the view
// is gone).
AnalysisEngine* engineFor(const QPointer<ZelvoraView>& view)
{
    if (!view)
        return nullptr;
    AnalysisEngine& engine = view->engine();
    return AnalysesImage(engine.state(), view->context()) ? &engine : nullptr;
}

}  // namespace

void PixelMapCommands::SetUpView(ZelvoraView& view)
{
    QPointer<ZelvoraView> guarded(&view);
    // The map, background mean and edges of the image again, read from its untouched
    // pixels; the edges are painted anew.
    view.commands().set(cmd::BuildPixelMap, [guarded] {
        AnalysisEngine* engine = engineFor(guarded);
        if (engine == nullptr)
            return;
        const ViewContext context = guarded->handlerContext();
        {
            const AnalysisEngine::BusyScope busy(*engine);
            // A build the map cannot take changes nothing, and there is nothing to tell.
            (void)engine->pixelMap().BuildPixelMap(context);
        }
        engine->notifications().refreshViews(context);
    });
    view.commands().set(cmd::ScanColumn, [guarded] {
        if (AnalysisEngine* engine = engineFor(guarded)) {
            const ViewContext context = guarded->handlerContext();
            engine->pixelMap().ScanColumn(context.mapSource(), kScannedColumn, context.fields.channelHistogram);
        }
    });
}

}  // namespace zelvora
