// Write Data to Excel: the summary and raw texts byte for byte, the number format,
// the file names, and what appending to a file keeps and reports.

#include "core/AnalysisState.h"
#include "core/TextExport.h"
#include "tests/support/LocaleRequirement.h"
#include "tests/support/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <clocale>
#include <csignal>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace zelvora::test {
namespace {

// The file's bytes for a text written with "\n" line ends.
QByteArray crlf(const char* text)
{
    // Turns every "\n" into "\r\n", because the exporter ends each line with CR LF while the
    // expected texts are written with plain "\n". For example, "a\nb\n" becomes "a\r\nb\r\n". A
    // literal that already holds "\r\n" would become "\r\r\n", so the expected texts use "\n"
    // only.
    return QByteArray(text).replace("\n", "\r\n");
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened yields the marker "<unreadable>" rather than an empty array. A
    // missing file then fails against any expected contents, even empty ones, and the failure
    // output shows why.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Every test in this fixture gets its own AnalysisState filled with distinct statistics. Each test
// builds exporters with fixed header inputs, so the whole export text can be compared byte for
// byte.
class TextExportTest : public ::testing::Test {
protected:
    TextExportTest()
    {
        // 50 prints as " 50.000", padded to seven characters.
        state->thresholdRed = 50.0f;
        // 12.5 prints as " 12.500".
        state->thresholdGreen = 12.5f;
        // 1234.5678 is nine characters at three decimals, so it prints cut to eight as "1234.568".
        state->thresholdBlue = 1234.5678f;
        // Every statistic differs, so a value from the wrong group, quantity or method
        // shows; the ratio errors hold an infinity and a not-a-number.
        for (const Quantity q : kQuantities) {
            for (const Method method : kMethods) {
                // The expected rows show these indices. In the first method's row, the columns
                // Telomere, Telomere/Centromere, Centromere, Telomere/DNA and DNA read 1, 3, 0, 4
                // and 2. The colocalization blocks use methods 8 to 10 and quantities 6 to 14.
                const int k = indexOf(q), m = indexOf(method);
                // Group A's mean encodes method and quantity as 100 x m + k. Top5-Bot40 (m = 1)
                // with Telomere (k = 1) gives the "101.000" in that block's A row.
                state->groupMean[0][q][method] = static_cast<float>(100 * m + k);
                // Dividing by 8.0 keeps the m/8 part fractional; integer division would give 0 for
                // every m below 8. For Top5-Bot40 Telomere this is 1 + 0.125, which prints "
                // 1.125".
                state->groupStd[0][q][method] = static_cast<float>(k + m / 8.0);
                // Group B's means are the negated A means less 0.5. The same cell becomes -101.5,
                // printed "-101.500", which is eight characters and so is kept whole.
                state->groupMean[1][q][method] = static_cast<float>(-(100 * m + k) - 0.5);
                // B's deviation depends only on the quantity. Telomere gives 0.25 in every Method
                // #1 and #2 block, and quantity 6 gives 1.500 in the colocalization blocks.
                state->groupStd[1][q][method] = static_cast<float>(0.25 * k);
                // The ratio table is indexed method first, unlike the group tables. 12345.678 +
                // 1000 x m prints cut to eight characters, for example "13345.67" for m = 1. It is
                // the same across a block, so only the error column tells the quantities apart.
                state->ratioAB[method][q] = static_cast<float>(12345.678 + m * 1000.0);
                // The ratio error is k x m x 0.125, which is 0 throughout the first method.
                // Top20-Bot20 (m = 2) with Telomere/DNA (k = 4) gives the "  1.000" in that A/B
                // row.
                state->ratioErrorAB[method][q] = static_cast<float>(k * m * 0.125);
            }
        }
        // This appears as "    inf" in the Top5-Bot20 A/B row's Telomere column. It shows that an
        // infinity is written in the same seven-character width as the numbers.
        state->ratioErrorAB[Method::Top5Bot20][Quantity::Telomere] = std::numeric_limits<float>::infinity();
        // This appears as "    nan" in the Top5-Bot40 A/B row, where k x m x 0.125 would otherwise
        // give 0.375.
        state->ratioErrorAB[Method::Top5Bot40][Quantity::TelomereOverCentromere] =
            std::numeric_limits<float>::quiet_NaN();
    }

    // Each call builds a fresh exporter over the fixture's state and recording prompts, with a
    // fixed date and time, image path and program path. Tests that change the state first and then
    // call this get the new values in the output. The image path holds a space, and the rows
    // "A:/data/run 7/cells.tif" show it is written as is, without quotes.
    [[nodiscard]] TextExport exporter()
    {
        return TextExport(*state, prompts,
                          {QDateTime(QDate(2026, 3, 4), QTime(9, 5, 3)), QStringLiteral("/data/run 7/cells.tif"),
                           QStringLiteral("/opt/zelvora/bin/zelvora")});
    }

    // Nuclei 0..lastA in group A and 0..lastB in group B whose bins hold seed + 7 x bin
    // for the DNA, + 1 for the telomere and + 2 for the centromere histogram.
    void nuclei(int lastA, int lastB)
    {
        // The counts are last indices, not sizes: -1 leaves a group empty and 0 gives it one
        // nucleus.
        state->lastNucleiA = lastA;
        state->lastNucleiB = lastB;
        // For seed 1000 and bin 3 the histograms hold 1021 (DNA), 1022 (telomere) and 1023
        // (centromere). The raw tests read them back as blocks 0, 1 and 2 at offset block.
        const auto fill = [](NucleiRecord& r, unsigned seed) {
            for (unsigned bin = 0; bin < 256; ++bin) {
                r.dnaHistogram[bin] = seed + 7 * bin;
                r.telomereHistogram[bin] = seed + 7 * bin + 1;
                r.centromereHistogram[bin] = seed + 7 * bin + 2;
            }
        };
        for (int i = 0; i <= lastA; ++i)
            fill(state->nucleiA[i], 1000u * static_cast<unsigned>(i + 1));
        for (int i = 0; i <= lastB; ++i)
            fill(state->nucleiB[i], 70000u * static_cast<unsigned>(i + 1));
    }

    // The fixture owns the state, and tests change its fields, such as thresholds, group sizes and
    // the hole flag, before calling exporter().
    std::unique_ptr<AnalysisState> state = AnalysisState::create();
    // The prompts keep every message the exporter raises, so tests can check what was reported and
    // that nothing was reported on success.
    ScriptedPrompts prompts;
};

// With one nucleus in A and none in B, each of the eleven blocks has only its header lines and the
// A row. The hole flag is left at its default, so an empty line follows the thresholds. The "Std.
// Err" columns stay empty, as the double tab after each deviation shows.
TEST_F(TextExportTest, SummaryOfOneGroupHasOnlyTheARowInEveryBlock)
{
    // One nucleus in group A and an empty group B.
    nuclei(0, -1);
    const char* expected =
    "date:03/04/26\ttime:09:05:03\n"
    "Image Name:/data/run 7/cells.tif\n"
    "Software Name:/opt/zelvora/bin/zelvora\n"
    "Red Threshold= 50.000\n"
    "Green Threshold= 12.500\n"
    "Blue Threshold=1234.568\n"
    "\n"
    "\n"
    "********************************************************\n"
    "*****          Method #1 : Top5-Bot20                ******\n"
    "********************************************************\n"
    "\tTelomere Channel\t\t\tTelomere/Centromere Channel\t\t\tCentromere Channel\t\t\tTelomere/DNA Channel\t\t\tDNA Channel\n"
    "\tMean\t\t\tMean\t\t\tMean\t\t\tMean\t\t\tMean\n"
    "\tAvg.\tStd.\tStd. Err\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\n"
    "A:/data/run 7/cells.tif\t  1.000\t  1.000\t\t  3.000\t  3.000\t\t  0.000\t  0.000\t\t  4.000\t  4.000\t\t  2.000\t  2.000\n"
    "\n"
    "********************************************************\n"
    "*****          Method #1 : Top5-Bot40                ******\n"
    "********************************************************\n"
    "\tTelomere Channel\t\t\tTelomere/Centromere Channel\t\t\tCentromere Channel\t\t\tTelomere/DNA Channel\t\t\tDNA Channel\n"
    "\tMean\t\t\tMean\t\t\tMean\t\t\tMean\t\t\tMean\n"
    "\tAvg.\tStd.\tStd. Err\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\n"
    "A:/data/run 7/cells.tif\t101.000\t  1.125\t\t103.000\t  3.125\t\t100.000\t  0.125\t\t104.000\t  4.125\t\t102.000\t  2.125\n"
    "\n"
    "********************************************************\n"
    "*****          Method #1 : Top20-Bot20                ******\n"
    "********************************************************\n"
    "\tTelomere Channel\t\t\tTelomere/Centromere Channel\t\t\tCentromere Channel\t\t\tTelomere/DNA Channel\t\t\tDNA Channel\n"
    "\tMean\t\t\tMean\t\t\tMean\t\t\tMean\t\t\tMean\n"
    "\tAvg.\tStd.\tStd. Err\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\n"
    "A:/data/run 7/cells.tif\t201.000\t  1.250\t\t203.000\t  3.250\t\t200.000\t  0.250\t\t204.000\t  4.250\t\t202.000\t  2.250\n"
    "\n"
    "********************************************************\n"
    "*****          Method #1 : Top20-Bot40                ******\n"
    "********************************************************\n"
    "\tTelomere Channel\t\t\tTelomere/Centromere Channel\t\t\tCentromere Channel\t\t\tTelomere/DNA Channel\t\t\tDNA Channel\n"
    "\tMean\t\t\tMean\t\t\tMean\t\t\tMean\t\t\tMean\n"
    "\tAvg.\tStd.\tStd. Err\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\n"
    "A:/data/run 7/cells.tif\t301.000\t  1.375\t\t303.000\t  3.375\t\t300.000\t  0.375\t\t304.000\t  4.375\t\t302.000\t  2.375\n"
    "\n"
    "********************************************************\n"
    "*****          Method #1 : Top40-Bot40                ******\n"
    "********************************************************\n"
    "\tTelomere Channel\t\t\tTelomere/Centromere Channel\t\t\tCentromere Channel\t\t\tTelomere/DNA Channel\t\t\tDNA Channel\n"
    "\tMean\t\t\tMean\t\t\tMean\t\t\tMean\t\t\tMean\n"
    "\tAvg.\tStd.\tStd. Err\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\n"
    "A:/data/run 7/cells.tif\t401.000\t  1.500\t\t403.000\t  3.500\t\t400.000\t  0.500\t\t404.000\t  4.500\t\t402.000\t  2.500\n"
    "\n"
    "********************************************************\n"
    "*****          Method #2 : Spot Analysis (intensity)                ******\n"
    "********************************************************\n"
    "\tTelomere Channel\t\t\tTelomere/Centromere Channel\t\t\tCentromere Channel\t\t\tTelomere/DNA Channel\t\t\tDNA Channel\n"
    "\tMean\t\t\tMean\t\t\tMean\t\t\tMean\t\t\tMean\n"
    "\tAvg.\tStd.\tStd. Err\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\n"
    "A:/data/run 7/cells.tif\t501.000\t  1.625\t\t503.000\t  3.625\t\t500.000\t  0.625\t\t504.000\t  4.625\t\t502.000\t  2.625\n"
    "\n"
    "********************************************************\n"
    "*****          Method #2 : Spot Analysis (area)                ******\n"
    "********************************************************\n"
    "\tTelomere Channel\t\t\tTelomere/Centromere Channel\t\t\tCentromere Channel\t\t\tTelomere/DNA Channel\t\t\tDNA Channel\n"
    "\tMean\t\t\tMean\t\t\tMean\t\t\tMean\t\t\tMean\n"
    "\tAvg.\tStd.\tStd. Err\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\n"
    "A:/data/run 7/cells.tif\t601.000\t  1.750\t\t603.000\t  3.750\t\t600.000\t  0.750\t\t604.000\t  4.750\t\t602.000\t  2.750\n"
    "\n"
    "********************************************************\n"
    "*****          Method #2 : Spot Analysis (integral)                ******\n"
    "********************************************************\n"
    "\tTelomere Channel\t\t\tTelomere/Centromere Channel\t\t\tCentromere Channel\t\t\tTelomere/DNA Channel\t\t\tDNA Channel\n"
    "\tMean\t\t\tMean\t\t\tMean\t\t\tMean\t\t\tMean\n"
    "\tAvg.\tStd.\tStd. Err\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\n"
    "A:/data/run 7/cells.tif\t701.000\t  1.875\t\t703.000\t  3.875\t\t700.000\t  0.875\t\t704.000\t  4.875\t\t702.000\t  2.875\n"
    "\n"
    "********************************************************\n"
    "*****          Method #3 : Colocalization (Area View)                ******\n"
    "********************************************************\n"
    "\tRed Positive\t\t\tGreen Positive\t\t\tBlue Positive\t\t\tRed Double Positive\t\t\tGreen Double Positive\t\t\tColocalization (All Nuclei)\t\t\tColocalization (All Red Positive)\t\t\tColocalization (All Green Positive)\t\t\tColocalization (Exclude Double Negative)\n"
    "\tArea Avg.\tStd.\tStd. Err\tArea Avg.\tStd.\tStd. Err.\tArea Avg.\tStd.\tStd. Err.\tArea Avg.\tStd.\tStd. Err.\tArea Avg.\tStd.\tStd. Err.\tArea Avg.\tStd.\tStd. Err\tArea Avg.\tStd.\tStd. Err\tArea Avg.\tStd.\tStd. Err\tArea Avg.\tStd.\tStd. Err\n"
    "A:/data/run 7/cells.tif\t806.000\t  7.000\t\t807.000\t  8.000\t\t808.000\t  9.000\t\t809.000\t 10.000\t\t810.000\t 11.000\t\t811.000\t 12.000\t\t812.000\t 13.000\t\t813.000\t 14.000\t\t814.000\t 15.000\n"
    "\n"
    "********************************************************\n"
    "*****          Method #3 : Colocalization (Red View)                ******\n"
    "********************************************************\n"
    "\tRed Positive\t\t\tGreen Positive\t\t\tBlue Positive\t\t\tRed Double Positive\t\t\tGreen Double Positive\t\t\tColocalization (All Nuclei)\t\t\tColocalization (All Red Positive)\t\t\tColocalization (All Green Positive)\t\t\tColocalization (Exclude Double Negative)\n"
    "\tRed Avg.\tStd.\tStd. Err\tRed Avg.\tStd.\tStd. Err.\tRed Avg.\tStd.\tStd. Err.\tRed Avg.\tStd.\tStd. Err.\tRed Avg.\tStd.\tStd. Err.\tRed Avg.\tStd.\tStd. Err\tRed Avg.\tStd.\tStd. Err\tRed Avg.\tStd.\tStd. Err\tRed Avg.\tStd.\tStd. Err\n"
    "A:/data/run 7/cells.tif\t906.000\t  7.125\t\t907.000\t  8.125\t\t908.000\t  9.125\t\t909.000\t 10.125\t\t910.000\t 11.125\t\t911.000\t 12.125\t\t912.000\t 13.125\t\t913.000\t 14.125\t\t914.000\t 15.125\n"
    "\n"
    "********************************************************\n"
    "*****          Method #3 : Colocalization (Green View)                ******\n"
    "********************************************************\n"
    "\tRed Positive\t\t\tGreen Positive\t\t\tBlue Positive\t\t\tRed Double Positive\t\t\tGreen Double Positive\t\t\tColocalization (All Nuclei)\t\t\tColocalization (All Red Positive)\t\t\tColocalization (All Green Positive)\t\t\tColocalization (Exclude Double Negative)\n"
    "\tGreen Avg.\tStd.\tStd. Err\tGreen Avg.\tStd.\tStd. Err.\tGreen Avg.\tStd.\tStd. Err.\tGreen Avg.\tStd.\tStd. Err.\tGreen Avg.\tStd.\tStd. Err.\tGreen Avg.\tStd.\tStd. Err\tGreen Avg.\tStd.\tStd. Err\tGreen Avg.\tStd.\tStd. Err\tGreen Avg.\tStd.\tStd. Err\n"
    "A:/data/run 7/cells.tif\t1006.000\t  7.250\t\t1007.000\t  8.250\t\t1008.000\t  9.250\t\t1009.000\t 10.250\t\t1010.000\t 11.250\t\t1011.000\t 12.250\t\t1012.000\t 13.250\t\t1013.000\t 14.250\t\t1014.000\t 15.250\n"
    "\n";
    // The whole summary is compared at once, so any change in spacing, padding or order fails
    // here.
    EXPECT_EQ(exporter().SummaryText(), crlf(expected));
}

// With two nuclei in A and one in B, every block gains a B row and an A/B row. The A/B row carries
// the ratio and its error in place of a mean and a deviation.
TEST_F(TextExportTest, SummaryOfTwoGroupsHasTheAAndBRowsAndTheirRatios)
{
    nuclei(1, 0);
    // Setting the flag replaces the empty line after the thresholds with the "*Black hole within
    // the nuclei is excluded." note.
    state->excludeDonutHoles = 1;
    const char* expected =
    "date:03/04/26\ttime:09:05:03\n"
    "Image Name:/data/run 7/cells.tif\n"
    "Software Name:/opt/zelvora/bin/zelvora\n"
    "Red Threshold= 50.000\n"
    "Green Threshold= 12.500\n"
    "Blue Threshold=1234.568\n"
    "*Black hole within the nuclei is excluded.\n"
    "\n"
    "********************************************************\n"
    "*****          Method #1 : Top5-Bot20                ******\n"
    "********************************************************\n"
    "\tTelomere Channel\t\t\tTelomere/Centromere Channel\t\t\tCentromere Channel\t\t\tTelomere/DNA Channel\t\t\tDNA Channel\n"
    "\tMean\t\t\tMean\t\t\tMean\t\t\tMean\t\t\tMean\n"
    "\tAvg.\tStd.\tStd. Err\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\n"
    "A:/data/run 7/cells.tif\t  1.000\t  1.000\t\t  3.000\t  3.000\t\t  0.000\t  0.000\t\t  4.000\t  4.000\t\t  2.000\t  2.000\n"
    "B:/data/run 7/cells.tif\t -1.500\t  0.250\t\t -3.500\t  0.750\t\t -0.500\t  0.000\t\t -4.500\t  1.000\t\t -2.500\t  0.500\n"
    "A/B:/data/run 7/cells.tif\t12345.67\t    inf\t\t12345.67\t  0.000\t\t12345.67\t  0.000\t\t12345.67\t  0.000\t\t12345.67\t  0.000\n"
    "\n"
    "********************************************************\n"
    "*****          Method #1 : Top5-Bot40                ******\n"
    "********************************************************\n"
    "\tTelomere Channel\t\t\tTelomere/Centromere Channel\t\t\tCentromere Channel\t\t\tTelomere/DNA Channel\t\t\tDNA Channel\n"
    "\tMean\t\t\tMean\t\t\tMean\t\t\tMean\t\t\tMean\n"
    "\tAvg.\tStd.\tStd. Err\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\n"
    "A:/data/run 7/cells.tif\t101.000\t  1.125\t\t103.000\t  3.125\t\t100.000\t  0.125\t\t104.000\t  4.125\t\t102.000\t  2.125\n"
    "B:/data/run 7/cells.tif\t-101.500\t  0.250\t\t-103.500\t  0.750\t\t-100.500\t  0.000\t\t-104.500\t  1.000\t\t-102.500\t  0.500\n"
    "A/B:/data/run 7/cells.tif\t13345.67\t  0.125\t\t13345.67\t    nan\t\t13345.67\t  0.000\t\t13345.67\t  0.500\t\t13345.67\t  0.250\n"
    "\n"
    "********************************************************\n"
    "*****          Method #1 : Top20-Bot20                ******\n"
    "********************************************************\n"
    "\tTelomere Channel\t\t\tTelomere/Centromere Channel\t\t\tCentromere Channel\t\t\tTelomere/DNA Channel\t\t\tDNA Channel\n"
    "\tMean\t\t\tMean\t\t\tMean\t\t\tMean\t\t\tMean\n"
    "\tAvg.\tStd.\tStd. Err\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\n"
    "A:/data/run 7/cells.tif\t201.000\t  1.250\t\t203.000\t  3.250\t\t200.000\t  0.250\t\t204.000\t  4.250\t\t202.000\t  2.250\n"
    "B:/data/run 7/cells.tif\t-201.500\t  0.250\t\t-203.500\t  0.750\t\t-200.500\t  0.000\t\t-204.500\t  1.000\t\t-202.500\t  0.500\n"
    "A/B:/data/run 7/cells.tif\t14345.67\t  0.250\t\t14345.67\t  0.750\t\t14345.67\t  0.000\t\t14345.67\t  1.000\t\t14345.67\t  0.500\n"
    "\n"
    "********************************************************\n"
    "*****          Method #1 : Top20-Bot40                ******\n"
    "********************************************************\n"
    "\tTelomere Channel\t\t\tTelomere/Centromere Channel\t\t\tCentromere Channel\t\t\tTelomere/DNA Channel\t\t\tDNA Channel\n"
    "\tMean\t\t\tMean\t\t\tMean\t\t\tMean\t\t\tMean\n"
    "\tAvg.\tStd.\tStd. Err\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\n"
    "A:/data/run 7/cells.tif\t301.000\t  1.375\t\t303.000\t  3.375\t\t300.000\t  0.375\t\t304.000\t  4.375\t\t302.000\t  2.375\n"
    "B:/data/run 7/cells.tif\t-301.500\t  0.250\t\t-303.500\t  0.750\t\t-300.500\t  0.000\t\t-304.500\t  1.000\t\t-302.500\t  0.500\n"
    "A/B:/data/run 7/cells.tif\t15345.67\t  0.375\t\t15345.67\t  1.125\t\t15345.67\t  0.000\t\t15345.67\t  1.500\t\t15345.67\t  0.750\n"
    "\n"
    "********************************************************\n"
    "*****          Method #1 : Top40-Bot40                ******\n"
    "********************************************************\n"
    "\tTelomere Channel\t\t\tTelomere/Centromere Channel\t\t\tCentromere Channel\t\t\tTelomere/DNA Channel\t\t\tDNA Channel\n"
    "\tMean\t\t\tMean\t\t\tMean\t\t\tMean\t\t\tMean\n"
    "\tAvg.\tStd.\tStd. Err\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\n"
    "A:/data/run 7/cells.tif\t401.000\t  1.500\t\t403.000\t  3.500\t\t400.000\t  0.500\t\t404.000\t  4.500\t\t402.000\t  2.500\n"
    "B:/data/run 7/cells.tif\t-401.500\t  0.250\t\t-403.500\t  0.750\t\t-400.500\t  0.000\t\t-404.500\t  1.000\t\t-402.500\t  0.500\n"
    "A/B:/data/run 7/cells.tif\t16345.67\t  0.500\t\t16345.67\t  1.500\t\t16345.67\t  0.000\t\t16345.67\t  2.000\t\t16345.67\t  1.000\n"
    "\n"
    "********************************************************\n"
    "*****          Method #2 : Spot Analysis (intensity)                ******\n"
    "********************************************************\n"
    "\tTelomere Channel\t\t\tTelomere/Centromere Channel\t\t\tCentromere Channel\t\t\tTelomere/DNA Channel\t\t\tDNA Channel\n"
    "\tMean\t\t\tMean\t\t\tMean\t\t\tMean\t\t\tMean\n"
    "\tAvg.\tStd.\tStd. Err\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\n"
    "A:/data/run 7/cells.tif\t501.000\t  1.625\t\t503.000\t  3.625\t\t500.000\t  0.625\t\t504.000\t  4.625\t\t502.000\t  2.625\n"
    "B:/data/run 7/cells.tif\t-501.500\t  0.250\t\t-503.500\t  0.750\t\t-500.500\t  0.000\t\t-504.500\t  1.000\t\t-502.500\t  0.500\n"
    "A/B:/data/run 7/cells.tif\t17345.67\t  0.625\t\t17345.67\t  1.875\t\t17345.67\t  0.000\t\t17345.67\t  2.500\t\t17345.67\t  1.250\n"
    "\n"
    "********************************************************\n"
    "*****          Method #2 : Spot Analysis (area)                ******\n"
    "********************************************************\n"
    "\tTelomere Channel\t\t\tTelomere/Centromere Channel\t\t\tCentromere Channel\t\t\tTelomere/DNA Channel\t\t\tDNA Channel\n"
    "\tMean\t\t\tMean\t\t\tMean\t\t\tMean\t\t\tMean\n"
    "\tAvg.\tStd.\tStd. Err\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\n"
    "A:/data/run 7/cells.tif\t601.000\t  1.750\t\t603.000\t  3.750\t\t600.000\t  0.750\t\t604.000\t  4.750\t\t602.000\t  2.750\n"
    "B:/data/run 7/cells.tif\t-601.500\t  0.250\t\t-603.500\t  0.750\t\t-600.500\t  0.000\t\t-604.500\t  1.000\t\t-602.500\t  0.500\n"
    "A/B:/data/run 7/cells.tif\t18345.67\t  0.750\t\t18345.67\t  2.250\t\t18345.67\t  0.000\t\t18345.67\t  3.000\t\t18345.67\t  1.500\n"
    "\n"
    "********************************************************\n"
    "*****          Method #2 : Spot Analysis (integral)                ******\n"
    "********************************************************\n"
    "\tTelomere Channel\t\t\tTelomere/Centromere Channel\t\t\tCentromere Channel\t\t\tTelomere/DNA Channel\t\t\tDNA Channel\n"
    "\tMean\t\t\tMean\t\t\tMean\t\t\tMean\t\t\tMean\n"
    "\tAvg.\tStd.\tStd. Err\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\n"
    "A:/data/run 7/cells.tif\t701.000\t  1.875\t\t703.000\t  3.875\t\t700.000\t  0.875\t\t704.000\t  4.875\t\t702.000\t  2.875\n"
    "B:/data/run 7/cells.tif\t-701.500\t  0.250\t\t-703.500\t  0.750\t\t-700.500\t  0.000\t\t-704.500\t  1.000\t\t-702.500\t  0.500\n"
    "A/B:/data/run 7/cells.tif\t19345.67\t  0.875\t\t19345.67\t  2.625\t\t19345.67\t  0.000\t\t19345.67\t  3.500\t\t19345.67\t  1.750\n"
    "\n"
    "********************************************************\n"
    "*****          Method #3 : Colocalization (Area View)                ******\n"
    "********************************************************\n"
    "\tRed Positive\t\t\tGreen Positive\t\t\tBlue Positive\t\t\tRed Double Positive\t\t\tGreen Double Positive\t\t\tColocalization (All Nuclei)\t\t\tColocalization (All Red Positive)\t\t\tColocalization (All Green Positive)\t\t\tColocalization (Exclude Double Negative)\n"
    "\tArea Avg.\tStd.\tStd. Err\tArea Avg.\tStd.\tStd. Err.\tArea Avg.\tStd.\tStd. Err.\tArea Avg.\tStd.\tStd. Err.\tArea Avg.\tStd.\tStd. Err.\tArea Avg.\tStd.\tStd. Err\tArea Avg.\tStd.\tStd. Err\tArea Avg.\tStd.\tStd. Err\tArea Avg.\tStd.\tStd. Err\n"
    "A:/data/run 7/cells.tif\t806.000\t  7.000\t\t807.000\t  8.000\t\t808.000\t  9.000\t\t809.000\t 10.000\t\t810.000\t 11.000\t\t811.000\t 12.000\t\t812.000\t 13.000\t\t813.000\t 14.000\t\t814.000\t 15.000\n"
    "B:/data/run 7/cells.tif\t-806.500\t  1.500\t\t-807.500\t  1.750\t\t-808.500\t  2.000\t\t-809.500\t  2.250\t\t-810.500\t  2.500\t\t-811.500\t  2.750\t\t-812.500\t  3.000\t\t-813.500\t  3.250\t\t-814.500\t  3.500\n"
    "A/B:/data/run 7/cells.tif\t20345.67\t  6.000\t\t20345.67\t  7.000\t\t20345.67\t  8.000\t\t20345.67\t  9.000\t\t20345.67\t 10.000\t\t20345.67\t 11.000\t\t20345.67\t 12.000\t\t20345.67\t 13.000\t\t20345.67\t 14.000\n"
    "\n"
    "********************************************************\n"
    "*****          Method #3 : Colocalization (Red View)                ******\n"
    "********************************************************\n"
    "\tRed Positive\t\t\tGreen Positive\t\t\tBlue Positive\t\t\tRed Double Positive\t\t\tGreen Double Positive\t\t\tColocalization (All Nuclei)\t\t\tColocalization (All Red Positive)\t\t\tColocalization (All Green Positive)\t\t\tColocalization (Exclude Double Negative)\n"
    "\tRed Avg.\tStd.\tStd. Err\tRed Avg.\tStd.\tStd. Err.\tRed Avg.\tStd.\tStd. Err.\tRed Avg.\tStd.\tStd. Err.\tRed Avg.\tStd.\tStd. Err.\tRed Avg.\tStd.\tStd. Err\tRed Avg.\tStd.\tStd. Err\tRed Avg.\tStd.\tStd. Err\tRed Avg.\tStd.\tStd. Err\n"
    "A:/data/run 7/cells.tif\t906.000\t  7.125\t\t907.000\t  8.125\t\t908.000\t  9.125\t\t909.000\t 10.125\t\t910.000\t 11.125\t\t911.000\t 12.125\t\t912.000\t 13.125\t\t913.000\t 14.125\t\t914.000\t 15.125\n"
    "B:/data/run 7/cells.tif\t-906.500\t  1.500\t\t-907.500\t  1.750\t\t-908.500\t  2.000\t\t-909.500\t  2.250\t\t-910.500\t  2.500\t\t-911.500\t  2.750\t\t-912.500\t  3.000\t\t-913.500\t  3.250\t\t-914.500\t  3.500\n"
    "A/B:/data/run 7/cells.tif\t21345.67\t  6.750\t\t21345.67\t  7.875\t\t21345.67\t  9.000\t\t21345.67\t 10.125\t\t21345.67\t 11.250\t\t21345.67\t 12.375\t\t21345.67\t 13.500\t\t21345.67\t 14.625\t\t21345.67\t 15.750\n"
    "\n"
    "********************************************************\n"
    "*****          Method #3 : Colocalization (Green View)                ******\n"
    "********************************************************\n"
    "\tRed Positive\t\t\tGreen Positive\t\t\tBlue Positive\t\t\tRed Double Positive\t\t\tGreen Double Positive\t\t\tColocalization (All Nuclei)\t\t\tColocalization (All Red Positive)\t\t\tColocalization (All Green Positive)\t\t\tColocalization (Exclude Double Negative)\n"
    "\tGreen Avg.\tStd.\tStd. Err\tGreen Avg.\tStd.\tStd. Err.\tGreen Avg.\tStd.\tStd. Err.\tGreen Avg.\tStd.\tStd. Err.\tGreen Avg.\tStd.\tStd. Err.\tGreen Avg.\tStd.\tStd. Err\tGreen Avg.\tStd.\tStd. Err\tGreen Avg.\tStd.\tStd. Err\tGreen Avg.\tStd.\tStd. Err\n"
    "A:/data/run 7/cells.tif\t1006.000\t  7.250\t\t1007.000\t  8.250\t\t1008.000\t  9.250\t\t1009.000\t 10.250\t\t1010.000\t 11.250\t\t1011.000\t 12.250\t\t1012.000\t 13.250\t\t1013.000\t 14.250\t\t1014.000\t 15.250\n"
    "B:/data/run 7/cells.tif\t-1006.50\t  1.500\t\t-1007.50\t  1.750\t\t-1008.50\t  2.000\t\t-1009.50\t  2.250\t\t-1010.50\t  2.500\t\t-1011.50\t  2.750\t\t-1012.50\t  3.000\t\t-1013.50\t  3.250\t\t-1014.50\t  3.500\n"
    "A/B:/data/run 7/cells.tif\t22345.67\t  7.500\t\t22345.67\t  8.750\t\t22345.67\t 10.000\t\t22345.67\t 11.250\t\t22345.67\t 12.500\t\t22345.67\t 13.750\t\t22345.67\t 15.000\t\t22345.67\t 16.250\t\t22345.67\t 17.500\n"
    "\n";
    // Besides the extra rows, this expected text differs from the single-group one in the hole
    // note. The numbers show how B values of eight or more characters are cut, for example -1006.5
    // becomes "-1006.50".
    EXPECT_EQ(exporter().SummaryText(), crlf(expected));
}

// Numbers must be written with '.' even when the process's C numeric locale uses a decimal comma.
TEST_F(TextExportTest, NumbersKeepTheCDecimalPointUnderADecimalCommaLocale)
{
    nuclei(0, -1);
    // The name is copied into a std::string, because the buffer setlocale returns can be
    // overwritten by the next setlocale call.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // Installed locales spell the German name in either way, so both are tried. A failed setlocale
    // leaves the locale unchanged, so the skip and fail paths below need no restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr && std::setlocale(LC_NUMERIC, "de_DE.utf8") == nullptr) {
        // Where a run demands the locale, its absence is a failure rather than a skip, so the
        // check cannot pass silently.
        if (decimalCommaLocaleRequired())
            FAIL() << "ZELVORA_REQUIRE_DE_LOCALE=1 but no de_DE locale here";
        GTEST_SKIP() << "no decimal-comma locale here";
    }
    // The text is produced while the comma locale is active.
    const QByteArray text = exporter().SummaryText();
    // The locale is restored before any check, so a failing expectation cannot leave later tests
    // in the comma locale.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_TRUE(text.contains("Red Threshold= 50.000\r\n"));
    // None of the summary's fixed labels or its path hold a comma, so any comma at all could only
    // come from a number.
    EXPECT_FALSE(text.contains(','));
}

// The cases show a value formatted to three decimals, at least seven characters wide, then cut to
// its first eight characters. For example, 12345.678 gives "12345.678", which is nine characters,
// and the cut leaves "12345.67". 1234567.8 gives "1234567.800" and keeps "1234567.", trailing
// point included.
TEST(ExportNumber, KeepsTheFirstEightCharactersOfTheCFormat)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {50.0, " 50.000"},        // shorter than eight: kept whole
        {0.0, "  0.000"},
        {1234.5678, "1234.568"},
        {12345.678, "12345.67"},  // five digits before the point: two decimals
        {123456.78, "123456.7"},
        {1234567.8, "1234567."},
        {12345678.0, "12345678"},
        {123456789.0, "12345678"},  // nine digits: the cut drops one of them
        {-3.14159, " -3.142"},
        {-1234.5678, "-1234.56"},
        {-12345.678, "-12345.6"},
        {inf, "    inf"},
        {-inf, "   -inf"},
        {std::nan(""), "    nan"},
    };
    // Printing the input names the failing case among the fourteen.
    for (const auto& c : cases)
        EXPECT_EQ(ExportNumber(c.value), QByteArray(c.text)) << c.value;
}

// The first table shows the raw file's name. A lower-case ".xls" ending becomes ".raw.xls", and
// any other name gets "raw.xls" added with no dot, so "results" becomes "resultsraw.xls". In
// "a.xls.xls" only the last ending is replaced.
TEST(ExportNames, RawFileNameAndTheNameTheSaveDialogOffers)
{
    const struct {
        const char* summary;
        const char* raw;
    } raws[] = {
        {"results.xls", "results.raw.xls"},
        {"RESULTS.XLS", "RESULTS.XLSraw.xls"},  // the ending is matched in lower case only
        {"results.txt", "results.txtraw.xls"},
        {"results", "resultsraw.xls"},
        {"a.xls.xls", "a.xls.raw.xls"},
    };
    // Each failure names the summary file it came from.
    for (const auto& c : raws)
        EXPECT_EQ(RawFileName(QString::fromLatin1(c.summary)), QString::fromLatin1(c.raw)) << c.summary;

    // The save dialog offers the image path as is when it ends in lower-case ".xls", and with
    // ".xls" added otherwise. So "cells.XLS" and "cells.xlsx" both gain ".xls".
    const struct {
        const char* image;
        const char* offered;
    } defaults[] = {
        {"/data/cells.tif", "/data/cells.tif.xls"},
        {"/data/cells.xls", "/data/cells.xls"},
        {"/data/cells.XLS", "/data/cells.XLS.xls"},
        // ".xls" inside the path names no report: the image itself is never offered.
        {"/data/run.xls_data/cells.tif", "/data/run.xls_data/cells.tif.xls"},
        {"/data/cells.xlsx", "/data/cells.xlsx.xls"},
    };
    // Each failure names the image path it came from.
    for (const auto& c : defaults)
        EXPECT_EQ(DefaultExportPath(QString::fromLatin1(c.image)), QString::fromLatin1(c.offered)) << c.image;
}

// Checks the raw histogram file line by line rather than as one literal, because its three blocks
// hold 256 bin lines each.
TEST_F(TextExportTest, RawFileOfOneNucleusInGroupA)
{
    nuclei(0, -1);
    const QByteArray text = exporter().RawText();
    // Splitting on '\n' leaves an empty last piece after the final line end, and each other piece
    // keeps its '\r'.
    const QList<QByteArray> lines = text.split('\n');
    // Header, then per block: blank, stars, banner, stars, two name lines, 256 bins;
    // then the closing blank line and what follows the last line end.
    ASSERT_EQ(lines.size(), 7 + 3 * (4 + 2 + 256) + 2);
    // The last piece is the empty remainder after the final line end, so it alone has no '\r'.
    for (const QByteArray& line : lines.mid(0, lines.size() - 1))
        ASSERT_TRUE(line.endsWith('\r'));
    EXPECT_EQ(lines[0], "date:03/04/26\ttime:09:05:03\r");
    EXPECT_EQ(lines[6], "\r");  // holes not excluded: an empty line
    for (int block = 0; block < 3; ++block) {
        const int at = 7 + block * 262;
        EXPECT_EQ(lines[at], "\r");
        EXPECT_EQ(lines[at + 1], QByteArray(56, '*') + '\r');
        // The banner pads the title with fixed runs of spaces and stars, so its width varies with
        // the title's length.
        EXPECT_EQ(lines[at + 2], QByteArray("*****          ") + TextExport::kHistogramTitles[block] +
                                     "                ******\r");
        EXPECT_EQ(lines[at + 3], QByteArray(56, '*') + '\r');
        // "Group A" is followed by one tab for each A nucleus and then "Group B". With one A
        // nucleus there is a single tab.
        EXPECT_EQ(lines[at + 4], "Group A\tGroup B\r");
        // Each column name ends with a tab, so the line ends in "\t" even with group B empty.
        EXPECT_EQ(lines[at + 5], "Nuc0\t\r");
        for (int bin = 0; bin < 256; ++bin)
            ASSERT_EQ(lines[at + 6 + bin], QByteArray::number(1000 + 7 * bin + block) + "\t\r") << block << " " << bin;
    }
    // The file ends with an empty line after the last block.
    EXPECT_EQ(lines[lines.size() - 2], "\r");
    EXPECT_EQ(lines.last(), "");
}

// With group A empty, no tab follows "Group A". The columns begin with B's nuclei, numbered from
// 0.
TEST_F(TextExportTest, RawFileWithGroupAEmptyStartsWithGroupB)
{
    nuclei(-1, 1);
    const QList<QByteArray> lines = exporter().RawText().split('\n');
    // Two B nuclei add columns, not lines, so the line count matches the one-nucleus file.
    ASSERT_EQ(lines.size(), 7 + 3 * 262 + 2);
    for (int block = 0; block < 3; ++block) {
        const int at = 7 + block * 262;
        EXPECT_EQ(lines[at + 4], "Group AGroup B\r");
        EXPECT_EQ(lines[at + 5], "Nuc0\tNuc1\t\r");
        // Counts above 65535 are written whole.
        EXPECT_EQ(lines[at + 6], QByteArray::number(70000 + block) + '\t' + QByteArray::number(140000 + block) + "\t\r");
        // The last bin adds 7 x 255 = 1785, for example 71785 for the first B nucleus in block 0.
        EXPECT_EQ(lines[at + 6 + 255], QByteArray::number(70000 + 7 * 255 + block) + '\t' +
                                           QByteArray::number(140000 + 7 * 255 + block) + "\t\r");
    }
}

// Columns run through all of A, then all of B, and the numbering restarts at Nuc0 for B.
TEST_F(TextExportTest, RawFileNamesBothGroupsColumnsInOrder)
{
    nuclei(1, 2);
    const QList<QByteArray> lines = exporter().RawText().split('\n');
    // Two A nuclei put two tabs between the group names.
    EXPECT_EQ(lines[7 + 4], "Group A\t\tGroup B\r");
    EXPECT_EQ(lines[7 + 5], "Nuc0\tNuc1\tNuc0\tNuc1\tNuc2\t\r");
    // The first DNA bin of each column is the nucleus's seed, which shows the column order: 1000
    // and 2000 from A, then 70000, 140000 and 210000 from B.
    EXPECT_EQ(lines[7 + 6], "1000\t2000\t70000\t140000\t210000\t\r");
}

// Adds a temporary folder, which QTemporaryDir removes with its contents when each test ends.
class ExportFileTest : public TextExportTest {
protected:
    // The target folder for the file tests.
    QTemporaryDir folder;
};

// Two exports into a file that already holds text must append both summaries after it, and write
// both raw texts to the derived raw file, without changing the earlier bytes.
TEST_F(ExportFileTest, ExportsAreAppendedAndEarlierContentsStayUntouched)
{
    nuclei(0, 0);
    const QString path = folder.filePath(QStringLiteral("results.xls"));
    {
        // The block closes the file before any export opens it, so the earlier bytes are on disk
        // first.
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier results\r\n");
    }
    // The expected contents build up in the same order as the writes.
    QByteArray summaries = "earlier results\r\n";
    QByteArray raws;
    // The two runs differ in the red threshold, so each run's summary can be told apart in the
    // file.
    for (const float red : {50.0f, 20.0f}) {
        state->thresholdRed = red;
        // A new exporter per run picks up the threshold just set.
        const TextExport text = exporter();
        ASSERT_TRUE(text.WriteSummaryFile(folder.path(), QStringLiteral("results.xls")));
        // The raw text goes to RawFileName("results.xls"), that is "results.raw.xls", in the same
        // folder.
        ASSERT_TRUE(text.WriteRawFile(folder.path(), QStringLiteral("results.xls")));
        summaries += text.SummaryText();
        raws += text.RawText();
    }
    EXPECT_EQ(readAll(path), summaries);
    // The raw file did not exist before, so it holds exactly the two raw texts.
    EXPECT_EQ(readAll(folder.filePath(QStringLiteral("results.raw.xls"))), raws);
    EXPECT_TRUE(summaries.contains("Red Threshold= 20.000"));
    // Successful writes raise no message.
    EXPECT_TRUE(prompts.messages.empty());
}

// An open failure and a write failure each give one error message that names only the file, and no
// file is left behind.
TEST_F(ExportFileTest, AFileThatCannotBeOpenedOrWrittenIsReportedAndKeptAsItWas)
{
    nuclei(0, -1);
    // A folder with the target's name cannot be opened as a file.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("taken.xls")));  // a folder, not a file
    EXPECT_FALSE(exporter().WriteSummaryFile(folder.path(), QStringLiteral("taken.xls")));
    // A folder that does not exist makes the raw file impossible to create. The message shows the
    // derived name "cells.raw.xls", not the name passed in.
    EXPECT_FALSE(exporter().WriteRawFile(folder.filePath(QStringLiteral("missing")), QStringLiteral("cells.xls")));
    // Neither failed attempt creates a file in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("taken.xls Can not be created/accessed/opened. Is file already opened? Close it if so."));
    EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(prompts.messages[0].buttons, UserPrompts::Buttons::Ok);
    EXPECT_EQ(prompts.messages[0].icon, UserPrompts::Icon::Error);
    EXPECT_EQ(prompts.messages[1].text,
              QStringLiteral("cells.raw.xls Can not be created/accessed/opened. Is file already opened? Close it if so."));

    // On Linux, /dev/full opens for writing but every write fails with a full-disk error, which
    // tests the write failure apart from the open failure.
    if (!QFileInfo(QStringLiteral("/dev/full")).isWritable())
        GTEST_SKIP() << "no /dev/full here";
    prompts.messages.clear();
    EXPECT_FALSE(exporter().WriteSummaryFile(QStringLiteral("/dev"), QStringLiteral("full")));
    ASSERT_EQ(prompts.messages.size(), 1u);
    // A failed write reports the file name followed by its own text, unlike the open failure's
    // "Can not be created" text.
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("full") + QString::fromLatin1(TextExport::kNotWrittenText));
    EXPECT_EQ(prompts.messages[0].icon, UserPrompts::Icon::Error);
}

// A write stopped partway must leave the file as it was before the export.
TEST_F(ExportFileTest, AWriteCutShortLeavesTheFileAsItWas)
{
    nuclei(0, 0);
    const QString path = folder.filePath(QStringLiteral("results.xls"));
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier results\r\n");
    }
    // Files may grow only 100 bytes past the earlier contents: the export's write is
    // cut short, as on a full disk.
    rlimit saved{};
    // The current limit is kept so it can be put back after the export.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the file-size limit raises SIGXFSZ, which would end the test process. Ignoring it
    // makes the write fail with an error instead.
    const sighandler_t oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The earlier contents, "earlier results\r\n", are 17 bytes, so the file may reach only 117
    // bytes, far fewer than one summary.
    small.rlim_cur = 17 + 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = exporter().WriteSummaryFile(folder.path(), QStringLiteral("results.xls"));
    // The limit and handler are restored before any check, so a failed expectation does not leave
    // them in place for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    // Not even the bytes that fit under the limit remain after the failed write.
    EXPECT_EQ(readAll(path), "earlier results\r\n");
    ASSERT_EQ(prompts.messages.size(), 1u);
    // A write cut short is reported with the same text as a failed write.
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("results.xls") + QString::fromLatin1(TextExport::kNotWrittenText));
}

}  // namespace
}  // namespace zelvora::test
