/*
 * Builds synthetic 24-bit BGR test images and places seeded, non-overlapping nuclei on them. Each
 * shape method gives fillChannel a bounding box and an inside test. fillChannel clips the box to
 * the image and writes one role's byte through setChannel, which also skips pixels outside the
 * image and clamps values to 0..255. Role-to-byte offsets are read at each write, so
 * channelOffsets affects only what is drawn after it. The field makers draw every random choice
 * from one mt19937 seeded by the caller, so the same seed and size give the same field.
 */
#include "tests/support/SyntheticImage.h"

#include <algorithm>
#include <random>

namespace zelvora::test {

namespace {

// The standard engines give the same numbers everywhere; the standard
// distributions do not, so values are drawn by plain modulo.
int draw(std::mt19937& rng, int lo, int hi)
{
    // The range is inclusive at both ends: draw(rng, -10, 10) takes rng() % 21 and adds -10,
    // giving -10..10.
    return lo + static_cast<int>(rng() % static_cast<std::uint32_t>(hi - lo + 1));
}

std::uint8_t clampByte(int v)
{
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

}  // namespace

SyntheticImage::SyntheticImage(int width, int height) : image_(width, height, QImage::Format_BGR888)
{
    image_.fill(Qt::black);
}

SyntheticImage& SyntheticImage::channelOffsets(int dna, int telomere, int centromere)
{
    dnaOffset_ = dna;
    telomereOffset_ = telomere;
    centromereOffset_ = centromere;
    return *this;
}

void SyntheticImage::setChannel(int x, int y, int offset, int value)
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return;
    // Format_BGR888 stores three bytes per pixel, so byte 3 * x + offset of the scan line is that
    // role's channel.
    image_.scanLine(y)[3 * x + offset] = clampByte(value);
}

int SyntheticImage::channel(int x, int y, int offset) const
{
    return image_.constScanLine(y)[3 * x + offset];
}

int SyntheticImage::dnaAt(int x, int y) const { return channel(x, y, dnaOffset_); }
int SyntheticImage::telomereAt(int x, int y) const { return channel(x, y, telomereOffset_); }
int SyntheticImage::centromereAt(int x, int y) const { return channel(x, y, centromereOffset_); }

SyntheticImage& SyntheticImage::background(int dna, int telomere, int centromere)
{
    for (int y = 0; y < image_.height(); ++y)
        for (int x = 0; x < image_.width(); ++x)
            pixel(x, y, dna, telomere, centromere);
    return *this;
}

SyntheticImage& SyntheticImage::noise(int amplitude, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    for (int y = 0; y < image_.height(); ++y) {
        std::uint8_t* line = image_.scanLine(y);
        // Noise walks all 3 * width bytes of a line, so every channel gets its own draw whatever
        // the roles. Draws are taken in row order, which keeps one seed giving one image.
        for (int i = 0; i < 3 * image_.width(); ++i)
            line[i] = clampByte(line[i] + draw(rng, -amplitude, amplitude));
    }
    return *this;
}

SyntheticImage& SyntheticImage::pixel(int x, int y, int dna, int telomere, int centromere)
{
    setChannel(x, y, dnaOffset_, dna);
    setChannel(x, y, telomereOffset_, telomere);
    setChannel(x, y, centromereOffset_, centromere);
    return *this;
}

SyntheticImage& SyntheticImage::bytes(int x, int y, int b0, int b1, int b2)
{
    setChannel(x, y, 0, b0);
    setChannel(x, y, 1, b1);
    setChannel(x, y, 2, b2);
    return *this;
}

template <typename Inside>
void SyntheticImage::fillChannel(const QRect& bounds, int offset, int value, Inside inside)
{
    // Clipping first keeps the loops inside the image even for shapes near or past an edge.
    const QRect area = bounds.intersected(image_.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (inside(x, y))
                setChannel(x, y, offset, value);
}

SyntheticImage& SyntheticImage::rect(const QRect& area, int dna)
{
    fillChannel(area, dnaOffset_, dna, [](int, int) { return true; });
    return *this;
}

SyntheticImage& SyntheticImage::disc(QPoint centre, int radius, int dna)
{
    return ellipse(centre, radius, radius, dna);
}

SyntheticImage& SyntheticImage::ellipse(QPoint centre, int radiusX, int radiusY, int dna)
{
    // The test x²/rx² + y²/ry² ≤ 1 is multiplied through by rx²·ry² to stay in integers. With rx 4
    // and ry 2, point (4, 0) gives 64 ≤ 64 and is inside; point (4, 1) gives 80 and is outside.
    const long long rx2 = 1LL * radiusX * radiusX;
    const long long ry2 = 1LL * radiusY * radiusY;
    const QRect bounds(centre.x() - radiusX, centre.y() - radiusY, 2 * radiusX + 1, 2 * radiusY + 1);
    fillChannel(bounds, dnaOffset_, dna, [&](int x, int y) {
        const long long dx = x - centre.x();
        const long long dy = y - centre.y();
        return dx * dx * ry2 + dy * dy * rx2 <= rx2 * ry2;
    });
    return *this;
}

SyntheticImage& SyntheticImage::ring(QPoint centre, int radius, int holeRadius, int dna)
{
    const QRect bounds(centre.x() - radius, centre.y() - radius, 2 * radius + 1, 2 * radius + 1);
    fillChannel(bounds, dnaOffset_, dna, [&](int x, int y) {
        const int dx = x - centre.x();
        const int dy = y - centre.y();
        const int d2 = dx * dx + dy * dy;
        // With radius 5 and hole 2, a pixel at d2 = 4 stays untouched, while one at d2 = 5 is
        // filled.
        return d2 <= radius * radius && d2 > holeRadius * holeRadius;
    });
    return *this;
}

SyntheticImage& SyntheticImage::uShape(const QRect& bounds, int thickness, int dna)
{
    rect(QRect(bounds.left(), bounds.top(), thickness, bounds.height()), dna);
    // right() is inclusive, so the right arm starts thickness - 1 pixels before it. With left 10,
    // width 20 (right 29) and thickness 3, the arm covers columns 27..29.
    rect(QRect(bounds.right() - thickness + 1, bounds.top(), thickness, bounds.height()), dna);
    rect(QRect(bounds.left(), bounds.bottom() - thickness + 1, bounds.width(), thickness), dna);
    return *this;
}

SyntheticImage& SyntheticImage::greenSpot(QPoint centre, int radius, int telomere)
{
    const QRect bounds(centre.x() - radius, centre.y() - radius, 2 * radius + 1, 2 * radius + 1);
    fillChannel(bounds, telomereOffset_, telomere, [&](int x, int y) {
        const int dx = x - centre.x();
        const int dy = y - centre.y();
        return dx * dx + dy * dy <= radius * radius;
    });
    return *this;
}

SyntheticImage& SyntheticImage::redSpot(QPoint centre, int radius, int centromere)
{
    const QRect bounds(centre.x() - radius, centre.y() - radius, 2 * radius + 1, 2 * radius + 1);
    fillChannel(bounds, centromereOffset_, centromere, [&](int x, int y) {
        const int dx = x - centre.x();
        const int dy = y - centre.y();
        return dx * dx + dy * dy <= radius * radius;
    });
    return *this;
}

NucleusField makeNucleusField(int width, int height, int count, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    SyntheticImage image(width, height);
    image.background(16, 12, 12);

    // Radii scale with the field: 18..34 on a 1280 x 1280 field.
    const int maxRadius = std::clamp(std::min(width, height) / 37, 3, 34);
    const int minRadius = std::max(2, maxRadius / 2 + 1);
    constexpr int kGap = 4;

    NucleusField field;
    // The attempt cap of 200 per nucleus lets a crowded field stop with fewer nuclei instead of
    // looping.
    for (int attempt = 0; attempt < 200 * count && static_cast<int>(field.centres.size()) < count; ++attempt) {
        const int rx = draw(rng, minRadius, maxRadius);
        // ry lies between about two thirds of rx and rx. tall then swaps the axes, so ellipses lie
        // either way.
        const int ry = draw(rng, std::max(minRadius, rx * 2 / 3), rx);
        const bool tall = draw(rng, 0, 1) == 1;
        const int radius = std::max(rx, ry);
        // A nucleus that cannot fit with kGap on both sides is skipped before its centre is drawn,
        // which keeps each centre range non-empty.
        if (width < 2 * (radius + kGap) + 1 || height < 2 * (radius + kGap) + 1)
            continue;
        const QPoint centre(draw(rng, radius + kGap, width - 1 - radius - kGap),
                            draw(rng, radius + kGap, height - 1 - radius - kGap));
        const bool clear = std::none_of(field.centres.begin(), field.centres.end(), [&](const QPoint& other) {
            // radii runs parallel to centres, so the pointer difference gives the radius of the
            // same nucleus.
            const auto i = &other - field.centres.data();
            const int reach = radius + field.radii[i] + kGap;
            const QPoint d = other - centre;
            return d.x() * d.x() + d.y() * d.y() < reach * reach;
        });
        if (!clear)
            continue;

        const int dna = draw(rng, 110, 210);
        image.ellipse(centre, tall ? ry : rx, tall ? rx : ry, dna);
        // Spot centres lie within ±inner of the nucleus centre, half its smaller half-axis.
        const int inner = std::max(1, std::min(rx, ry) / 2);
        for (int s = draw(rng, 1, 3); s > 0; --s)
            image.greenSpot(centre + QPoint(draw(rng, -inner, inner), draw(rng, -inner, inner)), 2,
                            draw(rng, 150, 240));
        for (int s = draw(rng, 1, 2); s > 0; --s)
            image.redSpot(centre + QPoint(draw(rng, -inner, inner), draw(rng, -inner, inner)), 2,
                          draw(rng, 150, 240));
        field.centres.push_back(centre);
        field.radii.push_back(radius);
    }
    // Noise is added after all shapes, so it spreads the nucleus and background DNA values alike.
    image.noise(10, seed ^ 0x9e3779b9u);
    field.image = image.image();
    return field;
}

NucleusField makeLargeNucleusField(std::uint32_t seed)
{
    std::mt19937 rng(seed);
    constexpr int kSide = 360;
    constexpr int kRadius = 170;
    const QPoint centre(kSide / 2, kSide / 2);
    SyntheticImage image(kSide, kSide);
    image.background(16, 12, 12);
    // A radius of 170 on a 360 side leaves a 10-pixel margin. The green spot of the same radius
    // sets telomere over the whole disc.
    image.disc(centre, kRadius, 250);
    image.greenSpot(centre, kRadius, 200);
    for (int s = 0; s < 4; ++s)
        image.redSpot(centre + QPoint(draw(rng, -100, 100), draw(rng, -100, 100)), 6, draw(rng, 150, 240));
    image.noise(5, seed ^ 0x9e3779b9u);
    return NucleusField{image.image(), {centre}, {kRadius}};
}

imaging::ImageHandle createImage(const QImage& pixels)
{
    imaging::ImageHandle handle = 0;
    // A nonzero status from ImageCreate gives 0 rather than a partly set handle.
    if (imaging::ImageCreate(pixels, handle) != 0)
        return 0;
    return handle;
}

}  // namespace zelvora::test
