#pragma once
// Measurement of one newly stored nucleus: the fill of its outline, its channel
// histograms, DNA quantities, percentile levels and the five Top-Bottom methods,
// then its acceptance or rejection.

#include "core/AnalysedView.h"
#include "core/AnalysisState.h"
#include "core/ViewContext.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelvora {

class AnalysisEngine;

// 256 bins, one per channel value.
using Histogram = std::array<std::uint32_t, 256>;

// Status of TopBottom.
inline constexpr std::int16_t kMeasured = 0;
inline constexpr std::int16_t kSmallNucleus = 1;   // fewer than 100 counted pixels
inline constexpr std::int16_t kTinyNucleus = 2;    // 20 counted pixels or fewer
inline constexpr std::int16_t kHollowNucleus = 3;  // no DNA pixel between span ends

class Measurement {
public:
    explicit Measurement(AnalysisEngine& engine);

    // Measures the nucleus in the work record, which has just been added as the last
    // record of group selectMode, on the view's document image (the fill shows the
    // channels the view's toggles show). 1: accepted (the slot holds the measured
    // record); 0: rejected and already removed from its group.
    int AnalyseNuclei(const AnalysedView& view);

    // Counts (and, inside the nucleus, fills) the span xa..xb of row y.
    void AccumulateSpan(const AnalysedView& view, int y, int xa, int xb, int inside,
                        Histogram& dnaCheckHistogram, Histogram& centromereHistogram,
                        Histogram& telomereHistogram, Histogram& dnaHistogram);
    // DNA row of the work record's methodValues.
    void MeasureDna();
    // Percentile levels of the work record.
    void ComputeLevels(const Histogram& centromereHistogram, const Histogram& telomereHistogram);
    void FindLevelBins(int i, float level, const Histogram& centromereHistogram,
                       const Histogram& telomereHistogram);
    // Top-Bottom method m of the work record; returns its status (kHollowNucleus for a
    // method of another kind).
    std::int16_t TopBottom(Method m, const Histogram& dnaCheckHistogram,
                           const Histogram& centromereHistogram, const Histogram& telomereHistogram);

    // The texts of the small-nucleus question.
    static const char* const kSmallNucleusText;
    static const char* const kSmallNucleusCaption;

private:
    // The four histograms of one fill.
    struct FillHistograms {
        Histogram dnaCheck;
        Histogram centromere;
        Histogram telomere;
        Histogram dna;
    };
    // The status of each Top-Bottom method, by method index.
    using Statuses = std::array<std::int16_t, kTopBottomMethods.size()>;

    // The steps of AnalyseNuclei, in their order:

    // Starts the extent from the outline and collects the marks the fill's spans run
    // between, row by row, left to right.
    void findOutlineMarks();
    // Fills the marked rows: each span between two marks counted, and filled when it
    // lies inside the nucleus.
    void fillRows(const AnalysedView& view, FillHistograms& histograms);
    // The row of marks rowStart..end-1.
    void fillRow(const AnalysedView& view, std::size_t rowStart, std::size_t end, FillHistograms& histograms);
    void keepExtent(NucleiRecord* table, std::int32_t last);
    void keepHistograms(const FillHistograms& histograms);
    // DNA values, levels and the Top-Bottom methods.
    Statuses measureNucleus(const FillHistograms& histograms);
    // Stores the measured record, asking about a small one, or removes it; 1: kept.
    int acceptOrReject(const AnalysedView& view, const Statuses& status, int groupCode, NucleiRecord* table,
                       bool slotInGroup);
    // The work record's slot in its group (last its last index) is a record of it.
    [[nodiscard]] bool analysedInGroup(std::int32_t last) const;

    void storeTopBottom(Method m);

    AnalysisEngine& engine_;
    AnalysisState& state_;
    // The row and right end of the last span counted: a span that starts there
    // shares its left end with it, which is then not counted twice.
    int lastSpanRow_ = -1;
    int lastSpanEnd_ = -1;
    // The outline marks of the nucleus being measured, kept to reuse their storage.
    std::vector<PointI32> marks_;
    // The fill colours of the row being painted.
    std::array<imaging::PixelValue, kMapSize> paintRow_{};
    // dCen and dTel of each Top-Bottom method of the last measurement, by method index.
    struct Differences {
        float centromere;
        float telomere;
    };
    std::array<Differences, kTopBottomMethods.size()> differences_{};
};

}  // namespace zelvora
