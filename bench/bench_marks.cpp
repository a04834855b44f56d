// Drawing 120 annotation marks of mixed types (shapes, lines, text, notes, arrows,
// rulers, protractors, an embedded picture) on a 1280 x 1280 image at 125 %: the
// marks alone, and the whole view (pixels and marks) as the image library draws it.

#include "platform/annotation/AnnotationKit.h"
#include "platform/annotation/ImageMarks.h"
#include "platform/annotation/MarkPainter.h"
#include "platform/annotation/TextBlock.h"
#include "platform/imaging/ImageLibrary.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

using namespace annotation;

// Side of the square image in pixels; at 125 % the device is 1600 pixels a side.
constexpr int kSide = 1280;
constexpr int kMarks = 120;

// Appends each value as four bytes, least significant first, the sign kept through the unsigned
// cast: 0x00180001 gives 01 00 18 00 and -1 gives ff ff ff ff.
QByteArray int32s(std::initializer_list<std::int32_t> values)
{
    QByteArray bytes;
    for (const std::int32_t v : values)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(static_cast<char>((static_cast<std::uint32_t>(v) >> shift) & 0xff));
    return bytes;
}

// A 32 x 32 picture of 24 bits as a packed bitmap.
QByteArray picture()
{
    // Ten header values (40 bytes), then the pixels; the sixth value, 32 * 32 * 3 = 3,072, matches
    // the pixel bytes appended below.
    QByteArray bytes = int32s({40, 32, 32, 0x00180001, 0, 32 * 32 * 3, 2835, 2835, 0, 0});
    for (int i = 0; i < 32 * 32; ++i)
        bytes.append(QByteArray::fromRawData(i % 7 == 0 ? "\x00\xff\xff" : "\xff\x80\x00", 3));
    return bytes;
}

std::vector<Mark> mixedMarks()
{
    // The 20 type codes are used in turn, so the 120 marks give each type six times.
    constexpr std::array<std::int32_t, 20> kTypes = {1, 3, 4, 5, 6, 7, 8, 9, 10, 500,
                                                     501, 502, 504, 505, 506, 510, 511, 512, 513, 514};
    const QByteArray star = int32s({6, 6, 8, 42, 60, 80, 40, 20, 20, 80, 72, 42, 8, 42});
    std::vector<Mark> marks;
    for (int i = 0; i < kMarks; ++i) {
        Mark mark;
        MarkAttributes& a = mark.attributes;
        a.markType = kTypes[static_cast<std::size_t>(i) % kTypes.size()];
        // A grid of 12 columns 105 apart and 10 rows 125 apart, each mark 81 square: mark 119
        // spans 1175 to 1256 across and 1145 to 1226 down, inside the image.
        a.left = 20 + (i % 12) * 105;
        a.top = 20 + (i / 12) * 125;
        a.right = a.left + 81;
        a.bottom = a.top + 81;
        a.primaryColor = MarkColour::fromRgb(255, 0, 0);
        a.secondaryColor = MarkColour::fromRgb(255, 255, 0);
        a.lineWidth = 2;
        a.font.height = -15;
        a.font.weight = 400;
        a.font.setFaceName("Arial");
        a.visible = 1;
        a.highlight = a.markType == mark_type::kHighlighter ? 1 : 0;
        // Each type gets the blocks it is drawn from: packed int32 values under the mark-data
        // name, text, or the picture; types with no case of their own get a text block.
        switch (a.markType) {
        case mark_type::kEmbeddedImage:
            mark.setBlock(block_name::kDib, picture());
            break;
        case mark_type::kStraightLine:
            mark.setBlock(block_name::kMarkData, int32s({2, 2, 80, 0, 0, 80}));
            break;
        case mark_type::kFreehandLine:
        case mark_type::kFilledPolygon:
        case mark_type::kHollowPolygon:
        case mark_type::kPolyline:
            mark.setBlock(block_name::kMarkData, star);
            break;
        case mark_type::kArrow:
            // The first value runs 0, 1, 2, 3 over successive arrows.
            mark.setBlock(block_name::kMarkData, int32s({i % 4, 15, 25, 0, 0, 0, 0, 0, 2, 2, 80, 0, 0, 80}));
            break;
        case mark_type::kRuler:
            mark.setBlock(block_name::kMarkData,
                          int32s({1000, 11811, 1000, 11811, 25, 25, 2, 0, 0, 0, 0, 80, 40, 0, 40}));
            mark.setBlock(block_name::kText, EncodeTextBlock("%d mm"));
            break;
        case mark_type::kProtractor:
            mark.setBlock(block_name::kMarkData,
                          int32s({1000, 11811, 1000, 11811, 50, 0, 0, 0, 0, 0, 0, 40, 80, 80, 40, 0}));
            break;
        case mark_type::kTextStamp:
            mark.setBlock(block_name::kText, EncodeTextBlock("Date: %x\tTime: %X", 2700));
            break;
        default:
            // The second argument runs 0, 900, 1800, 2700 over successive marks.
            mark.setBlock(block_name::kText, EncodeTextBlock("Nucleus 42", (i % 4) * 900));
            break;
        }
        marks.push_back(std::move(mark));
    }
    return marks;
}

void BM_DrawMarksOnly(benchmark::State& bench)
{
    // The marks go straight to an ImageMarks collection and PaintMarks, without the kit or any
    // pixels, so the time is that of the marks alone.
    ImageMarks marks;
    for (Mark& mark : mixedMarks())
        marks.add(std::move(mark));
    imaging::DisplayTransform transform;
    transform.scale = 1.25;
    transform.deviceRect = QRect(0, 0, kSide * 5 / 4, kSide * 5 / 4);
    transform.onScreen = true;
    // The device is filled once, so each round paints over the marks of the round before; the
    // painter is made per round, so its painting ends with the round.
    QImage device(transform.deviceRect.size(), QImage::Format_RGB32);
    device.fill(Qt::darkBlue);
    for (auto _ : bench) {
        QPainter painter(&device);
        PaintMarks(marks, painter, transform);
    }
}
BENCHMARK(BM_DrawMarksOnly)->Unit(benchmark::kMillisecond);

void BM_DrawViewWithMarks(benchmark::State& bench)
{
    QImage pixels(kSide, kSide, QImage::Format_BGR888);
    pixels.fill(Qt::darkBlue);
    imaging::ImageHandle image = 0;
    if (imaging::ImageCreate(pixels, image) != 0) {
        bench.SkipWithError("the image could not be made");
        return;
    }
    for (const Mark& mark : mixedMarks()) {
        MarkHandle handle = kNoMark;
        // made stays false after the first failure, and the && then keeps any further block of
        // that mark from being created.
        bool made = ANN_mark_create(image, mark.attributes, handle) == 0;
        for (const NamedBlock& block : mark.blocks)
            made = made && ANN_mark_block_create(image, handle, block.name, block.data) == 0;
        if (!made) {
            bench.SkipWithError("a mark could not be made");
            return;
        }
    }
    // The same 1600-pixel rect as the marks-only run, so the two times differ by the pixels and
    // the library's own work.
    QRect rect(0, 0, kSide * 5 / 4, kSide * 5 / 4);
    if (imaging::DisplaySetZoom(image, 125, rect) != 0) {
        bench.SkipWithError("the zoom could not be set");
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
BENCHMARK(BM_DrawViewWithMarks)->Unit(benchmark::kMillisecond);

}  // namespace

// Painting text needs a Qt GUI application; the offscreen platform lets it start without a display
// unless the environment has chosen one.
int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees only the program name, leaving every command-line flag for benchmark::Initialize.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
