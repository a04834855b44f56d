// The positive-spot outlines painted into the document image, their restores, and
// the erases and hides of the outlines while a spot threshold moves: which pixels
// each writes, its bounds at the image borders, its preconditions and redraws, and
// that scanning only each nucleus's rectangle writes what a scan of the whole map
// writes.

#include "core/PixelMap.h"
#include "core/SpotOutlines.h"
#include "core/WholeMapScans.h"
#include "tests/core/EngineFixture.h"
#include "tests/support/OwnedImages.h"
#include "tests/support/SyntheticImage.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace zelvora::test {
namespace {

using imaging::PixelValue;

constexpr PixelValue kMarker{1, 2, 3};  // what the image shows before an operation
// The outline colours (blue, green, red).
constexpr PixelValue kGreenOutline{255, 0, 0};
constexpr PixelValue kRedOutline{0, 200, 200};
constexpr PixelValue kDoubleOutline{255, 255, 255};

enum class Kind { Green, Red, Double };

const char* kindName(Kind kind)
{
    return kind == Kind::Green ? "green" : kind == Kind::Red ? "red" : "double positive";
}

void paint(SpotOutlines& outlines, const AnalysedView& view, Kind kind, int last, const NucleiRecord* table,
           int groupCode)
{
    switch (kind) {
    case Kind::Green: outlines.PaintGreenSpotOutlines(view, last, table, groupCode); break;
    case Kind::Red: outlines.PaintRedSpotOutlines(view, last, table, groupCode); break;
    case Kind::Double: outlines.PaintDoublePositiveOutlines(view, last, table, groupCode); break;
    }
}

void restore(SpotOutlines& outlines, const AnalysedView& view, Kind kind, int last, const NucleiRecord* table,
             int groupCode)
{
    switch (kind) {
    case Kind::Green: outlines.RestoreGreenSpotOutlines(view, last, table, groupCode); break;
    case Kind::Red: outlines.RestoreRedSpotOutlines(view, last, table, groupCode); break;
    case Kind::Double: outlines.RestoreDoublePositiveOutlines(view, last, table, groupCode); break;
    }
}

class SpotOutlinesTest : public EngineTest {
protected:
    SpotOutlines& outlines() { return engine->spotOutlines(); }

    // A w x h map with the image in the marker colour. With the nuclei's base levels of
    // 100.4 and offsets of 0.5 the thresholds are 100 (100.9 truncated).
    void makeField(int w, int h)
    {
        if (image != 0)
            imaging::ImageDelete(image);
        image = 0;
        makeMap(w, h);
        fillImage();
        state->thresholdGreen = state->thresholdRed = 0.5f;
    }

    void fillImage()
    {
        for (int x = 0; x < state->imageWidth; ++x)
            for (int y = 0; y < state->imageHeight; ++y)
                imaging::PixelWrite(image, x, y, kMarker);
    }

    // The group's next nucleus over the whole of area: probe values 50 (negative)
    // but at the positive pixels, which get 150 in both probes.
    NucleiRecord& nucleus(QRect area, const std::vector<QPoint>& positive, int groupCode = kGroupA)
    {
        return addNucleus(groupCode, area, 100.4f, 100.4f, [&](int x, int y, CellValues& v) {
            const bool on = std::find(positive.begin(), positive.end(), QPoint(x, y)) != positive.end();
            v.green = v.red = on ? 150 : 50;
            return true;
        });
    }

    void setProbes(int x, int y, int green, int red)
    {
        cell(x, y).green = static_cast<std::int16_t>(green);
        cell(x, y).red = static_cast<std::int16_t>(red);
    }

    void paintA(Kind kind) { paint(outlines(), analysedView(), kind, state->lastNucleiA, state->nucleiA, kGroupA); }
    void restoreA(Kind kind) { restore(outlines(), analysedView(), kind, state->lastNucleiA, state->nucleiA, kGroupA); }

    // The image as rows: '.' marker, 'g' green-spot, 'r' red-spot and 'd'
    // double-positive outline colour, 'o' the cell's own colour (blue 0, its green and
    // red), '?' anything else.
    [[nodiscard]] std::vector<std::string> art() const
    {
        const QImage shown = imaging::ImageToQImage(image);
        std::vector<std::string> rows;
        for (int y = 0; y < shown.height(); ++y) {
            std::string row;
            for (int x = 0; x < shown.width(); ++x) {
                const std::uint8_t* p = shown.constScanLine(y) + 3 * x;
                const PixelValue v{p[0], p[1], p[2]};
                const PixelInfo& c = state->pixelMap[x][y];
                const PixelValue own{0, static_cast<std::uint8_t>(c.green), static_cast<std::uint8_t>(c.red)};
                row += v == kMarker          ? '.'
                       : v == kGreenOutline  ? 'g'
                       : v == kRedOutline    ? 'r'
                       : v == kDoubleOutline ? 'd'
                       : v == own            ? 'o'
                                             : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }
};

// ---- which pixels are painted -----------------------------------------------------

TEST_F(SpotOutlinesTest, GreenAndRedOutlinesStayInsideTheNucleusAndShortOfTheLastColumnAndRow)
{
    // One 6 x 5 nucleus filling the image (no edge pixel); one positive pixel.
    struct Case {
        const char* name;
        QPoint positive;
        std::vector<std::string> expected;  // 'x' stands for the outline colour
    };
    const Case cases[] = {
        {"a four-pixel cross", {2, 2}, {"......", "..x...", ".x.x..", "..x...", "......"}},
        {"top-left corner", {0, 0}, {".x....", "x.....", "......", "......", "......"}},
        {"column W-3, row H-3", {3, 2}, {"......", "...x..", "..x.x.", "...x..", "......"}},
        {"column W-2, row H-2", {4, 3}, {"......", "......", "....x.", "...x..", "......"}},
        {"last column", {5, 2}, {"......", ".....x", "....x.", ".....x", "......"}},
        {"last row is never scanned", {2, 4}, {"......", "......", "......", "......", "......"}},
    };
    for (const Kind kind : {Kind::Green, Kind::Red}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << kindName(kind) << ": " << c.name);
            state->lastNucleiA = -1;
            makeField(6, 5);
            nucleus(QRect(0, 0, 6, 5), {c.positive});
            paintA(kind);
            std::vector<std::string> expected = c.expected;
            for (std::string& row : expected)
                for (char& ch : row)
                    ch = ch == 'x' ? (kind == Kind::Green ? 'g' : 'r') : ch;
            EXPECT_EQ(art(), expected);
            // The restore rewrites exactly those pixels in their own colour.
            restoreA(kind);
            for (std::string& row : expected)
                for (char& ch : row)
                    ch = ch == '.' ? '.' : 'o';
            EXPECT_EQ(art(), expected);
        }
    }
}

TEST_F(SpotOutlinesTest, GreenAndRedOutlinesSkipEdgesOtherNucleiAndTheOtherProbe)
{
    // A 7 x 5 nucleus on background, its rim made of edge pixels; positive pixel at
    // (2, 2) next to the left rim.
    struct Case {
        const char* name;
        std::function<void(AnalysisState&)> change;
        std::vector<std::string> expected;  // 'x' outline colour
    };
    const Case cases[] = {
        {"no outline on the edge side", [](AnalysisState&) {},
         {".........", ".........", "...x.....", "..x......", ".........", ".........", "........."}},
        {"a neighbour of another nucleus or group", [](AnalysisState& s) {
             s.pixelMap[3][2].nucleiIndex = 1;
             s.pixelMap[2][3].group = kGroupB;
         },
         {".........", ".........", ".........", ".........", ".........", ".........", "........."}},
        {"a positive neighbour", [](AnalysisState& s) {
             s.pixelMap[3][2].green = s.pixelMap[3][2].red = 100;
         },
         {".........", ".........", "....x....", "..xx.....", ".........", ".........", "........."}},
    };
    for (const Kind kind : {Kind::Green, Kind::Red}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << kindName(kind) << ": " << c.name);
            state->lastNucleiA = -1;
            makeField(9, 7);
            backgroundRect(0, 0, 9, 7);
            nucleus(QRect(1, 1, 7, 5), {{2, 2}});
            markEdges();
            // The other probe is positive everywhere: it must not matter.
            for (int x = 1; x <= 7; ++x)
                for (int y = 1; y <= 5; ++y)
                    (kind == Kind::Green ? cell(x, y).red : cell(x, y).green) = 200;
            c.change(*state);
            paintA(kind);
            std::vector<std::string> expected = c.expected;
            for (std::string& row : expected)
                for (char& ch : row)
                    ch = ch == 'x' ? (kind == Kind::Green ? 'g' : 'r') : ch;
            EXPECT_EQ(art(), expected);
        }
    }
}

TEST_F(SpotOutlinesTest, DoublePositiveOutlinesReachTheBordersButNeverBeyond)
{
    // One 6 x 5 nucleus filling the image; pixels listed are double positive.
    struct Case {
        const char* name;
        std::vector<QPoint> positive;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a four-pixel cross", {{2, 2}}, {"......", "..d...", ".d.d..", "..d...", "......"}},
        {"column 0", {{0, 2}}, {"......", "d.....", ".d....", "d.....", "......"}},
        {"column W-2 paints the last column", {{4, 2}}, {"......", "....d.", "...d.d", "....d.", "......"}},
        {"column W-1", {{5, 2}}, {"......", ".....d", "....d.", ".....d", "......"}},
        {"row 0", {{2, 0}}, {".d.d..", "..d...", "......", "......", "......"}},
        {"row H-2 paints the last row", {{2, 3}}, {"......", "......", "..d...", ".d.d..", "..d..."}},
        {"last row is never scanned", {{2, 4}}, {"......", "......", "......", "......", "......"}},
        {"two together", {{2, 2}, {3, 2}}, {"......", "..dd..", ".d..d.", "..dd..", "......"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state->lastNucleiA = -1;
        makeField(6, 5);
        nucleus(QRect(0, 0, 6, 5), c.positive);
        paintA(Kind::Double);
        EXPECT_EQ(art(), c.expected);
    }

    // A nucleus double positive everywhere has no outline; any write past a border
    // (onto the zero cells beyond the image) would be refused by the library.
    state->lastNucleiA = -1;
    makeField(6, 5);
    nucleus(QRect(0, 0, 6, 5), {});
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 5; ++y)
            setProbes(x, y, 100, 100);
    paintA(Kind::Double);
    restoreA(Kind::Double);
    EXPECT_EQ(imaging::ErrorStackCount(), 0);
    EXPECT_EQ(art(), std::vector<std::string>(5, "......"));
}

TEST_F(SpotOutlinesTest, DoublePositiveOutlinesPaintAnyNeighbourThatIsNotDoublePositive)
{
    // A 5 x 3 group A nucleus on background, its rim made of edge pixels, and a group B
    // cell to its right. Double positive: (2, 2) inside, (3, 1) and (5, 2) on the rim;
    // (3, 2) is red positive only.
    makeField(8, 5);
    backgroundRect(0, 0, 8, 5);
    nucleus(QRect(1, 1, 5, 3), {{2, 2}, {3, 1}, {5, 2}});
    setProbes(3, 2, 50, 180);
    addNucleus(kGroupB, QRect(6, 2, 1, 1), 0.0f, 0.0f, [](int, int, CellValues& v) {
        v.green = v.red = 50;
        return true;
    });
    markEdges();
    paintA(Kind::Double);
    // Rim, background, the red-only pixel and the group B cell alike.
    EXPECT_EQ(art(), (std::vector<std::string>{"...d....", "..d.dd..", ".d.dd.d.", "..d..d..", "........"}));
}

TEST_F(SpotOutlinesTest, InAWideImageTheLowerNeighbourOfALateColumnFollowsTheRule)
{
    // 12 x 4: columns from H-1 on; (10, 2) is double positive in row H-2.
    struct Case {
        const char* name;
        bool lowerDoublePositive;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"negative lower neighbour", false, {"............", "..........d.", ".........d.d", "..........d."}},
        {"double-positive lower neighbour", true, {"............", "..........d.", ".........d.d", "............"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state->lastNucleiA = -1;
        makeField(12, 4);
        std::vector<QPoint> positive{{10, 2}};
        if (c.lowerDoublePositive)
            positive.push_back({10, 3});
        nucleus(QRect(0, 0, 12, 4), positive);
        paintA(Kind::Double);
        EXPECT_EQ(art(), c.expected);
    }
}

// ---- restores -------------------------------------------------------------------------

TEST_F(SpotOutlinesTest, RestoreTakesBackOnlyWhatTheOffsetsOfTheMomentOutline)
{
    // A 12 x 8 image, the nucleus filled as the measurement shows it (blue 0, its
    // green and red); positive pixels of 120 and 140 against thresholds of 100.
    for (const Kind kind : {Kind::Green, Kind::Red, Kind::Double}) {
        SCOPED_TRACE(kindName(kind));
        state->lastNucleiA = -1;
        makeField(12, 8);
        backgroundRect(0, 0, 12, 8);
        nucleus(QRect(1, 1, 10, 6), {});
        markEdges();
        setProbes(3, 3, 120, 120);
        setProbes(7, 4, 140, 140);
        for (int x = 1; x <= 10; ++x)
            for (int y = 1; y <= 6; ++y)
                imaging::PixelWrite(image, x, y, {0, std::uint8_t(cell(x, y).green), std::uint8_t(cell(x, y).red)});
        const QImage filled = imaging::ImageToQImage(image);

        // Under the same offsets a restore leaves the image as it was.
        paintA(kind);
        ASSERT_NE(imaging::ImageToQImage(image), filled);
        restoreA(kind);
        EXPECT_EQ(imaging::ImageToQImage(image), filled);

        // Raised past 120 before the restore: the outline of 120 stays.
        paintA(kind);
        float& offset = kind == Kind::Red ? state->thresholdRed : state->thresholdGreen;
        offset = 30.0f;
        restoreA(kind);
        const char x = kind == Kind::Green ? 'g' : kind == Kind::Red ? 'r' : 'd';
        const std::vector<std::string> expected{
            "............",
            ".oooooooooo.",
            ".oo" + std::string(1, x) + "ooooooo.",
            ".o" + std::string(1, x) + "o" + std::string(1, x) + "oooooo.",
            ".oo" + std::string(1, x) + "ooooooo.",
            ".oooooooooo.",
            ".oooooooooo.",
            "............"};
        EXPECT_EQ(art(), expected);
    }
}

// ---- preconditions, redraws and the two groups ----------------------------------------

TEST_F(SpotOutlinesTest, EachOperationNeedsItsProbesAndThenRedrawsOnce)
{
    struct Case {
        const char* name;
        std::int16_t centromere, telomere;
        bool green, red;
    };
    const Case cases[] = {
        {"red and green", kColorRed, kColorGreen, true, true},
        {"green and red swapped", kColorGreen, kColorRed, true, true},
        {"only red", kColorRed, kColorAbsent, false, true},
        {"only green", kColorAbsent, kColorGreen, true, false},
        {"no probe", kColorAbsent, kColorAbsent, false, false},
    };
    using Op = void (*)(SpotOutlines&, const AnalysedView&, Kind, int, const NucleiRecord*, int);
    for (const Case& c : cases) {
        for (const Kind kind : {Kind::Green, Kind::Red, Kind::Double}) {
            for (const Op op : {Op{paint}, Op{restore}}) {
                SCOPED_TRACE(testing::Message() << c.name << ", " << kindName(kind)
                                                << (op == Op{paint} ? " paint" : " restore"));
                state->lastNucleiA = -1;
                makeField(5, 5);
                nucleus(QRect(0, 0, 5, 5), {{2, 2}});
                state->centromereColor = c.centromere;
                state->telomereColor = c.telomere;
                const bool works = kind == Kind::Green ? c.green : kind == Kind::Red ? c.red : c.green && c.red;
                prompts.calls.clear();
                op(outlines(), analysedView(), kind, state->lastNucleiA, state->nucleiA, kGroupA);
                EXPECT_EQ(prompts.calls, works ? QStringList{"refreshViews"} : QStringList{});
                EXPECT_EQ(art()[1][2] != '.', works);

                // An empty group: nothing scanned, yet the redraw.
                fillImage();
                prompts.calls.clear();
                op(outlines(), analysedView(), kind, -1, state->nucleiA, kGroupA);
                EXPECT_EQ(prompts.calls, works ? QStringList{"refreshViews"} : QStringList{});
                EXPECT_EQ(art(), std::vector<std::string>(5, "....."));
            }
        }
    }
}

TEST_F(SpotOutlinesTest, ShowPaintsBothGroupsAndShowsAgainAfterHide)
{
    // Group A nucleus left, group B nucleus right; (2, 2) and (7, 2) positive.
    makeField(10, 5);
    nucleus(QRect(0, 0, 5, 5), {{2, 2}});
    nucleus(QRect(5, 0, 5, 5), {{7, 2}}, kGroupB);
    const std::vector<std::string> bothCrosses{"..........", "..x....x..", ".x.x..x.x.", "..x....x..",
                                               ".........."};
    auto outlined = [](std::vector<std::string> rows, char colour) {
        for (std::string& row : rows)
            for (char& ch : row)
                ch = ch == 'x' ? colour : ch;
        return rows;
    };

    struct Case {
        Kind kind;
        void (SpotOutlines::*show)(const AnalysedView&);
        void (SpotOutlines::*hide)(const AnalysedView&);
        void (SpotOutlines::*paintGroup)(const AnalysedView&, int);
    };
    const Case cases[] = {
        {Kind::Green, &SpotOutlines::ShowGreenSpotOutlines, &SpotOutlines::HideGreenSpotOutlines,
         &SpotOutlines::PaintGreenSpotOutlines},
        {Kind::Red, &SpotOutlines::ShowRedSpotOutlines, &SpotOutlines::HideRedSpotOutlines,
         &SpotOutlines::PaintRedSpotOutlines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kindName(c.kind));
        const char colour = c.kind == Kind::Green ? 'g' : 'r';
        fillImage();
        prompts.calls.clear();
        (outlines().*c.show)(analysedView());
        EXPECT_EQ(art(), outlined(bothCrosses, colour));
        EXPECT_EQ(prompts.calls, (QStringList{"refreshViews", "refreshViews"}));

        (outlines().*c.hide)(analysedView());
        EXPECT_EQ(art(), outlined(bothCrosses, 'o'));
        (outlines().*c.show)(analysedView());
        EXPECT_EQ(art(), outlined(bothCrosses, colour));

        // One group at a time: 0 is A, 1 is B, anything else nothing at all.
        fillImage();
        (outlines().*c.paintGroup)(analysedView(), 1);
        EXPECT_EQ(art(), outlined({"..........", ".......x..", "......x.x.", ".......x..", ".........."}, colour));
        (outlines().*c.paintGroup)(analysedView(), 0);
        EXPECT_EQ(art(), outlined(bothCrosses, colour));
        fillImage();
        prompts.calls.clear();
        (outlines().*c.paintGroup)(analysedView(), 2);
        (outlines().*c.paintGroup)(analysedView(), -1);
        EXPECT_TRUE(prompts.calls.isEmpty());
        EXPECT_EQ(art(), std::vector<std::string>(5, ".........."));
    }

    // Without a green probe Show Green does nothing at all.
    state->centromereColor = kColorRed;
    state->telomereColor = kColorAbsent;
    prompts.calls.clear();
    outlines().ShowGreenSpotOutlines(analysedView());
    EXPECT_TRUE(prompts.calls.isEmpty());
    EXPECT_EQ(art(), std::vector<std::string>(5, ".........."));
}

// ---- erasing and hiding ---------------------------------------------------------------

// A map built from a real image, its cells given to nuclei the way storing does, and
// the erases run on the image the map was built into.
class SpotOutlineEraseTest : public ::testing::Test, public test::OwnedImages {
protected:

    // Builds from a fresh source and display made of the same pixels; the display is
    // the document image.
    bool build(const QImage& pixels)
    {
        source = make(pixels);
        display = make(pixels);
        return engine.pixelMap().BuildPixelMap(context());
    }

    // Gives the cells of a rectangle to a nucleus the way storing one does.
    void giveToNucleus(const QRect& area, int groupCode, int index)
    {
        state->selectGroup = groupCode;
        *state->lastIndex(groupCode) = index;
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y)
                engine.pixelMap().PaintGroupPixel(display, x, y);
    }

    // A 6 x 5 image that is one nucleus of group A (threshold 0: no edge pixel), probe
    // values 40 everywhere, and a base level of `level` for both probes.
    void makeNucleus(float level)
    {
        state->thresholdBlue = 0.0f;
        SyntheticImage pixels(6, 5);
        pixels.background(100, 40, 40);
        ASSERT_TRUE(build(pixels.image()));
        giveToNucleus(QRect(0, 0, 6, 5), kGroupA, 0);
        NucleiRecord& record = state->nucleiA[0];
        record.loopStart = {0, 0};
        record.telomereLevels[0] = level;
        record.centromereLevels[0] = level;
        state->thresholdGreen = 0.0f;
        state->thresholdRed = 0.0f;
        paintOver();
    }

    // Paints the whole image as an outline would be, so every rewrite shows.
    void paintOver()
    {
        for (int x = 0; x < state->imageWidth; ++x)
            for (int y = 0; y < state->imageHeight; ++y)
                imaging::PixelWrite(display, x, y, {255, 0, 0});
    }

    void setProbe(Kind probe, int x, int y, int value)
    {
        PixelInfo* cell = state->cellAt(x, y);
        (probe == Kind::Green ? cell->green : cell->red) = static_cast<std::int16_t>(value);
    }

    void clear(Kind probe)
    {
        if (probe == Kind::Green)
            outlines().ClearGreenSpotOutlines(analysedView(), kGroupA, state->lastNucleiA, state->nucleiA);
        else
            outlines().ClearRedSpotOutlines(analysedView(), kGroupA, state->lastNucleiA, state->nucleiA);
    }

    void hide(Kind probe)
    {
        if (probe == Kind::Green)
            outlines().HideGreenSpotOutlines(analysedView());
        else
            outlines().HideRedSpotOutlines(analysedView());
    }

    [[nodiscard]] SpotOutlines& outlines() { return engine.spotOutlines(); }
    // The view the operations run for: the display is its document image, the
    // source its analysis copy.
    [[nodiscard]] ViewContext context() { return ViewContext{display, source, fields, prompts}; }
    [[nodiscard]] AnalysedView analysedView() { return AnalysedOrThrow(*state, context()); }

    [[nodiscard]] static PixelValue pixelOf(const QImage& shown, int x, int y)
    {
        const std::uint8_t* p = shown.constScanLine(y) + 3 * x;
        return {p[0], p[1], p[2]};
    }

    // '#' rewritten pixel, '.' untouched.
    [[nodiscard]] std::vector<std::string> rewritten() const
    {
        const QImage shown = imaging::ImageToQImage(display);
        std::vector<std::string> rows;
        for (int y = 0; y < shown.height(); ++y) {
            std::string row;
            for (int x = 0; x < shown.width(); ++x)
                row += pixelOf(shown, x, y) == PixelValue{255, 0, 0} ? '.' : '#';
            rows.push_back(row);
        }
        return rows;
    }

    std::unique_ptr<AnalysisState> state = AnalysisState::create();
    ScriptedPrompts prompts;
    AnalysisEngine engine{*state, prompts};
    ViewFields fields;
    imaging::ImageHandle source = 0;
    imaging::ImageHandle display = 0;
};

TEST_F(SpotOutlineEraseTest, RewritesTheNegativeNeighboursOfPositivePixels)
{
    struct Case {
        const char* name;
        QPoint positive;
        std::vector<std::string> expected;
    };
    // The right neighbour is looked at only up to column W-3 and the lower one up
    // to row H-3, so outlines never reach the last column or row.
    const Case cases[] = {
        {"inside", {2, 2}, {"......", "..#...", ".#.#..", "..#...", "......"}},
        {"top-left corner", {0, 0}, {".#....", "#.....", "......", "......", "......"}},
        {"column W-2, row H-2", {4, 3}, {"......", "......", "....#.", "...#..", "......"}},
        {"column W-3, row H-3", {3, 2}, {"......", "...#..", "..#.#.", "...#..", "......"}},
        {"last column and row", {5, 4}, {"......", "......", "......", ".....#", "....#."}},
    };
    for (const Kind probe : {Kind::Green, Kind::Red}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << kindName(probe) << " " << c.name);
            makeNucleus(100.4f);
            state->thresholdGreen = state->thresholdRed = 0.5f;  // 100.9 truncates to 100
            setProbe(probe, c.positive.x(), c.positive.y(), 100);
            for (int x = 0; x < 6; ++x)
                for (int y = 0; y < 5; ++y)
                    if (QPoint(x, y) != c.positive)
                        setProbe(probe, x, y, 99);
            clear(probe);
            EXPECT_EQ(rewritten(), c.expected);
        }
    }
}

TEST_F(SpotOutlineEraseTest, RewrittenPixelTakesItsOwnGreenAndRedWithNoBlue)
{
    makeNucleus(100.0f);
    setProbe(Kind::Green, 2, 2, 180);
    state->cellAt(2, 1)->red = 77;
    state->cellAt(2, 1)->green = 33;
    clear(Kind::Green);
    EXPECT_EQ(pixelOf(imaging::ImageToQImage(display), 2, 1), (PixelValue{0, 33, 77}));
}

TEST_F(SpotOutlineEraseTest, SkipsEdgesOtherNucleiAndOtherGroups)
{
    makeNucleus(100.0f);
    setProbe(Kind::Green, 2, 2, 180);
    state->cellAt(1, 2)->isEdge = 1;
    state->cellAt(3, 2)->nucleiIndex = 1;
    state->cellAt(2, 1)->group = kGroupB;
    clear(Kind::Green);
    EXPECT_EQ(rewritten(), (std::vector<std::string>{"......", "......", "......", "..#...", "......"}));
}

TEST_F(SpotOutlineEraseTest, EmptyGroupTouchesNoPixelButHidingStillRedrawsOnce)
{
    for (const Kind probe : {Kind::Green, Kind::Red}) {
        makeNucleus(100.0f);
        setProbe(probe, 2, 2, 180);
        state->lastNucleiA = -1;
        state->lastNucleiB = -1;
        prompts.calls.clear();
        hide(probe);
        EXPECT_EQ(rewritten(), (std::vector<std::string>(5, "......")));
        EXPECT_EQ(prompts.calls, QStringList{"refreshViews"});
    }
}

TEST_F(SpotOutlineEraseTest, HidingErasesBothGroupsOfTheDocumentImage)
{
    makeNucleus(100.0f);
    giveToNucleus(QRect(3, 0, 3, 5), kGroupB, 0);
    state->nucleiB[0].loopStart = {5, 0};
    state->nucleiB[0].centromereLevels[0] = 100.0f;
    state->lastNucleiA = 0;
    paintOver();
    setProbe(Kind::Red, 1, 2, 180);
    setProbe(Kind::Red, 4, 2, 180);
    prompts.calls.clear();
    hide(Kind::Red);
    EXPECT_EQ(rewritten(), (std::vector<std::string>{"......", ".#..#.", "#.##..", ".#..#.", "......"}));
    EXPECT_EQ(prompts.calls, QStringList{"refreshViews"});
}

TEST_F(SpotOutlineEraseTest, ErasingInsideNucleusRectanglesMatchesWholeImageScans)
{
    // A field of nuclei given to both groups; one record's loop start names another
    // record's pixels, as the map allows. Scanning only each nucleus's rectangle must
    // rewrite exactly the pixels a scan of the whole image does.
    const NucleusField field = makeNucleusField(400, 300, 14, 11);
    ASSERT_GE(field.centres.size(), 10u);
    state->thresholdBlue = 60.0f;
    ASSERT_TRUE(build(field.image));
    for (int n = 0; n < 10; ++n) {
        const int groupCode = n % 2 == 0 ? kGroupA : kGroupB;
        const int index = n / 2;
        const QPoint centre = field.centres[n];
        const int r = field.radii[n];
        state->selectGroup = groupCode;
        *state->lastIndex(groupCode) = index;
        for (int x = centre.x() - r; x <= centre.x() + r; ++x)
            for (int y = centre.y() - r; y <= centre.y() + r; ++y)
                if (state->cell(x, y).group == kDna)
                    engine.pixelMap().PaintGroupPixel(display, x, y);
        NucleiRecord& record = state->group(groupCode)[index];
        record.loopStart = {centre.x(), centre.y()};
        record.telomereLevels[0] = 120.0f;
        record.centromereLevels[0] = 110.0f;
    }
    state->nucleiA[3].loopStart = state->nucleiA[1].loopStart;
    state->thresholdGreen = 20.0f;
    state->thresholdRed = 25.0f;

    // A second engine on the same analysis, scanning the whole map for each nucleus.
    AnalysisEngine::Parts wholeMap;
    wholeMap.scans = wholeMapScans();
    AnalysisEngine wholeMapEngine(*state, prompts, wholeMap);
    auto erase = [&](bool rectangles) {
        QImage painted(field.image.size(), QImage::Format_BGR888);
        painted.fill(QColor(1, 2, 3));
        const imaging::ImageHandle document = make(painted);
        // The map stands for this image now, as a build into it would leave it.
        state->mapImage = document;
        const AnalysedView view = AnalysedOrThrow(*state, ViewContext{document, 0, fields, prompts});
        SpotOutlines& outlines = rectangles ? engine.spotOutlines() : wholeMapEngine.spotOutlines();
        outlines.HideGreenSpotOutlines(view);
        outlines.HideRedSpotOutlines(view);
        return imaging::ImageToQImage(document);
    };
    const QImage whole = erase(false);
    const QImage inRectangles = erase(true);
    QImage untouched(field.image.size(), QImage::Format_BGR888);
    untouched.fill(QColor(1, 2, 3));
    ASSERT_NE(whole, untouched);
    EXPECT_EQ(inRectangles, whole);
}

// ---- rectangles against whole-map scans -----------------------------------------------

class SpotOutlinesDifferentialTest : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(SpotOutlinesDifferentialTest, NucleusRectanglesWriteWhatWholeMapScansWrite)
{
    const std::uint32_t seed = GetParam();
    const NucleusField field = makeNucleusField(260, 200, 16, seed);
    ASSERT_GE(field.centres.size(), 8u);
    EngineFixture world;
    world.load(field.image);

    // Random selections and removals, so that records move and their cells follow.
    std::mt19937 rng(seed * 2654435761u + 7u);
    for (int step = 0; step < 30; ++step) {
        const std::size_t n = rng() % field.centres.size();
        const int r = field.radii[n];
        const int x = field.centres[n].x() + static_cast<int>(rng() % (r + 1)) - r / 2;
        const int y = field.centres[n].y() + static_cast<int>(rng() % (r + 1)) - r / 2;
        world.prompts.answers = {UserPrompts::Answer::Ok};
        world.click(x, y, rng() % 2 ? kGroupA : kGroupB);
    }
    AnalysisState& s = *world.state;
    ASSERT_GE(s.lastNucleiA, 1);
    ASSERT_GE(s.lastNucleiB, 0);
    s.thresholdGreen = static_cast<float>(rng() % 40);
    s.thresholdRed = static_cast<float>(rng() % 40) + 0.5f;
    // A loop start on another record's cells, as the map allows, with thresholds of
    // its own inside the probes' noise: its outlines differ from that record's.
    s.nucleiA[0].loopStart = s.nucleiA[1].loopStart;
    s.nucleiA[0].telomereLevels[0] = 16.0f - s.thresholdGreen;
    s.nucleiA[0].centromereLevels[0] = 15.0f - s.thresholdRed;

    QImage base(field.image.size(), QImage::Format_BGR888);
    base.fill(QColor(3, 2, 1));
    // A second engine on the same analysis, scanning the whole map for each nucleus.
    AnalysisEngine::Parts wholeMapParts;
    wholeMapParts.scans = wholeMapScans();
    AnalysisEngine wholeMapEngine(s, world.prompts, wholeMapParts);
    // The outlines the operation runs and the document image it runs on.
    SpotOutlines* outlines = nullptr;
    imaging::ImageHandle document = world.image;
    auto run = [&](bool wholeMap, const std::function<void()>& operation) {
        const imaging::ImageHandle scratch = createImage(base);
        document = scratch;
        s.mapImage = scratch;
        outlines = wholeMap ? &wholeMapEngine.spotOutlines() : &world.engine->spotOutlines();
        operation();
        const QImage result = imaging::ImageToQImage(scratch);
        imaging::ImageDelete(scratch);
        document = world.image;
        s.mapImage = world.image;
        return result;
    };
    for (const Kind kind : {Kind::Green, Kind::Red, Kind::Double}) {
        for (const bool restoring : {false, true}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << kindName(kind)
                                            << (restoring ? " restore" : " paint"));
            auto operation = [&] {
                const AnalysedView view =
                    AnalysedOrThrow(s, ViewContext{document, 0, world.viewFields, world.prompts});
                for (const int groupCode : {kGroupA, kGroupB}) {
                    const int last = *s.lastIndex(groupCode);
                    if (restoring)
                        restore(*outlines, view, kind, last, s.group(groupCode), groupCode);
                    else
                        paint(*outlines, view, kind, last, s.group(groupCode), groupCode);
                }
            };
            const QImage whole = run(true, operation);
            ASSERT_NE(whole, base);
            EXPECT_EQ(run(false, operation), whole);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SpotOutlinesDifferentialTest, ::testing::Values(1u, 5u, 23u, 77u));

}  // namespace
}  // namespace zelvora::test
