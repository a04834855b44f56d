/*
 * Tests PixelMap, which builds a map of one image into the AnalysisState it is bound to. The build
 * reads each pixel's bytes into red, green and blue by the three channel-role offsets, sorts cells
 * into DNA or background against thresholdBlue, marks DNA cells next to background as edges, and
 * takes a single-precision mean of the background's blue. It also counts stored byte 0 into the
 * histogram and paints edges onto the display without writing the source. Cases compare against
 * hand-drawn art, against the separate steps run in order, and against a new map built from the
 * same pixels. Further cases check that refused builds leave all state as it was and that the
 * single-pixel operations stay inside the image.
 */
#include "core/AnalysisState.h"
#include "core/PixelMap.h"
#include "platform/imaging/ImageLibrary.h"
#include "tests/support/OwnedImages.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SyntheticImage.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace zelvora {
namespace {

using imaging::ImageHandle;
using imaging::PixelValue;
using test::SyntheticImage;

// The paint every edge cell must show on the display, given in the stored byte order that pixelOf
// returns.
constexpr PixelValue kEdgeColour{0, 240, 240};

// Reads three bytes at 3 * x of the scan line, so it assumes the 3-byte Format_BGR888 layout every
// image here uses; for x = 2 it starts at byte 6.
PixelValue pixelOf(const QImage& image, int x, int y)
{
    const std::uint8_t* p = image.constScanLine(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

// '#' DNA 100, '.' background 10, 'a' 50, 'b' 51; probes 0.
SyntheticImage fromArt(const std::vector<std::string>& rows)
{
    // The width comes from the first row and rows[y][x] is read unchecked, so every row must be at
    // least that long and the list must not be empty.
    SyntheticImage image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const char c = rows[y][x];
            // Any other character, '.' included, gives 10; 'a' and 'b' differ by one so a
            // threshold of 50.5 can split them.
            image.pixel(x, y, c == '#' ? 100 : c == 'a' ? 50 : c == 'b' ? 51 : 10);
        }
    }
    return image;
}

// One AnalysisState and one PixelMap live for the whole test, so builds within a test run on the
// same kept map; make turns a QImage into an image handle.
class PixelMapTest : public ::testing::Test, public test::OwnedImages {
protected:

    // Builds, for a view, from a fresh source and display made of the same pixels: the
    // display is the view's document image, the source its analysis copy.
    bool build(const QImage& pixels)
    {
        // Each build makes new source and display handles, so no case sees edge paint left by an
        // earlier build; only the map state carries over.
        source = make(pixels);
        display = make(pixels);
        return map.BuildPixelMap(ViewContext{display, source, fields});
    }

    // The map as art: '.' background, '#' DNA without edge, 'E' edge.
    std::vector<std::string> mapArt() const
    {
        // Walks only the size the last build recorded. An edge prints 'E' before its group is
        // looked at, and any group other than kDna prints '.', nucleus groups included.
        std::vector<std::string> rows;
        for (int y = 0; y < state->imageHeight; ++y) {
            std::string row;
            for (int x = 0; x < state->imageWidth; ++x) {
                const PixelInfo& c = state->cell(x, y);
                row += c.isEdge ? 'E' : c.group == kDna ? '#' : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Gives the cells of a rectangle to a nucleus the way storing one does.
    void giveToNucleus(const QRect& area, int groupCode, int index)
    {
        // PaintGroupPixel gives the pixel to the selected group's last nucleus, so both the
        // selected group and that group's last index are set first.
        state->selectGroup = groupCode;
        *state->lastIndex(groupCode) = index;
        // QRect right() and bottom() are inclusive: QRect(0, 0, 6, 5) covers x 0 to 5 and y 0 to
        // 4.
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y)
                map.PaintGroupPixel(display, x, y);
    }

    // Declared before map, which holds a reference to it, so the state is built first and
    // destroyed last.
    std::unique_ptr<AnalysisState> state = AnalysisState::create();
    test::ScriptedPrompts prompts;
    PixelMap map{*state, prompts};
    ViewFields fields;
    // A reference into fields, so builds through ViewContext and direct builds fill the same
    // array.
    PixelMap::ChannelHistogram& histogram = fields.channelHistogram;
    ImageHandle source = 0;
    ImageHandle display = 0;
};

// ---- classification, edges and the edge paint -----------------------------------

struct EdgeCase {
    const char* name;
    float threshold;
    std::vector<std::string> image;
    std::vector<std::string> expected;
};

// Rules the cases pin down: a value equal to the threshold is DNA, an edge is a DNA cell with a
// background neighbour, the image border does not count as background, and a lone pixel with no
// neighbours is no edge.
TEST_F(PixelMapTest, ClassifiesByThresholdAndMarksEdgesOnlyAgainstBackground)
{
    const std::vector<EdgeCase> cases = {
        {"value equal to the threshold is DNA", 100.0f, {"...", ".#.", "..."}, {"...", ".E.", "..."}},
        {"threshold 50: 50 and 51 are DNA", 50.0f, {"aaa", "aba", "aaa"}, {"###", "###", "###"}},
        {"threshold 50.5: 51 is DNA, 50 is not", 50.5f, {"aaa", "aba", "aaa"}, {"...", ".E.", "..."}},
        {"one-pixel island is one edge pixel", 50.0f, {".....", "..#..", "....."}, {".....", "..E..", "....."}},
        {"solid block: ring of edges", 50.0f,
         {".....", ".###.", ".###.", ".###.", "....."},
         {".....", ".EEE.", ".E#E.", ".EEE.", "....."}},
        {"region cut by the border: no edge along it", 50.0f,
         {"###..", "###..", "###..", "....."},
         {"##E..", "##E..", "EEE..", "....."}},
        {"diagonal pixels: each its own edge", 50.0f, {"#.", ".#"}, {"E.", ".E"}},
        {"threshold 0: everything DNA, no edge", 0.0f, {"#.#", "...", "#.."}, {"###", "###", "###"}},
        {"threshold above every value: all background", 101.0f, {"##", "##"}, {"..", ".."}},
        {"one column", 50.0f, {"#", ".", "#", "#"}, {"E", ".", "E", "#"}},
        {"one row", 50.0f, {"##.#"}, {"#E.E"}},
        {"one pixel", 50.0f, {"#"}, {"#"}},
    };
    // The same map serves every case, so each case also checks that a build of a new size and
    // threshold replaces what the previous case left.
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        state->thresholdBlue = c.threshold;
        const QImage pixels = fromArt(c.image).image();
        ASSERT_TRUE(build(pixels));
        EXPECT_EQ(mapArt(), c.expected);

        // Exactly the edge pixels are painted, into the display only.
        const QImage shown = imaging::ImageToQImage(display);
        // Every non-edge pixel must keep its loaded bytes, so the build paints edges and nothing
        // else.
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                const PixelValue expected = c.expected[y][x] == 'E' ? kEdgeColour : pixelOf(pixels, x, y);
                EXPECT_EQ(pixelOf(shown, x, y), expected) << x << "," << y;
            }
        }
        // The source must come back unchanged: edges go only onto the display.
        EXPECT_EQ(imaging::ImageToQImage(source), pixels);
        // A fresh build gives no cell to a nucleus; -1 is the no-nucleus index.
        for (int x = 0; x < pixels.width(); ++x)
            for (int y = 0; y < pixels.height(); ++y)
                EXPECT_EQ(state->cell(x, y).nucleiIndex, -1);
    }
}

// Each role names one stored byte, 0 to 2; blue takes the DNA byte, red the centromere byte and
// green the telomere byte. For example the first case reads blue from byte 0 (70), red from byte 2
// (90) and green from byte 1 (80).
TEST_F(PixelMapTest, ChannelRolesRouteStoredBytesToTheChannels)
{
    struct RoleCase {
        std::int16_t dna, centromere, telomere;
        std::int16_t red, green, blue;
    };
    // Stored bytes: 70 (blue), 80 (green), 90 (red).
    const RoleCase cases[] = {
        {0, 2, 1, 90, 80, 70},  // DNA blue, centromere red, telomere green
        {2, 0, 1, 70, 80, 90},  // DNA stained red
        {1, 2, 0, 90, 70, 80},  // DNA green, telomere blue
        {0, 1, 1, 80, 80, 70},  // both probes on one byte
    };
    for (const RoleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dna << c.centromere << c.telomere);
        state->dnaChannelOffset = c.dna;
        state->centromereChannelOffset = c.centromere;
        state->telomereChannelOffset = c.telomere;
        SyntheticImage image(2, 1);
        image.bytes(0, 0, 70, 80, 90).bytes(1, 0, 70, 80, 90);
        ASSERT_TRUE(build(image.image()));
        const PixelInfo& cell = state->cell(1, 0);
        EXPECT_EQ(cell.red, c.red);
        EXPECT_EQ(cell.green, c.green);
        EXPECT_EQ(cell.blue, c.blue);
        // The expected group follows the byte the DNA role picks; these blues of 70 to 90 all
        // expect kDna.
        EXPECT_EQ(cell.group, c.blue >= 50 ? kDna : kBackground);
        // The histogram counts the first stored byte, whatever the roles.
        PixelMap::ChannelHistogram expected{};
        // Both pixels have 70 in byte 0, so bin 70 holds 2.0 in every case, even when the DNA role
        // moves to another byte.
        expected[70] = 2.0;
        EXPECT_EQ(histogram, expected);
    }
}

// The histogram is filled with 7 first; a build that only added counts would leave 11 in bin 10
// instead of 4.
TEST_F(PixelMapTest, HistogramIsClearedThenCountsEveryPixel)
{
    histogram.fill(7.0);
    SyntheticImage image(3, 2);
    image.background(10).pixel(0, 0, 200).pixel(2, 1, 200);
    ASSERT_TRUE(build(image.image()));
    PixelMap::ChannelHistogram expected{};
    // The 3 by 2 image has six pixels: four at 10 and the two set to 200.
    expected[10] = 4.0;
    expected[200] = 2.0;
    EXPECT_EQ(histogram, expected);
}

TEST_F(PixelMapTest, BuildAsksForTheStatisticWindowOnly)
{
    ASSERT_TRUE(build(fromArt({"..", ".#"}).image()));
    // A build makes one prompt call and no other, records the display as the map image, and
    // records the size and 24 bits per pixel.
    EXPECT_EQ(prompts.calls, QStringList{"ensureStatisticWindow"});
    EXPECT_EQ(state->mapImage, display);
    EXPECT_EQ(state->imageWidth, 2);
    EXPECT_EQ(state->imageHeight, 2);
    EXPECT_EQ(state->imageBitsPerPixel, 24);
}

// Calls the direct overload rather than build() so that the display can hold pixels other than the
// source's.
TEST_F(PixelMapTest, ReadsTheSourceAndPaintsTheDisplay)
{
    // The display already carries paint (black here): the map must still hold the
    // loaded values and the edges go onto the display as it is.
    const QImage pixels = fromArt({"...", ".#.", "..."}).image();
    QImage painted(3, 3, QImage::Format_BGR888);
    painted.fill(Qt::black);
    source = make(pixels);
    display = make(painted);
    ASSERT_TRUE(map.BuildPixelMap(source, display, histogram));
    EXPECT_EQ(state->cell(1, 1).blue, 100);
    EXPECT_EQ(state->cell(0, 0).blue, 10);
    EXPECT_EQ(imaging::ImageToQImage(source), pixels);
    const QImage shown = imaging::ImageToQImage(display);
    EXPECT_EQ(pixelOf(shown, 1, 1), kEdgeColour);
    // A background cell keeps the display's black; the build does not copy source pixels onto the
    // display.
    EXPECT_EQ(pixelOf(shown, 0, 0), (PixelValue{0, 0, 0}));
}

// ---- background mean ------------------------------------------------------------

TEST_F(PixelMapTest, BackgroundIsTheMeanBlueOfBackgroundPixels)
{
    // With the default threshold, 200 is DNA and the other three are background, so the mean is
    // (10 + 13 + 20) / 3 = 43 / 3; the DNA pixel does not count.
    SyntheticImage image(4, 1);
    image.pixel(0, 0, 10).pixel(1, 0, 13).pixel(2, 0, 200).pixel(3, 0, 20);
    ASSERT_TRUE(build(image.image()));
    EXPECT_FLOAT_EQ(state->dnaBackground, 43.0f / 3.0f);

    // No background pixel at all: no mean, so nothing to subtract (not 0/0).
    state->thresholdBlue = 0.0f;
    // Threshold 0 makes every cell DNA. The map is reused, so the mean of 43 / 3 from the first
    // build must not carry over either.
    ASSERT_TRUE(build(image.image()));
    EXPECT_EQ(state->dnaBackground, 0.0f);
}

TEST_F(PixelMapTest, BackgroundSumsColumnByColumnInSinglePrecision)
{
    // A full-size all-background image whose sum passes 2^24: from there on a float
    // sum depends on the order of its terms.
    constexpr int kSize = kMapSize;
    // Blue is (x * 7 + y * 3) % 47, from 0 to 46 and about 23 on average, with green and red 0, so
    // every cell is background and the sum passes 2^24 across the full map.
    QImage pixels(kSize, kSize, QImage::Format_BGR888);
    for (int y = 0; y < kSize; ++y) {
        std::uint8_t* line = pixels.scanLine(y);
        for (int x = 0; x < kSize; ++x) {
            line[3 * x] = static_cast<std::uint8_t>((x * 7 + y * 3) % 47);
            line[3 * x + 1] = line[3 * x + 2] = 0;
        }
    }
    auto blueAt = [&](int x, int y) { return static_cast<float>(pixels.constScanLine(y)[3 * x]); };
    float byColumns = 0.0f;
    float byRows = 0.0f;
    // Column order, x outside and y inside, is the order a build that scans column by column would
    // add in; the row-order sum is there only to compare against.
    for (int x = 0; x < kSize; ++x)
        for (int y = 0; y < kSize; ++y)
            byColumns += blueAt(x, y);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            byRows += blueAt(x, y);
    const float count = static_cast<float>(kSize * kSize);
    // Guards for the check below: if the sum stayed under 2^24, or both orders gave the same mean,
    // the check could not tell a row-order sum from a column-order one.
    ASSERT_GT(byColumns, 16777216.0f);
    ASSERT_NE(byColumns / count, byRows / count) << "the image does not tell the orders apart";

    ASSERT_TRUE(build(pixels));
    // Exact equality rather than EXPECT_FLOAT_EQ: the build must add in column order and divide
    // the float sum by the float count.
    EXPECT_EQ(state->dnaBackground, byColumns / count);
}

// ---- the fused build against the plain steps -------------------------------------

TEST_F(PixelMapTest, BuildMatchesTheStepsRunOneAfterAnother)
{
    struct Case {
        int width, height, nuclei;
        float threshold;
        std::int16_t dna, centromere, telomere;
    };
    // 60 splits nuclei from background; 20 and 16.5 cut through the noise and 110
    // through the nuclei, making speckle. The full-size field's background passes
    // 2^24 in its float sum.
    const Case cases[] = {
        {301, 257, 12, 60.0f, 0, 2, 1},  {301, 257, 12, 20.0f, 0, 2, 1},     {301, 257, 12, 16.5f, 0, 2, 1},
        {301, 257, 12, 60.0f, 2, 0, 1},  {301, 257, 12, 30.0f, 1, 1, 2},     {kMapSize, kMapSize, 120, 60.0f, 0, 2, 1},
        {kMapSize, kMapSize, 120, 20.0f, 0, 2, 1}, {kMapSize, kMapSize, 120, 110.0f, 0, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " threshold " << c.threshold << " roles "
                                        << c.dna << c.centromere << c.telomere);
        // The fixed seed 7 keeps each case repeatable, and at least two thirds of the asked-for
        // nuclei are required so the field has edges to compare.
        const test::NucleusField field = test::makeNucleusField(c.width, c.height, c.nuclei, 7);
        ASSERT_GE(field.centres.size(), static_cast<std::size_t>(c.nuclei * 2 / 3));
        state->thresholdBlue = c.threshold;
        state->dnaChannelOffset = c.dna;
        state->centromereChannelOffset = c.centromere;
        state->telomereChannelOffset = c.telomere;
        ASSERT_TRUE(build(field.image));

        // The reference runs on its own state, prompts and display, so nothing the fused build
        // wrote can reach it.
        auto reference = AnalysisState::create();
        test::ScriptedPrompts referencePrompts;
        PixelMap steps(*reference, referencePrompts);
        PixelMap::ChannelHistogram referenceHistogram{};
        const ImageHandle referenceDisplay = make(field.image);
        reference->thresholdBlue = c.threshold;
        reference->dnaChannelOffset = c.dna;
        reference->centromereChannelOffset = c.centromere;
        reference->telomereChannelOffset = c.telomere;
        // BuildPixelMap records the size in the fused build; the steps are run without it, so the
        // size is set here by hand.
        reference->imageWidth = field.image.width();
        reference->imageHeight = field.image.height();
        // The steps run in the order scan every column, mark edges, average the background, then
        // paint; MarkEdges needs every column scanned first, since an edge depends on neighbours
        // in both directions.
        for (int x = 0; x < reference->imageWidth; ++x)
            steps.ScanColumn(source, x, referenceHistogram);
        steps.MarkEdges();
        steps.ComputeBackground();
        steps.DrawEdges(referenceDisplay);

        int edges = 0;
        // The whole kMapSize square is compared, cells beyond the image included. The edge count
        // guards against two maps that agree only because they are empty.
        for (int x = 0; x < kMapSize; ++x) {
            for (int y = 0; y < kMapSize; ++y) {
                const PixelInfo& a = state->pixelMap[x][y];
                const PixelInfo& b = reference->pixelMap[x][y];
                ASSERT_TRUE(a.red == b.red && a.green == b.green && a.blue == b.blue && a.group == b.group
                            && a.isEdge == b.isEdge && a.nucleiIndex == b.nucleiIndex)
                    << x << "," << y;
                edges += a.isEdge;
            }
        }
        EXPECT_GT(edges, 100);
        // Exact float equality, so the fused build must add the background terms in the same order
        // as ComputeBackground.
        EXPECT_EQ(state->dnaBackground, reference->dnaBackground);
        EXPECT_EQ(histogram, referenceHistogram);
        EXPECT_EQ(imaging::ImageToQImage(display), imaging::ImageToQImage(referenceDisplay));
    }
}

// ---- builds of pixels read before -------------------------------------------------

// A map that keeps building (the wheel moving the DNA threshold, images replaced,
// pixels written) must give after every build exactly what a new map gives from
// the same pixels and settings: cells, background mean, histogram and edge paint.
class KeptMap : public test::OwnedImages {
public:
    // 60 splits the generated nuclei from their background, as in the field cases above.
    KeptMap() { state->thresholdBlue = 60.0f; }

    // Builds the kept map, then a new map from copies of the pixels the build read
    // and of the display as it was, and compares the two.
    void buildAndCompare(ImageHandle from, ImageHandle onto)
    {
        // Snapshots are taken before the build, which paints the display; copy() detaches them so
        // later writes through the handles cannot change them.
        const QImage sourceBefore = imaging::ImageToQImage(from).copy();
        const QImage displayBefore = imaging::ImageToQImage(onto).copy();
        ASSERT_TRUE(map.BuildPixelMap(from, onto, histogram));

        auto fresh = AnalysisState::create();
        test::ScriptedPrompts freshPrompts;
        PixelMap freshMap(*fresh, freshPrompts);
        PixelMap::ChannelHistogram freshHistogram{};
        fresh->thresholdBlue = state->thresholdBlue;
        fresh->dnaChannelOffset = state->dnaChannelOffset;
        fresh->centromereChannelOffset = state->centromereChannelOffset;
        fresh->telomereChannelOffset = state->telomereChannelOffset;
        const ImageHandle freshSource = make(sourceBefore);
        // When one handle is both source and display, the fresh map does the same on its copy,
        // reading the pixels it then paints.
        const ImageHandle freshDisplay = from == onto ? freshSource : make(displayBefore);
        ASSERT_TRUE(freshMap.BuildPixelMap(freshSource, freshDisplay, freshHistogram));

        EXPECT_EQ(state->imageWidth, fresh->imageWidth);
        EXPECT_EQ(state->imageHeight, fresh->imageHeight);
        // The full array is compared, so cells left behind by an earlier, larger build would show
        // up here.
        for (int x = 0; x < kMapSize; ++x) {
            for (int y = 0; y < kMapSize; ++y) {
                const PixelInfo& a = state->pixelMap[x][y];
                const PixelInfo& b = fresh->pixelMap[x][y];
                ASSERT_TRUE(a.red == b.red && a.green == b.green && a.blue == b.blue && a.group == b.group
                            && a.isEdge == b.isEdge && a.nucleiIndex == b.nucleiIndex)
                    << x << "," << y;
            }
        }
        // memcmp compares the float's bits, so it also tells 0.0 from -0.0, which EXPECT_EQ would
        // take as equal.
        EXPECT_EQ(std::memcmp(&state->dnaBackground, &fresh->dnaBackground, sizeof(float)), 0)
            << state->dnaBackground << " against " << fresh->dnaBackground;
        EXPECT_EQ(histogram, freshHistogram);
        // The kept display may carry edges from earlier builds; the fresh map paints onto a copy
        // of that same display, so only the paint of this build can differ.
        EXPECT_EQ(imaging::ImageToQImage(onto), imaging::ImageToQImage(freshDisplay));
    }

    // Sets the three channel roles for the next build.
    void roles(std::int16_t dna, std::int16_t centromere, std::int16_t telomere)
    {
        state->dnaChannelOffset = dna;
        state->centromereChannelOffset = centromere;
        state->telomereChannelOffset = telomere;
    }

    std::unique_ptr<AnalysisState> state = AnalysisState::create();
    test::ScriptedPrompts prompts;
    PixelMap map{*state, prompts};
    PixelMap::ChannelHistogram histogram{};
};

TEST(PixelMapRepeatedBuildTest, EveryBuildGivesWhatANewMapGivesFromTheSamePixels)
{
    // The fields are made once and shared by the cases: seeds 7 and 8 give two different fields of
    // one size, and seed 9 a smaller one.
    const QImage small = test::makeNucleusField(301, 257, 12, 7).image;
    const QImage otherSmall = test::makeNucleusField(301, 257, 12, 8).image;
    const QImage smaller = test::makeNucleusField(200, 150, 5, 9).image;
    // Full size: the background's float sum passes 2^24.
    const QImage large = test::makeNucleusField(kMapSize, kMapSize, 120, 7).image;

    struct Case {
        const char* name;
        // Each case is a script run on a new KeptMap.
        std::function<void(KeptMap&)> run;
    };
    const Case cases[] = {
        {"threshold steps on one image",
         [&](KeptMap& t) {
             const ImageHandle s = t.make(small);
             const ImageHandle d = t.make(small);
             // Repeating 60 checks a build with nothing changed; 300 and 0 push the threshold past
             // either end of the values, and the last 60 checks the return.
             for (const float threshold : {60.0f, 60.0f, 61.0f, 20.0f, 16.5f, 110.0f, 300.0f, 0.0f, 60.0f}) {
                 SCOPED_TRACE(threshold);
                 t.state->thresholdBlue = threshold;
                 t.buildAndCompare(s, d);
             }
         }},
        {"threshold steps on a full-size image",
         [&](KeptMap& t) {
             const ImageHandle s = t.make(large);
             const ImageHandle d = t.make(large);
             for (const float threshold : {60.0f, 61.0f, 20.0f, 110.0f}) {
                 SCOPED_TRACE(threshold);
                 t.state->thresholdBlue = threshold;
                 t.buildAndCompare(s, d);
             }
         }},
        {"a pixel of the source written between builds",
         [&](KeptMap& t) {
             const ImageHandle s = t.make(small);
             const ImageHandle d = t.make(small);
             t.buildAndCompare(s, d);
             t.buildAndCompare(s, d);
             t.buildAndCompare(s, d);
             // A nucleus appears in the background, one pixel a build.
             for (const int y : {40, 41}) {
                 SCOPED_TRACE(y);
                 // The write goes through the same handle between builds, so a build must read the
                 // new value and keep nothing from its earlier read of this image; y 40 and then
                 // 41 makes a two-pixel run.
                 ASSERT_EQ(imaging::PixelWrite(s, 3, y, PixelValue{250, 7, 9}), 0);
                 t.buildAndCompare(s, d);
                 t.buildAndCompare(s, d);
             }
         }},
        {"another source of the same size",
         [&](KeptMap& t) {
             const ImageHandle a = t.make(small);
             const ImageHandle b = t.make(otherSmall);
             const ImageHandle d = t.make(small);
             // Handles of one size are switched back and forth with repeats, so neither the handle
             // nor the size is enough to let a build keep the previous cells.
             for (const ImageHandle s : {a, a, a, b, b, b, a, a}) {
                 SCOPED_TRACE(s == a ? "first" : "second");
                 t.buildAndCompare(s, d);
             }
         }},
        {"a copy of the source with the same pixels",
         [&](KeptMap& t) {
             const ImageHandle a = t.make(small);
             ImageHandle copy = 0;
             ASSERT_EQ(imaging::ImageCopy(a, copy), 0);
             t.adopt(copy);
             const ImageHandle d = t.make(small);
             t.buildAndCompare(a, d);
             t.buildAndCompare(a, d);
             // The copy matched its original until this write; building from it and then again
             // from the original must each match a new map.
             ASSERT_EQ(imaging::PixelWrite(copy, 0, 0, PixelValue{255, 255, 255}), 0);
             t.buildAndCompare(copy, d);
             t.buildAndCompare(a, d);
         }},
        {"channel roles changed between builds",
         [&](KeptMap& t) {
             const ImageHandle s = t.make(small);
             const ImageHandle d = t.make(small);
             t.buildAndCompare(s, d);
             t.buildAndCompare(s, d);
             // Only the roles change here, so the cells must change without any pixel changing.
             t.roles(2, 0, 1);
             t.buildAndCompare(s, d);
             t.roles(1, 1, 2);
             t.state->thresholdBlue = 30.0f;
             t.buildAndCompare(s, d);
             t.roles(0, 2, 1);
             t.buildAndCompare(s, d);
         }},
        {"a smaller image between builds of a larger one",
         [&](KeptMap& t) {
             // Going from a larger image to a smaller one and back: the smaller builds must clear
             // the cells beyond them, and the return must rewrite every cell.
             const ImageHandle big = t.make(small);
             const ImageHandle bigDisplay = t.make(small);
             const ImageHandle little = t.make(smaller);
             const ImageHandle littleDisplay = t.make(smaller);
             t.buildAndCompare(big, bigDisplay);
             t.buildAndCompare(big, bigDisplay);
             t.buildAndCompare(little, littleDisplay);
             t.buildAndCompare(little, littleDisplay);
             t.buildAndCompare(little, littleDisplay);
             t.buildAndCompare(big, bigDisplay);
             t.buildAndCompare(big, bigDisplay);
         }},
        {"the source resized between builds",
         [&](KeptMap& t) {
             const ImageHandle s = t.make(small);
             const ImageHandle d = t.make(small);
             t.buildAndCompare(s, d);
             t.buildAndCompare(s, d);
             // The same handles now hold a 280 by 250 image, so a build must take the size from
             // the image and not from the handle.
             imaging::ImageResize(s, 280, 250);
             imaging::ImageResize(d, 280, 250);
             t.buildAndCompare(s, d);
             t.buildAndCompare(s, d);
         }},
        {"the source is the display",
         [&](KeptMap& t) {
             // Source and display are one image, so each build reads the edges the build before
             // painted; the snapshot holds that paint, so the fresh map reads it too.
             const ImageHandle s = t.make(small);
             for (const float threshold : {60.0f, 60.0f, 20.0f, 20.0f, 110.0f}) {
                 SCOPED_TRACE(threshold);
                 t.state->thresholdBlue = threshold;
                 t.buildAndCompare(s, s);
             }
         }},
        {"a refused build between builds",
         [&](KeptMap& t) {
             const ImageHandle s = t.make(small);
             const ImageHandle d = t.make(small);
             t.buildAndCompare(s, d);
             t.buildAndCompare(s, d);
             // A display of another size is refused; the next build, at a new threshold, must
             // still match a new map.
             EXPECT_FALSE(t.map.BuildPixelMap(s, t.make(smaller), t.histogram));
             t.state->thresholdBlue = 20.0f;
             t.buildAndCompare(s, d);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new map.
        KeptMap t;
        c.run(t);
        // An ASSERT inside a case returns only from the lambda or helper, so the test stops here
        // after the first fatal failure.
        if (testing::Test::HasFatalFailure())
            return;
    }
}

// ---- refused builds and the cells beyond the image ----------------------------------

TEST_F(PixelMapTest, RefusedBuildChangesNothing)
{
    // A good 3 by 3 build first, whose state every refusal below must leave as it is.
    ASSERT_TRUE(build(fromArt({"#..", ".#.", "..#"}).image()));
    const ImageHandle builtDisplay = display;
    const std::vector<std::string> builtArt = mapArt();
    const float builtBackground = state->dnaBackground;
    const PixelMap::ChannelHistogram builtHistogram = histogram;
    // Emptied so each refusal can be checked for making no prompt call at all.
    prompts.calls.clear();

    // An 8-bit image with a colour table, to be refused for its depth.
    QImage indexed(4, 4, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(200, 200, 200)});
    indexed.fill(1);
    // Images one pixel past kMapSize in width or in height, and two of equal height but different
    // width for the size mismatch.
    QImage wide(kMapSize + 1, 4, QImage::Format_BGR888);
    wide.fill(Qt::blue);
    QImage high(4, kMapSize + 1, QImage::Format_BGR888);
    high.fill(Qt::blue);
    QImage small(4, 4, QImage::Format_BGR888);
    small.fill(Qt::blue);
    QImage smaller(3, 4, QImage::Format_BGR888);
    smaller.fill(Qt::blue);

    struct Refusal {
        const char* name;
        ImageHandle source;
        ImageHandle display;
    };
    // A handle whose image is deleted straight away, so it names no image.
    const ImageHandle deleted = make(small);
    imaging::ImageDelete(deleted);
    const Refusal cases[] = {
        {"8-bit image", make(indexed), make(indexed)},
        {"1281 pixels wide", make(wide), make(wide)},
        {"1281 pixels high", make(high), make(high)},
        {"no image", 0, make(small)},
        {"deleted image", deleted, make(small)},
        {"display of another size", make(small), make(smaller)},
        {"8-bit display", make(small), make(indexed.copy(0, 0, 4, 4))},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(map.BuildPixelMap(c.source, c.display, histogram));
        // After every refusal the size, depth, map image, cells, background and histogram must
        // still be those of the first 3 by 3 build.
        EXPECT_EQ(state->imageWidth, 3);
        EXPECT_EQ(state->imageHeight, 3);
        EXPECT_EQ(state->imageBitsPerPixel, 24);
        EXPECT_EQ(state->mapImage, builtDisplay);
        EXPECT_EQ(mapArt(), builtArt);
        EXPECT_EQ(state->dnaBackground, builtBackground);
        EXPECT_EQ(histogram, builtHistogram);
        EXPECT_TRUE(prompts.calls.isEmpty());
    }

    // Channel roles that name no byte of a pixel are refused too.
    state->dnaChannelOffset = 3;
    // Offset 3 names no byte of a 3-byte pixel, so the build is refused and the map keeps the
    // first build's art.
    EXPECT_FALSE(map.BuildPixelMap(make(small), make(small), histogram));
    EXPECT_EQ(mapArt(), builtArt);
}

TEST_F(PixelMapTest, SmallerBuildLeavesNothingOfTheLargerOneBeyondIt)
{
    // A 6 by 5 image that is all DNA, then every cell given to nucleus 4 of group A.
    ASSERT_TRUE(build(fromArt({"######", "######", "######", "######", "######"}).image()));
    giveToNucleus(QRect(0, 0, 6, 5), kGroupA, 4);

    ASSERT_TRUE(build(fromArt({"##.", "#..", "..."}).image()));
    // At (0, 0) both neighbours are DNA and the border does not count, so it stays '#'; (1, 0) and
    // (0, 1) touch background and become edges.
    EXPECT_EQ(mapArt(), (std::vector<std::string>{"#E.", "E..", "..."}));
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 5; ++y) {
            const PixelInfo& c = state->cell(x, y);
            if (x < 3 && y < 3) {
                // Inside the smaller image the earlier nucleus claim is gone.
                EXPECT_EQ(c.nucleiIndex, -1) << x << "," << y;
                EXPECT_NE(c.group, kGroupA) << x << "," << y;
            } else {
                // Beyond the image: read as background, and the stored cell is clear.
                EXPECT_EQ(c.group, kBackground);
                EXPECT_EQ(c.nucleiIndex, -1);
                // cell() reports these as background with index -1, while the stored entries
                // themselves hold zero in every field.
                const PixelInfo& raw = state->pixelMap[x][y];
                EXPECT_TRUE(raw.red == 0 && raw.green == 0 && raw.blue == 0 && raw.group == 0
                            && raw.isEdge == 0 && raw.nucleiIndex == 0)
                    << x << "," << y;
            }
        }
    }

    // Growing again writes every cell of the larger image afresh.
    ASSERT_TRUE(build(fromArt({"....", ".##.", "...."}).image()));
    // Column 3 lay beyond the 3 by 3 build and must now hold the new pixels.
    EXPECT_EQ(mapArt(), (std::vector<std::string>{"....", ".EE.", "...."}));
}

// ---- single-pixel operations ----------------------------------------------------------

TEST_F(PixelMapTest, PaintGroupPixelGivesThePixelToTheGroupsLastNucleus)
{
    struct GroupCase {
        int groupCode;
        PixelValue colour;
    };
    // The colour each group's pixels must show on the display, in stored byte order.
    const GroupCase cases[] = {{kGroupA, {255, 0, 255}}, {kGroupB, {255, 255, 0}}};
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.groupCode);
        ASSERT_TRUE(build(fromArt({"....", ".##.", ".##.", "...."}).image()));
        // The selected group and its last index 2 decide which nucleus the pixels go to.
        state->selectGroup = c.groupCode;
        *state->lastIndex(c.groupCode) = 2;
        NucleiRecord& record = state->group(c.groupCode)[2];
        // The extent is cleared so it visibly grows from empty.
        record.extent = {};
        // Two pixels at (1, 2) and (2, 1), so the extent must span 1 to 2 on both axes.
        map.PaintGroupPixel(display, 1, 2);
        map.PaintGroupPixel(display, 2, 1);
        EXPECT_EQ(state->cell(1, 2).group, c.groupCode);
        EXPECT_EQ(state->cell(1, 2).nucleiIndex, 2);
        EXPECT_EQ(state->cell(2, 1).nucleiIndex, 2);
        EXPECT_EQ(record.extent.valid, 1);
        EXPECT_EQ(record.extent.minX, 1);
        EXPECT_EQ(record.extent.maxX, 2);
        EXPECT_EQ(record.extent.minY, 1);
        EXPECT_EQ(record.extent.maxY, 2);
        const QImage shown = imaging::ImageToQImage(display);
        EXPECT_EQ(pixelOf(shown, 1, 2), c.colour);
        EXPECT_EQ(pixelOf(shown, 2, 1), c.colour);

        // Outside the image nothing is written and the rectangle stays.
        for (const QPoint p : {QPoint(-1, 0), QPoint(4, 1), QPoint(0, 4), QPoint(1280, 1280)})
            map.PaintGroupPixel(display, p.x(), p.y());
        // Each point lies outside the 4 by 4 image, so it leaves the extent and the display as
        // they were.
        EXPECT_EQ(record.extent.minX, 1);
        EXPECT_EQ(record.extent.maxY, 2);
        EXPECT_EQ(imaging::ImageToQImage(display), shown);
    }
}

TEST_F(PixelMapTest, SetPixelGroupAndResetPixelStayInsideTheImage)
{
    ASSERT_TRUE(build(fromArt({"...", ".#.", "..."}).image()));
    // Inside the image the group is set directly.
    map.SetPixelGroup(display, 1, 1, kGroupB);
    EXPECT_EQ(state->cell(1, 1).group, kGroupB);
    // (3, 1) and (-1, 0) lie outside the 3 by 3 image, so the stored cell at (3, 1) keeps its
    // background group.
    map.SetPixelGroup(display, 3, 1, kGroupB);
    map.SetPixelGroup(display, -1, 0, kGroupB);
    EXPECT_EQ(state->pixelMap[3][1].group, kBackground);

    // (0, 0) is background in the art; once given to a nucleus and then reset, it reads as kDna
    // with no nucleus and shows the edge colour.
    giveToNucleus(QRect(0, 0, 1, 1), kGroupA, 0);
    map.ResetPixel(display, 0, 0);
    EXPECT_EQ(state->cell(0, 0).group, kDna);
    EXPECT_EQ(state->cell(0, 0).nucleiIndex, -1);
    EXPECT_EQ(pixelOf(imaging::ImageToQImage(display), 0, 0), kEdgeColour);
    const QImage before = imaging::ImageToQImage(display);
    // (0, 3) lies below the 3 by 3 image, so the reset changes neither the cell nor the display.
    map.ResetPixel(display, 0, 3);
    EXPECT_EQ(state->pixelMap[0][3].group, kBackground);
    EXPECT_EQ(imaging::ImageToQImage(display), before);
}

// ---- the synthetic field the build is measured on -----------------------------------

TEST(NucleusFieldTest, IsRepeatableWithSeparateNucleiAboveTheBackground)
{
    struct Case {
        int width, height, count;
        std::uint32_t seed;
    };
    // One field of 640 by 480 and one of the full map size with 120 nuclei.
    for (const Case c : {Case{640, 480, 30, 5}, Case{kMapSize, kMapSize, 120, 2024}}) {
        SCOPED_TRACE(c.width);
        const test::NucleusField field = test::makeNucleusField(c.width, c.height, c.count, c.seed);
        // Exactly the asked-for count of nuclei is placed, none dropped.
        ASSERT_EQ(field.centres.size(), static_cast<std::size_t>(c.count));
        // The same seed gives the same image, and the next seed gives a different one.
        EXPECT_EQ(field.image, test::makeNucleusField(c.width, c.height, c.count, c.seed).image);
        EXPECT_NE(field.image, test::makeNucleusField(c.width, c.height, c.count, c.seed + 1).image);
        auto dna = [&](QPoint p) { return field.image.pixelColor(p).blue(); };
        for (std::size_t i = 0; i < field.centres.size(); ++i) {
            const QPoint centre = field.centres[i];
            const int r = field.radii[i];
            // Each centre lies at least its radius from every border, so no disc is cut by the
            // image edge.
            EXPECT_TRUE(QRect(r, r, c.width - 2 * r, c.height - 2 * r).contains(centre));
            EXPECT_GE(dna(centre), 100);
            EXPECT_LE(dna(centre), 220);
            for (std::size_t j = i + 1; j < field.centres.size(); ++j) {
                const QPoint d = field.centres[j] - centre;
                const int reach = r + field.radii[j];
                // The squared distance must exceed the squared sum of the radii, so no two discs
                // overlap or touch.
                EXPECT_GT(d.x() * d.x() + d.y() * d.y(), reach * reach);
            }
        }
        // Both corners stay at or below 26, under the 60 threshold the field cases use.
        EXPECT_LE(dna(QPoint(0, 0)), 26);
        EXPECT_LE(dna(QPoint(c.width - 1, c.height - 1)), 26);
    }
}

}  // namespace
}  // namespace zelvora
