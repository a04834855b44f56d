/*
 * Draws annotation marks into a 64 × 64 device image through DrawMark and checks the pixels in
 * three ways: against stored PNG control images, against the device rectangle that MarkDeviceRect
 * reports, and against hand-worked positions for zoom, scroll, text orientation, pictures and
 * highlights. The helpers at the top build the attribute record and each binary block byte by byte
 * with Bytes, so a test can make well-formed data or break it at a chosen offset. render paints
 * one mark onto a freshly filled image, and outside, count, differing and near read the result
 * back. Malformed blocks must draw nothing, and random blocks must draw nothing beyond the mark's
 * bounds.
 */
#include "platform/annotation/MarkPainter.h"
#include "platform/annotation/MarkRenderers.h"
#include "platform/annotation/TextBlock.h"
#include "platform/imaging/PackedDib.h"
#include "tests/annotation/AnnotationTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>

using namespace annotation;
using zelvora::test::Bytes;

namespace {

// The exact value render fills with by default; outside and allWhite compare against it exactly,
// with no tolerance.
constexpr QRgb kWhite = 0xffffffff;
// The device image is 64 × 64. zoomed insets its device rectangle by 2 on each side, so marks are
// shown within QRect(2, 2, 60, 60).
constexpr int kDeviceSize = 64;

// Control images live beside this file; ZELVORA_WRITE_CONTROL_IMAGES=1 writes them
// anew from the current drawing.
QString controlPath(const std::string& name)
{
    // The directory is taken from __FILE__, so it is the source path the compiler saw, not the
    // working directory of the test run.
    const std::filesystem::path dir = std::filesystem::path(__FILE__).parent_path() / "data" / "marks";
    return QString::fromStdString((dir / (name + ".png")).string());
}

bool writingControls()
{
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so only the
    // exact value 1 switches to writing.
    return qEnvironmentVariableIntValue("ZELVORA_WRITE_CONTROL_IMAGES") == 1;
}

// The default bounds are (3, 2)–(47, 42) in mark coordinates. The ink is pure red at width 2,
// which the tests look for when they count pixels equal to 0xffff0000.
MarkAttributes record(std::int32_t type, int left = 3, int top = 2, int right = 47, int bottom = 42)
{
    MarkAttributes a;
    a.markType = type;
    a.left = left;
    a.top = top;
    a.right = right;
    a.bottom = bottom;
    a.primaryColor = MarkColour::fromRgb(255, 0, 0);
    a.lineWidth = 2;
    a.font.height = -12;
    a.font.weight = 400;
    a.font.setFaceName("Arial");
    a.visible = 1;
    return a;
}

// The mark gets handle 1, and the blocks are set in list order. An empty list gives a mark with
// attributes only.
Mark markOf(const MarkAttributes& attributes, std::initializer_list<std::pair<BlockName, QByteArray>> blocks = {})
{
    Mark mark;
    mark.handle = 1;
    mark.attributes = attributes;
    for (const auto& [name, data] : blocks)
        mark.setBlock(name, data);
    return mark;
}

// The layout is capacity, then count, then capacity (x, y) pairs. Slots past the given points are
// zero. Points beyond capacity are dropped while count still says points.size(), which is how an
// inconsistent list can be built. For example, pointList(2, {a, b}) is 8 + 2 × 8 = 24 bytes.
QByteArray pointList(std::int32_t capacity, std::vector<QPoint> points)
{
    Bytes b;
    b.i32(capacity).i32(static_cast<std::int32_t>(points.size()));
    for (std::int32_t i = 0; i < capacity; ++i) {
        const QPoint p = i < static_cast<std::int32_t>(points.size()) ? points[i] : QPoint();
        b.i32(p.x()).i32(p.y());
    }
    return b.bytes();
}

QByteArray zeros(int n)
{
    return QByteArray(n, '\0');
}

QByteArray arrowData(std::int32_t style, QPoint from, QPoint to)
{
    // Four int32 values (16 bytes), 16 zero bytes, then a 24-byte two-point list: 56 bytes in all.
    // The malformed test cuts this at 50 bytes, inside the second point.
    return Bytes().i32(style).i32(15).i32(25).i32(0).raw(zeros(16)).raw(pointList(2, {from, to})).bytes();
}

QByteArray rulerData(QPoint a, QPoint b, std::int32_t pixelsPerMetre = 1000)
{
    // Seven int32 values, 16 zero bytes and two points as four int32 values: 28 + 16 + 16 = 60
    // bytes. The malformed test keeps 59. pixelsPerMetre fills both the second and the fourth
    // field.
    return Bytes()
        .i32(1000).i32(pixelsPerMetre).i32(1000).i32(pixelsPerMetre).i32(25).i32(25).i32(2).raw(zeros(16))
        .i32(a.x()).i32(a.y()).i32(b.x()).i32(b.y())
        .bytes();
}

QByteArray protractorData(QPoint a, QPoint vertex, QPoint b)
{
    // Six int32 values, 16 zero bytes and three points: 24 + 16 + 24 = 64 bytes. The malformed
    // test keeps 63.
    return Bytes()
        .i32(1000).i32(11811).i32(1000).i32(11811).i32(20).i32(0).raw(zeros(16))
        .i32(a.x()).i32(a.y()).i32(vertex.x()).i32(vertex.y()).i32(b.x()).i32(b.y())
        .bytes();
}

// A packed bottom-up 24-bit bitmap of the picture.
QByteArray packedDib(const QImage& picture)
{
    // Each row is padded to a multiple of 4 bytes. Width 8 gives 24 bytes with no padding; width 5
    // would give 15 bytes rounded up to 16.
    const int stride = (picture.width() * 3 + 3) / 4 * 4;
    Bytes b;
    // The header starts with its own size, 40, then width and a positive height. A positive height
    // is why the rows below are written last row first. The byte offsets 0, 4, 12 and 16 that the
    // malformed test overwrites are this size, the width, the four raw bytes and the zero after
    // them.
    b.i32(40).i32(picture.width()).i32(picture.height());
    b.raw(QByteArray("\x01\x00\x18\x00", 4));
    b.i32(0).i32(stride * picture.height()).i32(2835).i32(2835).i32(0).i32(0);
    // The bottom picture row is written first, and each pixel is stored blue, green, red.
    for (int y = picture.height() - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            row[3 * x] = static_cast<char>(qBlue(c));
            row[3 * x + 1] = static_cast<char>(qGreen(c));
            row[3 * x + 2] = static_cast<char>(qRed(c));
        }
        b.raw(row);
    }
    return b.bytes();
}

// Left half red, right half blue, 8 x 4.
QImage twoColourPicture()
{
    // Columns 0–3 are red and columns 4–7 are blue. The picture tests probe each half after it is
    // stretched.
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0));
    return picture;
}

QByteArray imageMarkData()
{
    // Six int32 values and 32 zero bytes: 56 bytes.
    return Bytes().i32(1).i32(1000).i32(72).i32(72).i32(72).i32(72).raw(zeros(32)).bytes();
}

QByteArray fileName(const QString& path)
{
    // The path is in the local 8-bit encoding with a NUL byte appended, the form the file-name
    // block is built in here.
    QByteArray bytes = path.toLocal8Bit();
    bytes.append('\0');
    return bytes;
}

// The drawing at 125 %, scrolled by one pixel each way, shown from device (2, 2).
imaging::DisplayTransform zoomed(bool onScreen = false, double scale = 1.25)
{
    // With the default scale of 1.25, a mark column c lands near device column 2 + (c − 1) × 1.25.
    // ShapesScaleAndScrollWithTheDisplay traces this formula.
    imaging::DisplayTransform t;
    t.scale = scale;
    t.deviceRect = QRect(2, 2, kDeviceSize - 4, kDeviceSize - 4);
    t.scrollX = 1;
    t.scrollY = 1;
    t.onScreen = onScreen;
    return t;
}

QImage render(const Mark& mark, const imaging::DisplayTransform& transform, QRgb background = kWhite)
{
    // A fresh image and a fresh DrawContext for each call, so nothing carries over from one mark
    // to the next.
    QImage device(kDeviceSize, kDeviceSize, QImage::Format_RGB32);
    device.fill(background);
    QPainter painter(&device);
    DrawContext context;
    context.transform = transform;
    DrawMark(painter, mark, context);
    // Ending the painter before returning makes sure every drawing operation has reached the image
    // that is handed back.
    painter.end();
    return device;
}

// Each colour channel may differ by up to the tolerance. Alpha is not compared.
bool near(QRgb a, QRgb b, int tolerance = 40)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Both images must be the same size; the calling test asserts this first. A pixel counts when any
// channel differs by more than 40.
int differing(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += near(a.pixel(x, y), b.pixel(x, y)) ? 0 : 1;
    return n;
}

// The loop bounds are inclusive, using QRect right() and bottom(), so within must lie inside the
// device image.
int count(const QImage& device, const std::function<bool(QRgb)>& wanted, const QRect& within)
{
    int n = 0;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            n += wanted(device.pixel(x, y)) ? 1 : 0;
    return n;
}

// Counts pixels outside area that differ in any way from background. Even a faint antialiasing
// edge beyond the bounds makes the result non-zero.
int outside(const QImage& device, const QRect& area, QRgb background = kWhite)
{
    int n = 0;
    for (int y = 0; y < device.height(); ++y)
        for (int x = 0; x < device.width(); ++x)
            n += !area.contains(x, y) && device.pixel(x, y) != background ? 1 : 0;
    return n;
}

bool allWhite(const QImage& device)
{
    // A null QRect contains no point, so this counts every pixel in the image that is not white.
    return outside(device, QRect()) == 0;
}

class MarkRendering : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so a GUI application exists before any QPainter
    // draws.
    static void SetUpTestSuite() { zelvora::test::EnsureGuiApplication(); }
};

struct LookCase {
    const char* name;
    std::function<Mark()> make;
    // A text case gets a loose pixel comparison, plus a check that the text colour is present.
    bool text;  // font rendering differs between machines
    // Passed to zoomed. Only the hot-spot case sets it, because hot spots are drawn on screen
    // only.
    bool onScreen = false;
};

std::vector<LookCase> lookCases()
{
    // Builds a mark that carries only a text block. A note gets yellow paper and black text, a
    // button gets grey with black text, and pin-up text gets a yellow second colour.
    const auto typed = [](std::int32_t type, const char* text, std::int32_t orientation = 0) {
        return [=] {
            MarkAttributes a = record(type);
            if (type == mark_type::kAttachANote || type == mark_type::kButton)
                a.secondaryColor = MarkColour::fromRgb(0, 0, 0);
            if (type == mark_type::kAttachANote)
                a.primaryColor = MarkColour::fromRgb(255, 255, 0);
            if (type == mark_type::kButton)
                a.primaryColor = MarkColour::fromRgb(192, 192, 192);
            if (type == mark_type::kPinUpText)
                a.secondaryColor = MarkColour::fromRgb(255, 255, 0);
            // A fixed created time of 86,400 × 365 = 31,536,000, so each run starts from the same
            // value.
            a.createdTime = 86400 * 365;
            return markOf(a, {{block_name::kText, EncodeTextBlock(text, orientation)}});
        };
    };
    // With empty data the mark gets no mark-data block at all, as the rectangles, ellipses, audio,
    // hot spot, redaction and encryption cases use.
    const auto shape = [](std::int32_t type, QByteArray data = {}) {
        return [=] {
            MarkAttributes a = record(type);
            if (data.isEmpty())
                return markOf(a);
            return markOf(a, {{block_name::kMarkData, data}});
        };
    };
    // Six points whose first and last are equal, so both the polygon and the polyline trace a
    // closed star.
    const QByteArray star = pointList(6, {{4, 21}, {32, 39}, {21, 10}, {10, 39}, {38, 21}, {4, 21}});
    return {
        {"embedded_image", [] {
             return markOf(record(mark_type::kEmbeddedImage),
                           {{block_name::kDib, packedDib(twoColourPicture())}, {block_name::kMarkData, imageMarkData()}});
         }, false},
        {"image_reference_missing", [] {
             return markOf(record(mark_type::kImageReference),
                           {{block_name::kFileName, fileName("/nonexistent/zelvora/faxed.bmp")}});
         }, false},
        {"straight_line", shape(mark_type::kStraightLine, pointList(2, {{43, 0}, {0, 39}})), false},
        {"freehand_line", shape(mark_type::kFreehandLine, pointList(5, {{0, 0}, {10, 30}, {20, 5}, {30, 35}, {43, 10}})), false},
        {"hollow_rectangle", shape(mark_type::kHollowRectangle), false},
        {"filled_rectangle", shape(mark_type::kFilledRectangle), false},
        {"typed_text", typed(mark_type::kTypedText, "Zelvora 42\r\nnuclei"), true},
        {"text_from_file", typed(mark_type::kTextFromFile, "Text From File"), true},
        {"text_stamp", typed(mark_type::kTextStamp, "Date: %x\tTime: %X"), true},
        {"attach_a_note", typed(mark_type::kAttachANote, "This is a note", 900), true},
        {"filled_polygon", shape(mark_type::kFilledPolygon, star), false},
        {"hollow_polygon", shape(mark_type::kHollowPolygon, pointList(3, {{21, 0}, {0, 39}, {43, 39}})), false},
        {"polyline", shape(mark_type::kPolyline, star), false},
        {"audio", shape(mark_type::kAudio), false},
        {"filled_ellipse", shape(mark_type::kFilledEllipse), false},
        {"hollow_ellipse", shape(mark_type::kHollowEllipse), false},
        {"arrow_open", shape(mark_type::kArrow, arrowData(0, {43, 0}, {0, 39})), false},
        {"arrow_filled_both", shape(mark_type::kArrow, arrowData(3, {0, 20}, {43, 20})), false},
        {"hot_spot_screen", shape(mark_type::kHotSpot), false, true},
        {"redaction", shape(mark_type::kRedaction), false},
        {"encryption", shape(mark_type::kEncryption), false},
        {"ruler", [] {
             return markOf(record(mark_type::kRuler), {{block_name::kMarkData, rulerData({43, 30}, {0, 30})},
                                                       {block_name::kText, EncodeTextBlock("%d mm")}});
         }, true},
        {"protractor", shape(mark_type::kProtractor, protractorData({0, 20}, {43, 39}, {21, 0})), true},
        {"button", typed(mark_type::kButton, "Button"), true},
        {"pin_up_text", typed(mark_type::kPinUpText, "#1"), true},
        {"highlighter", [] {
             MarkAttributes a = record(mark_type::kHighlighter);
             a.primaryColor = MarkColour::fromRgb(255, 255, 0);
             a.highlight = 1;
             return markOf(a);
         }, false},
    };
}

}  // namespace

// Every mark type, drawn at 125 % and scrolled, matches its control image and never
// paints outside its bounds.
TEST_F(MarkRendering, EveryTypeMatchesItsControlImageWithinItsBounds)
{
    const bool write = writingControls();
    if (write)
        QDir().mkpath(QFileInfo(controlPath("x")).absolutePath());
    for (const LookCase& c : lookCases()) {
        SCOPED_TRACE(c.name);
        const Mark mark = c.make();
        const imaging::DisplayTransform transform = zoomed(c.onScreen);
        const QImage device = render(mark, transform);
        const QRect area = MarkDeviceRect(mark.attributes, transform);
        // The bounds and not-blank checks run in both modes, so a mark that draws out of its
        // bounds is never saved as a control image.
        EXPECT_EQ(outside(device, area), 0);
        EXPECT_FALSE(allWhite(device));
        if (write) {
            ASSERT_TRUE(device.save(controlPath(c.name), "PNG"));
            // In write mode the image just saved is the control, so comparing would prove nothing.
            continue;
        }
        QImage control(controlPath(c.name));
        ASSERT_FALSE(control.isNull()) << "missing control image; run with ZELVORA_WRITE_CONTROL_IMAGES=1";
        control = control.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(control.size(), device.size());
        const int total = kDeviceSize * kDeviceSize;
        // Text is compared loosely, since fonts differ between machines; what must hold
        // is that the text colour is there.
        EXPECT_LE(differing(device, control), c.text ? total / 4 : total / 100);
        if (c.text) {
            // Notes and buttons draw their text in the secondary colour, as set in lookCases;
            // every other text mark uses the primary colour.
            const QRgb ink = mark.attributes.markType == mark_type::kAttachANote
                                     || mark.attributes.markType == mark_type::kButton
                                 ? mark.attributes.secondaryColor.toQColor().rgb()
                                 : mark.attributes.primaryColor.toQColor().rgb();
            // More than 5 pixels within 60 per channel of the ink colour must lie inside the
            // mark's device rectangle.
            EXPECT_GT(count(device, [&](QRgb p) { return near(p, ink, 60); }, area), 5);
        }
    }
}

TEST_F(MarkRendering, ShapesScaleAndScrollWithTheDisplay)
{
    for (const double scale : {0.5, 1.0, 1.25, 3.0}) {
        SCOPED_TRACE(scale);
        // The mark's bounds are columns 5–17 and rows 6–13. Every scale draws the same mark.
        const Mark filled = markOf(record(mark_type::kFilledRectangle, 5, 6, 17, 13));
        const imaging::DisplayTransform transform = zoomed(false, scale);
        const QImage device = render(filled, transform);
        const QRect area = MarkDeviceRect(filled.attributes, transform);
        // origin 2, scrolled by 1: the left edge shows at 2 + (5 - 1) x scale
        EXPECT_EQ(area.left(), static_cast<int>(std::ceil(2 + 4 * scale - 0.5)));
        // Every pixel of the reported rectangle is exactly red, so the fill covers the rectangle
        // with no antialiased edge left lighter.
        EXPECT_EQ(count(device, [](QRgb p) { return p == 0xffff0000; }, area), area.width() * area.height());
        EXPECT_EQ(outside(device, area), 0);
    }
    // A line's end points land on the centres of their pixels: at 200 % the point
    // (0, 0) of a mark at (4, 4) is device pixel 2 + (4 - 1 + 0.5) x 2 = 9.
    MarkAttributes a = record(mark_type::kStraightLine, 4, 4, 20, 20);
    // Width 1 keeps the line to a single row of device pixels, so the white pixel at (8, 7) must
    // stay clear of it.
    a.lineWidth = 1;
    const QImage device =
        render(markOf(a, {{block_name::kMarkData, pointList(2, {{0, 0}, {15, 0}})}}), zoomed(false, 2.0));
    EXPECT_EQ(device.pixel(9, 9), 0xffff0000u);
    EXPECT_EQ(device.pixel(8, 7), kWhite);
    // The end (15, 0) is device column 2 + (4 − 1 + 15 + 0.5) × 2 = 39, on the same row 9.
    EXPECT_EQ(device.pixel(39, 9), 0xffff0000u);
}

TEST_F(MarkRendering, TextTurnsWithItsOrientation)
{
    struct Case {
        std::int32_t type;
        std::int32_t orientation;
        // The meaning of upright is given beside it. fromBottom and fromRight say which half of
        // the area the ink's centre must fall in.
        bool upright;  // the line runs up or down
        bool fromBottom;
        bool fromRight;
    };
    const Case cases[] = {
        {mark_type::kTypedText, 0, false, false, false},   {mark_type::kTypedText, 900, true, true, false},
        {mark_type::kTypedText, 1800, false, true, true},  {mark_type::kTypedText, 2700, true, false, true},
        {mark_type::kTextStamp, 2700, true, false, true},  {mark_type::kTextFromFile, 900, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.orientation);
        MarkAttributes a = record(c.type, 2, 2, 48, 48);
        const Mark mark = markOf(a, {{block_name::kText, EncodeTextBlock("HHHH", c.orientation)}});
        const QImage device = render(mark, zoomed());
        const QRect area = MarkDeviceRect(a, zoomed());
        QRect ink;
        // Grows ink to the bounding box of every pixel that is not exactly white, anywhere on the
        // device.
        for (int y = 0; y < device.height(); ++y)
            for (int x = 0; x < device.width(); ++x)
                if (device.pixel(x, y) != kWhite)
                    ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty());
        // "HHHH" is wider than it is tall, so its box is taller than wide only when the text is
        // turned.
        EXPECT_EQ(ink.height() > ink.width(), c.upright);
        const QPoint centre = ink.center();
        EXPECT_EQ(centre.y() > area.center().y(), c.fromBottom);
        EXPECT_EQ(centre.x() > area.center().x(), c.fromRight);
    }
}

TEST_F(MarkRendering, StampAndRulerTextsFillInTheirCodesOnly)
{
    const std::time_t when = 1614834367;  // a time whose date and time differ in every field
    std::tm local{};
    // localtime_r is the POSIX call; it fills local in the test machine's time zone, the zone the
    // expected strings are built from.
    ASSERT_NE(localtime_r(&when, &local), nullptr);
    char date[40];
    char time[40];
    // The expected date is MM/DD/YY and the time is HH:MM:SS, both with two digits per field.
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", local.tm_mon + 1, local.tm_mday, local.tm_year % 100);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    const QString d = QString::fromLatin1(date);
    const QString t = QString::fromLatin1(time);
    EXPECT_EQ(ExpandStampText("Date: %x\tTime: %X", when), "Date: " + d + "\tTime: " + t);
    EXPECT_EQ(ExpandStampText("The date is: %d, The time is: %t", when),
              "The date is: " + d + ", The time is: " + t);
    // printf codes that are not stamp codes stay text; a lone % at the end too
    EXPECT_EQ(ExpandStampText("%s%n%p 100%% %", when), "%s%n%p 100% %");
    EXPECT_EQ(ExpandRulerText("%d mm", 42), "42 mm");
    // In ruler text %d becomes the number, negative values included, and the other codes are left
    // alone.
    EXPECT_EQ(ExpandRulerText("%s%n %d%", -3), "%s%n -3%");
}

TEST_F(MarkRendering, PicturesFillTheBoundsAndLeaveWhiteOutWhenTransparent)
{
    // 8-bit with a two-colour table: rows of 4 bytes, index 1 on the left half.
    const QByteArray indexed = Bytes()
                                   .i32(40).i32(4).i32(2).raw(QByteArray("\x01\x00\x08\x00", 4))
                                   .i32(0).i32(8).i32(0).i32(0).i32(2).i32(0)
                                   .raw(QByteArray("\xff\xff\xff\x00\x00\x00\xff\x00", 8))
                                   .raw(QByteArray("\x01\x01\x00\x00\x01\x01\x00\x00", 8))
                                   .bytes();
    // The block is 40 header bytes, an 8-byte two-entry colour table and two rows of 4 one-byte
    // indices: 56 bytes.
    QImage decoded = imaging::DecodePackedDib(indexed);
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.pixel(0, 0), 0xffff0000u);
    EXPECT_EQ(decoded.pixel(3, 1), kWhite);

    const QRgb grey = 0xff808080;
    // The same picture is drawn on a grey device. When the mark is opaque the white half shows
    // white; when it is transparent the grey shows through.
    for (const bool transparent : {false, true}) {
        MarkAttributes a = record(mark_type::kEmbeddedImage, 9, 9, 41, 41);
        a.transparent = transparent ? 1 : 0;
        const QImage device = render(markOf(a, {{block_name::kDib, indexed}}), zoomed(), grey);
        const QRect area = MarkDeviceRect(a, zoomed());
        // The probes sit a quarter of the width in from each edge, well inside the red and white
        // halves of the stretched 4-pixel-wide picture.
        const int quarter = area.width() / 4;
        EXPECT_EQ(device.pixel(area.left() + quarter, area.center().y()), 0xffff0000u);
        EXPECT_EQ(device.pixel(area.right() - quarter, area.center().y()), transparent ? grey : kWhite);
        EXPECT_EQ(outside(device, area, grey), 0);
    }

    // A referenced file is read and stretched the same way.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("faxed.png");
    ASSERT_TRUE(twoColourPicture().save(path, "PNG"));
    // The path points at the 8 × 4 red and blue picture saved as PNG in a temporary directory that
    // is removed when dir goes out of scope.
    const Mark reference = markOf(record(mark_type::kImageReference), {{block_name::kFileName, fileName(path)}});
    const QImage device = render(reference, zoomed());
    const QRect area = MarkDeviceRect(reference.attributes, zoomed());
    // The probes are 4 device pixels in from the left and right edges, inside the red and blue
    // halves.
    EXPECT_EQ(device.pixel(area.left() + 4, area.center().y()), 0xffff0000u);
    EXPECT_EQ(device.pixel(area.right() - 4, area.center().y()), 0xff0000ffu);
}

TEST_F(MarkRendering, HighlighterAndHighlightedShapesLetTheImageShowThrough)
{
    const QRgb background = qRgb(100, 150, 200);
    // Both the highlighter type and an ordinary filled rectangle with highlight set must blend the
    // same way.
    for (const std::int32_t type : {mark_type::kHighlighter, mark_type::kFilledRectangle}) {
        MarkAttributes a = record(type);
        a.primaryColor = MarkColour::fromRgb(255, 255, 0);
        a.highlight = 1;
        const QImage device = render(markOf(a), zoomed(), background);
        const QRect area = MarkDeviceRect(a, zoomed());
        // Background (100, 150, 200) under yellow (255, 255, 0) must give (100, 150, 0): where the
        // highlight channel is full the image value stays, and the zero blue removes blue.
        EXPECT_TRUE(near(device.pixel(area.center()), qRgb(100, 150, 0), 2)) << std::hex << device.pixel(area.center());
    }
}

TEST_F(MarkRendering, HotSpotsShowOnScreenOnly)
{
    const Mark spot = markOf(record(mark_type::kHotSpot));
    // On screen the hot spot draws something; when not on screen the device must stay all white.
    EXPECT_FALSE(allWhite(render(spot, zoomed(true))));
    EXPECT_TRUE(allWhite(render(spot, zoomed(false))));
}

TEST_F(MarkRendering, MalformedBlocksDrawNothing)
{
    const auto dib = packedDib(twoColourPicture());
    // Overwrites the int32 at a byte offset of the well-formed picture block, breaking one header
    // field and leaving the rest as written.
    const auto withHeaderField = [&](int offset, std::int32_t value) {
        QByteArray bytes = dib;
        const QByteArray field = Bytes().i32(value).bytes();
        bytes.replace(offset, 4, field);
        return bytes;
    };
    struct Case {
        const char* what;
        std::int32_t type;
        BlockName name;
        QByteArray data;
    };
    // Each case gives one block, under the name shown, to an otherwise usual mark. Cut-short cases
    // keep one byte less than a complete block or field.
    const Case cases[] = {
        {"no point list", mark_type::kStraightLine, "OiText", QByteArray()},
        {"count above capacity", mark_type::kPolyline, "OiAnoDat", Bytes().i32(2).i32(3).raw(zeros(16)).bytes()},
        {"capacity beyond the data", mark_type::kFilledPolygon, "OiAnoDat", Bytes().i32(1000000).i32(3).raw(zeros(24)).bytes()},
        {"negative count", mark_type::kHollowPolygon, "OiAnoDat", Bytes().i32(2).i32(-1).raw(zeros(16)).bytes()},
        {"huge capacity", mark_type::kFreehandLine, "OiAnoDat", Bytes().i32(0x7fffffff).i32(1).raw(zeros(8)).bytes()},
        {"head only", mark_type::kStraightLine, "OiAnoDat", zeros(4)},
        {"arrow style", mark_type::kArrow, "OiAnoDat", arrowData(7, {0, 0}, {20, 20})},
        {"arrow cut short", mark_type::kArrow, "OiAnoDat", arrowData(1, {0, 0}, {20, 20}).left(50)},
        {"ruler cut short", mark_type::kRuler, "OiAnoDat", rulerData({0, 0}, {20, 0}).left(59)},
        {"protractor cut short", mark_type::kProtractor, "OiAnoDat", protractorData({0, 0}, {9, 9}, {20, 0}).left(63)},
        {"text head cut short", mark_type::kTypedText, "OiAnText", zeros(10)},
        {"stamp text length negative", mark_type::kTextStamp, "OiAnText", Bytes().i32(0).i32(0).i32(0).i32(-5).raw("%x").bytes()},
        {"picture rows cut short", mark_type::kEmbeddedImage, "OiDib", dib.left(dib.size() - 1)},
        {"picture header larger than block", mark_type::kEmbeddedImage, "OiDib", withHeaderField(0, 4000)},
        {"picture huge", mark_type::kEmbeddedImage, "OiDib", withHeaderField(4, 1000000)},
        {"picture bit depth", mark_type::kEmbeddedImage, "OiDib", withHeaderField(12, 0x00070001)},
        {"picture compressed", mark_type::kEmbeddedImage, "OiDib", withHeaderField(16, 1)},
        {"picture without header", mark_type::kEmbeddedImage, "OiDib", dib.left(39)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Mark mark = markOf(record(c.type), {{c.name, c.data}});
        // Drawn with onScreen set, so the marks that show only on screen are tried as well. The
        // device must stay entirely white.
        EXPECT_TRUE(allWhite(render(mark, zoomed(true))));
    }
}

TEST_F(MarkRendering, PointsStayInPlaceInBoundsWiderThanAnInt)
{
    // From the lowest column to the highest: right - left does not fit in an int.
    MarkAttributes a = record(mark_type::kStraightLine, std::numeric_limits<std::int32_t>::min(), 2,
                              std::numeric_limits<std::int32_t>::max(), 42);
    const Mark line = markOf(a, {{block_name::kMarkData, pointList(2, {{5, 10}, {40, 10}})}});
    imaging::DisplayTransform transform;
    transform.deviceRect = QRect(0, 0, kDeviceSize, kDeviceSize);
    transform.scrollX = std::numeric_limits<int>::min();  // the mark's left edge at device 0
    // The mark's top is 2, so the line at y 10 falls on device row 12, running from column 5 to
    // column 40.
    const QImage device = render(line, transform);
    // A level line from column 5 to 40 along row 12, not pulled onto the left edge.
    const auto red = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 60; };
    // The probe covers rows 11–13 and columns 20–29, the middle of the line.
    EXPECT_GT(count(device, red, QRect(20, 11, 10, 3)), 0);
    // Columns 0–3 hold no red at all, so no point was pulled onto the mark's left edge.
    EXPECT_EQ(count(device, red, QRect(0, 0, 4, kDeviceSize)), 0);
}

// Random bytes in every block of every type, at any zoom: whatever is drawn stays
// inside the bounds, and nothing crashes or reads beyond a block (the sanitiser
// builds tell).
TEST_F(MarkRendering, RandomBlocksStayInsideTheBounds)
{
    // A fixed seed, so a failure repeats run after run.
    std::mt19937 random(7);
    // Types 0 and 999 are not used by any case above; they are tried alongside the rest.
    const std::int32_t types[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 500, 501, 502, 503, 504,
                                  505, 506, 507, 508, 509, 510, 511, 512, 513, 514, 0, 999};
    // 20 rounds of 27 types make 540 renders, with the scale cycling through three values by round
    // % 3.
    for (int round = 0; round < 20; ++round) {
        for (const std::int32_t type : types) {
            const auto randomBytes = [&](int most) {
                // The length is 0 to most − 1 bytes. About one byte in four takes any value; the
                // rest stay below 40.
                QByteArray bytes(static_cast<qsizetype>(random() % most), '\0');
                for (char& b : bytes)
                    b = static_cast<char>(random() % 4 == 0 ? random() : random() % 40);
                return bytes;
            };
            MarkAttributes a = record(type);
            // Any 32-bit value, negatives included, and a font height from −100 to 99.
            a.lineWidth = static_cast<std::int32_t>(random());
            a.font.height = static_cast<std::int32_t>(random() % 200) - 100;
            Mark mark = markOf(a, {{block_name::kMarkData, randomBytes(120)},
                                   {block_name::kText, randomBytes(60)},
                                   {block_name::kDib, randomBytes(200)},
                                   {block_name::kFileName, randomBytes(20)}});
            // tiny, usual and huge zoom: the mark may reach far beyond the device
            const double scales[] = {0.05, 1.25, 37.0};
            const imaging::DisplayTransform transform = zoomed(true, scales[round % 3]);
            const QImage device = render(mark, transform);
            // ASSERT stops at the first mark drawn out of bounds and reports its type.
            ASSERT_EQ(outside(device, MarkDeviceRect(a, transform)), 0) << type;
        }
    }
}
