#pragma once
// The toolbar toggles that change what a view's image shows: the three channel
// toggles, the zoom mode and the three positive-spot overlays. Each works for the view
// whose context it is handed (its fields and its document image). A window whose
// image is not the analysed one (another window's image was analysed since) gets its
// toggles flipped but nothing painted: the map's values belong to another image.

#include "core/ViewContext.h"

namespace zelvora {

class AnalysisEngine;

class DisplayToggles {
public:
    explicit DisplayToggles(AnalysisEngine& engine) : engine_(engine) {}

    // Turn On Red / Green / Blue: the view's toggle flips, then RepaintChannels.
    void OnTurnOnRed(const ViewContext& view);
    void OnTurnOnGreen(const ViewContext& view);
    void OnTurnOnBlue(const ViewContext& view);

    // Rewrites every pixel of the document image that is not an edge from the pixel
    // map, showing a channel while its toggle is on or its threshold is being
    // adjusted. Blue shows only outside the selected nuclei, so that their fill shows
    // the two probes alone. Edge pixels keep their paint (edge or group colour).
    // Then the views are redrawn.
    void RepaintChannels(const ViewContext& view);

    // Zoom: the view's zoom mode flips (presses then go to the zoom tool).
    void OnZoom(const ViewContext& view);

    // Show Double Positive, Tag Green Positive, Tag Red Positive: the overlay's flag
    // flips and its outlines are painted or restored in both groups. A restore puts
    // back the pixels' own colours, so the overlays still on are painted again after
    // it, on top.
    void OnShowDoublePositive(const ViewContext& view);
    void OnTagGreenPositive(const ViewContext& view);
    void OnTagRedPositive(const ViewContext& view);

private:
    AnalysisEngine& engine_;
};

}  // namespace zelvora
