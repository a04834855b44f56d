/*
 * Builds a one-line text for the pixel at (x, y): its coordinates and RGB, and for a 24-bit image
 * inside the pixel map also the thresholds or, on a nucleus of group A or B, that nucleus' values
 * for the current method. Palette images of 1, 4 or 8 bits look up the pixel's index in the
 * palette. An empty string comes back when the image cannot be queried, the point lies outside it,
 * a read fails, or the depth is any other.
 */
#include "analysis/core/PixelStatusText.h"

#include "analysis/core/AnalysisState.h"
#include "platform/system/CFormat.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace zelvora {

namespace {

// A method value shown as a whole number: truncated toward zero. A value with no
// int (not a number, an infinity, out of range) shows as INT_MIN, the x86
// conversion's "indefinite" result, so an unguarded quotient never passes for a
// plausible count.
int truncated(float value)
{
    // The range test is negated so that a NaN, for which every comparison is false, also gives
    // INT_MIN: 3.9 gives 3, -3.9 gives -3, 3e9 gives INT_MIN.
    if (!(value > static_cast<float>(INT_MIN) && value < static_cast<float>(INT_MAX)))
        return INT_MIN;
    return static_cast<int>(value);
}

QString plainText(long x, long y, int red, int green, int blue)
{
    return CFormat("RGB(%ld,%ld)=(%d,%d,%d)", x, y, red, green, blue);
}

QString nucleusText(const AnalysisState& state, const PixelInfo& cell, const NucleiRecord& record, char group,
                    long x, long y)
{
    const int m = state.currentMethod;
    // A name fills at most its 24-byte slot, terminated or not.
    const std::string nameText(state.methodNames[m], strnlen(state.methodNames[m], kMethodNameSize));
    const char* name = nameText.c_str();
    // Reads row k of the current method's column, widened to double for the %f fields.
    const auto v = [&](int k) { return static_cast<double>(record.methodValues[k][m]); };
    const int n = cell.nucleiIndex;
    const QString head = CFormat("#%d%c, RGB(%ld,%ld)=(%d,%d,%d), ", n, group, x, y, cell.red,
                                           cell.green, cell.blue);
    // Methods 0 to 4 show only the three values; method 5 adds the global thresholds.
    if (m <= 4)
        return head + CFormat("%s(r,g,b)=(%6.2f, %6.2f, %6.2f)", name, v(0), v(1), v(2));
    if (m == 5)
        return head + CFormat("T(r,g,b)=(%6.2f, %6.2f, %6.2f), %s(r,g,b)=(%6.2f, %6.2f, %6.2f)",
                                        double(state.thresholdRed), double(state.thresholdGreen),
                                        double(state.thresholdBlue), name, v(0), v(1), v(2));
    // The spot methods use the nucleus' own thresholds: its base levels plus the
    // offsets, added as 32-bit floats (the rounding shows in the second decimal).
    const double tr = double(record.centromereLevels[0] + state.thresholdRed);
    // A telomere base level of 40.5 with a green offset of 10 shows as 50.50.
    const double tg = double(record.telomereLevels[0] + state.thresholdGreen);
    const double tb = double(state.thresholdBlue);
    // Methods 6 and 7 show whole-number values; every later method shows row 9 as a whole number
    // followed by rows 11 to 14.
    if (m <= 7)
        return head + CFormat("T(r,g,b)=(%6.2f, %6.2f, %6.2f), %s(r,g,b)=(%d, %d, %d)", tr, tg, tb,
                                        name, truncated(record.methodValues[0][m]),
                                        truncated(record.methodValues[1][m]), truncated(record.methodValues[2][m]));
    return head + CFormat("T(r,g,b)=(%6.2f, %6.2f, %6.2f), %s(%d)=(%6.2f, %6.2f, %6.2f, %6.2f)", tr, tg,
                                    tb, name, truncated(record.methodValues[9][m]), v(11), v(12), v(13), v(14));
}

QString mapText(const AnalysisState& state, int x, int y)
{
    const PixelInfo& cell = state.cell(x, y);
    const int n = cell.nucleiIndex;
    // The nucleus text needs a method index in range and a nucleus index inside the table. Any
    // other cell, such as background or DNA, falls back to its map values and the global
    // thresholds.
    const bool method = state.currentMethod >= 0 && state.currentMethod < kMethodCount;
    if (method && n >= 0 && n < kMaxNuclei) {
        if (cell.group == kGroupA)
            return nucleusText(state, cell, state.nucleiA[n], 'A', x, y);
        if (cell.group == kGroupB)
            return nucleusText(state, cell, state.nucleiB[n], 'B', x, y);
    }
    return CFormat("RGB(%ld,%ld)=(%d,%d,%d), T(r,g,b)=(%6.2f, %6.2f, %6.2f)", long(x), long(y),
                             cell.red, cell.green, cell.blue, double(state.thresholdRed),
                             double(state.thresholdGreen), double(state.thresholdBlue));
}

}  // namespace

QString PixelStatusText(const AnalysisState& state, imaging::ImageHandle image, int x, int y, bool useMap)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bits = 0;
    if (imaging::ImageGetDimensions(image, width, height, bits) != 0)
        return {};
    if (x < 0 || y < 0 || x >= width || y >= height)
        return {};
    imaging::PixelValue pixel{};
    switch (bits) {
    case 1:
    case 4:
    case 8: {
        // The palette index is in the first byte of the value read.
        if (imaging::PixelRead(image, x, y, pixel) != 0)
            return {};
        imaging::PaletteEntry entry;
        if (imaging::PaletteGetEntry(image, entry, pixel[0]) != 0)
            return {};
        return plainText(x, y, entry.red, entry.green, entry.blue);
    }
    case 24:
        // Inside the map the text shows the map's stored values rather than the image's current
        // pixels.
        if (useMap && state.inside(x, y))
            return mapText(state, x, y);
        if (imaging::PixelRead(image, x, y, pixel) != 0)
            return {};
        // A 24-bit pixel is read as blue, green, red, so the indices run backwards for the RGB
        // text.
        return plainText(x, y, pixel[2], pixel[1], pixel[0]);
    default:
        return {};
    }
}

}  // namespace zelvora
