#include "core/SpotAnalysis.h"

#include "core/AnalysisEngine.h"
#include "core/AnalysisRules.h"
#include "core/NucleusScan.h"
#include "core/Tracing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace zelvora {

namespace {

// Pixel count, red sum and green sum of one colocalization class.
struct ClassSums {
    std::int32_t count = 0;
    std::int32_t red = 0;
    std::int32_t green = 0;

    void add(const PixelInfo& c)
    {
        ++count;
        red += c.red;
        green += c.green;
    }
    // What a colocalization method counts of the class: its pixels, or the sum of
    // their red or green values.
    [[nodiscard]] std::int32_t in(Method view) const
    {
        return view == Method::ColocalAreaView ? count : view == Method::ColocalRedView ? red : green;
    }
};

}  // namespace


SpotAnalysis::SpotAnalysis(AnalysisEngine& engine) : engine_(engine), state_(engine.writableState()) {}

void SpotAnalysis::MeasureGreenSpots(int groupCode, int last, NucleiRecord* table,
                                     std::int16_t& withoutSpot)
{
    const AnalysisState& s = state_;
    forEachRecord(s, table, last, [&](NucleiRecord& rec, int, std::int16_t idx) {
        const std::int32_t gt = truncateToInt(rec.telomereLevels[0] + s.thresholdGreen);
        float positiveSum = 0.0f, negativeSum = 0.0f;
        std::int32_t positiveCount = 0, negativeCount = 0;
        // The bottom image row is never scanned.
        engine_.scans().forEachCell(s, rec.extent, s.imageHeight - 2, groupCode, idx, [&](const PixelInfo& c, int, int) {
            // Without a branch: the sum not taken adds +0, which changes no float.
            const bool positive = c.green >= gt;
            const float green = static_cast<float>(c.green);
            positiveSum += positive ? green : 0.0f;
            negativeSum += positive ? 0.0f : green;
            positiveCount += positive ? 1 : 0;
            negativeCount += positive ? 0 : 1;
        });
        if (positiveCount == 0) {
            ++withoutSpot;
            rec.hasPositiveSpot = 0;
        } else {
            rec.hasPositiveSpot = 1;
        }
        const float negativeMean = negativeSum / static_cast<float>(std::max(negativeCount, 1));
        const float positiveMean = positiveSum / static_cast<float>(std::max(positiveCount, 1));
        using enum Quantity;
        MethodValues& v = rec.methodValues;
        const float spot = positiveMean - negativeMean;
        v[Telomere][Method::SpotIntensity] = spot < 0.0f ? 0.0f : spot;
        v[Telomere][Method::SpotArea] = static_cast<float>(positiveCount);
        v[Telomere][Method::SpotIntegral] = v[Telomere][Method::SpotIntensity] * v[Telomere][Method::SpotArea];
        // The centromere values are those of the last red measurement.
        for (const Method m : kSpotMethods) {
            v[TelomereOverCentromere][m] = v[Telomere][m] / v[Centromere][m];
            v[TelomereOverDna][m] = v[Telomere][m] / v[Dna][m];
            v[CentromereOverDna][m] = v[Centromere][m] / v[Dna][m];
        }
    });
}

void SpotAnalysis::MeasureRedAndColocalization(int groupCode, int last, NucleiRecord* table,
                                               std::int16_t& withoutSpot)
{
    const AnalysisState& s = state_;
    forEachRecord(s, table, last, [&](NucleiRecord& rec, int, std::int16_t idx) {
        const std::int32_t rt = truncateToInt(rec.centromereLevels[0] + s.thresholdRed);
        const std::int32_t gt = truncateToInt(rec.telomereLevels[0] + s.thresholdGreen);
        // By (red positive, green positive): 0 neither, 1 green only, 2 red only, 3 both.
        ClassSums classes[4];
        engine_.scans().forEachCell(s, rec.extent, s.imageHeight - 2, groupCode, idx, [&](const PixelInfo& c, int, int) {
            classes[(c.red >= rt ? 2 : 0) | (c.green >= gt ? 1 : 0)].add(c);
        });
        const ClassSums& neither = classes[0];
        const ClassSums& greenOnly = classes[1];
        const ClassSums& redOnly = classes[2];
        const ClassSums& both = classes[3];
        const std::int32_t redPositive = both.count + redOnly.count;
        if (redPositive == 0) {
            ++withoutSpot;
            rec.hasPositiveSpot = 0;
        } else {
            rec.hasPositiveSpot = 1;
        }
        // Integer means, truncated (the green spot means are real quotients).
        const std::int32_t positiveMean = (both.red + redOnly.red) / std::max(redPositive, 1);
        const std::int32_t negativeMean =
            (neither.red + greenOnly.red) / std::max(neither.count + greenOnly.count, 1);

        using enum Quantity;
        MethodValues& v = rec.methodValues;
        const float spot = static_cast<float>(positiveMean) - static_cast<float>(negativeMean);
        v[Centromere][Method::SpotIntensity] = spot < 0.0f ? 0.0f : spot;
        v[Centromere][Method::SpotArea] = static_cast<float>(redPositive);
        v[Dna][Method::SpotArea] = static_cast<float>(both.count + redOnly.count + greenOnly.count + neither.count);
        v[Centromere][Method::SpotIntegral] = v[Centromere][Method::SpotIntensity] * v[Centromere][Method::SpotArea];
        for (const Method m : kSpotMethods)
            v[CentromereOverDna][m] = v[Centromere][m] / v[Dna][m];

        for (const Method m : kColocalizationMethods) {
            // X of a class: what this view counts of it.
            const auto x = [m](const ClassSums& c) { return c.in(m); };
            v[RedPositive][m] = static_cast<float>(x(both) + x(redOnly));
            v[GreenPositive][m] = static_cast<float>(x(both) + x(greenOnly));
            v[AllPixels][m] = static_cast<float>(x(both) + x(redOnly) + x(greenOnly) + x(neither));
            v[RedDoublePositive][m] = static_cast<float>(x(both));
            v[GreenDoublePositive][m] = static_cast<float>(x(both));
            v[ColocalizationOfAll][m] = v[RedDoublePositive][m] / v[AllPixels][m] * 100.0f;
            v[ColocalizationOfRedPositive][m] =
                v[RedPositive][m] > 0.0f ? v[RedDoublePositive][m] / v[RedPositive][m] * 100.0f : 0.0f;
            v[ColocalizationOfGreenPositive][m] =
                v[GreenPositive][m] > 0.0f ? v[GreenDoublePositive][m] / v[GreenPositive][m] * 100.0f : 0.0f;
            const float notNegative = v[AllPixels][m] - static_cast<float>(x(neither));
            v[ColocalizationExcludingDoubleNegative][m] =
                notNegative > 0.0f ? v[RedDoublePositive][m] / notNegative * 100.0f : 0.0f;
        }
        for (const Method m : kMethods) {
            v[CentromereOverDna][m] = v[Centromere][m] / v[Dna][m];
            v[TelomereOverDna][m] = v[Telomere][m] / v[Dna][m];
        }
        // The green measurement divides by the centromere values it finds, which are
        // those of the previous red measurement (none at all before the first one), so
        // the ratio is made again from the values both measurements hold now.
        for (const Method m : kSpotMethods)
            v[TelomereOverCentromere][m] = v[Telomere][m] / v[Centromere][m];
    });
}

int SpotAnalysis::CheckGreenSpots(const AnalysedView& view)
{
    return check(view, Channel::Green);
}

int SpotAnalysis::CheckRedSpots(const AnalysedView& view)
{
    return check(view, Channel::Red);
}

int SpotAnalysis::check(const AnalysedView& view, Channel channel)
{
    AnalysisState& s = state_;
    const bool green = channel == Channel::Green;
    std::int32_t& autoDecrement = green ? s.greenAutoDecrement : s.redAutoDecrement;
    float& offset = green ? s.thresholdGreen : s.thresholdRed;
    const std::int16_t probeColor = green ? kColorGreen : kColorRed;

    // The dialogs leave the main window usable: no click may start a selection meanwhile.
    AnalysisEngine::BusyScope busy(engine_);
    autoDecrement = 0;
    if (!green)
        s.redAcceptAsIs = 0;
    // Shown from the first automatic decrement until a dialog or the end of the check.
    std::unique_ptr<WaitCursor> waitCursor;
    for (;;) {
        std::int16_t countA = 0;
        std::int16_t countB = 0;
        if (green) {
            MeasureGreenSpots(kGroupA, s.lastNucleiA, s.nucleiA, countA);
            MeasureGreenSpots(kGroupB, s.lastNucleiB, s.nucleiB, countB);
        } else {
            MeasureRedAndColocalization(kGroupA, s.lastNucleiA, s.nucleiA, countA);
            MeasureRedAndColocalization(kGroupB, s.lastNucleiB, s.nucleiB, countB);
        }
        if (countA == 0 && countB == 0)
            return 1;
        if (s.centromereColor != probeColor && s.telomereColor != probeColor)
            return 1;

        QString& message = green ? greenSpotMessage_ : redSpotMessage_;
        message = spotMessage(countA, countB,
                              green ? "\nappears to have no green positive spot."
                                    : "\nappears to have no Red positive spot.");

        if (autoDecrement == 0 && s.lastSelectionOk) {
            waitCursor.reset();
            const UserPrompts::SpotCheckChoice choice =
                green ? engine_.prompts().greenThresholdTooHigh(message)
                      : engine_.prompts().redThresholdTooHigh(message);
            switch (choice) {
            case UserPrompts::SpotCheckChoice::LowerByHand:
                return 0;
            case UserPrompts::SpotCheckChoice::AcceptAsIs:
                if (!green) {
                    s.redAcceptAsIs = 1;
                    return 1;
                }
                return 0;  // the green dialog has no such button: its OK
            case UserPrompts::SpotCheckChoice::AutoDecrement:
                autoDecrement = 1;
                break;
            case UserPrompts::SpotCheckChoice::Reject:
                rejectNucleiWithoutSpot(view);
                break;
            }
        }
        if (!autoDecrement)
            return 1;
        if (!waitCursor)
            waitCursor = std::make_unique<WaitCursor>(engine_.prompts());
        // Above the channel's range no pixel is positive, and a large offset (or not a
        // number) is not even changed by the step: start from the top of the range, so
        // the passes end within 128 whatever the offset was.
        if (!(offset <= kMaxThreshold))
            offset = kMaxThreshold;
        offset -= 2.0f;
        if (offset <= 0.0f) {
            offset = 0.0f;
            autoDecrement = 0;
        }
    }
}

QString SpotAnalysis::spotMessage(std::int16_t countA, std::int16_t countB,
                                  const char* ending) const
{
    const AnalysisState& s = state_;
    QString text;
    const auto listGroup = [&text](const NucleiRecord* table, int last) {
        for (int i = 0; i <= std::min(last, kMaxNuclei - 1); ++i)
            if (table[i].hasPositiveSpot == 0)
                text += QStringLiteral("#") + QString::number(i) + QLatin1Char(' ');
    };
    if (countA > 0)
        text += QStringLiteral("Group A: ");
    listGroup(s.nucleiA, s.lastNucleiA);
    if (countB > 0)
        text += QStringLiteral("\nand\nGroup B: ");
    listGroup(s.nucleiB, s.lastNucleiB);
    text += QString::fromLatin1(ending);
    return text;
}

void SpotAnalysis::rejectNucleiWithoutSpot(const AnalysedView& view)
{
    AnalysisState& s = state_;
    // Walking down keeps the walk valid: a removal moves the group's last record,
    // already looked at, into the freed slot.
    for (const int groupCode : {kGroupA, kGroupB}) {
        NucleiRecord* table = s.group(groupCode);
        const std::int32_t* last = s.lastIndex(groupCode);
        for (int i = std::min(*last, kMaxNuclei - 1); i >= 0; --i) {
            if (i <= *last && table[i].hasPositiveSpot == 0)
                engine_.tracing().DeselectNuclei(view, groupCode, i);
        }
    }
}

}  // namespace zelvora
