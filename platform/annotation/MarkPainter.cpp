#include "platform/annotation/MarkPainter.h"

#include "platform/annotation/TextBlock.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>

namespace annotation {

namespace {

constexpr char kDefaultFace[] = "Arial";
// The character height of a font whose record leaves the height 0, in image pixels.
constexpr double kDefaultCharacterHeight = 12.0;
// Larger text cannot show more than its bounds clip it to; the limit keeps a wild
// record from making giant glyphs.
constexpr double kMaxPixelSize = 4096.0;
// Device coordinates are kept well inside int.
constexpr double kDeviceLimit = 1.0e9;

// The first device pixel whose centre shows image coordinate u or beyond, with the
// mapping the image library draws the pixels by.
int deviceEdge(double u, int origin, int scroll, double scale)
{
    const double d = std::ceil(origin + (u - scroll) * scale - 0.5);
    return static_cast<int>(std::clamp(d, -kDeviceLimit, kDeviceLimit));
}

// A record's font height is either the character height (negative) or the cell
// height (positive), in image pixels; Qt sizes fonts by the character (em) height.
double characterHeight(const LogFont& logFont, const QFont& font)
{
    if (logFont.height < 0)
        return -static_cast<double>(logFont.height);
    if (logFont.height == 0)
        return kDefaultCharacterHeight;
    QFont probe(font);
    probe.setPixelSize(100);
    const double cell = QFontMetricsF(probe).height();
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
    const double size = std::clamp(characterHeight(logFont, font) * scale, 1.0, kMaxPixelSize);
    font.setPixelSize(static_cast<int>(std::lround(size)));
    return font;
}

void drawTypedText(QPainter& painter, const Mark& mark, const imaging::DisplayTransform& transform)
{
    const QRect area = MarkDeviceRect(mark.attributes, transform);
    const NamedBlock* block = mark.block(block_name::kText);
    if (area.isEmpty() || block == nullptr)
        return;
    const std::optional<TextBlock> text = DecodeTextBlock(block->data);
    if (!text || text->text.isEmpty())
        return;

    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setFont(fontOf(mark.attributes.font, transform.scale));
    painter.setPen(mark.attributes.primaryColor.toQColor());
    if (mark.attributes.highlight != 0)
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);

    // The orientation turns the text counter-clockwise by quarter turns; its first
    // line starts at the corner where the turned text begins.
    const int quarter = (text->orientation / 900 % 4 + 4) % 4;
    const int w = area.width();
    const int h = area.height();
    QRectF box(0, 0, w, h);
    switch (quarter) {
    case 1:
        painter.translate(area.left(), area.top() + h);
        painter.rotate(-90);
        box = QRectF(0, 0, h, w);
        break;
    case 2:
        painter.translate(area.left() + w, area.top() + h);
        painter.rotate(180);
        break;
    case 3:
        painter.translate(area.left() + w, area.top());
        painter.rotate(90);
        box = QRectF(0, 0, h, w);
        break;
    default:
        painter.translate(area.topLeft());
        break;
    }
    // The text is drawn as it stands, never interpreted.
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs,
                     QString::fromLatin1(text->text));
    painter.restore();
}

}  // namespace

QRect MarkDeviceRect(const MarkAttributes& attributes, const imaging::DisplayTransform& transform)
{
    if (attributes.right <= attributes.left || attributes.bottom <= attributes.top)
        return {};
    const QPoint origin = transform.deviceRect.topLeft();
    const int x0 = deviceEdge(attributes.left, origin.x(), transform.scrollX, transform.scale);
    const int x1 = deviceEdge(attributes.right, origin.x(), transform.scrollX, transform.scale);
    const int y0 = deviceEdge(attributes.top, origin.y(), transform.scrollY, transform.scale);
    const int y1 = deviceEdge(attributes.bottom, origin.y(), transform.scrollY, transform.scale);
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

void PaintMarks(const ImageMarks& marks, QPainter& painter, const imaging::DisplayTransform& transform)
{
    // Fonts need the application's font database.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        for (const Mark& mark : marks.marks()) {
            if (mark.attributes.visible == 0)
                continue;
            if (mark.attributes.markType == mark_type::kTypedText)
                drawTypedText(painter, mark, transform);
        }
    }
    if (!transform.onScreen)
        return;
    // Selected marks get a dotted frame one device pixel outside their bounds, black
    // dots on white so that it shows on any image; never on paper.
    for (const MarkHandle handle : marks.selection()) {
        const Mark* mark = marks.find(handle);
        if (mark == nullptr || mark->attributes.visible == 0)
            continue;
        const QRect area = MarkDeviceRect(mark->attributes, transform);
        if (area.isEmpty())
            continue;
        const QRect frame(area.left() - 1, area.top() - 1, area.width() + 1, area.height() + 1);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 0, Qt::SolidLine));
        painter.drawRect(frame);
        painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
        painter.drawRect(frame);
        painter.restore();
    }
}

}  // namespace annotation
