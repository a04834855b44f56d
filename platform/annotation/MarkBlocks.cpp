/*
 * Builds the byte blocks the annotation kit takes for each mark type, and the templates of the
 * tool palette. Every block is assembled in a QByteArray from little-endian 32-bit values through
 * appendInt32, which clamps any 64-bit value to the int32 range first, so extent arithmetic can
 * run in 64 bits without wrapping. The shape blocks turn mark bounds into an extent with
 * MarkExtent and lay their points out with PointListBlock. ToolDefaultsFor combines MarkFont, the
 * colour constants and these builders into a template plus named global blocks for each palette
 * tool.
 */
#include "platform/annotation/MarkBlocks.h"

#include "platform/annotation/TextBlock.h"
#include "platform/system/IniFile.h"
#include "platform/system/LittleEndian.h"

#include <algorithm>
#include <array>
#include <limits>

namespace zelvora {

namespace {

using annotation::MarkAttributes;
using annotation::MarkColour;
namespace mark_type = annotation::mark_type;
namespace block_name = annotation::block_name;

// Saturates rather than wraps: 3000000000 becomes 2147483647 and -3000000000 becomes -2147483648.
std::int32_t clampInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}

void appendInt32(QByteArray& out, std::int64_t value)
{
    std::uint8_t bytes[4];
    // Written in little-endian byte order through le::putInt32, so the block has the same bytes on
    // any host.
    le::putInt32(bytes, clampInt32(value));
    out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

void appendZeros(QByteArray& out, int count)
{
    out.append(count, '\0');
}

std::int32_t orDefault(std::int32_t pelsPerMeter)
{
    // Only 0 means the image states no resolution; negative values pass through unchanged.
    return pelsPerMeter != 0 ? pelsPerMeter : kDefaultPixelsPerMetre;
}

// The head of the ruler and protractor blocks: 1000 and the resolution, twice.
void appendScale(QByteArray& out, std::int32_t xPelsPerMeter, std::int32_t yPelsPerMeter)
{
    // With an x resolution of 0 and a y of 3780, the head reads 1000, 11811, 1000, 3780 (16
    // bytes).
    appendInt32(out, 1000);
    appendInt32(out, orDefault(xPelsPerMeter));
    appendInt32(out, 1000);
    appendInt32(out, orDefault(yPelsPerMeter));
}

void appendPoint(QByteArray& out, const MarkPoint& point)
{
    appendInt32(out, point.x);
    appendInt32(out, point.y);
}

constexpr MarkColour kRed = MarkColour::fromRgb(255, 0, 0);
constexpr MarkColour kYellow = MarkColour::fromRgb(255, 255, 0);
constexpr MarkColour kBlack = MarkColour::fromRgb(0, 0, 0);
constexpr MarkColour kGrey = MarkColour::fromRgb(192, 192, 192);

// The picture resolution of the Embedded Image tool: the program carries no picture
// of its own, so the kit is told the usual screen resolution.
constexpr std::int32_t kEmbeddedImageDpi = 96;

// The longest program path the Image Reference tool takes.
constexpr int kMaxProgramPath = 256;

}  // namespace

// Fills a font record whose height follows the renderer's characterHeight rule: a negative height
// is a character height and a positive one a cell height, so MarkFont(-15) gives 15-pixel
// characters and MarkFont(10) a 10-pixel cell. A weight of 400 is normal weight.
annotation::LogFont MarkFont(std::int32_t height)
{
    annotation::LogFont font;
    font.height = height;
    font.weight = 400;
    font.charSet = 1;
    font.outPrecision = 7;
    font.pitchAndFamily = 0x20;
    font.setFaceName("Arial");
    return font;
}

QByteArray PointListBlock(const std::vector<MarkPoint>& points, std::int32_t capacity)
{
    // A capacity below the point count, or a negative one, is raised to the count, so the block
    // never claims fewer slots than it fills: 2 points with capacity 3 give 3 slots, and 6 points
    // with capacity 0 give 6.
    const auto slotCount = std::max<std::size_t>(points.size(), static_cast<std::size_t>(std::max(capacity, 0)));
    QByteArray out;
    appendInt32(out, static_cast<std::int64_t>(slotCount));
    appendInt32(out, static_cast<std::int64_t>(points.size()));
    for (const MarkPoint& point : points)
        appendPoint(out, point);
    // Unused slots are zero-filled at 8 bytes each (two int32), so the block is 8 + 8 * slotCount
    // bytes; 2 points in 3 slots give 8 + 16 + 8 = 32 bytes.
    appendZeros(out, static_cast<int>(8 * (slotCount - points.size())));
    return out;
}

MarkPoint MarkExtent(const MarkAttributes& bounds)
{
    // In 64 bits, so right - left cannot overflow for extreme int32 edges; left 10 and right 110
    // give w = 99, the last pixel column relative to the mark.
    const std::int64_t w = static_cast<std::int64_t>(bounds.right) - bounds.left - 1;
    const std::int64_t h = static_cast<std::int64_t>(bounds.bottom) - bounds.top - 1;
    // Empty or inverted bounds (right <= left) give a negative w, which is raised to 0.
    return {std::max<std::int64_t>(w, 0), std::max<std::int64_t>(h, 0)};
}

QByteArray LineBlock(const MarkAttributes& bounds)
{
    const MarkPoint e = MarkExtent(bounds);
    // Two points in room for three: the kit's line block is 32 bytes.
    return PointListBlock({{e.x, 0}, {0, e.y}}, 3);
}

QByteArray StarBlock(const MarkAttributes& bounds)
{
    const MarkPoint e = MarkExtent(bounds);
    // Each vertex is a percentage of the extent, truncated by integer division: an extent of 99 at
    // 53% gives 99 * 53 / 100 = 52.
    const auto at = [&e](std::int64_t px, std::int64_t py) { return MarkPoint{e.x * px / 100, e.y * py / 100}; };
    // Six points with the first repeated at the end, which closes the five-pointed outline when it
    // is drawn as a list.
    return PointListBlock({at(10, 53), at(75, 100), at(50, 25), at(25, 100), at(90, 53), at(10, 53)}, 6);
}

QByteArray TriangleBlock(const MarkAttributes& bounds)
{
    const MarkPoint e = MarkExtent(bounds);
    // Apex at the top middle and the base along the bottom edge; e.x / 2 rounds down for an odd
    // extent.
    return PointListBlock({{e.x / 2, 0}, {0, e.y}, {e.x, e.y}}, 3);
}

QByteArray RandomWalkBlock(const MarkAttributes& bounds, const std::function<int()>& random)
{
    constexpr int kSteps = 256;
    const MarkPoint e = MarkExtent(bounds);
    const auto step = [&random](std::int64_t from, std::int64_t limit) {
        const std::int64_t r = random();
        // For a nonnegative r, r % 6 lies in 0..5, so a coordinate moves by one of -4, -2, 0, 2, 4
        // or 6. The clamp keeps it within 0..limit: from 10 with r = 5 it goes to 10 + 10 - 4 =
        // 16.
        return std::clamp<std::int64_t>(from + 2 * (r % 6) - 4, 0, limit);
    };
    std::vector<MarkPoint> points{{0, 0}};
    // Starts at (0, 0) and adds points until there are kSteps (256), so count equals capacity and
    // no zero slots follow.
    while (points.size() < kSteps) {
        const MarkPoint last = points.back();
        const std::int64_t x = step(last.x, e.x);
        const std::int64_t y = step(last.y, e.y);
        points.push_back({x, y});
    }
    return PointListBlock(points, kSteps);
}

QByteArray ArrowBlock(const MarkAttributes& bounds, std::int32_t arrowStyle)
{
    QByteArray out;
    // Head: the style, then 15 and 25, which drawArrow reads at offsets 4 and 8 as head length and
    // half angle. The 20 zero bytes after them put the point list at byte 32, where drawArrow
    // looks for it.
    appendInt32(out, arrowStyle);
    appendInt32(out, 15);
    appendInt32(out, 25);
    appendZeros(out, 4 + 16);
    const MarkPoint e = MarkExtent(bounds);
    // A capacity of 2 makes a 24-byte list, so the whole block is 56 bytes, the same size the
    // Arrow tool's block reserves (12 + 44).
    out.append(PointListBlock({{e.x, 0}, {0, e.y}}, 2));
    return out;
}

QByteArray EncryptionBlock(const QByteArray& password)
{
    // The first 20 bytes stay zero; the password field starts at offset 20.
    QByteArray out(20, '\0');
    // At most 31 bytes, and cut at an embedded NUL, so the padding below is at least one byte and
    // the 32-byte field always ends in NUL. A 40-byte password keeps 31 bytes plus one zero,
    // giving a 52-byte block.
    QByteArray field = password.left(31);
    if (const qsizetype nul = field.indexOf('\0'); nul >= 0)
        field.truncate(nul);
    out.append(field);
    appendZeros(out, 32 - static_cast<int>(field.size()));
    return out;
}

QByteArray RulerBlock(const MarkAttributes* bounds, std::int32_t xPelsPerMeter, std::int32_t yPelsPerMeter)
{
    QByteArray out;
    appendScale(out, xPelsPerMeter, yPelsPerMeter);
    // These three values fill offsets 16 to 27. With the 16 zeros after them, the end points land
    // at offset 44, where drawRuler reads them, and the block is 60 bytes long.
    appendInt32(out, 25);
    appendInt32(out, 25);
    appendInt32(out, 2);
    appendZeros(out, 16);
    // Null bounds (the tool template) still fill the point slots with zeros, so the block keeps
    // its 60 bytes.
    if (bounds != nullptr) {
        const MarkPoint e = MarkExtent(*bounds);
        // The points run from the top-right corner to the bottom-left one, the same diagonal as
        // LineBlock.
        appendPoint(out, {e.x, 0});
        appendPoint(out, {0, e.y});
    } else {
        appendZeros(out, 16);
    }
    return out;
}

QByteArray ProtractorBlock(const MarkAttributes* bounds, std::int32_t xPelsPerMeter, std::int32_t yPelsPerMeter)
{
    QByteArray out;
    appendScale(out, xPelsPerMeter, yPelsPerMeter);
    // 50 is the arc radius that drawProtractor reads at offset 16 (it clamps it there to
    // 1..100000). The 0 and 16 zeros that follow put the three points at offset 40, making a
    // 64-byte block.
    appendInt32(out, 50);
    appendInt32(out, 0);
    appendZeros(out, 16);
    if (bounds != nullptr) {
        const MarkPoint e = MarkExtent(*bounds);
        // Unlike MarkExtent, these keep the full width and height, so halving finds the middle.
        // For 101 by 101 bounds, the arm ends are (0, 50) and (50, 0) and the vertex is (100,
        // 100).
        const std::int64_t width = std::max<std::int64_t>(static_cast<std::int64_t>(bounds->right) - bounds->left, 0);
        const std::int64_t height = std::max<std::int64_t>(static_cast<std::int64_t>(bounds->bottom) - bounds->top, 0);
        appendPoint(out, {0, height / 2});
        appendPoint(out, {e.x, e.y});
        appendPoint(out, {width / 2, 0});
    } else {
        // 24 zero bytes in place of three points keep the template's block at 64 bytes.
        appendZeros(out, 24);
    }
    return out;
}

QByteArray ImageMarkBlock(std::int32_t xResolution, std::int32_t yResolution)
{
    QByteArray out;
    // 4 + 4 + 16 + 32 = 56 bytes in all.
    appendInt32(out, 1);
    appendInt32(out, 1000);
    for (int i = 0; i < 2; ++i) {
        appendInt32(out, xResolution);
        appendInt32(out, yResolution);
    }
    appendZeros(out, 32);
    return out;
}

QByteArray ConfiguredPassword()
{
    // An absent key yields the empty default, so encryption marks then get an empty password
    // field.
    const QString text = IniFile(IniFile::programPath())
                             .readString(QStringLiteral("Annotation"), QStringLiteral("EncryptionPassword"), QString());
    // Cut to 31 bytes after conversion, the same limit EncryptionBlock applies.
    return text.toLatin1().left(31);
}

QByteArray ImageReferencePath(const QString& programPath)
{
    // The path is cut to 256 characters before searching, so a "stddbg/" beyond that point is not
    // found.
    const QString path = programPath.left(kMaxProgramPath);
    const QString fileName = QStringLiteral("Faxed.bmp");
    // The first match, in any letter case: "/a/StdDbg/x/prog" gives "/a/Faxed.bmp".
    if (const qsizetype debug = path.indexOf(QStringLiteral("stddbg/"), 0, Qt::CaseInsensitive); debug >= 0)
        return (path.left(debug) + fileName).toUtf8();
    // Only forward slashes count as separators: "/opt/app/prog" gives "/opt/app/Faxed.bmp".
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return fileName.toUtf8();
    return (path.left(slash + 1) + fileName).toUtf8();
}

std::optional<ToolDefaults> ToolDefaultsFor(std::int32_t markType, const ToolContext& context)
{
    ToolDefaults defaults;
    // The selection tool returns defaults without a template or blocks, which ToolDefaults reads
    // as clearing the kit's template.
    if (markType == mark_type::kSelect)
        return defaults;

    MarkAttributes t;
    t.markType = markType;
    // Every template starts visible; only Encryption turns this off below.
    t.visible = 1;
    const auto text = [&defaults](const QByteArray& content) {
        defaults.globalBlocks.push_back({block_name::kText, annotation::EncodeTextBlock(content, 0)});
    };
    // Typed text and notes get a 20-byte zero text block rather than an encoded empty string.
    const auto noText = [&defaults] { defaults.globalBlocks.push_back({block_name::kText, QByteArray(20, '\0')}); };
    // File-name blocks carry a trailing NUL; drawImageReference cuts the name at the first NUL.
    const auto withFileName = [](const QByteArray& name) { return name + QByteArray(1, '\0'); };

    switch (markType) {
    case mark_type::kEmbeddedImage:
        defaults.globalBlocks.push_back({block_name::kMarkData, ImageMarkBlock(kEmbeddedImageDpi, kEmbeddedImageDpi)});
        break;
    case mark_type::kImageReference:
        defaults.globalBlocks.push_back({block_name::kFileName, withFileName(ImageReferencePath(context.programPath))});
        defaults.globalBlocks.push_back({block_name::kMarkData, ImageMarkBlock(100, 100)});
        break;
    case mark_type::kStraightLine:
    case mark_type::kFreehandLine:
    case mark_type::kHollowRectangle:
    case mark_type::kHollowPolygon:
    case mark_type::kPolyline:
    case mark_type::kHollowEllipse:
        t.primaryColor = kRed;
        t.lineWidth = 2;
        break;
    case mark_type::kFilledRectangle:
    case mark_type::kFilledPolygon:
    case mark_type::kHotSpot:
        t.primaryColor = kRed;
        break;
    case mark_type::kTypedText:
        t.primaryColor = kRed;
        t.font = MarkFont(-15);
        noText();
        break;
    case mark_type::kTextFromFile:
        t.primaryColor = kRed;
        t.font = MarkFont(-15);
        text("Text From File");
        break;
    case mark_type::kTextStamp:
        t.primaryColor = kRed;
        t.font = MarkFont(-15);
        text("Date: %x\tTime: %X");
        break;
    case mark_type::kAttachANote:
        t.primaryColor = kYellow;
        t.secondaryColor = kBlack;
        t.font = MarkFont(-15);
        noText();
        break;
    case mark_type::kAudio:
        // Audio is the only tool whose template goes to the kit before its blocks.
        defaults.templateFirst = true;
        defaults.globalBlocks.push_back({block_name::kFileName, withFileName("test.wav")});
        break;
    case mark_type::kFilledEllipse:
        t.primaryColor = kYellow;
        break;
    case mark_type::kArrow: {
        t.primaryColor = kRed;
        t.lineWidth = 1;
        // Same head as ArrowBlock (style, 15, 25), followed by zeros up to 56 bytes, so the point
        // list at offset 32 is all zero: capacity 0, count 0.
        QByteArray arrow;
        appendInt32(arrow, context.arrowStyle);
        appendInt32(arrow, 15);
        appendInt32(arrow, 25);
        appendZeros(arrow, 56 - 12);
        defaults.globalBlocks.push_back({block_name::kMarkData, arrow});
        break;
    }
    case mark_type::kRedaction:
        break;
    case mark_type::kEncryption:
        // Encryption templates start hidden, and PaintMarks skips hidden marks, so only their data
        // block matters.
        t.visible = 0;
        defaults.globalBlocks.push_back({block_name::kMarkData, EncryptionBlock(context.password)});
        break;
    case mark_type::kRuler:
        t.primaryColor = kRed;
        t.lineWidth = 2;
        // A positive height (10) is a cell height, unlike the -15 character height of the other
        // text tools.
        t.font = MarkFont(10);
        defaults.globalBlocks.push_back(
            {block_name::kMarkData, RulerBlock(nullptr, context.xPelsPerMeter, context.yPelsPerMeter)});
        // drawRuler replaces "%d" with the measured length in whole units, through
        // ExpandRulerText.
        text("%d mm");
        break;
    case mark_type::kProtractor:
        t.primaryColor = kRed;
        t.lineWidth = 2;
        t.font = MarkFont(-18);
        defaults.globalBlocks.push_back(
            {block_name::kMarkData, ProtractorBlock(nullptr, context.xPelsPerMeter, context.yPelsPerMeter)});
        break;
    case mark_type::kButton:
        t.primaryColor = kGrey;
        t.secondaryColor = kBlack;
        t.font = MarkFont(-15);
        text("Button");
        break;
    case mark_type::kPinUpText:
        t.primaryColor = kRed;
        t.secondaryColor = kYellow;
        t.font = MarkFont(10);
        text("Pin Label");
        break;
    case mark_type::kHighlighter:
        t.primaryColor = kYellow;
        t.highlight = 1;
        break;
    default:
        // Types the palette does not have give nullopt, which is not the same as Select's empty
        // defaults.
        return std::nullopt;
    }
    // Reached by every listed type except Select, including Redaction, which keeps the bare
    // visible template.
    defaults.toolTemplate = t;
    return defaults;
}

}  // namespace zelvora
