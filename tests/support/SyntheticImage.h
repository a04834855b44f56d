#pragma once
// Synthetic microscope images made in code: a 24-bit image (bytes blue, green, red
// as stored) with a background, seeded noise, nuclei of DNA stain (discs, ellipses,
// rings with a hole, U shapes) and telomere and centromere spots inside them.
// Channel values are given by role (DNA, telomere, centromere); by default DNA is
// the blue byte, telomere the green one and centromere the red one.

#include "platform/imaging/ImageLibrary.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <vector>

namespace zelvora::test {

class SyntheticImage {
public:
    SyntheticImage(int width, int height);

    // Byte index (0 blue, 1 green, 2 red) of each role in a stored pixel.
    SyntheticImage& channelOffsets(int dna, int telomere, int centromere);

    // Every pixel gets these values.
    SyntheticImage& background(int dna, int telomere = 0, int centromere = 0);
    // Adds noise in [-amplitude, amplitude] to every channel of every pixel, clamped
    // to 0..255; the same seed gives the same image.
    SyntheticImage& noise(int amplitude, std::uint32_t seed);
    // One pixel with all three values.
    SyntheticImage& pixel(int x, int y, int dna, int telomere = 0, int centromere = 0);
    // Raw bytes of one pixel as stored (blue, green, red), whatever the roles.
    SyntheticImage& bytes(int x, int y, int b0, int b1, int b2);

    // Nuclei: only the DNA value is set; the probes keep what was there.
    SyntheticImage& rect(const QRect& area, int dna);
    SyntheticImage& disc(QPoint centre, int radius, int dna);
    SyntheticImage& ellipse(QPoint centre, int radiusX, int radiusY, int dna);
    // A disc with a hole: pixels within holeRadius of the centre keep their values.
    SyntheticImage& ring(QPoint centre, int radius, int holeRadius, int dna);
    // A U open at the top: two arms and a bottom bar of the given thickness within bounds.
    SyntheticImage& uShape(const QRect& bounds, int thickness, int dna);

    // Spots: small discs of one probe value.
    SyntheticImage& greenSpot(QPoint centre, int radius, int telomere);
    SyntheticImage& redSpot(QPoint centre, int radius, int centromere);

    [[nodiscard]] const QImage& image() const { return image_; }
    [[nodiscard]] int width() const { return image_.width(); }
    [[nodiscard]] int height() const { return image_.height(); }
    [[nodiscard]] int dnaAt(int x, int y) const;
    [[nodiscard]] int telomereAt(int x, int y) const;
    [[nodiscard]] int centromereAt(int x, int y) const;

private:
    void setChannel(int x, int y, int offset, int value);
    [[nodiscard]] int channel(int x, int y, int offset) const;
    template <typename Inside>
    void fillChannel(const QRect& bounds, int offset, int value, Inside inside);

    QImage image_;
    int dnaOffset_ = 0;
    int telomereOffset_ = 1;
    int centromereOffset_ = 2;
};

// A field of non-overlapping nuclei (discs and ellipses with a few green and red
// spots each) on a noisy background, the same for the same seed. DNA values of the
// nuclei lie in 100..220 and those of the background in 6..26, so any DNA threshold
// between 27 and 99 separates them. Fewer nuclei than asked are placed when they do
// not fit.
struct NucleusField {
    QImage image;
    std::vector<QPoint> centres;
    std::vector<int> radii;  // the larger half-axis of each nucleus
};
[[nodiscard]] NucleusField makeNucleusField(int width, int height, int count, std::uint32_t seed);

// One noisy nucleus so large (radius 170 on a 360 x 360 field, DNA and telomere values
// near 250 and 200) that its DNA and telomere sums pass 2^24: a 32-bit float sum over
// it then drops low bits, so the order of the additions shows in the result. A few
// red spots lie inside it.
[[nodiscard]] NucleusField makeLargeNucleusField(std::uint32_t seed);

// An image-library handle with these pixels (0 when the library refuses them). The
// caller deletes it with imaging::ImageDelete.
[[nodiscard]] imaging::ImageHandle createImage(const QImage& pixels);

}  // namespace zelvora::test
