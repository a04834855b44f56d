/*
 * Prints a 10 x 20 pattern image with PrintImageToDevice onto a QPainter after fitting it to a
 * page rectangle. The tests check that the progress callback reports once per band with a rising
 * percentage, that a false return stops the job, and that the mark painter sees the print
 * transform. They also check that a PDF writer works as a device, and that an inactive painter or
 * an empty rectangle is refused. Callbacks set by a test are cleared in TearDown so they do not
 * reach the next test.
 */
#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ImageLibrary.h"
#include "tests/imaging/ImageTestSupport.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace imaging;
using zelvora::test::errorCodes;
using zelvora::test::patternColour;
using zelvora::test::patternImage;
using ::testing::ElementsAre;

namespace {

constexpr QRgb kPaper = 0xffffffff;

class Print : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 20 rows: 16 bands of one or two rows
        ASSERT_EQ(ImageCreate(patternImage(10, 20), image), 0);
        // DisplayFitRect shrinks the 100 x 240 page to the image's 1:2 shape: 100 x 200 at scale
        // 10, centred with 20 rows above and below.
        QRect page(0, 0, 100, 240);
        ASSERT_EQ(DisplayFitRect(image, page, 1), 0);
        ASSERT_EQ(page, QRect(0, 20, 100, 200));
        ASSERT_EQ(DisplaySetDeviceRect(image, page), 0);
    }
    void TearDown() override
    {
        PrintSetProgressCallback({});
        DisplaySetMarkPainter({});
        (void)ImageDelete(image);
    }

    // Paints onto a fresh white 100 x 240 page, so any area left untouched reads as kPaper.
    int printInto(QImage& paper)
    {
        paper = QImage(100, 240, QImage::Format_RGB32);
        paper.fill(kPaper);
        QPainter painter(&paper);
        return PrintImageToDevice(image, painter);
    }

    ImageHandle image = 0;
};

}  // namespace

TEST_F(Print, DrawsTheWholeImageInBandsReportingProgress)
{
    std::vector<int> percents;
    std::vector<int> totals;
    PrintSetProgressCallback([&](int percent, int total) {
        percents.push_back(percent);
        totals.push_back(total);
        return true;
    });
    QImage paper;
    ASSERT_EQ(printInto(paper), 0);
    // One callback per band; the first reports 100 / kPrintBands in integer division and the last
    // reports exactly 100.
    ASSERT_EQ(percents.size(), static_cast<std::size_t>(kPrintBands));
    EXPECT_EQ(percents.front(), 100 / kPrintBands);
    EXPECT_EQ(percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    // every call knows how many calls the job makes
    EXPECT_EQ(std::count(totals.begin(), totals.end(), kPrintBands), kPrintBands);
    // each image pixel is a 10 x 10 block of the page, below a 20-row margin
    for (const QPoint pixel : {QPoint(0, 0), QPoint(9, 19), QPoint(4, 11), QPoint(7, 3)}) {
        // Adding 5 samples the middle of each 10 x 10 block, away from its edges.
        EXPECT_EQ(paper.pixel(pixel.x() * 10 + 5, 20 + pixel.y() * 10 + 5), patternColour(pixel.x(), pixel.y()));
    }
    // The margins above and below the image stay white.
    EXPECT_EQ(paper.pixel(50, 10), kPaper);
    EXPECT_EQ(paper.pixel(50, 230), kPaper);
    // the page layout is not the screen's: the display rectangle is left as set
    QRect rect;
    ASSERT_EQ(DisplayGetDeviceRect(image, rect), 0);
    EXPECT_EQ(rect, QRect(0, 20, 100, 200));
}

TEST_F(Print, AStopFromTheCallbackEndsTheJobAsInterrupted)
{
    int calls = 0;
    // Returns false on its third call, which stops the job before the rest of the bands.
    PrintSetProgressCallback([&](int, int) { return ++calls < 3; });
    QImage paper;
    const int count = printInto(paper);
    // The interrupted job returns 1 and lists kInterruptedByUser alone.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(calls, 3);
    EXPECT_THAT(errorCodes(), ElementsAre(error::kInterruptedByUser));
    EXPECT_EQ(paper.pixel(5, 25), patternColour(0, 0));  // first band printed
    EXPECT_EQ(paper.pixel(5, 215), kPaper);              // last band never reached
}

TEST_F(Print, RemovedCallbackIsNoLongerCalledAndMarksArePrinted)
{
    int calls = 0;
    PrintSetProgressCallback([&](int, int) {
        ++calls;
        return false;
    });
    // An empty function removes the callback set just before, so the counter stays 0 and the print
    // still completes.
    PrintSetProgressCallback({});
    int marks = 0;
    DisplaySetMarkPainter([&](ImageHandle printed, QPainter&, const DisplayTransform& transform) {
        ++marks;
        EXPECT_EQ(printed, image);
        EXPECT_DOUBLE_EQ(transform.scale, 10.0);
        EXPECT_EQ(transform.deviceRect, QRect(0, 20, 100, 200));
    });
    QImage paper;
    EXPECT_EQ(printInto(paper), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(marks, 1);
}

TEST_F(Print, PrintsToAPdfPage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    int calls = 0;
    PrintSetProgressCallback([&](int, int) {
        ++calls;
        return true;
    });
    {
        // The writer and painter live in an inner block, so the PDF file is finished before it is
        // read below.
        QPdfWriter pdf(path);
        QPainter painter(&pdf);
        // The page rectangle is the writer's own size, so fitting and printing use the PDF page
        // instead of the fixture's 100 x 240.
        QRect page(0, 0, pdf.width(), pdf.height());
        ASSERT_EQ(DisplayFitRect(image, page, 1), 0);
        ASSERT_EQ(DisplaySetDeviceRect(image, page), 0);
        EXPECT_EQ(PrintImageToDevice(image, painter), 0);
    }
    EXPECT_EQ(calls, kPrintBands);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
}

TEST_F(Print, RefusesAnInactivePainterOrAnEmptyRectangle)
{
    QImage paper(10, 10, QImage::Format_RGB32);
    QPainter idle;
    // A QPainter with no device is refused with kBadArgument.
    EXPECT_NE(PrintImageToDevice(image, idle), 0);
    EXPECT_THAT(errorCodes(), ElementsAre(error::kBadArgument));

    // An empty device rectangle is accepted here but refused when printing.
    ASSERT_EQ(DisplaySetDeviceRect(image, QRect()), 0);
    QPainter painter(&paper);
    EXPECT_NE(PrintImageToDevice(image, painter), 0);
    EXPECT_THAT(errorCodes(), ElementsAre(error::kBadArgument));
}
