/*
 * Runs each rotate, flip and crop case on 5 x 3 test images of 1, 4, 8 and 24 bits. It checks the
 * result's size, its unchanged depth and colour table, and that every pixel came from the source
 * position the case's mapping gives. Refused arguments must fail with a single error code and
 * leave the revision as it was. A crop must keep the zoom while bringing the scroll position
 * inside the smaller image.
 */
#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ImageLibrary.h"
#include "tests/imaging/ImageTestSupport.h"
#include "tests/support/DepthImages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace imaging;
using zelvora::test::createDepthImage;
using zelvora::test::depthValue;
using zelvora::test::errorCodes;
using ::testing::ElementsAre;

namespace {

constexpr int kWidth = 5;   // not square, both odd: a swapped or shifted axis shows
constexpr int kHeight = 3;

// One operation with its expected result size and, for each result pixel, the source pixel it must
// hold, compared through depthValue.
struct TransformCase {
    std::string name;
    std::function<int(ImageHandle)> apply;
    int width;   // of the result
    int height;
    // The source pixel that result pixel (x, y) must hold.
    std::function<QPoint(int x, int y)> source;
};

// Built once in a function-local static, so the suite's range and its test names come from the
// same list.
const std::vector<TransformCase>& transformCases()
{
    // Rotation codes 1, 2 and 3 turn clockwise by 90, 180 and 270 degrees; for 90, result (0, 0)
    // comes from source (0, 2). Crop rectangles are left, top, right, bottom, inclusive: {1, 1, 3,
    // 2} keeps 3 x 2, and {2, -4, 100, 1} is clipped to columns 2 to 4 and rows 0 to 1.
    static const std::vector<TransformCase> cases = {
        {"Rotate90Clockwise", [](ImageHandle i) { return ImageRotate(i, 1); }, kHeight, kWidth,
         [](int x, int y) { return QPoint(y, kHeight - 1 - x); }},
        {"Rotate180", [](ImageHandle i) { return ImageRotate(i, 2); }, kWidth, kHeight,
         [](int x, int y) { return QPoint(kWidth - 1 - x, kHeight - 1 - y); }},
        {"Rotate270Clockwise", [](ImageHandle i) { return ImageRotate(i, 3); }, kHeight, kWidth,
         [](int x, int y) { return QPoint(kWidth - 1 - y, x); }},
        {"FlipLeftRight", [](ImageHandle i) { return ImageFlip(i, 0); }, kWidth, kHeight,
         [](int x, int y) { return QPoint(kWidth - 1 - x, y); }},
        {"FlipUpsideDown", [](ImageHandle i) { return ImageFlip(i, 1); }, kWidth, kHeight,
         [](int x, int y) { return QPoint(x, kHeight - 1 - y); }},
        {"CropInside", [](ImageHandle i) { return ImageCrop(i, PixelRect{1, 1, 3, 2}); }, 3, 2,
         [](int x, int y) { return QPoint(x + 1, y + 1); }},
        {"CropClippedToImage", [](ImageHandle i) { return ImageCrop(i, PixelRect{2, -4, 100, 1}); }, 3, 2,
         [](int x, int y) { return QPoint(x + 2, y); }},
        {"CropWholeImage", [](ImageHandle i) { return ImageCrop(i, PixelRect{0, 0, kWidth - 1, kHeight - 1}); },
         kWidth, kHeight, [](int x, int y) { return QPoint(x, y); }},
    };
    return cases;
}

// The parameter is the bit depth and an index into transformCases().
class Transform : public ::testing::TestWithParam<std::tuple<int, std::size_t>> {};

}  // namespace

TEST_P(Transform, EveryPixelLandsWhereTheOperationPutsIt)
{
    const auto [bits, index] = GetParam();
    const TransformCase& c = transformCases()[index];
    const ImageHandle image = createDepthImage(bits, kWidth, kHeight);
    ASSERT_NE(image, 0);
    std::int32_t w = 0;
    std::int32_t h = 0;
    std::int32_t b = 0;
    ASSERT_EQ(ImageGetDimensions(image, w, h, b), 0);
    ASSERT_EQ(b, bits);
    // The colour table taken before the operation must come back unchanged.
    const QList<QRgb> paletteBefore = ImageToQImage(image).colorTable();

    ASSERT_EQ(c.apply(image), 0) << c.name;

    ASSERT_EQ(ImageGetDimensions(image, w, h, b), 0);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    EXPECT_EQ(b, bits);
    EXPECT_EQ(ImageToQImage(image).colorTable(), paletteBefore);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            PixelValue pixel{};
            ASSERT_EQ(PixelRead(image, x, y, pixel), 0);
            const QPoint from = c.source(x, y);
            EXPECT_EQ(pixel, depthValue(bits, from.x(), from.y()))
                << c.name << " at (" << x << "," << y << ") from (" << from.x() << "," << from.y() << ")";
        }
    }
    (void)ImageDelete(image);
}

// Combines four depths with every case, one test per pair, named like Rotate180_8bit.
INSTANTIATE_TEST_SUITE_P(AllDepths, Transform,
                         ::testing::Combine(::testing::Values(1, 4, 8, 24),
                                            ::testing::Range<std::size_t>(0, transformCases().size())),
                         [](const auto& info) {
                             return transformCases()[std::get<1>(info.param)].name + "_" +
                                    std::to_string(std::get<0>(info.param)) + "bit";
                         });

TEST(TransformErrors, RefusedArgumentsLeaveTheImageAsItWas)
{
    struct Case {
        const char* name;
        std::function<int(ImageHandle)> apply;
        int code;
    };
    const std::vector<Case> cases = {
        {"crop right of the image", [](ImageHandle i) { return ImageCrop(i, PixelRect{kWidth, 0, kWidth + 3, 2}); },
         error::kRectOutsideImage},
        {"crop above the image", [](ImageHandle i) { return ImageCrop(i, PixelRect{0, -5, 4, -1}); },
         error::kRectOutsideImage},
        {"crop with right left of left", [](ImageHandle i) { return ImageCrop(i, PixelRect{3, 0, 1, 2}); },
         error::kRectOutsideImage},
        {"rotate code 0", [](ImageHandle i) { return ImageRotate(i, 0); }, error::kRotationInvalid},
        {"rotate code 4", [](ImageHandle i) { return ImageRotate(i, 4); }, error::kRotationInvalid},
        {"flip mode 2", [](ImageHandle i) { return ImageFlip(i, 2); }, error::kBadArgument},
    };
    for (const Case& c : cases) {
        const ImageHandle image = createDepthImage(24, kWidth, kHeight);
        const std::uint64_t revision = ImageGetRevision(image);
        // Each refused call returns 1, lists only its own code and must leave the revision
        // unchanged.
        EXPECT_EQ(c.apply(image), 1) << c.name;
        EXPECT_THAT(errorCodes(), ElementsAre(c.code)) << c.name;
        EXPECT_EQ(ImageGetRevision(image), revision) << c.name;
        (void)ImageDelete(image);
    }
    // Handle 0 is refused with kInvalidHandle rather than kBadArgument.
    EXPECT_EQ(ImageRotate(0, 1), 1);
    EXPECT_THAT(errorCodes(), ElementsAre(error::kInvalidHandle));
}

TEST(TransformDisplay, KeepsTheZoomAndKeepsTheScrollPositionInsideTheNewSize)
{
    // A 40 x 10 image is zoomed to 200 percent and scrolled before being cropped to 10 x 10.
    const ImageHandle image = createDepthImage(24, 40, 10);
    QRect rect(0, 0, 20, 20);
    ASSERT_EQ(DisplaySetZoom(image, 200, rect), 0);
    ASSERT_EQ(DisplayScroll(image, 0, 0, 30), 0);
    ASSERT_EQ(ImageCrop(image, PixelRect{0, 0, 9, 9}), 0);
    int zoom = 0;
    ASSERT_EQ(DisplayGetZoom(image, zoom), 0);
    EXPECT_EQ(zoom, 200);
    // scrollX must come down to at most 9 once the image is ten columns wide.
    EXPECT_LE(DisplayGetTransform(image).scrollX, 9);
    (void)ImageDelete(image);
}
