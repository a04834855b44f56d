#pragma once
// The eleven measurement methods, the fifteen quantities a nucleus holds for each of
// them, and the kinds of method and quantity the measurement and statistics rules tell
// apart. A record's values are read and written as values[Quantity::Dna][Method::SpotArea];
// a number becomes a method only through methodAt, where it is read or chosen.

#include <array>
#include <cstddef>
#include <optional>
#include <type_traits>

namespace zelvora {

inline constexpr int kMethodCount = 11;
inline constexpr int kQuantityCount = 15;

enum class Method : int {
    // Top-Bottom: mean of the brightest share minus mean of the dimmest share of each
    // probe histogram.
    Top5Bot20 = 0,
    Top5Bot40 = 1,
    Top20Bot20 = 2,
    Top20Bot40 = 3,
    Top40Bot40 = 4,
    // Spot methods: the pixels at or above the nucleus' own spot threshold.
    SpotIntensity = 5,  // positive mean minus negative mean
    SpotArea = 6,       // number of positive pixels
    SpotIntegral = 7,   // intensity times area
    // Colocalization of the red and green positive pixels, counted by pixels (area
    // view) or summed by their red or green values.
    ColocalAreaView = 8,
    ColocalRedView = 9,
    ColocalGreenView = 10,
};

enum class Quantity : int {
    Centromere = 0,              // centromere (red) value of the method
    Telomere = 1,                // telomere (green) value
    Dna = 2,                     // DNA (blue) value: see dnaValueOf
    TelomereOverCentromere = 3,  // Telomere / Centromere
    TelomereOverDna = 4,         // Telomere / Dna
    CentromereOverDna = 5,       // Centromere / Dna
    // Colocalization methods only; each counts pixels or sums red or green values, as
    // the method's view says.
    RedPositive = 6,
    GreenPositive = 7,
    AllPixels = 8,
    RedDoublePositive = 9,
    GreenDoublePositive = 10,
    ColocalizationOfAll = 11,                    // % of all pixels
    ColocalizationOfRedPositive = 12,            // % of the red positive pixels
    ColocalizationOfGreenPositive = 13,          // % of the green positive pixels
    ColocalizationExcludingDoubleNegative = 14,  // % of the pixels not double negative
};

static_assert(static_cast<int>(Method::ColocalGreenView) + 1 == kMethodCount);
static_assert(static_cast<int>(Quantity::ColocalizationExcludingDoubleNegative) + 1 == kQuantityCount);

[[nodiscard]] constexpr int indexOf(Method m)
{
    return static_cast<int>(m);
}
[[nodiscard]] constexpr int indexOf(Quantity q)
{
    return static_cast<int>(q);
}

// The method a number names (a combo box's index, a stored number); none outside
// 0..10.
[[nodiscard]] constexpr std::optional<Method> methodAt(int index)
{
    if (index < 0 || index >= kMethodCount)
        return std::nullopt;
    return static_cast<Method>(index);
}
// One of the eleven: a Method cast from a number outside 0..10 is not, and indexes no
// table.
[[nodiscard]] constexpr bool isMethod(Method m)
{
    return methodAt(indexOf(m)).has_value();
}

[[nodiscard]] constexpr bool isTopBottom(Method m)
{
    return m >= Method::Top5Bot20 && m <= Method::Top40Bot40;
}
[[nodiscard]] constexpr bool isSpotMethod(Method m)
{
    return m >= Method::SpotIntensity && m <= Method::SpotIntegral;
}
[[nodiscard]] constexpr bool isColocalization(Method m)
{
    return m >= Method::ColocalAreaView && m <= Method::ColocalGreenView;
}

// The kinds of quantity: a channel's own value, a ratio of two channel values, and the
// colocalization counts and percentages.
[[nodiscard]] constexpr bool isChannelValue(Quantity q)
{
    return q >= Quantity::Centromere && q <= Quantity::Dna;
}
[[nodiscard]] constexpr bool isChannelRatio(Quantity q)
{
    return q >= Quantity::TelomereOverCentromere && q <= Quantity::CentromereOverDna;
}
[[nodiscard]] constexpr bool isColocalizationQuantity(Quantity q)
{
    return q >= Quantity::RedPositive && q <= Quantity::ColocalizationExcludingDoubleNegative;
}

// What a method's DNA value is: the nucleus' mean DNA value less the background, its
// pixel count, or the sum of its DNA values.
enum class DnaValue { Mean, PixelCount, Sum };
[[nodiscard]] constexpr DnaValue dnaValueOf(Method m)
{
    switch (m) {
    case Method::SpotArea:
    case Method::ColocalAreaView:
        return DnaValue::PixelCount;
    case Method::SpotIntegral:
    case Method::ColocalRedView:
    case Method::ColocalGreenView:
        return DnaValue::Sum;
    default:
        return DnaValue::Mean;
    }
}

inline constexpr std::array<Method, kMethodCount> kMethods{
    Method::Top5Bot20,     Method::Top5Bot40,       Method::Top20Bot20,     Method::Top20Bot40,
    Method::Top40Bot40,    Method::SpotIntensity,   Method::SpotArea,       Method::SpotIntegral,
    Method::ColocalAreaView, Method::ColocalRedView, Method::ColocalGreenView};
inline constexpr std::array<Method, 5> kTopBottomMethods{Method::Top5Bot20, Method::Top5Bot40, Method::Top20Bot20,
                                                         Method::Top20Bot40, Method::Top40Bot40};
inline constexpr std::array<Method, 3> kSpotMethods{Method::SpotIntensity, Method::SpotArea, Method::SpotIntegral};
inline constexpr std::array<Method, 3> kColocalizationMethods{Method::ColocalAreaView, Method::ColocalRedView,
                                                              Method::ColocalGreenView};

inline constexpr std::array<Quantity, kQuantityCount> kQuantities{
    Quantity::Centromere,
    Quantity::Telomere,
    Quantity::Dna,
    Quantity::TelomereOverCentromere,
    Quantity::TelomereOverDna,
    Quantity::CentromereOverDna,
    Quantity::RedPositive,
    Quantity::GreenPositive,
    Quantity::AllPixels,
    Quantity::RedDoublePositive,
    Quantity::GreenDoublePositive,
    Quantity::ColocalizationOfAll,
    Quantity::ColocalizationOfRedPositive,
    Quantity::ColocalizationOfGreenPositive,
    Quantity::ColocalizationExcludingDoubleNegative};

// The four colocalization percentages, in the order the tables show them.
inline constexpr std::array<Quantity, 4> kColocalizationPercentages{
    Quantity::ColocalizationOfAll, Quantity::ColocalizationOfRedPositive, Quantity::ColocalizationOfGreenPositive,
    Quantity::ColocalizationExcludingDoubleNegative};

// The method names, as the status bar, the Statistic Summary and the reports show them.
inline constexpr std::array<const char*, kMethodCount> kMethodNames{
    "Top5-Bot20",       "Top5-Bot40",      "Top20-Bot20",      "Top20-Bot40",
    "Top40-Bot40",      "spot_intensity",  "spot_area",        "spot integral",
    "colocal AreaView", "colocal RedView", "colocal GreenView"};
[[nodiscard]] constexpr const char* methodName(Method m)
{
    return kMethodNames[static_cast<std::size_t>(indexOf(m))];
}

// The values of one nucleus, quantity by method. Laid out exactly as
// float[kQuantityCount][kMethodCount]: records are copied and compared byte-wise.
struct MethodValues {
    struct Row {
        float byMethod[kMethodCount];

        [[nodiscard]] constexpr float& operator[](Method m) { return byMethod[indexOf(m)]; }
        [[nodiscard]] constexpr const float& operator[](Method m) const { return byMethod[indexOf(m)]; }
    };
    Row byQuantity[kQuantityCount];

    [[nodiscard]] constexpr Row& operator[](Quantity q) { return byQuantity[indexOf(q)]; }
    [[nodiscard]] constexpr const Row& operator[](Quantity q) const { return byQuantity[indexOf(q)]; }
};

static_assert(sizeof(MethodValues) == sizeof(float[kQuantityCount][kMethodCount]));
static_assert(alignof(MethodValues) == alignof(float));
static_assert(std::is_trivially_copyable_v<MethodValues> && std::is_standard_layout_v<MethodValues>);

// A value of every quantity of every method, method by quantity (the A/B ratios and
// their errors). Laid out exactly as float[kMethodCount][kQuantityCount].
struct QuantityValues {
    struct Row {
        float byQuantity[kQuantityCount];

        [[nodiscard]] constexpr float& operator[](Quantity q) { return byQuantity[indexOf(q)]; }
        [[nodiscard]] constexpr const float& operator[](Quantity q) const { return byQuantity[indexOf(q)]; }
    };
    Row byMethod[kMethodCount];

    [[nodiscard]] constexpr Row& operator[](Method m) { return byMethod[indexOf(m)]; }
    [[nodiscard]] constexpr const Row& operator[](Method m) const { return byMethod[indexOf(m)]; }
};

static_assert(sizeof(QuantityValues) == sizeof(float[kMethodCount][kQuantityCount]));
static_assert(std::is_trivially_copyable_v<QuantityValues> && std::is_standard_layout_v<QuantityValues>);

// Every method and every quantity has one kind, and the method tables list each method
// once, in order.
static_assert([] {
    for (int i = 0; i < kMethodCount; ++i) {
        const Method m = kMethods[static_cast<std::size_t>(i)];
        if (indexOf(m) != i || int(isTopBottom(m)) + int(isSpotMethod(m)) + int(isColocalization(m)) != 1)
            return false;
    }
    for (int i = 0; i < kQuantityCount; ++i)
        if (indexOf(kQuantities[static_cast<std::size_t>(i)]) != i)
            return false;
    for (const Method m : kTopBottomMethods)
        if (!isTopBottom(m))
            return false;
    for (const Method m : kSpotMethods)
        if (!isSpotMethod(m))
            return false;
    for (const Method m : kColocalizationMethods)
        if (!isColocalization(m))
            return false;
    for (const Quantity q : kQuantities)
        if (int(isChannelValue(q)) + int(isChannelRatio(q)) + int(isColocalizationQuantity(q)) != 1)
            return false;
    for (const Quantity q : kColocalizationPercentages)
        if (!isColocalizationQuantity(q))
            return false;
    return kTopBottomMethods.size() + kSpotMethods.size() + kColocalizationMethods.size() == kMethods.size();
}());

}  // namespace zelvora
