// The image tools on a full-size colour image: rotating and flipping replace every
// pixel, and the user waits for the redraw after them.

#include "platform/imaging/ImageLibrary.h"
#include "tests/support/SyntheticImage.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zelvora;

constexpr int kSize = 1280;

struct FullImage {
    FullImage() : image(test::createImage(test::makeNucleusField(kSize, kSize, 120, 2024).image)) {}
    ~FullImage() { (void)imaging::ImageDelete(image); }
    FullImage(const FullImage&) = delete;
    FullImage& operator=(const FullImage&) = delete;
    imaging::ImageHandle image;
};

// A square image turns into one of the same size, so every run turns it again.
void BM_Rotate90(benchmark::State& run)
{
    const FullImage field;
    for (auto _ : run) {
        if (imaging::ImageRotate(field.image, 1) != 0)
            run.SkipWithError("rotate failed");
        benchmark::ClobberMemory();
    }
    run.SetItemsProcessed(run.iterations() * kSize * kSize);
}
BENCHMARK(BM_Rotate90)->Unit(benchmark::kMillisecond);

// Both directions in turn, as the two flip commands.
void BM_Flip(benchmark::State& run)
{
    const FullImage field;
    int mode = 0;
    for (auto _ : run) {
        if (imaging::ImageFlip(field.image, mode) != 0)
            run.SkipWithError("flip failed");
        mode ^= 1;
        benchmark::ClobberMemory();
    }
    run.SetItemsProcessed(run.iterations() * kSize * kSize);
}
BENCHMARK(BM_Flip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
