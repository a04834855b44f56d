/*
 * Draws one mark of any type into a QPainter in device coordinates, and decodes the point lists
 * and text codes the marks carry. DrawMark builds a Geometry from the mark's bounds and the
 * display transform, clips to the mark's device rectangle and dispatches on the mark type to a
 * helper for that type. Each helper reads its named blocks (mark data, text, file name, picture),
 * checks their size before reading fixed offsets, and draws nothing when a block is absent or too
 * short. Painter state changes sit between DrawMark's save and restore. Image references share a
 * small process-wide cache guarded by a mutex.
 */
#include "platform/annotation/MarkRenderers.h"

#include "platform/annotation/MarkPainter.h"
#include "platform/annotation/TextBlock.h"
#include "platform/imaging/PackedDib.h"
#include "platform/system/CFormat.h"
#include "platform/system/LittleEndian.h"

#include <QBrush>
#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImageReader>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <list>
#include <mutex>

namespace annotation {

namespace {

// Used when the font record's face name is empty.
constexpr char kDefaultFace[] = "Arial";
// The character height of a font whose record leaves the height 0, in image pixels.
constexpr double kDefaultCharacterHeight = 12.0;
// Larger text cannot show more than its bounds clip it to; the limit keeps a wild
// record from making giant glyphs.
constexpr double kMaxPixelSize = 4096.0;
// Device coordinates are kept well inside what the rasteriser handles exactly.
constexpr double kDeviceLimit = 1.0e7;
// Line widths beyond this (image pixels) cover any bounds anyway.
constexpr int kMaxLineWidth = 4096;
// Pictures larger than this are not drawn (a placeholder shows instead), so a wild
// header or file cannot make the drawing allocate gigabytes.
constexpr qint64 kMaxPicturePixels = imaging::kMaxPackedDibPixels;
constexpr int kMaxPictureSide = imaging::kMaxPackedDibSide;
// The tick and arc sizes that ruler and protractor records leave to the drawing,
// and the fallback resolution of a record that states none (300 dots per inch).
constexpr std::int32_t kDefaultPixelsPerMetre = 11811;
// Caps the tick loop, so a tiny step over a long line cannot draw millions of ticks.
constexpr int kMaxRulerTicks = 2000;
const QColor kPlaceholderColour(128, 128, 128);

std::int32_t int32At(QByteArrayView data, qsizetype offset)
{
    // Precondition: offset + 4 bytes lie within data. This does no check itself; callers such as
    // fixedBlock and DecodePointList check the size first.
    return zelvora::le::getInt32(reinterpret_cast<const std::uint8_t*>(data.data()) + offset);
}

// ---- geometry -------------------------------------------------------------------

class Geometry {
public:
    // Holds references, so the attributes and transform must outlive the Geometry. The device
    // rectangle is computed once, with the same rounding PaintMarks uses for the selection frame.
    Geometry(const MarkAttributes& attributes, const imaging::DisplayTransform& transform)
        : attributes_(attributes), transform_(transform), area_(MarkDeviceRect(attributes, transform))
    {
    }

    [[nodiscard]] const QRect& area() const { return area_; }
    [[nodiscard]] double scale() const { return transform_.scale; }
    // In 64 bits: the edges of a record may lie further apart than an int reaches.
    [[nodiscard]] std::int64_t width() const { return std::int64_t{attributes_.right} - attributes_.left; }
    [[nodiscard]] std::int64_t height() const { return std::int64_t{attributes_.bottom} - attributes_.top; }

    // The device position of the centre of a pixel given relative to the mark's
    // top-left corner; points outside the bounds are pulled onto their edge.
    [[nodiscard]] QPointF pixelCentre(QPoint point) const
    {
        // The clamp pulls outside points onto the edge: (500, -3) in a 100-wide mark becomes (99,
        // 0).
        const double px = std::clamp<double>(point.x(), 0.0, lastPixel(width()));
        const double py = std::clamp<double>(point.y(), 0.0, lastPixel(height()));
        // Adding 0.5 moves to the pixel's centre before scaling: left 10, point 0, scroll 0,
        // origin 0 and scale 2 give 21.
        return {device(attributes_.left + px + 0.5, transform_.deviceRect.left(), transform_.scrollX),
                device(attributes_.top + py + 0.5, transform_.deviceRect.top(), transform_.scrollY)};
    }

    // A length of image pixels on the device, at least one device pixel.
    [[nodiscard]] double deviceLength(double imagePixels) const
    {
        // Anything under one device pixel is raised to 1, so thin lines stay visible when zoomed
        // out: 2 pixels at scale 0.25 become 1.0, not 0.5.
        return std::clamp(imagePixels * transform_.scale, 1.0, kDeviceLimit);
    }

    [[nodiscard]] double penWidth() const
    {
        // A line width of 0 or less draws as one image pixel.
        return deviceLength(std::clamp(attributes_.lineWidth, 1, kMaxLineWidth));
    }

private:
    [[nodiscard]] static double lastPixel(std::int64_t extent)
    {
        return static_cast<double>(std::max<std::int64_t>(0, extent - 1));
    }
    [[nodiscard]] double device(double u, int origin, int scroll) const
    {
        // Keeps far-off or scrolled points within the range the rasteriser handles.
        return std::clamp(origin + (u - scroll) * transform_.scale, -kDeviceLimit, kDeviceLimit);
    }

    const MarkAttributes& attributes_;
    const imaging::DisplayTransform& transform_;
    QRect area_;
};

QPen linePen(const MarkAttributes& attributes, const Geometry& geometry)
{
    // Round caps and joins let freehand and polyline segments meet without gaps.
    QPen pen(attributes.primaryColor.toQColor(), geometry.penWidth(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    return pen;
}

// The area minus half the pen on every side, so an outline stays within the bounds.
QRectF insetForPen(const QRect& area, double penWidth)
{
    // Half the pen is capped at half the area, so a pen wider than the mark shrinks the rectangle
    // towards its centre instead of inverting it: an area 6 wide with a pen of 10 is inset by 3.
    const double half = std::min({penWidth / 2.0, area.width() / 2.0, area.height() / 2.0});
    return QRectF(area).adjusted(half, half, -half, -half);
}

void useHighlight(QPainter& painter, const MarkAttributes& attributes, bool always = false)
{
    // Multiply darkens the image under the mark without hiding it. Highlighter marks pass always,
    // so they multiply even when their highlight flag is 0.
    if (always || attributes.highlight != 0)
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
}

std::optional<std::vector<QPoint>> pointsAt(const Mark& mark, qsizetype offset)
{
    const NamedBlock* block = mark.block(block_name::kMarkData);
    // An offset beyond the block gives nullopt. An offset equal to the block's size passes here,
    // and the empty rest then fails DecodePointList's 8-byte head check.
    if (block == nullptr || block->data.size() < offset)
        return std::nullopt;
    return DecodePointList(QByteArrayView(block->data).sliced(offset));
}

// Fixed-size data blocks: the data when it holds at least `size` bytes.
std::optional<QByteArrayView> fixedBlock(const Mark& mark, qsizetype size)
{
    const NamedBlock* block = mark.block(block_name::kMarkData);
    // Returns the whole block, so callers may read any offset below size.
    if (block == nullptr || block->data.size() < size)
        return std::nullopt;
    return QByteArrayView(block->data);
}

// ---- text -------------------------------------------------------------------------

// A record's font height is either the character height (negative) or the cell
// height (positive), in image pixels; Qt sizes fonts by the character (em) height.
double characterHeight(const LogFont& logFont, const QFont& font)
{
    // A negative height is a character height: -15 gives 15.
    if (logFont.height < 0)
        return -static_cast<double>(logFont.height);
    if (logFont.height == 0)
        return kDefaultCharacterHeight;
    // A positive height is a cell height. The cell of a 100-pixel font is measured and the height
    // scaled by 100 / cell: with a cell of 115, a height of 10 gives about 8.7.
    QFont probe(font);
    probe.setPixelSize(100);
    const double cell = QFontMetricsF(probe).height();
    // A font whose measured cell is 0 takes the height as it stands.
    return cell > 0.0 ? logFont.height * 100.0 / cell : static_cast<double>(logFont.height);
}

QFont fontOf(const LogFont& logFont, double scale)
{
    const std::string_view face = logFont.face();
    QFont font(face.empty() ? QString::fromLatin1(kDefaultFace)
                            : QString::fromLatin1(face.data(), static_cast<qsizetype>(face.size())));
    if (logFont.weight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp(logFont.weight, 1, 1000)));
    font.setItalic(logFont.italic != 0);
    font.setUnderline(logFont.underline != 0);
    font.setStrikeOut(logFont.strikeOut != 0);
    // Scaled with the display, clamped to 1..4096 pixels and rounded: 15 at scale 0.5 gives 7.5,
    // which rounds to 8.
    const double size = std::clamp(characterHeight(logFont, font) * scale, 1.0, kMaxPixelSize);
    font.setPixelSize(static_cast<int>(std::lround(size)));
    return font;
}

struct MarkText {
    QString text;
    std::int32_t orientation = 0;
};

std::optional<MarkText> markText(const Mark& mark)
{
    const NamedBlock* block = mark.block(block_name::kText);
    if (block == nullptr)
        return std::nullopt;
    // A text block that fails to decode is treated like a missing one, and the caller draws no
    // text.
    std::optional<TextBlock> decoded = DecodeTextBlock(block->data);
    if (!decoded)
        return std::nullopt;
    return MarkText{QString::fromLatin1(decoded->text), decoded->orientation};
}

// Draws text into a device box, turned counter-clockwise by the orientation's
// quarter turns; the first line starts at the corner where the turned text begins.
void drawTurnedText(QPainter& painter, const QRectF& box, const QString& text, std::int32_t orientation,
                    const QFont& font, const QColor& colour, int alignment)
{
    // Nothing is drawn for empty text or a box with no width or height, such as a note whose
    // margins meet.
    if (text.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return;
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    // The orientation is in tenths of a degree, taken in quarter turns (1350 counts as one). The
    // double modulo keeps negative values in 0..3: -900 gives -1 % 4 = -1, then (-1 + 4) % 4 = 3.
    const int quarter = (orientation / 900 % 4 + 4) % 4;
    const double w = box.width();
    const double h = box.height();
    QRectF local(0, 0, w, h);
    switch (quarter) {
    case 1:
        // For a quarter turn, the origin moves to the box's bottom-left and the layout box swaps
        // width and height, so wrapped lines run along the turned length.
        painter.translate(box.left(), box.top() + h);
        painter.rotate(-90);
        local = QRectF(0, 0, h, w);
        break;
    case 2:
        painter.translate(box.left() + w, box.top() + h);
        painter.rotate(180);
        break;
    case 3:
        // Three quarter turns start at the top-right and turn clockwise on screen, again with
        // width and height swapped.
        painter.translate(box.left() + w, box.top());
        painter.rotate(90);
        local = QRectF(0, 0, h, w);
        break;
    default:
        painter.translate(box.topLeft());
        break;
    }
    // The text is drawn as it stands, never interpreted.
    painter.drawText(local, alignment | Qt::TextWordWrap | Qt::TextExpandTabs, text);
    painter.restore();
}

constexpr int kTopLeft = Qt::AlignLeft | Qt::AlignTop;

void drawPlainText(QPainter& painter, const Mark& mark, const Geometry& geometry, const DrawContext& context,
                   bool stamp)
{
    const std::optional<MarkText> text = markText(mark);
    // Without a GUI application there is no font database, so text marks draw nothing.
    if (!context.fontsAvailable || !text)
        return;
    // Only stamps expand date and time codes, from the mark's creation time; typed text and text
    // from a file are drawn as stored.
    const QString shown = stamp ? ExpandStampText(text->text.toLatin1(), mark.attributes.createdTime) : text->text;
    useHighlight(painter, mark.attributes);
    drawTurnedText(painter, QRectF(geometry.area()), shown, text->orientation,
                   fontOf(mark.attributes.font, geometry.scale()), mark.attributes.primaryColor.toQColor(), kTopLeft);
}

// Notes, buttons and pin-ups: a background, a frame and the text inside a margin.
void drawNote(QPainter& painter, const Mark& mark, const Geometry& geometry, const DrawContext& context)
{
    const MarkAttributes& a = mark.attributes;
    const QRect& area = geometry.area();
    QColor face = a.primaryColor.toQColor();
    QColor ink = a.secondaryColor.toQColor();
    int alignment = kTopLeft;
    // Pin-up text swaps the colours, so the secondary colour fills and the primary one writes: the
    // pin-up template's red and yellow give red text on yellow.
    if (a.markType == mark_type::kPinUpText)
        std::swap(face, ink);
    painter.fillRect(area, face);
    // One image pixel, and never less than one device pixel.
    const double edge = geometry.deviceLength(1.0);
    if (a.markType == mark_type::kButton) {
        // A raised face: light upper and left edges, dark lower and right ones.
        const double bevel = geometry.deviceLength(2.0);
        const QRectF r(area);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        // The light band runs along the top and left edges, with its inner corners inset by the
        // bevel; the dark band below mirrors it on the bottom and right.
        painter.drawPolygon(QPolygonF({r.topLeft(), r.topRight(), r.topRight() + QPointF(-bevel, bevel),
                                       r.topLeft() + QPointF(bevel, bevel), r.bottomLeft() + QPointF(bevel, -bevel),
                                       r.bottomLeft()}));
        painter.setBrush(QColor(64, 64, 64));
        painter.drawPolygon(QPolygonF({r.bottomRight(), r.bottomLeft(), r.bottomLeft() + QPointF(bevel, -bevel),
                                       r.bottomRight() + QPointF(-bevel, -bevel),
                                       r.topRight() + QPointF(-bevel, bevel), r.topRight()}));
        alignment = Qt::AlignCenter;
    } else {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ink, edge, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawRect(insetForPen(area, edge));
    }
    const std::optional<MarkText> text = markText(mark);
    if (!context.fontsAvailable || !text)
        return;
    // Text keeps two image pixels plus the frame width from each side: 3 device pixels at scale 1.
    const double margin = geometry.deviceLength(2.0) + edge;
    const QRectF box = QRectF(area).adjusted(margin, margin, -margin, -margin);
    drawTurnedText(painter, box, text->text, text->orientation, fontOf(a.font, geometry.scale()), ink, alignment);
}

// ---- shapes -----------------------------------------------------------------------

void drawPointList(QPainter& painter, const Mark& mark, const Geometry& geometry, bool closed, bool filled)
{
    const std::optional<std::vector<QPoint>> points = pointsAt(mark, 0);
    if (!points || points->empty())
        return;
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points->size()));
    for (const QPoint& point : *points)
        polygon << geometry.pixelCentre(point);
    useHighlight(painter, mark.attributes);
    const QColor colour = mark.attributes.primaryColor.toQColor();
    if (filled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        // Odd-even filling leaves the inner pentagon of a self-crossing outline, such as
        // StarBlock's, unfilled.
        painter.drawPolygon(polygon, Qt::OddEvenFill);
        return;
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(linePen(mark.attributes, geometry));
    // A single point has no segment, so it draws as a dot of the pen's width.
    if (polygon.size() == 1)
        painter.drawPoint(polygon.front());
    else if (closed)
        painter.drawPolygon(polygon);
    else
        painter.drawPolyline(polygon);
}

void drawRectangleOrEllipse(QPainter& painter, const Mark& mark, const Geometry& geometry, bool ellipse, bool filled)
{
    const MarkAttributes& a = mark.attributes;
    const QColor colour = a.primaryColor.toQColor();
    // Highlighters always multiply, whatever their highlight flag says.
    useHighlight(painter, a, a.markType == mark_type::kHighlighter);
    if (filled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        if (ellipse)
            painter.drawEllipse(QRectF(geometry.area()));
        else
            painter.fillRect(geometry.area(), colour);
        return;
    }
    const double width = geometry.penWidth();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // Inset by half the pen, so the whole stroke stays inside the clip rather than losing its
    // outer half.
    const QRectF inner = insetForPen(geometry.area(), width);
    if (ellipse)
        painter.drawEllipse(inner);
    else
        painter.drawRect(inner);
}

void drawArrowHead(QPainter& painter, QPointF tip, QPointF from, double length, double halfAngle, bool filled)
{
    const QLineF shaft(tip, from);
    // Tip and tail coincide, so the shaft has no direction and no head is drawn.
    if (shaft.length() <= 0.0)
        return;
    // QLineF angles are in degrees, counter-clockwise; the two barbs leave the tip on either side
    // of the direction back along the shaft.
    QLineF left = QLineF::fromPolar(length, shaft.angle() + halfAngle).translated(tip);
    QLineF right = QLineF::fromPolar(length, shaft.angle() - halfAngle).translated(tip);
    if (filled) {
        painter.save();
        // A filled head takes the pen's colour, so it matches the shaft.
        painter.setBrush(painter.pen().color());
        painter.drawPolygon(QPolygonF({tip, left.p2(), right.p2()}));
        painter.restore();
    } else {
        painter.drawLine(left);
        painter.drawLine(right);
    }
}

// Arrow data: style (0 open head at the end, 1 filled head at the end, 2 open heads at
// both ends, 3 filled heads at both), the head length in image pixels, the head's
// half angle in degrees, then the start and end points.
void drawArrow(QPainter& painter, const Mark& mark, const Geometry& geometry)
{
    // The points follow three values and 20 zero bytes.
    constexpr qsizetype kPointsOffset = 32;
    // Both checks are needed: fixedBlock ensures the 12 header bytes can be read, and pointsAt
    // checks the list itself.
    const std::optional<QByteArrayView> data = fixedBlock(mark, kPointsOffset);
    const std::optional<std::vector<QPoint>> points = pointsAt(mark, kPointsOffset);
    if (!data || !points || points->size() < 2)
        return;
    const std::int32_t style = int32At(*data, 0);
    // A style outside 0..3 draws nothing, not even the shaft.
    if (style < 0 || style > 3)
        return;
    // The head length is clamped to 1..1000 image pixels and the half angle to 5..80 degrees.
    const double length = geometry.deviceLength(std::clamp(int32At(*data, 4), 1, 1000));
    const double halfAngle = std::clamp(int32At(*data, 8), 5, 80);
    const QPointF start = geometry.pixelCentre((*points)[0]);
    const QPointF end = geometry.pixelCentre((*points)[1]);
    useHighlight(painter, mark.attributes);
    painter.setPen(linePen(mark.attributes, geometry));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(start, end);
    const bool filled = style == 1 || style == 3;
    drawArrowHead(painter, end, start, length, halfAngle, filled);
    // Styles 2 and 3 also put a head at the start, pointing back along the shaft.
    if (style >= 2)
        drawArrowHead(painter, start, end, length, halfAngle, filled);
}

double pixelsPerUnit(std::int32_t unitsPerMetre, std::int32_t pixelsPerMetre)
{
    // Zero or negative values fall back: 0 units and 11811 pixels per metre give 11.811 pixels per
    // unit, a millimetre at 300 dots per inch.
    const double ppm = pixelsPerMetre > 0 ? pixelsPerMetre : kDefaultPixelsPerMetre;
    const double units = unitsPerMetre > 0 ? unitsPerMetre : 1000;
    return ppm / units;
}

// Ruler data: units per metre and pixels per metre for x, then for y, three values,
// 16 zero bytes and the two end points. Ticks mark every unit, or every 10 or 100
// when they would crowd; each tenth tick is long. The length shows at the middle.
void drawRuler(QPainter& painter, const Mark& mark, const Geometry& geometry, const DrawContext& context)
{
    // 16 bytes of scale, three values, 16 zeros and two points: 16 + 12 + 16 + 16 = 60.
    constexpr qsizetype kSize = 60;
    const std::optional<QByteArrayView> data = fixedBlock(mark, kSize);
    if (!data)
        return;
    const double xPixelsPerUnit = pixelsPerUnit(int32At(*data, 0), int32At(*data, 4));
    const double yPixelsPerUnit = pixelsPerUnit(int32At(*data, 8), int32At(*data, 12));
    const QPoint p0(int32At(*data, 44), int32At(*data, 48));
    const QPoint p1(int32At(*data, 52), int32At(*data, 56));
    const QPointF a = geometry.pixelCentre(p0);
    const QPointF b = geometry.pixelCentre(p1);
    // Measured in the image, between the points as the bounds hold them.
    const QPointF imageA = (a - QPointF(0, 0)) / geometry.scale();
    const QPointF imageB = (b - QPointF(0, 0)) / geometry.scale();
    const double dx = (imageB.x() - imageA.x()) / xPixelsPerUnit;
    const double dy = (imageB.y() - imageA.y()) / yPixelsPerUnit;
    // x and y are scaled separately before combining, so non-square pixels measure correctly.
    const double units = std::hypot(dx, dy);

    painter.setPen(linePen(mark.attributes, geometry));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(a, b);
    const QLineF line(a, b);
    if (line.length() > 0.0 && units > 0.0) {
        const double devicePerUnit = line.length() / units;
        double step = 1.0;
        // The step grows tenfold until ticks are at least 4 device pixels apart, up to 1e6: 2
        // device pixels per unit gives a step of 10, with ticks 20 apart.
        while (step * devicePerUnit < 4.0 && step < 1.0e6)
            step *= 10.0;
        const QLineF normal = line.normalVector().unitVector();
        const QPointF across(normal.dx(), normal.dy());
        // Ticks grow with the pen, so a thick line does not hide them.
        const double tick = geometry.deviceLength(3.0) + geometry.penWidth();
        QPen thin = painter.pen();
        thin.setWidthF(std::max(1.0, geometry.penWidth() / 2.0));
        painter.setPen(thin);
        // The count is capped at kMaxRulerTicks, and each position is capped at 1.0, so the last
        // tick never lies past the end point.
        const int ticks = static_cast<int>(std::min<double>(units / step, kMaxRulerTicks));
        for (int i = 0; i <= ticks; ++i) {
            const QPointF at = line.pointAt(std::min(1.0, i * step / units));
            // Counted from the start point, ticks 0, 10, 20 and so on are twice as long.
            const double size = (i % 10 == 0) ? 2.0 * tick : tick;
            painter.drawLine(at, at + across * size);
        }
    }
    const std::optional<MarkText> text = markText(mark);
    if (!context.fontsAvailable || !text)
        return;
    // The length is rounded to whole units before "%d" is replaced.
    const QString shown = ExpandRulerText(text->text.toLatin1(), std::llround(units));
    const QFont font = fontOf(mark.attributes.font, geometry.scale());
    const QFontMetricsF metrics(font);
    const QPointF middle = (a + b) / 2.0;
    const double w = metrics.horizontalAdvance(shown) + 2.0;
    // The box sits just above the middle of the line, one text height plus 2 pixels tall.
    const QRectF box(middle.x() - w / 2.0, middle.y() - metrics.height() - 2.0, w, metrics.height() + 2.0);
    drawTurnedText(painter, box, shown, 0, font, mark.attributes.primaryColor.toQColor(), Qt::AlignCenter);
}

// Protractor data: units and pixels per metre as the ruler's, the arc radius in
// image pixels, a value, 16 zero bytes and three points: the end of one arm, the
// vertex, the end of the other arm. The angle between the arms shows by the arc.
void drawProtractor(QPainter& painter, const Mark& mark, const Geometry& geometry, const DrawContext& context)
{
    // The ruler's 16-byte scale, radius, value, 16 zeros and three points: 16 + 8 + 16 + 24 = 64.
    constexpr qsizetype kSize = 64;
    const std::optional<QByteArrayView> data = fixedBlock(mark, kSize);
    if (!data)
        return;
    // Points at offsets 40, 48 and 56: arm end, vertex, other arm end.
    const QPointF armA = geometry.pixelCentre({int32At(*data, 40), int32At(*data, 44)});
    const QPointF vertex = geometry.pixelCentre({int32At(*data, 48), int32At(*data, 52)});
    const QPointF armB = geometry.pixelCentre({int32At(*data, 56), int32At(*data, 60)});
    painter.setPen(linePen(mark.attributes, geometry));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF({armA, vertex, armB}));
    const QLineF first(vertex, armA);
    const QLineF second(vertex, armB);
    // An arm of zero length has no direction, so only the lines are drawn.
    if (first.length() <= 0.0 || second.length() <= 0.0)
        return;
    double sweep = first.angleTo(second);  // counter-clockwise, 0..360
    double start = first.angle();
    // A counter-clockwise sweep over 180 is replaced by the other way round from the second arm,
    // so the arc always spans the smaller angle: 270 becomes 90, starting at the second arm.
    if (sweep > 180.0) {
        start = second.angle();
        sweep = 360.0 - sweep;
    }
    // The radius never exceeds either arm, so the arc stays between the arm ends.
    const double radius = std::min({geometry.deviceLength(std::clamp(int32At(*data, 16), 1, 100000)),
                                    first.length(), second.length()});
    const QRectF circle(vertex.x() - radius, vertex.y() - radius, 2 * radius, 2 * radius);
    // QPainter takes arc angles in sixteenths of a degree.
    painter.drawArc(circle, static_cast<int>(std::lround(start * 16)), static_cast<int>(std::lround(sweep * 16)));
    if (!context.fontsAvailable)
        return;
    // The angle in whole degrees followed by the degree sign (U+00B0).
    const QString shown = zelvora::CFormat("%d", static_cast<int>(std::lround(sweep))) + QChar(0x00b0);
    const QFont font = fontOf(mark.attributes.font, geometry.scale());
    const QFontMetricsF metrics(font);
    // The label is centred on the bisector, one text height beyond the arc.
    const QLineF bisector = QLineF::fromPolar(radius + metrics.height(), start + sweep / 2.0).translated(vertex);
    const double w = metrics.horizontalAdvance(shown) + 2.0;
    const QRectF box(bisector.p2().x() - w / 2.0, bisector.p2().y() - metrics.height() / 2.0, w, metrics.height());
    drawTurnedText(painter, box, shown, 0, font, mark.attributes.primaryColor.toQColor(), Qt::AlignCenter);
}

// ---- pictures and placeholders ------------------------------------------------------

void drawPlaceholder(QPainter& painter, const QRect& area)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kPlaceholderColour, 1));
    // The half-pixel inset puts one-pixel lines on pixel centres, inside the clip.
    const QRectF r = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRect(r);
    painter.drawLine(r.topLeft(), r.bottomRight());
    painter.drawLine(r.bottomLeft(), r.topRight());
}

void drawPicture(QPainter& painter, const Mark& mark, const Geometry& geometry, QImage picture)
{
    if (picture.isNull())
        return;
    if (mark.attributes.transparent != 0) {
        // White is left out, so the image shows around the picture's subject.
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                if ((row[x] & 0x00ffffff) == 0x00ffffff)
                    row[x] = 0;
        }
    }
    // The picture is stretched to the mark's device rectangle, whatever its own size.
    painter.drawImage(QRectF(geometry.area()), picture);
}

// Image references read their file once per change of the file; the cache keeps the
// few most recent pictures.
QImage referencedPicture(const QString& path)
{
    struct Entry {
        QString path;
        QDateTime modified;
        qint64 size = 0;
        QImage picture;
    };
    // Function-local statics shared by all calls; the mutex guards the list, since drawing may
    // happen on more than one thread.
    static std::mutex lock;
    static std::list<Entry> cache;
    constexpr std::size_t kCacheSize = 8;

    const QFileInfo info(path);
    // An empty path or one that is not a regular file gives a null image, so the caller draws the
    // placeholder.
    if (path.isEmpty() || !info.isFile())
        return {};
    const QDateTime modified = info.lastModified();
    const qint64 size = info.size();
    {
        const std::lock_guard guard(lock);
        for (auto it = cache.begin(); it != cache.end(); ++it) {
            // A hit needs the same path, modification time and size, so an edited file is read
            // again. The hit moves to the front, where the most recent entry stays.
            if (it->path == path && it->modified == modified && it->size == size) {
                cache.splice(cache.begin(), cache, it);
                return cache.front().picture;
            }
        }
    }
    // The file is read outside the lock, so slow decoding does not hold up other callers.
    QImageReader reader(path);
    const QSize dimensions = reader.size();
    QImage picture;
    // The header's size is checked before decoding. A picture that is too large or unreadable
    // leaves a null image, which is cached too, so the file is not probed again until it changes.
    if (dimensions.isValid() && dimensions.width() <= kMaxPictureSide && dimensions.height() <= kMaxPictureSide
        && static_cast<qint64>(dimensions.width()) * dimensions.height() <= kMaxPicturePixels)
        picture = reader.read();
    const std::lock_guard guard(lock);
    cache.push_front({path, modified, size, picture});
    // Past 8 entries, the least recently used one at the back is dropped.
    if (cache.size() > kCacheSize)
        cache.pop_back();
    return picture;
}

void drawImageReference(QPainter& painter, const Mark& mark, const Geometry& geometry)
{
    const NamedBlock* block = mark.block(block_name::kFileName);
    QString path;
    if (block != nullptr) {
        const QByteArray& data = block->data;
        // The name ends at the first NUL, or at the block's end when there is none.
        const qsizetype end = data.indexOf('\0');
        path = QString::fromLocal8Bit(end < 0 ? data : data.left(end));
    }
    const QImage picture = referencedPicture(path);
    if (picture.isNull())
        drawPlaceholder(painter, geometry.area());
    else
        drawPicture(painter, mark, geometry, picture);
}

void drawSpeaker(QPainter& painter, const QRect& area)
{
    drawPlaceholder(painter, area);
    const QRectF r(area);
    // The speaker scales with the smaller side, so it keeps its shape in a long, thin mark.
    const double s = std::min(r.width(), r.height());
    const QPointF c = r.center();
    const auto at = [&](double x, double y) { return c + QPointF(x * s, y * s); };
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygonF({at(-0.3, -0.1), at(-0.15, -0.1), at(0.05, -0.3), at(0.05, 0.3), at(-0.15, 0.1),
                                   at(-0.3, 0.1)}));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, std::max(1.0, s / 20.0)));
    // A quarter arc from -45 to +45 degrees to the right of the cone.
    painter.drawArc(QRectF(at(-0.1, -0.2), at(0.3, 0.2)), -45 * 16, 90 * 16);
}

void drawHatched(QPainter& painter, const QRect& area)
{
    painter.fillRect(area, QColor(192, 192, 192));
    // A solid grey fill first, so the cross-hatch hides the image beneath.
    painter.fillRect(area, QBrush(kPlaceholderColour, Qt::DiagCrossPattern));
}

}  // namespace

std::optional<std::vector<QPoint>> DecodePointList(QByteArrayView data)
{
    constexpr qsizetype kHead = 8;
    // The head holds capacity and count, 4 bytes each.
    if (data.size() < kHead)
        return std::nullopt;
    const std::int32_t capacity = int32At(data, 0);
    const std::int32_t count = int32At(data, 4);
    // Negative values, or a count above capacity, are rejected.
    if (capacity < 0 || count < 0 || count > capacity)
        return std::nullopt;
    // All capacity slots must be present, not just the used ones, matching PointListBlock's
    // layout: capacity 3 needs 8 + 24 = 32 bytes. The product is taken in 64 bits so a huge
    // capacity cannot overflow.
    if (static_cast<qint64>(capacity) * 8 > data.size() - kHead)
        return std::nullopt;
    std::vector<QPoint> points;
    points.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        points.emplace_back(int32At(data, kHead + 8 * i), int32At(data, kHead + 8 * i + 4));
    return points;
}

QString ExpandStampText(const QByteArray& text, std::int64_t secondsSince1970)
{
    // Converted to local time before formatting.
    const QDateTime when = QDateTime::fromSecsSinceEpoch(secondsSince1970).toLocalTime();
    const QDate date = when.date();
    const QTime time = when.time();
    // The date as two-digit month, day and year (the year modulo 100), separated by slashes; the
    // time as hours, minutes and seconds.
    const QString dateText = zelvora::CFormat("%02d/%02d/%02d", date.month(), date.day(), date.year() % 100);
    const QString timeText = zelvora::CFormat("%02d:%02d:%02d", time.hour(), time.minute(), time.second());
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char code = i + 1 < text.size() ? text[i + 1] : '\0';
        // "%d" and "%x" give the date, "%t" and "%X" the time, and "%%" a single percent. Any
        // other pair, or a trailing "%", is copied as it stands.
        if (c != '%' || (code != 'd' && code != 'x' && code != 't' && code != 'X' && code != '%')) {
            out += QChar::fromLatin1(c);
            continue;
        }
        // Skips the code character after the '%' it belongs to.
        ++i;
        if (code == '%')
            out += QLatin1Char('%');
        else if (code == 'd' || code == 'x')
            out += dateText;
        else
            out += timeText;
    }
    return out;
}

QString ExpandRulerText(const QByteArray& text, long long length)
{
    const QString number = zelvora::CFormat("%lld", length);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only "%d" is replaced; "%%" and any other pair are copied as they stand.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 'd') {
            out += number;
            ++i;
        } else {
            out += QChar::fromLatin1(text[i]);
        }
    }
    return out;
}

void DrawMark(QPainter& painter, const Mark& mark, const DrawContext& context)
{
    const Geometry geometry(mark.attributes, context.transform);
    // Empty bounds, or bounds too small for a whole device pixel, draw nothing.
    if (geometry.area().isEmpty())
        return;
    painter.save();
    // IntersectClip keeps any clip the caller has already set, so marks stay within the painted
    // region too.
    painter.setClipRect(geometry.area(), Qt::IntersectClip);
    // Antialiasing is off, so edges fall on whole device pixels, the same rounding as
    // MarkDeviceRect.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    switch (mark.attributes.markType) {
    case mark_type::kEmbeddedImage: {
        const NamedBlock* block = mark.block(block_name::kDib);
        // A missing or undecodable picture block gives a null image, and drawPicture then draws
        // nothing.
        drawPicture(painter, mark, geometry, block != nullptr ? imaging::DecodePackedDib(block->data) : QImage());
        break;
    }
    case mark_type::kImageReference:
        drawImageReference(painter, mark, geometry);
        break;
    case mark_type::kStraightLine:
    case mark_type::kFreehandLine:
    case mark_type::kPolyline:
        drawPointList(painter, mark, geometry, false, false);
        break;
    case mark_type::kHollowPolygon:
        drawPointList(painter, mark, geometry, true, false);
        break;
    case mark_type::kFilledPolygon:
        drawPointList(painter, mark, geometry, true, true);
        break;
    case mark_type::kHollowRectangle:
        drawRectangleOrEllipse(painter, mark, geometry, false, false);
        break;
    case mark_type::kFilledRectangle:
    // Redaction draws as a filled rectangle in its primary colour.
    case mark_type::kRedaction:
    case mark_type::kHighlighter:
        drawRectangleOrEllipse(painter, mark, geometry, false, true);
        break;
    case mark_type::kHollowEllipse:
        drawRectangleOrEllipse(painter, mark, geometry, true, false);
        break;
    case mark_type::kFilledEllipse:
        drawRectangleOrEllipse(painter, mark, geometry, true, true);
        break;
    case mark_type::kTypedText:
    case mark_type::kTextFromFile:
        drawPlainText(painter, mark, geometry, context, false);
        break;
    case mark_type::kTextStamp:
        drawPlainText(painter, mark, geometry, context, true);
        break;
    case mark_type::kAttachANote:
    case mark_type::kButton:
    case mark_type::kPinUpText:
        drawNote(painter, mark, geometry, context);
        break;
    case mark_type::kArrow:
        drawArrow(painter, mark, geometry);
        break;
    case mark_type::kRuler:
        drawRuler(painter, mark, geometry, context);
        break;
    case mark_type::kProtractor:
        drawProtractor(painter, mark, geometry, context);
        break;
    case mark_type::kAudio:
        drawSpeaker(painter, geometry.area());
        break;
    case mark_type::kEncryption:
        drawHatched(painter, geometry.area());
        break;
    case mark_type::kHotSpot:
        // Hot spots show a dashed frame on screen only; on paper they draw nothing.
        if (context.transform.onScreen) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(mark.attributes.primaryColor.toQColor(), 1, Qt::DashLine));
            // The half-pixel inset keeps the one-pixel dashes inside the clip.
            painter.drawRect(QRectF(geometry.area()).adjusted(0.5, 0.5, -0.5, -0.5));
        }
        break;
    default:
        // Any other mark type draws nothing.
        break;
    }
    painter.restore();
}

}  // namespace annotation
