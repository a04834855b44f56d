/*
 * Paints, restores and clears outlines around the red-positive, green-positive and double-positive
 * pixels of each selected nucleus in a view's document image. Public calls reach draw, which stops
 * when the outline's probe colour is not in use and picks the outline colour (or none, to
 * restore). The clear calls go straight to writeOutlines with no colour. writeOutlines works out
 * each record's thresholds and the cells an outline kind paints. outlineNucleus then walks the
 * nucleus's positive cells and writes their four neighbours. Without a colour, a neighbour is
 * written back from its map cell's red and green values.
 */
#include "core/SpotOutlines.h"

#include "core/AnalysisEngine.h"
#include "core/AnalysisRules.h"
#include "core/NucleusScan.h"

#include <algorithm>

namespace zelvora {

// Each group goes through draw, which refreshes the views itself after writing, so groups A and B
// each cause a refresh.
void SpotOutlines::ShowGreenSpotOutlines(const AnalysedView& view)
{
    AnalysisState& s = engine_.writableState();
    PaintGreenSpotOutlines(view, s.lastNucleiA, s.nucleiA, kGroupA);
    PaintGreenSpotOutlines(view, s.lastNucleiB, s.nucleiB, kGroupB);
}

void SpotOutlines::ShowRedSpotOutlines(const AnalysedView& view)
{
    AnalysisState& s = engine_.writableState();
    PaintRedSpotOutlines(view, s.lastNucleiA, s.nucleiA, kGroupA);
    PaintRedSpotOutlines(view, s.lastNucleiB, s.nucleiB, kGroupB);
}

void SpotOutlines::HideGreenSpotOutlines(const AnalysedView& view)
{
    hide(view, Outline::Green);
}

void SpotOutlines::HideRedSpotOutlines(const AnalysedView& view)
{
    hide(view, Outline::Red);
}

// Unlike draw, clearing does not check whether the probe colour is in use; it writes both groups
// back and refreshes the views once at the end.
void SpotOutlines::hide(const AnalysedView& view, Outline outline)
{
    AnalysisState& s = engine_.writableState();
    if (outline == Outline::Green) {
        ClearGreenSpotOutlines(view, kGroupA, s.lastNucleiA, s.nucleiA);
        ClearGreenSpotOutlines(view, kGroupB, s.lastNucleiB, s.nucleiB);
    } else {
        ClearRedSpotOutlines(view, kGroupA, s.lastNucleiA, s.nucleiA);
        ClearRedSpotOutlines(view, kGroupB, s.lastNucleiB, s.nucleiB);
    }
    view.notifications().refreshViews();
}

// With no paint, every neighbour the green outline would paint is rewritten in its own colour. The
// scan reaches the map's last row, one row further than draw's, and nothing is refreshed here.
void SpotOutlines::ClearGreenSpotOutlines(const AnalysedView& view, int groupCode, int last,
                                          const NucleiRecord* table)
{
    const AnalysisState& s = engine_.state();
    writeOutlines(Outline::Green, last, table, groupCode, view.documentImage(), nullptr,
                  std::min<int>(s.imageHeight, kMapSize) - 1);
}

void SpotOutlines::ClearRedSpotOutlines(const AnalysedView& view, int groupCode, int last,
                                        const NucleiRecord* table)
{
    const AnalysisState& s = engine_.state();
    writeOutlines(Outline::Red, last, table, groupCode, view.documentImage(), nullptr,
                  std::min<int>(s.imageHeight, kMapSize) - 1);
}

// Paint and Restore differ only in the restore flag: a restore passes no colour, so the same
// neighbours go back to the pixel's own values.
void SpotOutlines::PaintGreenSpotOutlines(const AnalysedView& view, int last, const NucleiRecord* table, int groupCode)
{
    draw(view, Outline::Green, false, last, table, groupCode);
}

void SpotOutlines::RestoreGreenSpotOutlines(const AnalysedView& view, int last, const NucleiRecord* table, int groupCode)
{
    draw(view, Outline::Green, true, last, table, groupCode);
}

void SpotOutlines::PaintRedSpotOutlines(const AnalysedView& view, int last, const NucleiRecord* table, int groupCode)
{
    draw(view, Outline::Red, false, last, table, groupCode);
}

void SpotOutlines::RestoreRedSpotOutlines(const AnalysedView& view, int last, const NucleiRecord* table, int groupCode)
{
    draw(view, Outline::Red, true, last, table, groupCode);
}

void SpotOutlines::PaintDoublePositiveOutlines(const AnalysedView& view,
                                               int last, const NucleiRecord* table, int groupCode)
{
    draw(view, Outline::DoublePositive, false, last, table, groupCode);
}

void SpotOutlines::RestoreDoublePositiveOutlines(const AnalysedView& view,
                                                 int last, const NucleiRecord* table, int groupCode)
{
    draw(view, Outline::DoublePositive, true, last, table, groupCode);
}

void SpotOutlines::PaintGreenSpotOutlines(const AnalysedView& view, int group)
{
    forGroup(view, group, &SpotOutlines::PaintGreenSpotOutlines);
}

void SpotOutlines::RestoreGreenSpotOutlines(const AnalysedView& view, int group)
{
    forGroup(view, group, &SpotOutlines::RestoreGreenSpotOutlines);
}

void SpotOutlines::PaintRedSpotOutlines(const AnalysedView& view, int group)
{
    forGroup(view, group, &SpotOutlines::PaintRedSpotOutlines);
}

void SpotOutlines::RestoreRedSpotOutlines(const AnalysedView& view, int group)
{
    forGroup(view, group, &SpotOutlines::RestoreRedSpotOutlines);
}

void SpotOutlines::PaintDoublePositiveOutlines(const AnalysedView& view, int group)
{
    forGroup(view, group, &SpotOutlines::PaintDoublePositiveOutlines);
}

void SpotOutlines::RestoreDoublePositiveOutlines(const AnalysedView& view, int group)
{
    forGroup(view, group, &SpotOutlines::RestoreDoublePositiveOutlines);
}

// Group 0 selects table A and 1 selects table B; any other value does nothing.
void SpotOutlines::forGroup(const AnalysedView& view, int group,
                            void (SpotOutlines::*operation)(const AnalysedView&, int, const NucleiRecord*, int))
{
    AnalysisState& s = engine_.writableState();
    if (group == 0)
        (this->*operation)(view, s.lastNucleiA, s.nucleiA, kGroupA);
    else if (group == 1)
        (this->*operation)(view, s.lastNucleiB, s.nucleiB, kGroupB);
}

namespace {

// The pixel's own colour: what a filled nucleus shows with both probe channels on.
Bgr ownColour(const PixelInfo& c)
{
    // The first component is always 0, then green, then red, all taken from the map cell. For
    // example, a cell with red 200 and green 40 is written as (0, 40, 200).
    return Bgr{0, static_cast<std::uint8_t>(c.green), static_cast<std::uint8_t>(c.red)};
}

// One nucleus's outline of one kind: walks (walkNucleus(visit, test)) the cells of the
// nucleus that the kind takes (positive by their channel values, few of them) and
// writes the neighbours it paints, with paint or, without one, in their own colour.
template <typename Walk, typename Positive, typename Paints>
void outlineNucleus(const AnalysisState& s, Walk walkNucleus, bool doublePositive, Positive positive, Paints paints,
                    imaging::ImageHandle image, const Bgr* paint)
{
    // Both limits are clipped to kMapSize, so every neighbour index used by look stays inside
    // pixelMap.
    const int width = std::min<int>(s.imageWidth, kMapSize);
    const int height = std::min<int>(s.imageHeight, kMapSize);
    auto look = [&](int x, int y) {
        const PixelInfo& n = s.pixelMap[x][y];
        if (paints(n))
            imaging::PixelWrite(image, x, y, paint != nullptr ? *paint : ownColour(n));
    };
    // Called for each cell the walk accepts as positive; the cell itself is never written, only
    // its neighbours that paints admits.
    auto around = [&](const PixelInfo&, int x, int y) {
        if (doublePositive) {
            // Order left, right, above, below; only the last column and row have no
            // neighbour beyond them.
            if (x > 0)
                look(x - 1, y);
            if (x < width - 1)
                look(x + 1, y);
            if (y > 0)
                look(x, y - 1);
            if (y < height - 1)
                look(x, y + 1);
        } else {
            // The right and lower neighbours stop one short of the last column and row.
            if (x > 0)
                look(x - 1, y);
            // With width 100, a positive cell at x = 98 gets no right neighbour painted, even
            // though x = 99 is inside the image.
            if (x < width - 2)
                look(x + 1, y);
            if (y < height - 2)
                look(x, y + 1);
            if (y > 0)
                look(x, y - 1);
        }
    };
    // The positive test goes to the walk as its filter, so around sees only cells of the nucleus
    // that pass it.
    walkNucleus(around, positive);
}

}  // namespace

void SpotOutlines::draw(const AnalysedView& view, Outline outline, bool restore, int last, const NucleiRecord* table,
                        int groupCode)
{
    const AnalysisState& s = engine_.state();
    // A double-positive outline is drawn only when both a green and a red probe are in use.
    const bool shown = outline == Outline::Green ? ProbeIsGreen(s)
                       : outline == Outline::Red ? ProbeIsRed(s)
                                                 : ProbeIsGreen(s) && ProbeIsRed(s);
    if (!shown)
        return;

    // A restore ignores this colour and passes no paint to writeOutlines.
    const Bgr& colour = outline == Outline::Green ? s.greenSpotOutlineColor
                        : outline == Outline::Red ? s.redSpotOutlineColor
                                                  : s.doublePositiveOutlineColor;
    // The bottom row is never scanned.
    writeOutlines(outline, last, table, groupCode, view.documentImage(), restore ? nullptr : &colour,
                  std::min<int>(s.imageHeight, kMapSize) - 2);
    // Refreshes only after something may have been written; an outline whose probe is not in use
    // returns earlier without a refresh.
    view.notifications().refreshViews();
}

void SpotOutlines::writeOutlines(Outline outline, int last, const NucleiRecord* table, int groupCode,
                                 imaging::ImageHandle image, const Bgr* paint, int lastRow) const
{
    const AnalysisState& s = engine_.state();
    const NucleusScans& scans = engine_.scans();
    forEachRecord(s, table, last, [&](const NucleiRecord& record, int i, std::int16_t owner) {
        // These per-nucleus thresholds are the record's base level plus the image's offset, as in
        // the spot measurement. For example, with gt = 40, a cell of green 45 is positive and its
        // neighbour of green 39 gets painted.
        const std::int32_t gt = truncateToInt(record.telomereLevels[0] + s.thresholdGreen);
        const std::int32_t rt = truncateToInt(record.centromereLevels[0] + s.thresholdRed);
        // Only cells given to this record lie in its rectangle; when the map names
        // another record, scan everything.
        const CellExtent extent = owner == i ? record.extent : CellExtent{};
        const auto walkNucleus = [&](auto&& visit, auto&& test) {
            scans.forEachCell(s, extent, lastRow, groupCode, owner, visit, test);
        };
        // Keeps a single-probe outline inside the nucleus being outlined: a neighbour belonging to
        // another group or record is left alone.
        auto ofNucleus = [groupCode, owner](const PixelInfo& c) {
            return c.group == groupCode && c.nucleiIndex == owner;
        };
        switch (outline) {
        case Outline::Green:
            // Negative pixels of the same nucleus; edge pixels keep the edge paint.
            outlineNucleus(
                s, walkNucleus, false, [gt](const PixelInfo& c) { return c.green >= gt; },
                [&](const PixelInfo& n) { return n.green < gt && n.isEdge == 0 && ofNucleus(n); }, image, paint);
            break;
        case Outline::Red:
            // This mirrors the green case on the red channel and threshold: negative neighbours of
            // the same nucleus are painted, and edge pixels keep their edge paint.
            outlineNucleus(
                s, walkNucleus, false, [rt](const PixelInfo& c) { return c.red >= rt; },
                [&](const PixelInfo& n) { return n.red < rt && n.isEdge == 0 && ofNucleus(n); }, image, paint);
            break;
        case Outline::DoublePositive: {
            // A cell counts only when both channels reach their thresholds. Here any neighbour
            // failing either one is painted, including edge pixels and cells of other nuclei, and
            // the last column and row are reached too.
            auto doublePositive = [gt, rt](const PixelInfo& c) { return c.red >= rt && c.green >= gt; };
            // Any neighbour that is not double positive, whoever owns it.
            outlineNucleus(
                s, walkNucleus, true, doublePositive, [&](const PixelInfo& n) { return !doublePositive(n); }, image,
                paint);
            break;
        }
        }
    });
}

}  // namespace zelvora
