#pragma once
// The Statistic Summary's numbers and texts: the means and deviations of both groups
// for every method, the A/B ratios, and the 36 x 7 grid of texts for one method. The
// window only shows the grid it is handed; the numbers stay in the shared state for
// the export.

#include "core/Methods.h"
#include "core/StatisticGrid.h"
#include "core/AnalysedView.h"
#include "core/ViewContext.h"

#include <cstdint>
#include <vector>

namespace zelvora {

class AnalysisEngine;
class AnalysisState;
struct NucleiRecord;


// The nucleus rows of a grid: at most 12 of both groups together. The first records of
// each group are left out, in proportion to its size; the statistics still cover them.
struct RowBudget {
    int skipA = 0;
    int skipB = 0;
};
[[nodiscard]] RowBudget rowBudget(int lastA, int lastB);

// Which probes an image has, from the colour codes of the two channel roles.
enum class ProbeConfiguration { RedAndGreen, RedOnly, GreenOnly, Other };
[[nodiscard]] ProbeConfiguration probeConfiguration(int centromereColor, int telomereColor);

class StatisticSummary {
public:
    explicit StatisticSummary(AnalysisEngine& engine);

    // Runs the green and red spot checks for the view, then computes the statistics
    // of every method and rewrites the whole grid for `method`: returns 1.
    // Returns 0 and leaves the grid, the statistics and the ratios as they were when
    // an analysis file awaits its replay, when both groups are empty, when the method
    // is not one of the eleven, or when a spot check is answered with lowering its
    // threshold by hand; in that last
    // case the check's outlines are redrawn and the workflow goes back to adjusting
    // that threshold. The "*" of the colocalization ratio rows marks `comboMethod`,
    // the method the window's combo box holds (the shorter form: `method` itself).
    int Fill(const AnalysedView& view, Method method, StatisticGrid& grid);
    int Fill(const AnalysedView& view, Method method, StatisticGrid& grid, Method comboMethod);

    // The refresh that the red-threshold commit, the method commands and the export
    // run: puts currentMethod into comboMethod (the window shows it in its combo box),
    // fills for it, then silences the spot-check dialogs until the next successful
    // selection. Returns the fill's result.
    int Refresh(const AnalysedView& view, Method& comboMethod, StatisticGrid& grid);

    // The method a method command or the window's combo box chose becomes the current
    // one (the summary, the status text and the export show it); anything but one of
    // the eleven is ignored. Chosen only in the analysed view's window.
    void SetCurrentMethod(const AnalysedView& view, Method method);

    // What a fill does once the spot checks have let it go on: clears the means and
    // deviations, computes them, clears the grid and writes its tables.
    void ComputeAndShow(Method method, Method comboMethod, StatisticGrid& grid);

    // ComputeGroupStatistics of every method, for group A and then group B.
    void ComputeAllGroups();
    // The column `method` of groupMean and groupStd of group g (0 A, 1 B) over the
    // records 0..last of the table; nothing when last < 0.
    void ComputeGroupStatistics(Method method, int last, const NucleiRecord* table, int g);

    // The table of one group, rows from row + 1 on: header, the records firstShown to
    // last, "Avg.=" and a blank row; row ends at the last row used. Nothing for an
    // empty group.
    void ShowGroupTable(Method method, const char* label, int last, const NucleiRecord* table, int firstShown,
                        const MethodValues& mean, const MethodValues& deviation, std::int32_t& row,
                        StatisticGrid& grid);
    // Computes the ratios of the Top-Bottom and spot methods and writes their summary
    // (both groups holding nuclei only).
    void ShowRatioSummary(std::int32_t& row, StatisticGrid& grid);
    // Computes the ratios of the colocalization methods and writes their table (both
    // groups holding nuclei, with a red and a green probe only); "*" marks comboMethod.
    void ShowColocalizationRatios(std::int32_t& row, Method comboMethod, StatisticGrid& grid);

private:
    // The record a group table shows at position i: the one its loop-start cell names,
    // or record i when that cell names none of the group's records.
    [[nodiscard]] int recordAt(int i, int last, const NucleiRecord* table) const;
    // The rows of the records firstShown to last of a group table, after row, each
    // with the record's number and the quantities the table shows; returns the last
    // row used.
    int showRecordRows(StatisticGrid& grid, int row, Method m, const std::vector<Quantity>& shown, int last,
                       const NucleiRecord* table, int firstShown) const;
    [[nodiscard]] QString methodLabel(Method m, Method marked) const;
    void computeRatio(Method m, Quantity q);

    AnalysisEngine& engine_;
    AnalysisState& state_;
};

}  // namespace zelvora
