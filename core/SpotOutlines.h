#pragma once
// The outlines of the positive spots of every selected nucleus, drawn straight into
// the document image: green-spot outlines, red-spot outlines and the outlines of the
// double-positive areas, each in its own colour, and the restores, erases and hides
// that take them out again. Only the image's pixels change; the pixel map keeps the
// channel values they write back. Each runs for the analysed view it is handed and
// draws only into that view's image. Virtual so that tests can watch the calls.

#include "core/AnalysedView.h"
#include "core/ViewContext.h"
#include "platform/imaging/ImageLibrary.h"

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
    virtual void ShowGreenSpotOutlines(const AnalysedView& view);
    virtual void ShowRedSpotOutlines(const AnalysedView& view);
    // Erase them from the view's document image, group A then group B; one redraw.
    virtual void HideGreenSpotOutlines(const AnalysedView& view);
    virtual void HideRedSpotOutlines(const AnalysedView& view);

    // Erase the green (red) spot outlines of one group from the view's document image,
    // whatever probes are shown; no redraw. table holds the group's records 0 to last.
    // Unlike a restore, the erase scans the bottom row too.
    void ClearGreenSpotOutlines(const AnalysedView& view, int groupCode, int last, const NucleiRecord* table);
    void ClearRedSpotOutlines(const AnalysedView& view, int groupCode, int last, const NucleiRecord* table);

    // The outlines of records 0..last of one group's table (group code 2 or 3). A
    // restore finds its pixels with the thresholds of the moment, so it takes back
    // exactly what a paint under the same offsets wrote. Each does nothing, not even a
    // redraw, unless the probes it needs are shown (green, red, or both for the
    // double-positive ones); otherwise it ends with one redraw, also for an empty group.
    virtual void PaintGreenSpotOutlines(const AnalysedView& view, int last, const NucleiRecord* table, int groupCode);
    virtual void RestoreGreenSpotOutlines(const AnalysedView& view, int last, const NucleiRecord* table, int groupCode);
    virtual void PaintRedSpotOutlines(const AnalysedView& view, int last, const NucleiRecord* table, int groupCode);
    virtual void RestoreRedSpotOutlines(const AnalysedView& view, int last, const NucleiRecord* table, int groupCode);
    virtual void PaintDoublePositiveOutlines(const AnalysedView& view, int last, const NucleiRecord* table,
                                             int groupCode);
    virtual void RestoreDoublePositiveOutlines(const AnalysedView& view, int last, const NucleiRecord* table,
                                               int groupCode);

    // The same for one whole group: 0 is group A, 1 group B; any other does nothing.
    void PaintGreenSpotOutlines(const AnalysedView& view, int group);
    void RestoreGreenSpotOutlines(const AnalysedView& view, int group);
    void PaintRedSpotOutlines(const AnalysedView& view, int group);
    void RestoreRedSpotOutlines(const AnalysedView& view, int group);
    void PaintDoublePositiveOutlines(const AnalysedView& view, int group);
    void RestoreDoublePositiveOutlines(const AnalysedView& view, int group);

protected:
    [[nodiscard]] AnalysisEngine& engine() { return engine_; }

private:
    enum class Outline : std::uint8_t { Green, Red, DoublePositive };
    // A paint or restore: nothing unless its probes are shown; then the outlines and
    // one redraw.
    void draw(const AnalysedView& view, Outline outline, bool restore, int last, const NucleiRecord* table,
              int groupCode);
    void hide(const AnalysedView& view, Outline outline);
    // Writes the outlines of one kind of records 0..last of a group into image, in
    // paint or, without one, in each pixel's own colour; rows are scanned down to
    // lastRow.
    void writeOutlines(Outline outline, int last, const NucleiRecord* table, int groupCode,
                       imaging::ImageHandle image, const imaging::PixelValue* paint, int lastRow) const;
    // Calls operation with group's last index, table and code; nothing for another group.
    void forGroup(const AnalysedView& view, int group,
                  void (SpotOutlines::*operation)(const AnalysedView&, int, const NucleiRecord*, int));

    AnalysisEngine& engine_;
};

}  // namespace zelvora
