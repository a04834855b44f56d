#include "shell/ZelvoraView.h"

#include "core/AnalysisEngine.h"
#include "core/AnalysisRules.h"
#include "core/AnalysisState.h"
#include "core/ImageOpenAnalysis.h"
#include "core/NucleusSelection.h"
#include "core/PixelStatusText.h"
#include "core/ThresholdWorkflow.h"
#include "platform/annotation/AnnotationEdit.h"
#include "shell/CommandIds.h"
#include "shell/MainFrm.h"
#include "shell/ZelvoraApp.h"
#include "shell/ZelvoraDoc.h"
#include "tools/marks/WidgetMarkWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace zelvora {

namespace {

// The library takes a scroll position as two 16-bit halves.
int highHalf(int position)
{
    return (position >> 16) & 0xFFFF;
}
int lowHalf(int position)
{
    return position & 0xFFFF;
}

std::int64_t monotonicMs()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

}  // namespace

ZelvoraView::ZelvoraView(ZelvoraDoc& document, ZelvoraApp& app, MainFrm& frame, QWidget* parent)
    : QWidget(parent),
      document_(&document),
      app_(app),
      engine_(*app.engine()),
      frame_(frame),
      statisticWindow_(*this, engine_),
      ownNotifications_(*this),
      clock_(monotonicMs),
      hBar_(new QScrollBar(Qt::Horizontal, this)),
      vBar_(new QScrollBar(Qt::Vertical, this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    hBar_->hide();
    vBar_->hide();
    connect(hBar_, &QScrollBar::valueChanged, this, &ZelvoraView::OnHScroll);
    connect(vBar_, &QScrollBar::valueChanged, this, &ZelvoraView::OnVScroll);
    if (app.seams().viewNotifications)
        wrappedNotifications_ = app.seams().viewNotifications(*this, ownNotifications_);
    // Every new window starts a fresh analysis (but for a replay waiting, or a further
    // window onto the analysed image).
    engine_.imageOpen().StartNewView(context());
    document.addView(this);
}

ZelvoraView::~ZelvoraView()
{
    if (!document_)
        return;
    // The image goes with the last window that shows it; another window of the
    // same document keeps showing it.
    const auto& views = document_->views();
    const bool last = std::all_of(views.begin(), views.end(), [this](ZelvoraView* v) { return v == this; });
    if (last) {
        // With the analysed image goes a threshold adjustment in progress: no other
        // window could commit it, and it would take their clicks.
        if (const std::optional<AnalysedView> analysed = analysedView())
            engine_.thresholds().EndAdjustment(*analysed);
        document_->DeleteImage();
    }
    document_->removeView(this);
}

ViewContext ZelvoraView::context()
{
    return ViewContext{documentImage(), document_ ? document_->sourceImage : 0, fields_, notifications()};
}

AnalysisNotifications& ZelvoraView::notifications()
{
    return wrappedNotifications_ ? *wrappedNotifications_ : ownNotifications_;
}

void ZelvoraView::OpenImage(const QString& path)
{
    if (imageOpen_)
        imageOpen_(path);
}

imaging::ImageHandle ZelvoraView::documentImage() const
{
    return document_ ? document_->image : 0;
}

bool ZelvoraView::engineBlocked() const
{
    return engine_.busy() || QApplication::activeModalWidget() != nullptr;
}

int ZelvoraView::IsInsideImage(imaging::ImageHandle image, int x, int y)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bits = 0;
    if (imaging::ImageGetDimensions(image, width, height, bits) != 0)
        return 0;
    return x >= 0 && x < width && y >= 0 && y < height ? 1 : 0;
}

bool ZelvoraView::MapToImage(QPoint device, QPoint& pixel) const
{
    const imaging::ImageHandle image = documentImage();
    if (!imaging::ImageIsValid(image))
        return false;
    return imaging::DisplayDeviceToImage(image, device, pixel) && IsInsideImage(image, pixel.x(), pixel.y());
}

std::optional<AnalysedView> ZelvoraView::analysedView()
{
    return AnalysedViewOf(engine_.state(), context());
}

bool ZelvoraView::ownsPixelMap()
{
    return analysedView().has_value();
}

void ZelvoraView::wheelEvent(QWheelEvent* event)
{
    // One step per notch of 120: a touchpad's small parts add up to a notch first,
    // and a turn back starts the count again.
    const int delta = event->angleDelta().y();
    if (!engine_.state().adjustingThreshold() || engineBlocked()) {
        wheelAngle_ = 0;
    } else if (delta != 0) {
        if ((delta > 0) != (wheelAngle_ > 0))
            wheelAngle_ = 0;
        wheelAngle_ += delta;
        constexpr int kNotch = 120;
        while (wheelAngle_ >= kNotch || wheelAngle_ <= -kNotch) {
            const bool up = wheelAngle_ > 0;
            wheelAngle_ += up ? -kNotch : kNotch;
            if (const std::optional<AnalysedView> analysed = analysedView())
                engine_.thresholds().OnMouseWheel(*analysed, up);
        }
    }
    setFocus();

    // Then the view scrolls, as a scrolling view does: vertically while it can.
    QScrollBar* bar = vBar_->isVisibleTo(this) ? vBar_ : hBar_->isVisibleTo(this) ? hBar_ : nullptr;
    if (bar == nullptr) {
        event->ignore();
        return;
    }
    // A copy of its own: a bar that cannot scroll further must not hand it back here.
    QWheelEvent scroll(event->position(), event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                       event->buttons(), event->modifiers(), event->phase(), event->inverted(), event->source());
    QCoreApplication::sendEvent(bar, &scroll);
    event->accept();
}

// ---- drawing, zoom, size and scrolling ------------------------------------------

void ZelvoraView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    // A new image, or one rotated or zoomed by the tools, may need other bars.
    if (imaging::ImageIsValid(documentImage()) && currentScrollLayout() != scrollLayout_)
        updateScrollRanges();
    OnDraw(painter);
}

void ZelvoraView::OnDraw(QPainter& painter)
{
    // Drawing changes nothing but the screen and the image drawn last.
    const imaging::ImageHandle image = documentImage();
    if (!imaging::ImageIsValid(image))
        return;
    // Not looked at, here and below: the image was just found valid, and a draw
    // that fails leaves the background, as for a window without an image.
    (void)imaging::DisplaySetDeviceRect(image, clientRect());
    showScrollPosition();
    // The mark tools' toolbar states follow the image drawn last.
    app_.fields().drawnImage = image;
    (void)imaging::DisplayDrawImage(image, painter);
    (void)imaging::ImageGetDibHeader(image, document_->dibHeader);
}

void ZelvoraView::OnZoomIn()
{
    const imaging::ImageHandle image = documentImage();
    zoomPercent_ += kZoomStepPercent;
    // Not looked at, unlike the zoom of an image open: no menu, button or key sends
    // these commands, and a window without an image refuses every zoom.
    (void)imaging::DisplaySetZoom(image, zoomPercent_, displayRect_);
    updateScrollRanges();
    if (document_)
        document_->RefreshViews();
}

void ZelvoraView::OnZoomOut()
{
    const imaging::ImageHandle image = documentImage();
    zoomPercent_ = std::max(zoomPercent_ - kZoomStepPercent, kZoomStepPercent);
    // Not looked at, as for Zoom In.
    (void)imaging::DisplaySetZoom(image, zoomPercent_, displayRect_);
    updateScrollRanges();
    if (document_)
        document_->RefreshViews();
}

int ZelvoraView::ShowAtOpenZoom()
{
    displayRect_ = clientRect();
    zoomPercent_ = kOpenZoomPercent;
    return imaging::DisplaySetZoom(documentImage(), kOpenZoomPercent, displayRect_);
}

void ZelvoraView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateScrollRanges();
}

void ZelvoraView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const imaging::ImageHandle image = documentImage();
    // The bars for the new size; the image is shown over the whole new drawing area.
    updateScrollRanges();
    if (imaging::ImageIsValid(image)) {
        // Not looked at: a refused resize keeps the zoom and rectangle as they were.
        (void)imaging::DisplayResize(image, displayRect_, zoomPercent_);
        // The library may have changed the zoom.
        if (currentScrollLayout() != scrollLayout_)
            updateScrollRanges();
    }
}

QRect ZelvoraView::clientRect() const
{
    QRect client = rect();
    if (vBar_->isVisibleTo(this))
        client.setRight(client.right() - vBar_->sizeHint().width());
    if (hBar_->isVisibleTo(this))
        client.setBottom(client.bottom() - hBar_->sizeHint().height());
    return client;
}

ZelvoraView::ScrollLayout ZelvoraView::currentScrollLayout() const
{
    ScrollLayout layout;
    layout.viewSize = size();
    const imaging::ImageHandle image = documentImage();
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bits = 0;
    if (!imaging::ImageIsValid(image) || imaging::ImageGetDimensions(image, width, height, bits) != 0 ||
        imaging::DisplayGetZoom(image, layout.zoomPercent) != 0)
        return layout;
    layout.image = image;
    layout.imageSize = QSize(width, height);
    return layout;
}

void ZelvoraView::updateScrollRanges()
{
    scrollLayout_ = currentScrollLayout();
    const imaging::ImageHandle image = scrollLayout_.image;
    // The bars scroll in image pixels, as the library takes the position. A bar takes
    // room from the other direction, which may then need its own bar too.
    const int barWidth = vBar_->sizeHint().width();
    const int barHeight = hBar_->sizeHint().height();
    bool horizontal = false;
    bool vertical = false;
    QPoint limit;
    for (;;) {
        const QSize client(width() - (vertical ? barWidth : 0), height() - (horizontal ? barHeight : 0));
        limit = image != 0 ? imaging::DisplayScrollLimit(image, client) : QPoint();
        const bool moreHorizontal = horizontal || limit.x() > 0;
        const bool moreVertical = vertical || limit.y() > 0;
        if (moreHorizontal == horizontal && moreVertical == vertical)
            break;
        horizontal = moreHorizontal;
        vertical = moreVertical;
    }
    const int clientWidth = width() - (vertical ? barWidth : 0);
    const int clientHeight = height() - (horizontal ? barHeight : 0);
    hBar_->setGeometry(0, clientHeight, clientWidth, barHeight);
    vBar_->setGeometry(clientWidth, 0, barWidth, clientHeight);
    hBar_->setVisible(horizontal);
    vBar_->setVisible(vertical);
    const QSignalBlocker blockH(hBar_);
    const QSignalBlocker blockV(vBar_);
    const QSize imageSize = scrollLayout_.imageSize;
    hBar_->setPageStep(std::max(1, imageSize.width() / 10));
    hBar_->setSingleStep(std::max(1, imageSize.width() / 100));
    hBar_->setRange(0, limit.x());
    vBar_->setPageStep(std::max(1, imageSize.height() / 10));
    vBar_->setSingleStep(std::max(1, imageSize.height() / 100));
    vBar_->setRange(0, limit.y());
    if (image != 0) {
        // The drawing area is what the library shows the image in; it keeps the
        // scroll position within the new range.
        displayRect_ = clientRect();
        // Not looked at: the next draw hands the library the drawing area again.
        (void)imaging::DisplaySetDeviceRect(image, displayRect_);
    }
    showScrollPosition();
}

void ZelvoraView::showScrollPosition()
{
    const imaging::DisplayTransform transform = imaging::DisplayGetTransform(documentImage());
    const QSignalBlocker blockH(hBar_);
    const QSignalBlocker blockV(vBar_);
    hBar_->setValue(transform.scrollX);
    vBar_->setValue(transform.scrollY);
}

void ZelvoraView::OnHScroll(int position)
{
    const imaging::ImageHandle image = documentImage();
    // Not looked at: a window without an image has nothing to scroll, and a refused
    // scroll leaves the picture where it was.
    (void)imaging::DisplayScroll(image, 0, highHalf(position), lowHalf(position));
    update();
}

void ZelvoraView::OnVScroll(int position)
{
    const imaging::ImageHandle image = documentImage();
    // Not looked at, as for the horizontal bar.
    (void)imaging::DisplayScroll(image, 1, highHalf(position), lowHalf(position));
    update();
}

// ---- mouse ------------------------------------------------------------------------

void ZelvoraView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint device = event->position().toPoint();
    updateStatusText(device);
    // Every move starts from the window's own cursor (the arrow), so the cross of a
    // press or the resize cursor of a click lasts only until the mouse moves on.
    if (event->buttons() & Qt::LeftButton)
        setCursor(Qt::CrossCursor);
    else if (engine_.state().adjustingThreshold() && ownsPixelMap())
        // Only the windows of the analysed image take the adjustment's wheel, click
        // and Enter; over any other window the pointer promises nothing.
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void ZelvoraView::updateStatusText(QPoint device)
{
    const imaging::ImageHandle image = documentImage();
    if (!imaging::ImageIsValid(image))
        return;
    // Not looked at: the image was just found valid; the header only follows it.
    (void)imaging::ImageGetDibHeader(image, document_->dibHeader);
    QString text;
    QPoint pixel;
    if (MapToImage(device, pixel))
        text = PixelStatusText(engine_.state(), image, pixel.x(), pixel.y(), ownsPixelMap());
    frame_.setMessageText(text);
}

void ZelvoraView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        buttonDownTime_ = clock_();
        setCursor(Qt::CrossCursor);
        pressOnMark_ = false;
        if (fields_.zoomMode) {
            // A press on an annotation mark selects it instead of zooming.
            pressOnMark_ = selectMarkAt(event->position().toPoint(), event->modifiers() & Qt::ControlModifier);
            if (!pressOnMark_)
                zoomTool(imaging::MouseEvent::LeftDown, event);
        }
    }
    // The right press goes nowhere, in zoom mode too: its release picks group B.
    QWidget::mousePressEvent(event);
}

bool ZelvoraView::selectMarkAt(QPoint device, bool addToSelection)
{
    QPoint pixel;
    if (engineBlocked() || !MapToImage(device, pixel))
        return false;
    const imaging::ImageHandle image = documentImage();
    WidgetMarkWindow window(*this);
    return SelectMarkAt(image, pixel, addToSelection, &window);
}

void ZelvoraView::zoomTool(imaging::MouseEvent press, const QMouseEvent* event)
{
    const imaging::ImageHandle image = documentImage();
    // Not looked at: the zoom tool is the library's; a press it refuses changes
    // nothing, and a zoom that cannot be read stays as it was.
    (void)imaging::DisplayMouseInput(image, press, event->position().toPoint(), event->modifiers());
    (void)imaging::DisplayGetZoom(image, zoomPercent_);
    if (document_)
        document_->RefreshViews();
}

void ZelvoraView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        leftRelease(event->position().toPoint());
        // The release that ends a double click has taken the click path like the
        // first one; only now may the question come. It comes from the event loop,
        // once this release is done with, so that no part of the double click is
        // left for the question's own loop to take.
        if (std::exchange(spotPromptAfterRelease_, false))
            QMetaObject::invokeMethod(this, &ZelvoraView::spotPrompt, Qt::QueuedConnection);
    } else if (event->button() == Qt::RightButton) {
        rightRelease(event->position().toPoint());
    }
    QWidget::mouseReleaseEvent(event);
}

void ZelvoraView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The double click stands in for the second press: it neither restarts the
    // press time nor reaches the zoom tool (the base would run the press handler).
    // On a mark in zoom mode it is a second press on the mark, whose release again
    // selects no nucleus. A right double click is two clicks and nothing more.
    if (event->button() == Qt::LeftButton) {
        pressOnMark_ = fields_.zoomMode != 0 &&
                       selectMarkAt(event->position().toPoint(), event->modifiers() & Qt::ControlModifier);
        // Whether the spot question is due is decided now, between the two releases;
        // it is asked after the second one. A modal box shown here would take that
        // release from the view, and the nucleus the first release selected would
        // stay selected.
        spotPromptAfterRelease_ = !engineBlocked() && engine_.thresholds().SpotPromptDue(context());
    }
    event->accept();
}

void ZelvoraView::leftRelease(QPoint device)
{
    buttonUpTime_ = clock_();
    // The click that selected a mark is done with it.
    if (std::exchange(pressOnMark_, false))
        return;
    if (fields_.zoomMode && (buttonUpTime_ - buttonDownTime_) > kZoomClickMs)
        return;
    if (engineBlocked())
        return;
    if (engine_.state().adjustingThreshold()) {
        // Whether a threshold was committed does not matter: the click ends here.
        if (const std::optional<AnalysedView> analysed = analysedView())
            (void)engine_.thresholds().OnCommitThreshold(*analysed);
        return;
    }
    if (!imaging::ImageIsValid(documentImage()))
        return;
    setCursor(Qt::SizeHorCursor);
    selectOrRemove(device, kGroupA);
}

void ZelvoraView::rightRelease(QPoint device)
{
    if (engine_.state().adjustingThreshold())
        return;
    if (engineBlocked())
        return;
    if (!imaging::ImageIsValid(documentImage()))
        return;
    selectOrRemove(device, kGroupB);
}

void ZelvoraView::selectOrRemove(QPoint device, std::int16_t groupCode)
{
    QPoint pixel;
    if (!MapToImage(device, pixel))
        return;
    if (const std::optional<AnalysedView> analysed = analysedView())
        engine_.selection().SelectOrRemoveNuclei(*analysed, pixel.x(), pixel.y(), groupCode);
}

void ZelvoraView::spotPrompt()
{
    if (engineBlocked())
        return;
    if (const std::optional<AnalysedView> analysed = analysedView())
        engine_.thresholds().SpotThresholdPrompt(*analysed);
}

}  // namespace zelvora
