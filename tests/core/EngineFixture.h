#pragma once
// A small analysis world made in code: the shared state, scripted prompts, the engine
// and a document image with the view context (and its fields) the operations run for. Nuclei come either from pixels (load() builds the
// map from them, click() does what the view does with a mouse-button release) or
// straight from the helpers that lay them into the pixel map.

#include "core/AnalysedView.h"
#include "core/AnalysisEngine.h"
#include "core/AnalysisRules.h"
#include "core/AnalysisState.h"
#include "core/Measurement.h"
#include "core/NucleusSelection.h"
#include "core/PixelMap.h"
#include "core/SpotAnalysis.h"
#include "core/SpotOutlines.h"
#include "core/Tracing.h"
#include "core/ViewContext.h"
#include "core/ViewFields.h"
#include "core/WholeMapScans.h"
#include "platform/imaging/ImageLibrary.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SyntheticImage.h"
#include "tests/support/TagMarks.h"

#include <QImage>
#include <QPoint>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zelvora::test {

inline constexpr int kNucleusDna = 200;
inline constexpr int kNucleusTelomere = 90;
inline constexpr int kNucleusCentromere = 70;
inline constexpr int kBackgroundDna = 10;

using Cell = std::pair<int, int>;
using CellSet = std::set<Cell>;

// An image from rows of text: '#' a nucleus pixel, anything else background.
inline SyntheticImage imageFromArt(const std::vector<const char*>& rows)
{
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(std::strlen(rows[0]));
    SyntheticImage image(width, height);
    image.background(kBackgroundDna, 5, 5);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rows[y][x] == '#')
                image.pixel(x, y, kNucleusDna, kNucleusTelomere, kNucleusCentromere);
    return image;
}

// A canvas of background on which nuclei get the probe values above.
inline SyntheticImage canvas(int width, int height)
{
    SyntheticImage image(width, height);
    image.background(kNucleusDna, kNucleusTelomere, kNucleusCentromere);
    image.rect(QRect(0, 0, width, height), kBackgroundDna);
    return image;
}

// The view as the analysed one; throws (a failure of the test that asks) when it is not.
inline AnalysedView AnalysedOrThrow(const AnalysisState& state, const ViewContext& view)
{
    const std::optional<AnalysedView> analysed = AnalysedViewOf(state, view);
    if (!analysed)
        throw std::logic_error("the view's image is not the one the pixel map was built from");
    return *analysed;
}

// Scripted prompts that also note whether the engine was busy (refusing clicks) at
// every question put to the user and at every redraw it asks for.
class ProbingPrompts : public ScriptedPrompts {
public:
    const AnalysisEngine* engine = nullptr;
    std::vector<bool> busyAtQuestions;
    std::vector<bool> busyAtRefreshes;
    // When set, what it says is added to each "refreshViews" call (what the views
    // would then show).
    std::function<QString()> atRefresh;

    void refreshViews() override
    {
        busyAtRefreshes.push_back(engine != nullptr && engine->busy());
        ScriptedPrompts::refreshViews();
        if (atRefresh)
            calls.last() += atRefresh();
    }

    Answer messageBox(const QString& text, const QString& caption, Buttons buttons, Icon icon) override
    {
        note();
        return ScriptedPrompts::messageBox(text, caption, buttons, icon);
    }
    void rejectNucleiWarning() override
    {
        note();
        ScriptedPrompts::rejectNucleiWarning();
    }
    SpotCheckChoice greenThresholdTooHigh(const QString& message) override
    {
        note();
        return ScriptedPrompts::greenThresholdTooHigh(message);
    }
    SpotCheckChoice redThresholdTooHigh(const QString& message) override
    {
        note();
        return ScriptedPrompts::redThresholdTooHigh(message);
    }

private:
    void note() { busyAtQuestions.push_back(engine != nullptr && engine->busy()); }
};

struct CellValues {
    int red = 0;
    int green = 0;
    int blue = 200;
};

// The engine and its world. Plain, so a test may hold several (differential tests
// compare two); EngineTest is the GoogleTest fixture over it.
class EngineFixture {
public:
    // The scans over one nucleus the engine runs: the program's, or the literal
    // whole-map ones the differential tests compare them with.
    enum class Scans { Program, WholeMap };

    explicit EngineFixture(Scans scans = Scans::Program)
        : state(AnalysisState::create()),
          engine(std::make_unique<AnalysisEngine>(*state, prompts, partsScanning(scans)))
    {
        prompts.engine = engine.get();
    }
    ~EngineFixture()
    {
        if (image != 0)
            imaging::ImageDelete(image);
    }
    EngineFixture(const EngineFixture&) = delete;
    EngineFixture& operator=(const EngineFixture&) = delete;

    // The parts with these scans over one nucleus.
    [[nodiscard]] static AnalysisEngine::Parts partsScanning(Scans scans)
    {
        AnalysisEngine::Parts parts;
        if (scans == Scans::WholeMap)
            parts.scans = wholeMapScans();
        return parts;
    }

    // Loads the pixels and builds the pixel map from them.
    void load(const QImage& pixels)
    {
        if (image != 0)
            imaging::ImageDelete(image);
        image = createImage(pixels);
        ASSERT_NE(image, 0);
        ASSERT_TRUE(engine->pixelMap().BuildPixelMap(context()));
        prompts.calls.clear();
        prompts.refreshCount = 0;
    }

    // An empty map (all background) of w x h cells with a black document image.
    void makeMap(int w, int h)
    {
        state->imageWidth = w;
        state->imageHeight = h;
        state->imageBitsPerPixel = 24;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                state->pixelMap[x][y] = PixelInfo{0, 0, 0, kBackground, 0, -1};
        QImage pixels(w, h, QImage::Format_BGR888);
        pixels.fill(Qt::black);
        ASSERT_EQ(imaging::ImageCreate(pixels, image), 0);
        state->mapImage = image;  // the map laid here is this image's
    }

    // The view the operations run for: the document image, its analysis copy, the
    // view's fields and the scripted prompts as its notifications.
    [[nodiscard]] ViewContext context() { return ViewContext{image, analysisCopy, viewFields, prompts}; }
    // The same view as the analysed one, which the operations that write pixels, tags,
    // the groups, the flags or the method take; a test whose view is not (the map was
    // built from another image) fails here.
    [[nodiscard]] AnalysedView analysedView() { return AnalysedOrThrow(*state, context()); }

    [[nodiscard]] Tracing& tracing() { return engine->tracing(); }

    // A mouse-button release on image pixel (x, y): the left button works on group A,
    // the right one on group B.
    void click(int x, int y, int groupCode)
    {
        if (const std::optional<AnalysedView> analysed = AnalysedViewOf(*state, context()))
            engine->selection().SelectOrRemoveNuclei(*analysed, x, y, static_cast<std::int16_t>(groupCode));
    }

    // Every edge cell of the map within area.
    [[nodiscard]] CellSet edgeCells(const QRect& area) const
    {
        CellSet cells;
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y)
                if (state->inside(x, y) && state->cell(x, y).isEdge)
                    cells.insert({x, y});
        return cells;
    }

    PixelInfo& cell(int x, int y) { return state->pixelMap[x][y]; }

    // A rectangle of DNA cells (no edge flags: see markEdges).
    void dnaRect(int x0, int y0, int w, int h, CellValues v = {})
    {
        for (int x = x0; x < x0 + w; ++x)
            for (int y = y0; y < y0 + h; ++y)
                cell(x, y) = PixelInfo{static_cast<std::int16_t>(v.red), static_cast<std::int16_t>(v.green),
                                       static_cast<std::int16_t>(v.blue), kDna, 0, -1};
    }
    // Cells given back to the background with these values.
    void backgroundRect(int x0, int y0, int w, int h, CellValues v = {0, 0, 0})
    {
        for (int x = x0; x < x0 + w; ++x)
            for (int y = y0; y < y0 + h; ++y)
                cell(x, y) = PixelInfo{static_cast<std::int16_t>(v.red), static_cast<std::int16_t>(v.green),
                                       static_cast<std::int16_t>(v.blue), kBackground, 0, -1};
    }
    // Edge flags as a build sets them: a DNA cell with a background 4-neighbour.
    void markEdges()
    {
        const int w = state->imageWidth, h = state->imageHeight;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                PixelInfo& c = cell(x, y);
                c.isEdge = 0;
                if (c.group == kBackground)
                    continue;
                for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h && cell(nx, ny).group == kBackground)
                        c.isEdge = 1;
                }
            }
    }

    // An outline as the trace records it: per row, its runs (left, right).
    using Runs = std::vector<std::pair<int, int>>;
    void outline(PointI32 loopStart, const std::vector<std::pair<int, Runs>>& rows)
    {
        NucleiRecord& r = state->currentNuclei;
        r.loopStart = loopStart;
        r.lastBlock = -1;
        for (const auto& [y, runs] : rows)
            for (const auto& [a, b] : runs)
                for (int start = a; start <= b; start += kMaxBlockX) {  // a block holds 256
                    OutlineBlock& blk = r.blocks[++r.lastBlock];
                    blk.y = static_cast<std::int16_t>(y);
                    blk.lastX = -1;
                    for (int x = start; x <= std::min(b, start + kMaxBlockX - 1); ++x)
                        blk.x[++blk.lastX] = static_cast<std::int16_t>(x);
                }
    }

    // The outline of such a rectangle as a trace records it: the top run, the left and
    // right cell of every middle row, the bottom run.
    void rectOutline(int x0, int y0, int w, int h)
    {
        std::vector<std::pair<int, Runs>> rows;
        rows.push_back({y0, {{x0, x0 + w - 1}}});
        for (int y = y0 + 1; y < y0 + h - 1; ++y)
            rows.push_back({y, {{x0, x0}, {x0 + w - 1, x0 + w - 1}}});
        if (h > 1)
            rows.push_back({y0 + h - 1, {{x0, x0 + w - 1}}});
        outline({x0, y0}, rows);
    }

    // What storing does before the measurement: the work record becomes the group's
    // new last record and its outline cells are given to it.
    void storeCurrent(int groupCode)
    {
        state->selectGroup = state->selectMode = groupCode;
        std::int32_t& last = *state->lastIndex(groupCode);
        ++last;
        NucleiRecord& slot = state->group(groupCode)[last];
        state->currentNuclei.extent = CellExtent{};
        slot = state->currentNuclei;
        const NucleiRecord& r = state->currentNuclei;
        for (int b = 0; b <= r.lastBlock; ++b)
            for (int i = 0; i <= r.blocks[b].lastX; ++i) {
                PixelInfo& c = cell(r.blocks[b].x[i], r.blocks[b].y);
                c.group = static_cast<std::int16_t>(groupCode);
                c.nucleiIndex = static_cast<std::int16_t>(last);
                slot.extent.add(r.blocks[b].x[i], r.blocks[b].y);
            }
    }

    // Stores and measures a DNA rectangle in the group; AnalyseNuclei's result.
    int measureRect(int groupCode, int x0, int y0, int w, int h, CellValues v = {})
    {
        dnaRect(x0, y0, w, h, v);
        markEdges();
        rectOutline(x0, y0, w, h);
        storeCurrent(groupCode);
        return engine->measurement().AnalyseNuclei(analysedView());
    }

    // A measured nucleus laid straight into the map: every cell of the rectangle for
    // which `values` answers true belongs to record `last + 1` of the group, with the
    // given base levels. loopStart is the first such cell column by column.
    NucleiRecord& addNucleus(int groupCode, QRect area, float telomereBase, float centromereBase,
                             const std::function<bool(int x, int y, CellValues&)>& values)
    {
        std::int32_t& last = *state->lastIndex(groupCode);
        ++last;
        NucleiRecord& rec = state->group(groupCode)[last];
        std::memset(&rec, 0, sizeof rec);
        rec.lastBlock = -1;
        rec.telomereLevels[0] = telomereBase;
        rec.centromereLevels[0] = centromereBase;
        bool first = true;
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y) {
                CellValues v;
                if (!values(x, y, v))
                    continue;
                cell(x, y) = PixelInfo{static_cast<std::int16_t>(v.red), static_cast<std::int16_t>(v.green),
                                       static_cast<std::int16_t>(v.blue), static_cast<std::int16_t>(groupCode),
                                       0, static_cast<std::int16_t>(last)};
                rec.extent.add(x, y);
                if (first)
                    rec.loopStart = {x, y};
                first = false;
            }
        return rec;
    }

    [[nodiscard]] imaging::PixelValue pixel(int x, int y) const
    {
        imaging::PixelValue p{};
        EXPECT_EQ(imaging::PixelRead(image, x, y, p), 0);
        return p;
    }

    // The spot outlines the document image shows, by their colours: " green", " red"
    // and " double" for each found on it, in that order; then, with a sharedOutline
    // pixel that several outlines paint, " @" and the colour it shows (the one painted
    // last), or " @-" when it shows none.
    [[nodiscard]] QString outlinesShown() const
    {
        bool green = false, red = false, both = false;
        const QImage pixels = imaging::ImageToQImage(image);
        const auto is = [](const std::uint8_t* bgr, const Bgr& c) {
            return bgr[0] == c[0] && bgr[1] == c[1] && bgr[2] == c[2];
        };
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x) {
                const std::uint8_t* p = pixels.constScanLine(y) + 3 * x;
                green = green || is(p, state->greenSpotOutlineColor);
                red = red || is(p, state->redSpotOutlineColor);
                both = both || is(p, state->doublePositiveOutlineColor);
            }
        QString shown = QString(green ? " green" : "") + (red ? " red" : "") + (both ? " double" : "");
        if (sharedOutline) {
            const imaging::PixelValue p = pixel(sharedOutline->x(), sharedOutline->y());
            shown += p == state->greenSpotOutlineColor        ? QStringLiteral(" @green")
                     : p == state->redSpotOutlineColor        ? QStringLiteral(" @red")
                     : p == state->doublePositiveOutlineColor ? QStringLiteral(" @double")
                                                              : QStringLiteral(" @-");
        }
        return shown;
    }
    // Notes with every redraw the outlines the image then shows.
    void watchOutlines()
    {
        prompts.atRefresh = [this] { return outlinesShown(); };
    }

    // The calls the spot-outline operations named in ops leave with watchOutlines(),
    // on a field whose group-A nucleus shows each kind of outline named in paintable
    // (" green red double") on pixels of its own when painted, and whose group B is
    // empty. Each operation of one group ("PaintGreen A", "RestoreDouble B") redraws
    // once when its probes are shown; a show ("ShowRed 50") paints both groups, a hide
    // ("HideGreen 50") erases both with one redraw, whatever the probes; a
    // "refreshViews" gets what is shown then; any other name is a call as it stands.
    // shownBefore is what outlinesShown() said before the operations.
    [[nodiscard]] QStringList outlineCalls(const QStringList& ops, const QString& shownBefore,
                                           const QString& paintable = QStringLiteral(" green red double")) const
    {
        bool green = shownBefore.contains(QLatin1String(" green"));
        bool red = shownBefore.contains(QLatin1String(" red"));
        bool both = shownBefore.contains(QLatin1String(" double"));
        const qsizetype at = shownBefore.indexOf(QLatin1String(" @"));
        QString last = at < 0 ? QString() : shownBefore.mid(at);
        const bool probeGreen = ProbeIsGreen(*state), probeRed = ProbeIsRed(*state);
        QStringList calls;
        const auto redraw = [&] {
            calls << QStringLiteral("refreshViews") + (green ? " green" : "") + (red ? " red" : "") +
                         (both ? " double" : "") + (sharedOutline ? last : QString());
        };
        for (const QString& op : ops) {
            const QStringList words = op.split(QLatin1Char(' '));
            const QString& name = words[0];
            const bool groupA = words.size() > 1 && words[1] == QLatin1String("A");
            bool* kind = name.endsWith(QLatin1String("Green"))  ? &green
                         : name.endsWith(QLatin1String("Red"))  ? &red
                         : name.endsWith(QLatin1String("Double")) ? &both
                                                                  : nullptr;
            const bool shown = kind == &green ? probeGreen : kind == &red ? probeRed : probeGreen && probeRed;
            const QLatin1String kindName = kind == &green ? QLatin1String(" green")
                                           : kind == &red ? QLatin1String(" red")
                                                          : QLatin1String(" double");
            if (name == QLatin1String("refreshViews")) {
                redraw();
            } else if (kind == nullptr) {
                calls << op;
            } else if (name.startsWith(QLatin1String("Hide"))) {
                *kind = false;
                last = QStringLiteral(" @-");
                redraw();
            } else if (name.startsWith(QLatin1String("Show"))) {
                if (shown) {
                    *kind = paintable.contains(kindName);
                    if (*kind)
                        last = QStringLiteral(" @") + QString(kindName).mid(1);
                    redraw();
                    redraw();
                }
            } else if (shown) {
                if (groupA) {
                    *kind = name.startsWith(QLatin1String("Paint")) && paintable.contains(kindName);
                    last = *kind ? QStringLiteral(" @") + QString(kindName).mid(1) : QStringLiteral(" @-");
                }
                redraw();
            }
        }
        return calls;
    }

    std::unique_ptr<AnalysisState> state;
    ProbingPrompts prompts;
    std::optional<QPoint> sharedOutline;  // see outlinesShown()
    ViewFields viewFields;  // the fields of the view the operations run for
    std::unique_ptr<AnalysisEngine> engine;
    imaging::ImageHandle image = 0;
    imaging::ImageHandle analysisCopy = 0;  // 0: builds read the document image
};

class EngineTest : public ::testing::Test, public EngineFixture {};

// The cells of an outline, and the runs in recording order as (row, first column).
inline CellSet outlineCells(const NucleiRecord& record)
{
    CellSet cells;
    for (int b = 0; b <= record.lastBlock && b < kMaxBlocks; ++b)
        for (int i = 0; i <= record.blocks[b].lastX && i < kMaxBlockX; ++i)
            cells.insert({record.blocks[b].x[i], record.blocks[b].y});
    return cells;
}

inline std::vector<Cell> outlineRuns(const NucleiRecord& record)
{
    std::vector<Cell> runs;
    for (int b = 0; b <= record.lastBlock && b < kMaxBlocks; ++b)
        runs.push_back({record.blocks[b].y, record.blocks[b].x[0]});
    return runs;
}

}  // namespace zelvora::test
