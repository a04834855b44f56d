#include "platform/annotation/MarkPainter.h"

#include "platform/annotation/MarkRenderers.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace annotation {

namespace {

// Device coordinates are kept well inside int.
constexpr double kDeviceLimit = 1.0e9;

// The first device pixel whose centre shows image coordinate u or beyond, with the
// mapping the image library draws the pixels by.
int deviceEdge(double u, int origin, int scroll, double scale)
{
    const double d = std::ceil(origin + (u - scroll) * scale - 0.5);
    return static_cast<int>(std::clamp(d, -kDeviceLimit, kDeviceLimit));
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
    DrawContext context;
    context.transform = transform;
    // Fonts need the application's font database.
    context.fontsAvailable = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    for (const Mark& mark : marks.marks()) {
        if (mark.attributes.visible != 0)
            DrawMark(painter, mark, context);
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
