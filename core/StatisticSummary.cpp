/*
 * Computes each group's mean and sample deviation for every method from the nuclei tables, then
 * the A/B ratios with a propagated error, and writes them as texts into the 36 x 7 grid. Fill
 * first runs the green and red spot checks, and it computes only when both pass. ComputeAndShow
 * then zeroes the statistics, computes them, clears the grid and writes four blocks in a fixed
 * order: group A's table, group B's table, the ratio summary and the colocalization ratios. Each
 * block starts below the row the one before it reports through statRow. All numbers live in the
 * engine's shared AnalysisState, so they are read and written there.
 */
#include "core/StatisticSummary.h"

#include "core/AnalysisRules.h"

#include "core/AnalysisEngine.h"
#include "core/AnalysisState.h"
#include "core/SpotAnalysis.h"
#include "core/SpotOutlines.h"
#include "platform/system/CFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <vector>

namespace zelvora {

namespace {

constexpr int kGroupTableRows = 12;  // nucleus rows of both groups together

// The quantities the group tables and the ratio summary show for the Top-Bottom and
// spot methods: the probes the image has, and the DNA.
std::vector<Quantity> shownQuantities(ProbeConfiguration config)
{
    using enum Quantity;
    // The order sets the columns: the group tables write the c-th entry in column c + 1, so
    // Centromere lands in column 1 when both probes are present.
    switch (config) {
    case ProbeConfiguration::RedAndGreen:
        return {Centromere, Telomere, Dna, TelomereOverCentromere, TelomereOverDna, CentromereOverDna};
    case ProbeConfiguration::RedOnly:
        return {Centromere, Dna, CentromereOverDna};
    case ProbeConfiguration::GreenOnly:
        return {Telomere, Dna, TelomereOverDna};
    case ProbeConfiguration::Other:
        break;
    }
    // An empty list means a Top-Bottom or spot table shows only record numbers and "Avg.=".
    // Colocalization rows do not use this list.
    return {};
}

void put(StatisticGrid& grid, int row, int column, const QString& text)
{
    // The grid's rows suffice for the row budget; nothing is written past them.
    if (row < 0 || row >= kStatisticRows || column < 0 || column >= kStatisticColumns)
        return;
    // Each text is cut to the cell limit. For example, f62pm(1234.5, 12.3) gives "1234.50+/-
    // 12.30", 16 characters, so it is kept whole.
    grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text.left(kStatisticCellChars);
}

// Texts from column 0 on; a null entry leaves its cell as it is.
void putRow(StatisticGrid& grid, int row, std::initializer_list<const char*> texts)
{
    int column = 0;
    for (const char* text : texts) {
        // A null entry still advances the column, so {nullptr, "x"} writes only column 1.
        if (text != nullptr)
            put(grid, row, column, QString::fromLatin1(text));
        ++column;
    }
}

QString f62(float v)
{
    return CFormat("%6.2f", static_cast<double>(v));
}
QString f63(float v)
{
    return CFormat("%6.3f", static_cast<double>(v));
}
QString d(float v)
{
    return CFormat("%d", truncateToInt(v));
}
QString f62pm(float mean, float sd)
{
    return CFormat("%6.2f+/-%6.2f", static_cast<double>(mean), static_cast<double>(sd));
}
QString f63pm(float mean, float sd)
{
    return CFormat("%6.3f+/-%6.3f", static_cast<double>(mean), static_cast<double>(sd));
}
QString dpm(float mean, float sd)
{
    return CFormat("%d+/-%d", truncateToInt(mean), truncateToInt(sd));
}
QString triple(float a, float b, float c)
{
    return CFormat("(%d,%d,%d)", truncateToInt(a), truncateToInt(b), truncateToInt(c));
}
QString pair(float a, float b)
{
    return CFormat("(%d,%d)", truncateToInt(a), truncateToInt(b));
}

// The four colocalization percentages of a row, in columns 3 to 6: text(q) of each.
void putPercentages(StatisticGrid& grid, int row, const auto& text)
{
    // Columns 3, 4, 5 and 6 match the four "% Colocalization" headers of the red-and-green header.
    int column = 3;
    for (const Quantity q : kColocalizationPercentages)
        put(grid, row, column++, text(q));
}

// Areas and integrals: a table shows their channel values as whole numbers and their
// ratios to three places (the other methods' all to two).
bool showsWholeNumbers(Method m)
{
    return m == Method::SpotArea || m == Method::SpotIntegral;
}

// The header of a group table, from row on: one row, or two for a colocalization
// method with both probes (none written without a probe this table knows). Returns
// the last row it takes.
int showGroupHeader(StatisticGrid& grid, int row, Method m, ProbeConfiguration config, const QString& groupLabel)
{
    switch (config) {
    case ProbeConfiguration::RedAndGreen:
        if (isColocalization(m)) {
            put(grid, row, 0, groupLabel);
            putRow(grid, row, {nullptr, "(R+,G+,B+)", "(R++, G++)", "% Colocalization", "% Colocalization",
                               "% Colocalization", "% Colocalization"});
            // The colocalization header takes two rows, and the returned row is the second one.
            ++row;
            // ColocalAreaView and ColocalRedView get their own labels; any other colocalization
            // method is labelled a green integral.
            const char* view = m == Method::ColocalAreaView  ? "Area (in Pix)"
                               : m == Method::ColocalRedView ? "Red Integral"
                                                             : "Green Integral";
            putRow(grid, row, {"Nuclei ID", view, view, "Full Area", "All Red Positive", "All Green Positive",
                               "Exclude RG(- -)"});
        } else {
            // SpotArea and SpotIntegral are named; every other method's columns read as
            // intensities.
            const char* kind = m == Method::SpotArea ? "Area" : m == Method::SpotIntegral ? "Integrate" : "Intensity";
            put(grid, row, 0, groupLabel);
            put(grid, row, 1, CFormat("Red (%s)", kind));
            put(grid, row, 2, CFormat("Green (%s)", kind));
            put(grid, row, 3, CFormat("Blue (%s)", kind));
            // The null entries keep columns 1 to 3 just written; only the three ratio headers are
            // added.
            putRow(grid, row, {nullptr, nullptr, nullptr, nullptr, "Green/Red", "Green/Blue", "Red/Blue"});
        }
        break;
    case ProbeConfiguration::RedOnly:
        put(grid, row, 0, groupLabel);
        putRow(grid, row, {nullptr, "Red (Intensity)", "Blue (Intensity)", "Red/Blue"});
        break;
    case ProbeConfiguration::GreenOnly:
        put(grid, row, 0, groupLabel);
        putRow(grid, row, {nullptr, "Green (Intensity)", "Blue (Intensity)", "Green/Blue"});
        break;
    case ProbeConfiguration::Other:
        // The row is still returned, so the record rows begin below an empty header row.
        break;  // the row stays empty
    }
    return row;
}

// The "Avg.=" row of a group table: the group's mean and deviation of each quantity
// the records' rows show.
void showAverageRow(StatisticGrid& grid, int row, Method m, const std::vector<Quantity>& shown,
                    const MethodValues& mean, const MethodValues& deviation)
{
    using enum Quantity;
    const bool wholeNumbers = showsWholeNumbers(m);
    put(grid, row, 0, QStringLiteral("Avg.="));
    if (isColocalization(m)) {
        // Only the means of the pixel counts are shown here; the percentages also carry their
        // deviation.
        put(grid, row, 1, triple(mean[RedPositive][m], mean[GreenPositive][m], mean[AllPixels][m]));
        put(grid, row, 2, pair(mean[RedDoublePositive][m], mean[GreenDoublePositive][m]));
        putPercentages(grid, row, [&](Quantity q) { return f62pm(mean[q][m], deviation[q][m]); });
    } else {
        for (std::size_t c = 0; c < shown.size(); ++c) {
            const Quantity q = shown[c];
            const float a = mean[q][m], sd = deviation[q][m];
            // Three formats are possible: two places for most methods, whole numbers for an area
            // or integral channel value, and three places for an area or integral ratio.
            put(grid, row, static_cast<int>(c) + 1,
                !wholeNumbers ? f62pm(a, sd) : isChannelValue(q) ? dpm(a, sd) : f63pm(a, sd));
        }
    }
}

}  // namespace


RowBudget rowBudget(int lastA, int lastB)
{
    // An empty group (last of -1) counts as 0 records, and so does any lower value.
    const int nA = std::max(lastA + 1, 0);
    const int nB = std::max(lastB + 1, 0);
    RowBudget budget;
    if (nA + nB > kGroupTableRows) {
        const int hidden = nA + nB - kGroupTableRows;
        // For example, 10 and 5 records give 3 hidden; A skips 3*10/15 = 2 and B skips 1, which
        // shows 8 + 4 = 12. The floor falls on A, and B takes the remainder.
        budget.skipA = hidden * nA / (nA + nB);
        budget.skipB = hidden - budget.skipA;
    }
    return budget;
}

ProbeConfiguration probeConfiguration(int centromereColor, int telomereColor)
{
    const auto is = [&](int centromere, int telomere) {
        return centromereColor == centromere && telomereColor == telomere;
    };
    // The two roles may hold either colour, so swapped colours give the same configuration.
    if (is(kColorRed, kColorGreen) || is(kColorGreen, kColorRed))
        return ProbeConfiguration::RedAndGreen;
    if (is(kColorRed, kColorAbsent) || is(kColorAbsent, kColorRed))
        return ProbeConfiguration::RedOnly;
    if (is(kColorGreen, kColorAbsent) || is(kColorAbsent, kColorGreen))
        return ProbeConfiguration::GreenOnly;
    // Any other pair, such as two absent or two red codes, is Other.
    return ProbeConfiguration::Other;
}

// state_ is bound once to the engine's writable state, which Fill and the Show methods both read
// and change.
StatisticSummary::StatisticSummary(AnalysisEngine& engine) : engine_(engine), state_(engine.writableState()) {}

int StatisticSummary::Fill(const AnalysedView& view, Method method, StatisticGrid& grid)
{
    return Fill(view, method, grid, method);
}

int StatisticSummary::Fill(const AnalysedView& view, Method method, StatisticGrid& grid, Method comboMethod)
{
    AnalysisState& s = state_;
    // These guards return before the busy scope is taken, so a rejected fill never enters it.
    if (!isMethod(method) || s.analysisLoaded || !GroupsHoldANucleus(s))
        return 0;
    // The scope lives until Fill returns, and so it covers both spot checks and the computation.
    const AnalysisEngine::BusyScope busy(engine_);
    // The checks measure the spot and colocalization methods anew, so the statistics
    // follow the spot thresholds of this moment; a rejection there removes nuclei.
    if (engine_.spots().CheckGreenSpots(view) == 0) {
        // Redrawn for the current green threshold, which the user now adjusts.
        engine_.spotOutlines().HideGreenSpotOutlines(view);
        engine_.spotOutlines().ShowGreenSpotOutlines(view);
        s.adjustingGreen = 1;
        return 0;
    }
    if (engine_.spots().CheckRedSpots(view) == 0) {
        engine_.spotOutlines().HideGreenSpotOutlines(view);
        engine_.spotOutlines().ShowRedSpotOutlines(view);
        s.adjustingRed = 1;
        return 0;
    }
    ComputeAndShow(method, comboMethod, grid);
    return 1;
}

int StatisticSummary::Refresh(const AnalysedView& view, Method& comboMethod, StatisticGrid& grid)
{
    // comboMethod is set before the fill, so the colocalization rows mark the current method with
    // "*".
    comboMethod = state_.currentMethod;
    const int filled = Fill(view, state_.currentMethod, grid, comboMethod);
    // This is reset whatever the fill returned.
    state_.lastSelectionOk = 0;
    return filled;
}

void StatisticSummary::SetCurrentMethod(const AnalysedView& /*view*/, Method method)
{
    if (isMethod(method))
        state_.currentMethod = method;
}

void StatisticSummary::ComputeAndShow(Method method, Method comboMethod, StatisticGrid& grid)
{
    AnalysisState& s = state_;
    // The ratios are not cleared: a block whose groups are not both filled keeps what
    // an earlier fill left.
    std::memset(s.groupMean, 0, sizeof s.groupMean);
    std::memset(s.groupStd, 0, sizeof s.groupStd);
    ComputeAllGroups();
    // Every cell is emptied, so rows that the blocks skip or leave blank read as empty.
    for (auto& row : grid)
        for (QString& cell : row)
            cell.clear();
    // At -1, group A's header falls on row 0 (runningRow + 1).
    s.statRow = -1;
    // For example, with both probes, a spot method and 3 records in A, A takes rows 0 to 5
    // (header, records 1 to 3, Avg.= on 4, blank 5), and B's header starts on row 6.
    const RowBudget budget = rowBudget(s.lastNucleiA, s.lastNucleiB);
    ShowGroupTable(method, "Group A:", s.lastNucleiA, s.nucleiA, budget.skipA, s.groupMean[0], s.groupStd[0],
                   s.statRow, grid);
    ShowGroupTable(method, "Group B:", s.lastNucleiB, s.nucleiB, budget.skipB, s.groupMean[1], s.groupStd[1],
                   s.statRow, grid);
    ShowRatioSummary(s.statRow, grid);
    ShowColocalizationRatios(s.statRow, comboMethod, grid);
}

void StatisticSummary::ComputeAllGroups()
{
    AnalysisState& s = state_;
    // Every method is computed, not just the shown one, because the ratio summary lists a row for
    // each method.
    for (const Method m : kMethods) {
        ComputeGroupStatistics(m, s.lastNucleiA, s.nucleiA, 0);
        ComputeGroupStatistics(m, s.lastNucleiB, s.nucleiB, 1);
    }
}

int StatisticSummary::recordAt(int i, int last, const NucleiRecord* table) const
{
    const PointI32 start = table[i].loopStart;
    // The record comes from the pixel map cell at the record's loop start.
    const int j = state_.cell(start.x, start.y).nucleiIndex;
    // An index outside 0..last falls back to position i, so a stale or empty cell never indexes
    // past the group.
    return j >= 0 && j <= last ? j : i;
}

void StatisticSummary::ComputeGroupStatistics(Method method, int last, const NucleiRecord* table, int g)
{
    if (last < 0 || !isMethod(method) || (g != 0 && g != 1))
        return;
    // Capping last keeps both loops inside the table's capacity.
    last = std::min(last, kMaxNuclei - 1);
    const Method m = method;
    MethodValues& mean = state_.groupMean[g];
    MethodValues& deviation = state_.groupStd[g];
    QuantityValues::Row sum{};
    for (int i = 0; i <= last; ++i) {
        // Through the pixel map, as the tables are read everywhere else.
        const MethodValues& v = table[recordAt(i, last, table)].methodValues;
        for (const Quantity q : kQuantities)
            sum[q] += v[q][m];
    }
    for (const Quantity q : kQuantities)
        mean[q][m] = sum[q] / static_cast<float>(last + 1);

    QuantityValues::Row squares{};
    for (int j = 0; j <= last; ++j) {
        const MethodValues& v = table[j].methodValues;
        for (const Quantity q : kQuantities) {
            const float difference = mean[q][m] - v[q][m];
            squares[q] += difference * difference;
        }
    }
    // Divisor N - 1, and 1 for a group of one, whose deviation is then 0.
    const float divisor = static_cast<float>(last >= 1 ? last : 1);
    for (const Quantity q : kQuantities)
        deviation[q][m] = std::sqrt(squares[q] / divisor);
}

void StatisticSummary::ShowGroupTable(Method method, const char* label, int last, const NucleiRecord* table,
                                      int firstShown, const MethodValues& mean, const MethodValues& deviation,
                                      std::int32_t& runningRow, StatisticGrid& grid)
{
    if (last < 0 || !isMethod(method))
        return;
    last = std::min(last, kMaxNuclei - 1);
    const ProbeConfiguration config = probeConfiguration(state_.centromereColor, state_.telomereColor);
    const std::vector<Quantity> shown = shownQuantities(config);
    // The header starts one row below the row the previous block ended on.
    int row = showGroupHeader(grid, runningRow + 1, method, config, QString::fromLatin1(label));
    row = showRecordRows(grid, row, method, shown, last, table, firstShown);
    // The average sits just below the last record row.
    showAverageRow(grid, ++row, method, shown, mean, deviation);
    ++row;  // blank: the grid was cleared
    // runningRow ends on the blank row, so the next block begins after it.
    runningRow = row;
}

int StatisticSummary::showRecordRows(StatisticGrid& grid, int row, Method m, const std::vector<Quantity>& shown,
                                     int last, const NucleiRecord* table, int firstShown) const
{
    using enum Quantity;
    const bool wholeNumbers = showsWholeNumbers(m);
    // The skip count from rowBudget hides the first records. If it exceeds last, no record rows
    // are written, but the average still covers every record.
    for (int i = std::max(firstShown, 0); i <= last; ++i) {
        ++row;
        const int j = recordAt(i, last, table);
        const MethodValues& v = table[j].methodValues;
        // The number shown is the record that recordAt chose, which can differ from position i.
        put(grid, row, 0, CFormat("#%d", j));
        if (isColocalization(m)) {
            put(grid, row, 1, triple(v[RedPositive][m], v[GreenPositive][m], v[AllPixels][m]));
            put(grid, row, 2, pair(v[RedDoublePositive][m], v[GreenDoublePositive][m]));
            // The record rows show percentages alone; only the average row adds a deviation.
            putPercentages(grid, row, [&](Quantity q) { return f62(v[q][m]); });
            continue;
        }
        for (std::size_t c = 0; c < shown.size(); ++c) {
            const Quantity q = shown[c];
            const float value = v[q][m];
            put(grid, row, static_cast<int>(c) + 1,
                !wholeNumbers ? f62(value) : isChannelValue(q) ? d(value) : f63(value));
        }
    }
    return row;
}

void StatisticSummary::computeRatio(Method m, Quantity q)
{
    AnalysisState& s = state_;
    // Only three pairings of method and quantity are handled; any other pairing leaves its stored
    // ratio and error as they were.
    const float meanA = s.groupMean[0][q][m], meanB = s.groupMean[1][q][m];
    const float sdA = s.groupStd[0][q][m], sdB = s.groupStd[1][q][m];
    // The error is computed from the ratio as stored.
    float& ratio = s.ratioAB[m][q];
    float& error = s.ratioErrorAB[m][q];
    if (!isColocalization(m) && isChannelValue(q)) {
        // Unguarded: a zero B mean shows as infinite or not a number.
        ratio = meanA / meanB;
        // Relative errors are added: A at 10 +/- 1 and B at 5 +/- 0.5 give a ratio of 2 and an
        // error of (0.1 + 0.1) * 2 = 0.4.
        error = (sdA / meanA + sdB / meanB) * ratio;
    } else if (!isColocalization(m) && isChannelRatio(q)) {
        ratio = meanB > 0.0f ? meanA / meanB : 0.0f;
        const float a = meanA >= 1.0f ? meanA : 1.0f;
        // Means below 1 count as 1 in the error. For example, A at 0.5 +/- 0.1 and B at 0.25 +/-
        // 0.05 give a ratio of 2 and an error of (0.1 + 0.05) * 2 = 0.3.
        const float b = meanB >= 1.0f ? meanB : 1.0f;
        error = (sdA / a + sdB / b) * ratio;
    } else if (isColocalization(m) && isColocalizationQuantity(q)) {
        ratio = meanB > 0.0f ? meanA / meanB : 0.0f;
        // A zero or negative mean on either side gives an error of 0 rather than a division by it.
        error = meanA > 0.0f && meanB > 0.0f ? (sdA / meanA + sdB / meanB) * ratio : 0.0f;
    }
}

QString StatisticSummary::methodLabel(Method m, Method marked) const
{
    const char* name = state_.methodNames[indexOf(m)];
    // strnlen stops at kMethodNameSize, so a name that fills its buffer with no terminator is
    // still read only within it.
    const int length = static_cast<int>(strnlen(name, kMethodNameSize));
    // Numbered from 1, as the method buttons and the combo's items are.
    return CFormat(m == marked ? "*%d.%.*s" : "%d.%.*s", indexOf(m) + 1, length, name);
}

void StatisticSummary::ShowRatioSummary(std::int32_t& runningRow, StatisticGrid& grid)
{
    const AnalysisState& s = state_;
    int row = runningRow;
    ++row;  // stays empty
    // This return leaves runningRow unchanged. ShowColocalizationRatios checks the same condition,
    // so nothing is written after the group tables.
    if (s.lastNucleiA < 0 || s.lastNucleiB < 0)
        return;
    ++row;
    putRow(grid, row, {"Group A/B ", "Ratio Summary:"});
    const ProbeConfiguration config = probeConfiguration(s.centromereColor, s.telomereColor);
    ++row;
    switch (config) {
    case ProbeConfiguration::RedAndGreen:
        putRow(grid, row, {"Method:", "Red", "Green", "Blue", "Green/Red", "Green/Blue", "Red/Blue"});
        break;
    case ProbeConfiguration::RedOnly:
        putRow(grid, row, {"Method:", "Red", nullptr, "Blue", nullptr, nullptr, "Red/Blue"});
        break;
    case ProbeConfiguration::GreenOnly:
        putRow(grid, row, {"Method:", nullptr, "Green", "Blue", nullptr, "Green/Blue", nullptr});
        break;
    case ProbeConfiguration::Other:
        break;
    }
    // The ratio columns keep the places of the red-and-green header in every
    // configuration: a quantity's column is its number plus one.
    const std::vector<Quantity> shown = shownQuantities(config);
    for (const Method m : kMethods) {
        if (isColocalization(m))
            continue;  // their ratios have a table of their own
        for (const Quantity q : kQuantities)
            if (!isColocalizationQuantity(q))
                computeRatio(m, q);
        // Each non-colocalization method takes a row in every configuration, so the block keeps
        // the same height.
        ++row;
        if (config == ProbeConfiguration::Other)
            continue;  // the row is used, its cells stay empty
        put(grid, row, 0, methodLabel(m, s.currentMethod));
        for (const Quantity q : shown)
            put(grid, row, indexOf(q) + 1, f62pm(s.ratioAB[m][q], s.ratioErrorAB[m][q]));
    }
    ++row;  // stays empty
    // runningRow ends on the trailing blank row.
    runningRow = row;
}

void StatisticSummary::ShowColocalizationRatios(std::int32_t& runningRow, Method comboMethod, StatisticGrid& grid)
{
    const AnalysisState& s = state_;
    if (s.lastNucleiA < 0 || s.lastNucleiB < 0 ||
        probeConfiguration(s.centromereColor, s.telomereColor) != ProbeConfiguration::RedAndGreen)
        return;
    int row = runningRow;
    // Row runningRow is the ratio summary's blank row; it is emptied, and the header goes on the
    // row after it.
    for (int c = 0; c < kStatisticColumns; ++c)
        put(grid, row, c, QString());
    ++row;
    putRow(grid, row, {"Method", "(R+,G+,B+)", "(R++,G++)", "colocal_full", "colocal_allRed", "colocal_allGreen",
                       "colocal_exclusion"});
    using enum Quantity;
    // Each colocalization method gets one row, with its ratios computed just before they are
    // written.
    for (const Method m : kColocalizationMethods) {
        for (const Quantity q : kQuantities)
            if (isColocalizationQuantity(q))
                computeRatio(m, q);
        ++row;
        const QuantityValues::Row& r = s.ratioAB[m];
        const QuantityValues::Row& e = s.ratioErrorAB[m];
        put(grid, row, 0, methodLabel(m, comboMethod));
        // The count ratios are shown without errors, and the four percentages that follow carry
        // theirs.
        put(grid, row, 1,
            CFormat("(%6.2f,%6.2f,%6.2f)", static_cast<double>(r[RedPositive]), static_cast<double>(r[GreenPositive]),
                    static_cast<double>(r[AllPixels])));
        put(grid, row, 2,
            CFormat("(%6.2f,%6.2f)", static_cast<double>(r[RedDoublePositive]),
                    static_cast<double>(r[GreenDoublePositive])));
        putPercentages(grid, row, [&](Quantity q) { return f62pm(r[q], e[q]); });
    }
    // No blank row follows, so runningRow ends on the last method's row.
    runningRow = row;
}

}  // namespace zelvora
