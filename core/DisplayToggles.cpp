/*
 * Flips a view's display toggles and repaints from the analysis state the engine holds. The
 * channel toggles flip the view's own field and repaint only when AnalysedViewOf finds that view's
 * image is the analysed one. RepaintChannels reads the shared pixel map, the adjusting flags and
 * the stored image size, and writes each row's non-edge runs to the document image. The overlay
 * toggles flip flags in the writable state and run SpotOutlines paint or restore operations for
 * groups 0 and 1. Overlays that are still on are painted again after any restore.
 */
#include "core/DisplayToggles.h"

#include "core/AnalysedView.h"
#include "core/AnalysisEngine.h"
#include "core/AnalysisRules.h"
#include "core/SpotOutlines.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace zelvora {

namespace {

void flip(std::int32_t& flag)
{
    // Any nonzero value counts as on, so 0 becomes 1, and 1 or 2 both become 0.
    flag = flag ? 0 : 1;
}

// An outline operation for one group (0 A, 1 B), run for group A, then group B.
using GroupOperation = void (SpotOutlines::*)(const AnalysedView& view, int group);

void bothGroups(SpotOutlines& outlines, const AnalysedView& view, GroupOperation operation)
{
    (outlines.*operation)(view, 0);
    (outlines.*operation)(view, 1);
}

}  // namespace

void DisplayToggles::OnTurnOnRed(const ViewContext& view)
{
    flip(view.fields.showRed);
    // With no analysed view the toggle stays flipped but nothing is painted, because the map holds
    // another image's values.
    if (const std::optional<AnalysedView> analysed = AnalysedViewOf(engine_.state(), view))
        RepaintChannels(*analysed);
}

void DisplayToggles::OnTurnOnGreen(const ViewContext& view)
{
    flip(view.fields.showGreen);
    if (const std::optional<AnalysedView> analysed = AnalysedViewOf(engine_.state(), view))
        RepaintChannels(*analysed);
}

void DisplayToggles::OnTurnOnBlue(const ViewContext& view)
{
    flip(view.fields.showBlue);
    if (const std::optional<AnalysedView> analysed = AnalysedViewOf(engine_.state(), view))
        RepaintChannels(*analysed);
}

void DisplayToggles::RepaintChannels(const AnalysedView& view)
{
    const AnalysisState& s = engine_.state();
    const ViewFields& fields = view.fields();
    const imaging::ImageHandle image = view.documentImage();
    // A channel also shows while its threshold is being adjusted, even with its toggle off.
    const bool red = fields.showRed || s.adjustingRed;
    const bool green = fields.showGreen || s.adjustingGreen;
    const bool blue = fields.showBlue || s.adjustingBlue;

    // The map's size, within the image as it is now (an image tool may have cut it).
    std::int32_t imageWidth = 0;
    std::int32_t imageHeight = 0;
    std::int32_t bits = 0;
    // Not looked at: an image that cannot be asked leaves 0 x 0, and nothing is written.
    (void)imaging::ImageGetDimensions(image, imageWidth, imageHeight, bits);
    // The smallest of the stored size, the current image size and kMapSize wins. For example, a
    // stored width of 1000 and an image cut to 800 gives 800 columns. An image that cannot be read
    // gives 0, so no row is written.
    const int width = std::min({s.imageWidth, imageWidth, kMapSize});
    const int height = std::min({s.imageHeight, imageHeight, kMapSize});

    // Each row is written in runs between its edge pixels.
    std::vector<Bgr> run;
    run.reserve(static_cast<std::size_t>(std::max(width, 0)));
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            // Edge cells split the row into runs and keep whatever is already painted on them.
            if (s.pixelMap[x][y].isEdge) {
                ++x;
                continue;
            }
            const int start = x;
            run.clear();
            for (; x < width && !s.pixelMap[x][y].isEdge; ++x) {
                const PixelInfo& c = s.pixelMap[x][y];
                // Blue is kept only for background and DNA cells, so a selected nucleus shows its
                // two probes alone.
                const bool outsideNuclei = c.group == kBackground || c.group == kDna;
                run.push_back(Bgr{static_cast<std::uint8_t>(blue && outsideNuclei ? c.blue : 0),
                                  static_cast<std::uint8_t>(green ? c.green : 0),
                                  static_cast<std::uint8_t>(red ? c.red : 0)});
            }
            // Not looked at: a refused row keeps its old colours until the next repaint.
            (void)imaging::PixelWriteRow(image, start, y, run.data(), static_cast<int>(run.size()));
        }
    }
    // The views are refreshed once, after every row has been written.
    view.notifications().refreshViews();
}

void DisplayToggles::OnZoom(const ViewContext& view)
{
    flip(view.fields.zoomMode);
}

void DisplayToggles::OnShowDoublePositive(const AnalysedView& view)
{
    AnalysisState& s = engine_.writableState();
    flip(s.showDoublePositive);
    SpotOutlines& outlines = engine_.spotOutlines();
    // Turning the overlay on only paints on top, so the green and red tags need no repaint.
    if (s.showDoublePositive) {
        bothGroups(outlines, view, &SpotOutlines::PaintDoublePositiveOutlines);
        return;
    }
    // A restore puts back the pixels' own colours under the outlines, which can wipe tags that are
    // still on, so those tags are painted again afterwards.
    bothGroups(outlines, view, &SpotOutlines::RestoreDoublePositiveOutlines);
    if (s.tagGreenPositive)
        bothGroups(outlines, view, &SpotOutlines::PaintGreenSpotOutlines);
    if (s.tagRedPositive)
        bothGroups(outlines, view, &SpotOutlines::PaintRedSpotOutlines);
}

void DisplayToggles::OnTagGreenPositive(const AnalysedView& view)
{
    AnalysisState& s = engine_.writableState();
    flip(s.tagGreenPositive);
    SpotOutlines& outlines = engine_.spotOutlines();
    if (s.tagGreenPositive)
        bothGroups(outlines, view, &SpotOutlines::PaintGreenSpotOutlines);
    else
        bothGroups(outlines, view, &SpotOutlines::RestoreGreenSpotOutlines);
    // The other overlays are painted after the green change so that overlapping outlines come
    // back. Double-positive is painted last so that it sits on top.
    if (s.tagRedPositive)
        bothGroups(outlines, view, &SpotOutlines::PaintRedSpotOutlines);
    if (s.showDoublePositive)
        bothGroups(outlines, view, &SpotOutlines::PaintDoublePositiveOutlines);
}

void DisplayToggles::OnTagRedPositive(const AnalysedView& view)
{
    AnalysisState& s = engine_.writableState();
    flip(s.tagRedPositive);
    SpotOutlines& outlines = engine_.spotOutlines();
    if (s.tagRedPositive)
        bothGroups(outlines, view, &SpotOutlines::PaintRedSpotOutlines);
    else
        bothGroups(outlines, view, &SpotOutlines::RestoreRedSpotOutlines);
    // This mirrors OnTagGreenPositive: green is repainted first, then double-positive on top.
    if (s.tagGreenPositive)
        bothGroups(outlines, view, &SpotOutlines::PaintGreenSpotOutlines);
    if (s.showDoublePositive)
        bothGroups(outlines, view, &SpotOutlines::PaintDoublePositiveOutlines);
}

}  // namespace zelvora
