#pragma once
// The outlines of the positive spots of every selected nucleus, drawn into the
// document image while the spot thresholds are tuned. Hiding erases them through the
// pixel map; the painting comes with the spot-outline overlays and does nothing until
// then. Virtual so that tests can watch the calls.

namespace zelvora {

class AnalysisEngine;

class SpotOutlines {
public:
    explicit SpotOutlines(AnalysisEngine& engine) : engine_(engine) {}
    virtual ~SpotOutlines() = default;
    SpotOutlines(const SpotOutlines&) = delete;
    SpotOutlines& operator=(const SpotOutlines&) = delete;

    // Paint the green (red) spot outlines of group A, then of group B.
    virtual void ShowGreenSpotOutlines();
    virtual void ShowRedSpotOutlines();
    // Erase them from the document image, group A then group B; one redraw.
    virtual void HideGreenSpotOutlines();
    virtual void HideRedSpotOutlines();

protected:
    [[nodiscard]] AnalysisEngine& engine() { return engine_; }

private:
    AnalysisEngine& engine_;
};

}  // namespace zelvora
