#include "core/PixelStatusText.h"

#include "core/AnalysisState.h"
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
    if (!(value > static_cast<float>(INT_MIN) && value < static_cast<float>(INT_MAX)))
        return INT_MIN;
    return static_cast<int>(value);
}

QString plainText(long x, long y, int red, int green, int blue)
{
    return CFormat("RGB(%ld,%ld)=(%d,%d,%d)", x, y, red, green, blue);
}

QString nucleusText(const AnalysisState& state, Method method, const PixelInfo& cell, const NucleiRecord& record,
                    char group, long x, long y)
{
    using enum Quantity;
    const char* const slot = state.methodNames[indexOf(method)];
    // A name fills at most its 24-byte slot, terminated or not.
    const std::string nameText(slot, strnlen(slot, kMethodNameSize));
    const char* name = nameText.c_str();
    const auto real = [&](Quantity q) { return static_cast<double>(record.methodValues[q][method]); };
    const auto whole = [&](Quantity q) { return truncated(record.methodValues[q][method]); };
    const int n = cell.nucleiIndex;
    const QString head = CFormat("#%d%c, RGB(%ld,%ld)=(%d,%d,%d), ", n, group, x, y, cell.red,
                                           cell.green, cell.blue);
    if (isTopBottom(method))
        return head + CFormat("%s(r,g,b)=(%6.2f, %6.2f, %6.2f)", name, real(Centromere), real(Telomere), real(Dna));
    if (method == Method::SpotIntensity)
        return head + CFormat("T(r,g,b)=(%6.2f, %6.2f, %6.2f), %s(r,g,b)=(%6.2f, %6.2f, %6.2f)",
                                        double(state.thresholdRed), double(state.thresholdGreen),
                                        double(state.thresholdBlue), name, real(Centromere), real(Telomere), real(Dna));
    // The spot methods use the nucleus' own thresholds: its base levels plus the
    // offsets, added as 32-bit floats (the rounding shows in the second decimal).
    const double tr = double(record.centromereLevels[0] + state.thresholdRed);
    const double tg = double(record.telomereLevels[0] + state.thresholdGreen);
    const double tb = double(state.thresholdBlue);
    // Spot area and integral: pixel counts and value sums, shown whole.
    if (isSpotMethod(method))
        return head + CFormat("T(r,g,b)=(%6.2f, %6.2f, %6.2f), %s(r,g,b)=(%d, %d, %d)", tr, tg, tb,
                                        name, whole(Centromere), whole(Telomere), whole(Dna));
    return head + CFormat("T(r,g,b)=(%6.2f, %6.2f, %6.2f), %s(%d)=(%6.2f, %6.2f, %6.2f, %6.2f)", tr, tg,
                                    tb, name, whole(RedDoublePositive), real(ColocalizationOfAll),
                                    real(ColocalizationOfRedPositive), real(ColocalizationOfGreenPositive),
                                    real(ColocalizationExcludingDoubleNegative));
}

QString mapText(const AnalysisState& state, int x, int y)
{
    const PixelInfo& cell = state.cell(x, y);
    const int n = cell.nucleiIndex;
    const Method method = state.currentMethod;
    if (isMethod(method) && n >= 0 && n < kMaxNuclei) {
        if (cell.group == kGroupA)
            return nucleusText(state, method, cell, state.nucleiA[n], 'A', x, y);
        if (cell.group == kGroupB)
            return nucleusText(state, method, cell, state.nucleiB[n], 'B', x, y);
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
        if (imaging::PixelRead(image, x, y, pixel) != 0)
            return {};
        imaging::PaletteEntry entry;
        if (imaging::PaletteGetEntry(image, entry, pixel[0]) != 0)
            return {};
        return plainText(x, y, entry.red, entry.green, entry.blue);
    }
    case 24:
        if (useMap && state.inside(x, y))
            return mapText(state, x, y);
        if (imaging::PixelRead(image, x, y, pixel) != 0)
            return {};
        return plainText(x, y, pixel[2], pixel[1], pixel[0]);
    default:
        return {};
    }
}

}  // namespace zelvora
