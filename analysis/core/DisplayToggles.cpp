/*
 * Switches display flags kept in the engine's view and state fields and, when the pixel map
 * describes the document image, brings that image's pixels into line with them. Channel toggles
 * rewrite each non-edge pixel of the map's area from the map's stored channel values, zeroing
 * channels that are off. Outline toggles paint or restore spot outlines for group A and then group
 * B. A restore writes map values back over pixels the other outlines may share, so the other kinds
 * still switched on are painted again afterwards. A flag is flipped even when the map describes
 * another image; only the painting is skipped.
 */
#include "analysis/core/DisplayToggles.h"

#include "analysis/core/AnalysisEngine.h"
#include "analysis/core/AnalysisRules.h"
#include "analysis/core/SpotOutlines.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zelvora {

namespace {

// Any nonzero value becomes 0 and 0 becomes 1, so a stored 2 turns off.
void flip(std::int32_t& flag)
{
    flag = flag ? 0 : 1;
}

// An outline operation for one group (0 A, 1 B), run for group A, then group B.
using GroupOperation = void (SpotOutlines::*)(int group);

// The member pointer picks the per-group overload, so each call runs on group 0 and then group 1.
void bothGroups(SpotOutlines& outlines, GroupOperation operation)
{
    (outlines.*operation)(0);
    (outlines.*operation)(1);
}

}  // namespace

bool DisplayToggles::mapIsOfThisImage() const
{
    return MapDescribesImage(engine_.state(), engine_.documentImage());
}

void DisplayToggles::OnTurnOnRed()
{
    flip(engine_.view().showRed);
    RepaintChannels();
}

void DisplayToggles::OnTurnOnGreen()
{
    flip(engine_.view().showGreen);
    RepaintChannels();
}

void DisplayToggles::OnTurnOnBlue()
{
    flip(engine_.view().showBlue);
    RepaintChannels();
}

void DisplayToggles::RepaintChannels()
{
    // Nothing is written into an image the map was not built from, since the cells hold another
    // image's values.
    if (!mapIsOfThisImage())
        return;
    const AnalysisState& s = engine_.state();
    const ViewFields& view = engine_.view();
    const imaging::ImageHandle image = engine_.documentImage();
    // A channel whose threshold is being adjusted is shown even when its toggle is off.
    const bool red = view.showRed || s.adjustingRed;
    const bool green = view.showGreen || s.adjustingGreen;
    const bool blue = view.showBlue || s.adjustingBlue;

    // The map's size, within the image as it is now (an image tool may have cut it).
    std::int32_t imageWidth = 0;
    std::int32_t imageHeight = 0;
    std::int32_t bits = 0;
    (void)imaging::ImageGetDimensions(image, imageWidth, imageHeight, bits);
    // A map built 600 wide, with the image since cut to 500, repaints columns 0 to 499. A negative
    // stored size gives no rows, and the reserve is guarded against it.
    const int width = std::min({s.imageWidth, imageWidth, kMapSize});
    const int height = std::min({s.imageHeight, imageHeight, kMapSize});

    // Each row is written in runs between its edge pixels.
    std::vector<Bgr> run;
    run.reserve(static_cast<std::size_t>(std::max(width, 0)));
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            // Edge pixels keep the edge colour already painted into the image.
            if (s.pixelMap[x][y].isEdge) {
                ++x;
                continue;
            }
            const int start = x;
            run.clear();
            // A row of width 10 with an edge at x = 3 becomes two writes: start 0 with 3 pixels,
            // then start 4 with 6.
            for (; x < width && !s.pixelMap[x][y].isEdge; ++x) {
                const PixelInfo& c = s.pixelMap[x][y];
                // Blue is shown only for background and DNA cells; any other group, such as a
                // nucleus of group A or B, gets blue 0 even with blue on.
                const bool outsideNuclei = c.group == kBackground || c.group == kDna;
                run.push_back(Bgr{static_cast<std::uint8_t>(blue && outsideNuclei ? c.blue : 0),
                                  static_cast<std::uint8_t>(green ? c.green : 0),
                                  static_cast<std::uint8_t>(red ? c.red : 0)});
            }
            (void)imaging::PixelWriteRow(image, start, y, run.data(), static_cast<int>(run.size()));
        }
    }
    // Views are redrawn once, after all rows are written.
    engine_.prompts().refreshViews();
}

void DisplayToggles::OnZoom()
{
    // Only the flag changes; no pixels are written here.
    flip(engine_.view().zoomMode);
}

void DisplayToggles::OnShowDoublePositive()
{
    AnalysisState& s = engine_.state();
    flip(s.showDoublePositive);
    if (!mapIsOfThisImage())
        return;
    SpotOutlines& outlines = engine_.spotOutlines();
    if (s.showDoublePositive) {
        bothGroups(outlines, &SpotOutlines::PaintDoublePositiveOutlines);
        return;
    }
    // Taking the double-positive outlines back can erase pixels the green and red outlines share,
    // so the kinds still tagged are painted again.
    bothGroups(outlines, &SpotOutlines::RestoreDoublePositiveOutlines);
    if (s.tagGreenPositive)
        bothGroups(outlines, &SpotOutlines::PaintGreenSpotOutlines);
    if (s.tagRedPositive)
        bothGroups(outlines, &SpotOutlines::PaintRedSpotOutlines);
}

void DisplayToggles::OnTagGreenPositive()
{
    AnalysisState& s = engine_.state();
    flip(s.tagGreenPositive);
    if (!mapIsOfThisImage())
        return;
    SpotOutlines& outlines = engine_.spotOutlines();
    if (s.tagGreenPositive)
        bothGroups(outlines, &SpotOutlines::PaintGreenSpotOutlines);
    else
        bothGroups(outlines, &SpotOutlines::RestoreGreenSpotOutlines);
    // Red outlines are painted after green is settled and double-positive ones last, so the later
    // ones are the ones left where they meet.
    if (s.tagRedPositive)
        bothGroups(outlines, &SpotOutlines::PaintRedSpotOutlines);
    if (s.showDoublePositive)
        bothGroups(outlines, &SpotOutlines::PaintDoublePositiveOutlines);
}

void DisplayToggles::OnTagRedPositive()
{
    AnalysisState& s = engine_.state();
    flip(s.tagRedPositive);
    if (!mapIsOfThisImage())
        return;
    SpotOutlines& outlines = engine_.spotOutlines();
    if (s.tagRedPositive)
        bothGroups(outlines, &SpotOutlines::PaintRedSpotOutlines);
    else
        bothGroups(outlines, &SpotOutlines::RestoreRedSpotOutlines);
    if (s.tagGreenPositive)
        bothGroups(outlines, &SpotOutlines::PaintGreenSpotOutlines);
    if (s.showDoublePositive)
        bothGroups(outlines, &SpotOutlines::PaintDoublePositiveOutlines);
}

}  // namespace zelvora
