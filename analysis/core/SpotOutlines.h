#pragma once
// The outlines of the positive spots of every selected nucleus, drawn straight into
// the document image: green-spot outlines, red-spot outlines and the outlines of the
// double-positive areas, each in its own colour, and the restores that take them out
// again. Only the image's pixels change; the pixel map keeps the channel values the
// restores write back. Virtual so that tests can watch the calls.

#include <cstdint>

namespace zelvora {

class AnalysisEngine;
struct NucleiRecord;

class SpotOutlines {
public:
    explicit SpotOutlines(AnalysisEngine& engine) : engine_(engine) {}
    virtual ~SpotOutlines() = default;
    SpotOutlines(const SpotOutlines&) = delete;
    SpotOutlines& operator=(const SpotOutlines&) = delete;

    // Paint the green (red) spot outlines of group A, then of group B: two redraws.
    virtual void ShowGreenSpotOutlines();
    virtual void ShowRedSpotOutlines();
    // Erase them from the document image, group A then group B; one redraw.
    virtual void HideGreenSpotOutlines();
    virtual void HideRedSpotOutlines();

    // The outlines of records 0..last of one group's table (group code 2 or 3). A
    // restore finds its pixels with the thresholds of the moment, so it takes back
    // exactly what a paint under the same offsets wrote. Each does nothing, not even a
    // redraw, unless the probes it needs are shown (green, red, or both for the
    // double-positive ones); otherwise it ends with one redraw, also for an empty group.
    virtual void PaintGreenSpotOutlines(int last, const NucleiRecord* table, int groupCode);
    virtual void RestoreGreenSpotOutlines(int last, const NucleiRecord* table, int groupCode);
    virtual void PaintRedSpotOutlines(int last, const NucleiRecord* table, int groupCode);
    virtual void RestoreRedSpotOutlines(int last, const NucleiRecord* table, int groupCode);
    virtual void PaintDoublePositiveOutlines(int last, const NucleiRecord* table, int groupCode);
    virtual void RestoreDoublePositiveOutlines(int last, const NucleiRecord* table, int groupCode);

    // The same for one whole group: 0 is group A, 1 group B; any other does nothing.
    void PaintGreenSpotOutlines(int group);
    void RestoreGreenSpotOutlines(int group);
    void PaintRedSpotOutlines(int group);
    void RestoreRedSpotOutlines(int group);
    void PaintDoublePositiveOutlines(int group);
    void RestoreDoublePositiveOutlines(int group);

    // Scan the whole map for each nucleus instead of the rectangle it occupies (a
    // reference for tests); both write the same pixels in the same order.
    void setWholeMapScans(bool on) { wholeMapScans_ = on; }

protected:
    [[nodiscard]] AnalysisEngine& engine() { return engine_; }

private:
    enum class Outline : std::uint8_t { Green, Red, DoublePositive };
    void draw(Outline outline, bool restore, int last, const NucleiRecord* table, int groupCode);
    // Calls operation with group's last index, table and code; nothing for another group.
    void forGroup(int group, void (SpotOutlines::*operation)(int, const NucleiRecord*, int));

    AnalysisEngine& engine_;
    bool wholeMapScans_ = false;
};

}  // namespace zelvora
