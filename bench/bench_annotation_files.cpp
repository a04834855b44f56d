// Annotation files and the TIFF annotation tag: exporting and importing the marks of
// an image with 1,000 text marks, and opening a 1280 x 1280 TIFF with and without
// those marks in its annotation tag.

#include "platform/annotation/AnnotationFiles.h"
#include "platform/annotation/AnnotationKit.h"
#include "platform/annotation/KitState.h"
#include "platform/annotation/TextBlock.h"
#include "platform/imaging/ImageLibrary.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <tiffio.h>

#include <vector>

namespace {

using namespace annotation;

// Side of the square image, in pixels, for the marked images and for the written TIFF alike.
constexpr int kSide = 1280;
constexpr int kMarks = 1000;

// Builds a dark blue image with marks typed-text marks on a grid of 40 columns 30 pixels apart and
// rows 50 apart, each 20 by 12 and holding its own index as text: mark 41 sits at left 30, top 50.
// The default 1,000 fill 25 rows, the last ending at 1212, inside the side. Returns 0 when the
// image, any mark or any block fails.
imaging::ImageHandle markedImage(int marks = kMarks)
{
    QImage pixels(kSide, kSide, QImage::Format_BGR888);
    pixels.fill(Qt::darkBlue);
    imaging::ImageHandle image = 0;
    if (imaging::ImageCreate(pixels, image) != 0)
        return 0;
    for (int i = 0; i < marks; ++i) {
        MarkAttributes mark;
        mark.markType = mark_type::kTypedText;
        mark.left = (i % 40) * 30;
        mark.top = (i / 40) * 50;
        mark.right = mark.left + 20;
        mark.bottom = mark.top + 12;
        mark.primaryColor = MarkColour::fromRgb(255, 255, 0);
        mark.font.height = -7;
        mark.visible = 1;
        MarkHandle handle = kNoMark;
        if (ANN_mark_create(image, mark, handle) != 0 ||
            ANN_mark_block_create(image, handle, block_name::kText, EncodeTextBlock(QByteArray::number(i))) != 0)
            return 0;
    }
    return image;
}

void BM_ExportMarks(benchmark::State& state)
{
    QTemporaryDir dir;
    const imaging::ImageHandle image = markedImage();
    const QString path = dir.filePath(QStringLiteral("marks.ann"));
    for (auto _ : state) {
        // Removing the file first makes every round write a new file rather than meet the one left
        // by the round before.
        QFile::remove(path);
        if (ANN_file_export(image, path, 1, 0) != 0)
            state.SkipWithError("export failed");
    }
    imaging::ImageDelete(image);
}
BENCHMARK(BM_ExportMarks)->Unit(benchmark::kMillisecond);

void BM_ImportMarks(benchmark::State& state)
{
    QTemporaryDir dir;
    const imaging::ImageHandle image = markedImage();
    const QString path = dir.filePath(QStringLiteral("marks.ann"));
    // One export before timing makes the file that every round imports into the same image.
    if (ANN_file_export(image, path, 1, 0) != 0)
        state.SkipWithError("export failed");
    for (auto _ : state) {
        if (ANN_file_import(image, path, 1) != 0)
            state.SkipWithError("import failed");
    }
    // The count is taken after all rounds, so the counter shows whether repeated imports add to
    // the marks already there or replace them.
    std::int32_t count = 0;
    (void)ANN_mark_count(image, count);
    state.counters["marks"] = count;
    imaging::ImageDelete(image);
}
BENCHMARK(BM_ImportMarks)->Unit(benchmark::kMillisecond);

// A 1280 x 1280 RGB TIFF, with the annotation tag when tag is not empty.
bool writeTiff(const QString& path, const QByteArray& tag)
{
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (tiff == nullptr)
        return false;
    // Registers the annotation tag with libtiff as a custom byte field of variable count, whose
    // count is passed to TIFFSetField before the data, as the call below does.
    static const TIFFFieldInfo info[] = {{static_cast<ttag_t>(imaging::kAnnotationTiffTag), TIFF_VARIABLE2,
                                          TIFF_VARIABLE2, TIFF_BYTE, FIELD_CUSTOM, 1, 1,
                                          const_cast<char*>("Annotation")}};
    TIFFMergeFieldInfo(tiff, info, 1);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kSide);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kSide);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // 64 rows a strip splits the 1280 rows into 20 strips.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 64);
    // An empty tag writes no annotation tag at all, the case of an image with no marks.
    if (!tag.isEmpty())
        TIFFSetField(tiff, imaging::kAnnotationTiffTag, static_cast<std::uint32_t>(tag.size()), tag.constData());
    std::vector<std::uint8_t> row(static_cast<std::size_t>(kSide) * 3);
    bool ok = true;
    for (int y = 0; y < kSide && ok; ++y) {
        for (int x = 0; x < kSide * 3; ++x)
            row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(x * 7 + y);
        // TIFFWriteScanline returns 1 on success; the first failure ends the loop, and the file is
        // still closed before false is returned.
        ok = TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0) == 1;
    }
    TIFFClose(tiff);
    return ok;
}

// The marks in the tag: none (no tag), 120 (both groups full of nucleus tags) or
// 1,000. The open ends with the kit's first call, which reads the marks.
void BM_OpenTiff(benchmark::State& state)
{
    QTemporaryDir dir;
    QByteArray tag;
    // Argument 0 leaves the tag empty; otherwise an image with that many marks is made, the kit's
    // state of it becomes the tag's bytes, and the image is deleted, as only the bytes are needed.
    if (state.range(0) != 0) {
        const imaging::ImageHandle image = markedImage(static_cast<int>(state.range(0)));
        std::int32_t count = 0;
        (void)ANN_mark_count(image, count);
        tag = ImageStreamBytes(*kitState().existing(image));
        imaging::ImageDelete(image);
    }
    const QString path = dir.filePath(QStringLiteral("image.tif"));
    if (!writeTiff(path, tag))
        state.SkipWithError("cannot write the TIFF");
    // Each round loads the TIFF, counts its marks (the call that reads them from the tag) and
    // deletes the image, so rounds do not pile up images.
    for (auto _ : state) {
        imaging::ImageHandle image = 0;
        if (imaging::ImageLoadFile(path, image) != 0) {
            state.SkipWithError("open failed");
            break;
        }
        std::int32_t count = 0;
        (void)ANN_mark_count(image, count);
        benchmark::DoNotOptimize(count);
        imaging::ImageDelete(image);
    }
}
BENCHMARK(BM_OpenTiff)->Arg(0)->Arg(120)->Arg(kMarks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
