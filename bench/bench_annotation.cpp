// The annotation kit on a 1280 x 1280 image with 120 nucleus tags: a redraw of the
// view at 125 % (pixels and tags), Cut of every tag followed by Undo, and the tags of
// a group of 60 deleted and made again, as the removal of a nucleus does.

#include "core/NucleusTags.h"
#include "bench/SelectedField.h"
#include "platform/annotation/AnnotationKit.h"
#include "platform/imaging/ImageLibrary.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace annotation;

constexpr int kSide = 1280;
constexpr int kTags = 120;

// An image with a nucleus tag every 100 pixels or so, made as the program makes its
// tags.
imaging::ImageHandle taggedImage(std::vector<MarkHandle>& tags)
{
    QImage pixels(kSide, kSide, QImage::Format_BGR888);
    pixels.fill(Qt::darkBlue);
    imaging::ImageHandle image = 0;
    if (imaging::ImageCreate(pixels, image) != 0)
        return 0;
    for (int i = 0; i < kTags; ++i) {
        const MarkAttributes tag = zelvora::NucleusTags::TagAttributes(50 + (i % 12) * 100, 50 + (i / 12) * 120, 1);
        MarkHandle mark = kNoMark;
        if (ANN_mark_create(image, tag, mark) != 0 ||
            ANN_mark_block_create(image, mark, block_name::kText, zelvora::NucleusTags::TagText(i % 60)) != 0)
            return 0;
        tags.push_back(mark);
    }
    return image;
}

void BM_DrawTags(benchmark::State& bench)
{
    std::vector<MarkHandle> tags;
    const imaging::ImageHandle image = taggedImage(tags);
    QRect rect(0, 0, 1600, 1000);
    if (image == 0 || imaging::DisplaySetZoom(image, 125, rect) != 0) {
        bench.SkipWithError("the image could not be made");
        return;
    }
    QImage device(rect.size(), QImage::Format_RGB32);
    for (auto _ : bench) {
        QPainter painter(&device);
        if (imaging::DisplayDrawImage(image, painter) != 0) {
            bench.SkipWithError("drawing failed");
            break;
        }
    }
    (void)imaging::ImageDelete(image);
}
BENCHMARK(BM_DrawTags)->Unit(benchmark::kMillisecond);

void BM_CutAndUndoAllTags(benchmark::State& bench)
{
    std::vector<MarkHandle> tags;
    const imaging::ImageHandle image = taggedImage(tags);
    if (image == 0) {
        bench.SkipWithError("the image could not be made");
        return;
    }
    for (auto _ : bench) {
        if (ANN_edit_cut(image, tags) != 0 || ANN_edit_undo(image) != 0) {
            bench.SkipWithError("cut or undo failed");
            break;
        }
    }
    (void)imaging::ImageDelete(image);
}
BENCHMARK(BM_CutAndUndoAllTags)->Unit(benchmark::kMicrosecond);

void BM_RebuildGroupTags(benchmark::State& bench)
{
    // The field's tracing made the tags.
    zelvora::bench::SelectedField field("bench_annotation");
    zelvora::NucleusTags& tags = field.engine->tags();
    const zelvora::AnalysedView view = field.analysedView();
    std::int32_t marks = 0;
    if (field.state->lastNucleiA != 59 || ANN_mark_count(field.image, marks) != 0 || marks != 120) {
        bench.SkipWithError("the field has not 60 tagged nuclei in each group");
        return;
    }
    for (auto _ : bench) {
        tags.DeleteGroupTags(view, zelvora::kGroupA);
        tags.RebuildGroupTags(view, zelvora::kGroupA);
    }
    if (ANN_mark_count(field.image, marks) != 0 || marks != 120)
        bench.SkipWithError("tags were lost or left over");
}
BENCHMARK(BM_RebuildGroupTags)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
