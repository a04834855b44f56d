/*
 * Records painting as a list of steps and plays it back later. PageRecording is a paint device
 * that reports a target device's metrics. A painter opened on it draws through RecordingEngine,
 * which turns each state change and drawing call into a closure appended to the page. replay runs
 * those closures in order on a real painter, wrapped in save and restore, so the target painter's
 * own state is left as it was found.
 */
#include "tools/print/PageRecording.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

namespace zelvora {

namespace {

// Takes every state change and drawing call as the painter hands it over, to be
// played on another painter in the same order. Lines, rectangles, ellipses, points
// and text reach it as paths and polygons through QPaintEngine's own fallbacks.
class RecordingEngine : public QPaintEngine {
public:
    // Claiming every feature lets QPainter pass state and drawing straight through, rather than
    // emulating features in front of the engine.
    explicit RecordingEngine(PageRecording& page) : QPaintEngine(AllFeatures), page_(page) {}

    // Each painter session on the recording appends this reset, so a second session does not
    // inherit the first one's transform or clip when replayed.
    bool begin(QPaintDevice*) override
    {
        // Each recording session starts from the painter's defaults.
        page_.append([](QPainter& painter) {
            painter.setTransform(QTransform());
            painter.setClipping(false);
        });
        return true;
    }
    bool end() override { return true; }
    Type type() const override { return User; }

    // Each dirty flag becomes a step of its own, and unset flags add nothing, so a replay repeats
    // only the changes in the order they were made.
    void updateState(const QPaintEngineState& state) override
    {
        const DirtyFlags flags = state.state();
        // The transform first: a clip is given in the coordinates of the transform
        // that comes with it.
        if (flags & DirtyTransform)
            page_.append([transform = state.transform()](QPainter& painter) { painter.setTransform(transform); });
        if (flags & DirtyClipRegion) {
            // The clip operation is captured with the region, so intersecting clips replay against
            // the clip that was current at that point.
            page_.append([region = state.clipRegion(), operation = state.clipOperation()](QPainter& painter) {
                painter.setClipRegion(region, operation);
            });
        }
        if (flags & DirtyClipPath) {
            page_.append([path = state.clipPath(), operation = state.clipOperation()](QPainter& painter) {
                painter.setClipPath(path, operation);
            });
        }
        if (flags & DirtyClipEnabled)
            page_.append([on = state.isClipEnabled()](QPainter& painter) { painter.setClipping(on); });
        if (flags & DirtyPen)
            page_.append([pen = state.pen()](QPainter& painter) { painter.setPen(pen); });
        if (flags & DirtyBrush)
            page_.append([brush = state.brush()](QPainter& painter) { painter.setBrush(brush); });
        if (flags & DirtyBrushOrigin)
            page_.append([origin = state.brushOrigin()](QPainter& painter) { painter.setBrushOrigin(origin); });
        if (flags & DirtyBackground)
            page_.append([brush = state.backgroundBrush()](QPainter& painter) { painter.setBackground(brush); });
        if (flags & DirtyBackgroundMode)
            page_.append([mode = state.backgroundMode()](QPainter& painter) { painter.setBackgroundMode(mode); });
        if (flags & DirtyFont)
            page_.append([font = state.font()](QPainter& painter) { painter.setFont(font); });
        if (flags & DirtyHints) {
            page_.append([hints = state.renderHints()](QPainter& painter) {
                // Every hint is cleared first, so hints that were off in the recording are off in
                // the replay too. For example, with only Antialiasing recorded, a target that had
                // SmoothPixmapTransform set ends up with Antialiasing alone.
                painter.setRenderHints(QPainter::RenderHints::fromInt(~0), false);
                painter.setRenderHints(hints, true);
            });
        }
        if (flags & DirtyCompositionMode)
            page_.append([mode = state.compositionMode()](QPainter& painter) { painter.setCompositionMode(mode); });
        if (flags & DirtyOpacity)
            page_.append([opacity = state.opacity()](QPainter& painter) { painter.setOpacity(opacity); });
    }

    void drawPath(const QPainterPath& path) override
    {
        page_.append([path](QPainter& painter) { painter.drawPath(path); });
    }
    void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override
    {
        // The points are copied because the pointer is only valid during this call.
        QPolygonF polygon(pointCount);
        std::copy(points, points + pointCount, polygon.begin());
        page_.append([polygon, mode](QPainter& painter) {
            // The mode picks the replay call: PolylineMode draws an open line with no fill, and
            // the two fill modes keep their fill rule.
            switch (mode) {
            case PolylineMode:
                painter.drawPolyline(polygon);
                break;
            case WindingMode:
                painter.drawPolygon(polygon, Qt::WindingFill);
                break;
            case ConvexMode:
                painter.drawConvexPolygon(polygon);
                break;
            case OddEvenMode:
                painter.drawPolygon(polygon, Qt::OddEvenFill);
                break;
            }
        });
    }
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override
    {
        // QPixmap is implicitly shared, so capturing it by value keeps a reference rather than
        // copying the pixels.
        page_.append([target, pixmap, source](QPainter& painter) { painter.drawPixmap(target, pixmap, source); });
    }
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override
    {
        // QImage is shared: the recording keeps a reference, not a copy.
        page_.append([target, image, source, flags](QPainter& painter) {
            painter.drawImage(target, image, source, flags);
        });
    }

private:
    PageRecording& page_;
};

}  // namespace

// The engine keeps a reference to this page, and being a member it is destroyed along with it. The
// metrics are read once here, so later changes to target are not seen.
PageRecording::PageRecording(const QPaintDevice& target) : engine_(std::make_unique<RecordingEngine>(*this))
{
    metrics_.width = target.width();
    metrics_.height = target.height();
    metrics_.widthMM = target.widthMM();
    metrics_.heightMM = target.heightMM();
    metrics_.dpiX = target.logicalDpiX();
    metrics_.dpiY = target.logicalDpiY();
    metrics_.physicalDpiX = target.physicalDpiX();
    metrics_.physicalDpiY = target.physicalDpiY();
    metrics_.depth = target.depth();
    metrics_.colorCount = target.colorCount();
    metrics_.devicePixelRatio = target.devicePixelRatio();
}

PageRecording::~PageRecording() = default;

QPaintEngine* PageRecording::paintEngine() const
{
    return engine_.get();
}

// Steps run in recording order; restore undoes every state change they made on the caller's
// painter.
void PageRecording::replay(QPainter& painter) const
{
    painter.save();
    for (const Step& step : steps_)
        step(painter);
    painter.restore();
}

// Answers from the captured metrics, so anything that lays out against the recording sees the
// printer's page size and resolution.
int PageRecording::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return metrics_.width;
    case PdmHeight:
        return metrics_.height;
    case PdmWidthMM:
        return metrics_.widthMM;
    case PdmHeightMM:
        return metrics_.heightMM;
    case PdmNumColors:
        return metrics_.colorCount;
    case PdmDepth:
        return metrics_.depth;
    case PdmDpiX:
        return metrics_.dpiX;
    case PdmDpiY:
        return metrics_.dpiY;
    case PdmPhysicalDpiX:
        return metrics_.physicalDpiX;
    case PdmPhysicalDpiY:
        return metrics_.physicalDpiY;
    case PdmDevicePixelRatio:
        // The integer ratio is truncated, e.g. 1.5 gives 1; the scaled case below multiplies by
        // the scale factor first and so keeps the fraction.
        return static_cast<int>(metrics_.devicePixelRatio);
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(metrics_.devicePixelRatio * devicePixelRatioFScale());
    }
    // Metrics that are not captured fall back to QPaintDevice's default answer.
    return QPaintDevice::metric(metric);
}

}  // namespace zelvora
