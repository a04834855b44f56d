#include "core/Measurement.h"

#include "core/AnalysisEngine.h"
#include "core/AnalysisRules.h"
#include "core/NucleusScan.h"
#include "core/Tracing.h"

#include <algorithm>
#include <vector>

namespace zelvora {

namespace {

// The percentages of pixels whose mean makes the top and the bottom of a Top-Bottom method.
struct TopBottomShares {
    int top;
    int bottom;
};
constexpr TopBottomShares topBottomShares(Method m)
{
    switch (m) {
    case Method::Top5Bot20:
        return {5, 20};
    case Method::Top5Bot40:
        return {5, 40};
    case Method::Top20Bot20:
        return {20, 20};
    case Method::Top20Bot40:
        return {20, 40};
    case Method::Top40Bot40:
        return {40, 40};
    default:
        return {0, 0};
    }
}
// The Top-Bottom methods come first, so their indexes number their differences.
static_assert(indexOf(kTopBottomMethods.back()) + 1 == static_cast<int>(kTopBottomMethods.size()));
constexpr double kLevelShares[5] = {0.2, 0.4, 0.6, 0.8, 0.95};

// Channel values come from image bytes; the mask keeps a histogram index in its table
// whatever a cell holds.
inline std::size_t bin(std::int16_t value)
{
    return static_cast<std::size_t>(value) & 0xFFu;
}

std::uint64_t total(const Histogram& h)
{
    std::uint64_t t = 0;
    for (const std::uint32_t c : h)
        t += c;
    return t;
}

float floatTotal(const Histogram& h)
{
    float t = 0.0f;
    for (const std::uint32_t c : h)
        t += static_cast<float>(c);
    return t;
}

// Mean value of the bins lo..hi, bin i standing for the value i+1; summed upward.
float regionMean(const Histogram& h, int lo, int hi)
{
    float weighted = 0.0f;
    float count = 0.0f;
    for (int i = lo; i <= hi; ++i) {
        // An empty bin adds +0 to both sums, which leaves them as they are.
        if (h[i] == 0)
            continue;
        // Below 2^40, so the signed conversion rounds it exactly as the unsigned would.
        weighted += static_cast<float>(static_cast<std::int64_t>(static_cast<std::uint64_t>(i + 1) * h[i]));
        count += static_cast<float>(h[i]);
    }
    return weighted / std::max(count, 1.0f);
}

// Top mean minus bottom mean of one channel histogram.
float topBottomDifference(const Histogram& h, int topPercent, int bottomPercent)
{
    const std::uint64_t t = total(h);
    // Bottom region: bins below the first one at which the running share passes the
    // bottom percentage.
    int n = 0;
    std::uint64_t running = 0;
    for (; n < 256; ++n) {
        running += h[n];
        if (100 * running > static_cast<std::uint64_t>(bottomPercent) * t)
            break;
    }
    const float bottomMean = n == 0 ? 0.0f : regionMean(h, 0, std::min(n, 256) - 1);

    // Top region: from the first bin, walking down, at which the share from the top
    // reaches the top percentage.
    int top = 255;
    running = 0;
    for (; top > 0; --top) {
        running += h[top];
        if (100 * running >= static_cast<std::uint64_t>(topPercent) * t)
            break;
    }
    const float topMean = regionMean(h, top, 255);
    return topMean - bottomMean;
}

}  // namespace

const char* const Measurement::kSmallNucleusText =
    "Nuclei selected is suspeciously small (less than 100 pixels in size).  Click OK if accept "
    "as is or Cancel to reject this selection";
const char* const Measurement::kSmallNucleusCaption = "Warning";

Measurement::Measurement(AnalysisEngine& engine) : engine_(engine), state_(engine.writableState()) {}

int Measurement::AnalyseNuclei(const AnalysedView& view)
{
    // The small-nucleus question leaves the main window usable: no click may start a
    // second selection meanwhile.
    AnalysisEngine::BusyScope busy(engine_);
    const int groupCode = state_.selectMode;
    NucleiRecord* table = state_.group(groupCode);
    const std::int32_t* last = state_.lastIndex(groupCode);
    if (table == nullptr || last == nullptr)
        return 0;
    state_.analysedIndex = *last;

    FillHistograms histograms{};
    findOutlineMarks();
    fillRows(view, histograms);
    keepExtent(table, *last);
    keepHistograms(histograms);
    const Statuses status = measureNucleus(histograms);
    return acceptOrReject(view, status, groupCode, table, analysedInGroup(*last));
}

bool Measurement::analysedInGroup(std::int32_t last) const
{
    // The record the nucleus was just stored in; it is the one accepted or removed.
    return state_.analysedIndex >= 0 && state_.analysedIndex < kMaxNuclei && state_.analysedIndex <= last;
}

void Measurement::findOutlineMarks()
{
    AnalysisState& s = state_;
    NucleiRecord& work = s.currentNuclei;
    // The cells given to the nucleus: its outline now, its fill below.
    work.extent = CellExtent{};
    const int lastBlock = std::min<int>(work.lastBlock, kMaxBlocks - 1);
    for (int b = 0; b <= lastBlock; ++b) {
        const OutlineBlock& block = work.blocks[b];
        const int lastX = std::min<int>(block.lastX, kMaxBlockX - 1);
        for (int i = 0; i <= lastX; ++i)
            if (s.inside(block.x[i], block.y))
                work.extent.add(block.x[i], block.y);
    }
    // The outline's marks that can start or end a span, row by row, left to right.
    std::vector<PointI32>& marks = marks_;
    engine_.scans().spanEnds(s, work, marks);
}

void Measurement::fillRows(const AnalysedView& view, FillHistograms& histograms)
{
    const std::vector<PointI32>& marks = marks_;
    lastSpanRow_ = -1;
    lastSpanEnd_ = -1;
    for (std::size_t first = 0; first < marks.size();) {
        const int y = marks[first].y;
        std::size_t end = first;
        while (end < marks.size() && marks[end].y == y)
            ++end;
        fillRow(view, first, end, histograms);
        first = end;
    }
}

void Measurement::fillRow(const AnalysedView& view, std::size_t rowStart, std::size_t end, FillHistograms& histograms)
{
    const AnalysisState& s = state_;
    const std::vector<PointI32>& marks = marks_;
    const int y = marks[rowStart].y;
    const imaging::ImageHandle image = view.documentImage();
    // The map is stored by columns, so a row walk meets a new cache line at every
    // step; a line holds four rows. Ask for the line of four rows down now.
    if (y + 4 < kMapSize) {
        for (int x = marks[rowStart].x; x <= marks[end - 1].x; ++x)
            __builtin_prefetch(&s.pixelMap[x][y + 4]);
    }
    int xa = marks[rowStart].x;
    std::int16_t referenceGroup = s.cell(xa - 1, y).group;
    bool insideSeen = false;
    for (std::size_t next = rowStart + 1; next < end; ++next) {
        const int xb = marks[next].x;
        if (!s.excludeDonutHoles) {
            for (int x = xa + 1; x < xb; ++x) {
                const PixelInfo& c = s.pixelMap[x][y];
                if (c.isEdge)
                    imaging::PixelWrite(image, x, y,
                                        {static_cast<std::uint8_t>(c.blue), static_cast<std::uint8_t>(c.green),
                                         static_cast<std::uint8_t>(c.red)});
            }
        }
        int p = xa + 1;
        while (p < xb && s.pixelMap[p][y].isEdge)
            ++p;
        bool inside = false;
        if (p >= xb) {
            inside = true;
        } else if (!insideSeen && s.pixelMap[p][y].group != referenceGroup) {
            inside = true;
            referenceGroup = s.pixelMap[xb - 1][y].group;
            insideSeen = true;
        } else if (insideSeen && s.pixelMap[p][y].group == referenceGroup) {
            inside = true;
            referenceGroup = s.pixelMap[xb - 1][y].group;
        }
        AccumulateSpan(view, y, xa, xb, inside ? 1 : 0, histograms.dnaCheck, histograms.centromere,
                       histograms.telomere, histograms.dna);
        xa = xb;
    }
}

void Measurement::keepExtent(NucleiRecord* table, std::int32_t last)
{
    // The removal of a rejected nucleus finds its cells within the slot's extent.
    if (analysedInGroup(last))
        table[state_.analysedIndex].extent = state_.currentNuclei.extent;
}

void Measurement::keepHistograms(const FillHistograms& histograms)
{
    NucleiRecord& work = state_.currentNuclei;
    std::copy(histograms.centromere.begin(), histograms.centromere.end(), work.centromereHistogram);
    std::copy(histograms.telomere.begin(), histograms.telomere.end(), work.telomereHistogram);
    std::copy(histograms.dna.begin(), histograms.dna.end(), work.dnaHistogram);
}

Measurement::Statuses Measurement::measureNucleus(const FillHistograms& histograms)
{
    MeasureDna();
    ComputeLevels(histograms.centromere, histograms.telomere);
    Statuses status{};
    for (const Method m : kTopBottomMethods)
        status[indexOf(m)] = TopBottom(m, histograms.dnaCheck, histograms.centromere, histograms.telomere);
    return status;
}

int Measurement::acceptOrReject(const AnalysedView& view, const Statuses& status, int groupCode, NucleiRecord* table,
                                bool slotInGroup)
{
    const auto isStatus = [&status](std::int16_t v) {
        return std::find(status.begin(), status.end(), v) != status.end();
    };
    const auto accept = [&]() {
        if (!slotInGroup)
            return 0;
        // Only the outline entries in use are copied, not the whole fixed table.
        CopyRecord(table[state_.analysedIndex], state_.currentNuclei);
        return 1;
    };
    const auto reject = [&]() {
        if (slotInGroup)
            engine_.tracing().DeselectNuclei(view, groupCode, state_.analysedIndex);
        return 0;
    };

    if (std::all_of(status.begin(), status.end(), [](std::int16_t v) { return v == kMeasured; }))
        return accept();
    if (isStatus(kHollowNucleus) || isStatus(kTinyNucleus)) {
        engine_.prompts().rejectNucleiWarning();
        return reject();
    }
    const UserPrompts::Answer answer = engine_.prompts().messageBox(
        QString::fromLatin1(kSmallNucleusText), QString::fromLatin1(kSmallNucleusCaption),
        UserPrompts::Buttons::OkCancel, UserPrompts::Icon::Warning);
    if (answer == UserPrompts::Answer::Cancel)
        return reject();
    // Kept as is: its Top-Bottom values are real numbers like everyone else's, so the
    // group means stay meaningful.
    for (const Method m : kTopBottomMethods)
        storeTopBottom(m);
    return accept();
}

void Measurement::AccumulateSpan(const AnalysedView& view, int y, int xa, int xb, int inside,
                                 Histogram& dnaCheckHistogram, Histogram& centromereHistogram,
                                 Histogram& telomereHistogram, Histogram& dnaHistogram)
{
    AnalysisState& s = state_;
    NucleiRecord& work = s.currentNuclei;
    const std::int16_t groupCode = static_cast<std::int16_t>(s.selectMode);
    const std::int16_t index = static_cast<std::int16_t>(s.analysedIndex);

    const auto countEnd = [&](int x) {
        PixelInfo* c = s.cellAt(x, y);
        if (c == nullptr)
            return;
        ++centromereHistogram[bin(c->red)];
        ++telomereHistogram[bin(c->green)];
        ++dnaHistogram[bin(c->blue)];
    };
    const auto giveEnd = [&](int x) {
        PixelInfo* c = s.cellAt(x, y);
        if (c == nullptr)
            return;
        c->group = groupCode;
        c->nucleiIndex = index;
        work.extent.add(x, y);
    };
    // A span that starts where the last one ended shares that end, already counted.
    if (!(y == lastSpanRow_ && xa == lastSpanEnd_))
        countEnd(xa);
    countEnd(xb);
    giveEnd(xa);
    giveEnd(xb);
    lastSpanRow_ = y;
    lastSpanEnd_ = xb;
    if (!inside)
        return;

    const bool showGreen = view.fields().showGreen != 0;
    const bool showRed = view.fields().showRed != 0;
    const imaging::ImageHandle image = view.documentImage();
    // The fill is painted run by run: a run is a row of pixels that are neither
    // edges nor holes. The cells given are the span's, less its holes.
    const int x0 = std::max(xa + 1, 0);
    const int x1 = std::min(xb, std::min<int>(s.imageWidth, kMapSize));
    if (y < 0 || y >= std::min<int>(s.imageHeight, kMapSize))
        return;
    imaging::PixelValue* paint = paintRow_.data();
    int runStart = -1;
    int given = -1;  // the first cell given in this span, then the last
    const auto flush = [&](int end) {
        if (runStart >= 0)
            imaging::PixelWriteRow(image, runStart, y, paint + runStart, end - runStart);
        runStart = -1;
    };
    // Read once: the paint below writes bytes, which the compiler must assume could
    // change them.
    const float thresholdBlue = s.thresholdBlue;
    const bool excludeHoles = s.excludeDonutHoles != 0;
    for (int x = x0; x < x1; ++x) {
        PixelInfo& c = s.pixelMap[x][y];
        ++dnaHistogram[bin(c.blue)];
        const bool isDna = IsDna(c.blue, thresholdBlue);
        if (excludeHoles && !isDna) {
            flush(x);
            continue;  // a hole pixel stays out of the nucleus
        }
        ++centromereHistogram[bin(c.red)];
        if (isDna)
            ++dnaCheckHistogram[bin(c.blue)];
        if (!c.isEdge) {
            paint[x] = {0, static_cast<std::uint8_t>(showGreen ? c.green : 0),
                        static_cast<std::uint8_t>(showRed ? c.red : 0)};
            if (runStart < 0)
                runStart = x;
        } else {
            flush(x);
        }
        ++telomereHistogram[bin(c.green)];
        c.group = groupCode;
        c.nucleiIndex = index;
        if (given < 0)
            work.extent.add(x, y);
        given = x;
    }
    flush(x1);
    if (given >= 0)
        work.extent.add(given, y);
}

void Measurement::MeasureDna()
{
    AnalysisState& s = state_;
    NucleiRecord& work = s.currentNuclei;
    const std::int16_t idx = s.cell(work.loopStart.x, work.loopStart.y).nucleiIndex;
    float sum = 0.0f;
    std::int32_t n = 0;
    // The bottom image row is left out, as the spot scans leave it out.
    engine_.scans().forEachCell(s, work.extent, s.imageHeight - 2, s.selectGroup, idx, [&](const PixelInfo& c, int, int) {
        sum += static_cast<float>(c.blue);
        ++n;
    });
    const float mean = sum / static_cast<float>(std::max(n, 1)) - s.dnaBackground;
    MethodValues::Row& dna = work.methodValues[Quantity::Dna];
    for (const Method m : kMethods) {
        switch (dnaValueOf(m)) {
        case DnaValue::Mean:
            dna[m] = mean;
            break;
        case DnaValue::PixelCount:
            dna[m] = static_cast<float>(n);
            break;
        case DnaValue::Sum:
            dna[m] = sum;
            break;
        }
    }
}

void Measurement::ComputeLevels(const Histogram& centromereHistogram,
                                const Histogram& telomereHistogram)
{
    const float t = floatTotal(telomereHistogram);
    for (int i = 0; i < 5; ++i) {
        const float level = static_cast<float>(static_cast<double>(t) * kLevelShares[i]);
        FindLevelBins(i, level, centromereHistogram, telomereHistogram);
    }
}

void Measurement::FindLevelBins(int i, float level, const Histogram& centromereHistogram,
                                const Histogram& telomereHistogram)
{
    if (i < 0 || i >= 5)
        return;
    NucleiRecord& work = state_.currentNuclei;
    // The level is the bin before the one at which the running count passes it.
    const auto find = [level](const Histogram& h, float& into) {
        float running = 0.0f;
        for (int b = 0; b < 256; ++b) {
            running += static_cast<float>(h[b]);
            if (running > level) {
                into = b == 0 ? 0.0f : static_cast<float>(b - 1);
                return;
            }
        }
    };
    find(telomereHistogram, work.telomereLevels[i]);
    find(centromereHistogram, work.centromereLevels[i]);
}

std::int16_t Measurement::TopBottom(Method m, const Histogram& dnaCheckHistogram,
                                    const Histogram& centromereHistogram,
                                    const Histogram& telomereHistogram)
{
    if (!isTopBottom(m))
        return kHollowNucleus;
    if (total(dnaCheckHistogram) == 0)
        return kHollowNucleus;
    const TopBottomShares shares = topBottomShares(m);
    Differences& d = differences_[static_cast<std::size_t>(indexOf(m))];
    d.centromere = topBottomDifference(centromereHistogram, shares.top, shares.bottom);
    d.telomere = topBottomDifference(telomereHistogram, shares.top, shares.bottom);

    const std::uint64_t centromereTotal = total(centromereHistogram);
    const std::uint64_t telomereTotal = total(telomereHistogram);
    if (centromereTotal <= 20 || telomereTotal <= 20)
        return kTinyNucleus;
    if (centromereTotal < 100 || telomereTotal < 100)
        return kSmallNucleus;
    storeTopBottom(m);
    return kMeasured;
}

void Measurement::storeTopBottom(Method m)
{
    using enum Quantity;
    MethodValues& v = state_.currentNuclei.methodValues;
    const float dCen = differences_[static_cast<std::size_t>(indexOf(m))].centromere;
    const float dTel = differences_[static_cast<std::size_t>(indexOf(m))].telomere;
    v[Centromere][m] = dCen;
    v[Telomere][m] = dTel;
    v[TelomereOverCentromere][m] = dTel / dCen;
    v[TelomereOverDna][m] = dTel / v[Dna][m];
    v[CentromereOverDna][m] = dCen / v[Dna][m];
}

}  // namespace zelvora
