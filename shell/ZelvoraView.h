#pragma once
// The view of one window: shows its document's image through the image library,
// zooms and scrolls it, writes the status text of the pixel under the mouse and
// turns mouse releases and wheel notches into engine operations (threshold steps and
// commits, nucleus selection). It owns its analysis fields, its Statistic Summary
// window and its notifications, and hands its context (document image, analysis
// copy, fields, notifications) to every engine operation run for it. Making a view
// resets the analysis state the whole program shares.

#include "core/AnalysedView.h"
#include "core/ViewContext.h"
#include "core/ViewFields.h"
#include "platform/imaging/ImageLibrary.h"
#include "shell/CommandTable.h"
#include "shell/ViewNotifications.h"
#include "shell/ViewStatisticWindow.h"

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QScrollBar;

namespace zelvora {

class AnalysisEngine;
class MainFrm;
class ZelvoraApp;
class ZelvoraDoc;

class ZelvoraView : public QWidget {
    Q_OBJECT
public:
    // A left press held longer than this in zoom mode selects nothing.
    static constexpr std::int64_t kZoomClickMs = 300;

    // app: the application, whose one analysis engine (and through it the shared state
    // and the user prompts) the view uses, and which keeps the image drawn last; frame:
    // the main window, whose status pane the view writes.
    ZelvoraView(ZelvoraDoc& document, ZelvoraApp& app, MainFrm& frame, QWidget* parent = nullptr);
    ~ZelvoraView() override;

    // The view's document; nullptr only while the program is being torn down.
    [[nodiscard]] ZelvoraDoc* GetDocument() const { return document_; }
    [[nodiscard]] AnalysisEngine& engine() const { return engine_; }
    // The view's own analysis fields (toggles, zoom mode, spot prompt).
    [[nodiscard]] ViewFields& fields() { return fields_; }
    [[nodiscard]] const ViewFields& fields() const { return fields_; }
    // What every engine operation run for this view is handed: its document image, the
    // document's analysis copy of the pixels, its fields and its notifications. Every
    // handler of the view takes its image from here; no other window's image is ever
    // an input.
    [[nodiscard]] ViewContext context();
    // What the operations run for this view tell its windows: its own notifications,
    // or what the application's seams wrapped them in.
    [[nodiscard]] AnalysisNotifications& notifications();

    // The commands this view handles; they are routed here first.
    [[nodiscard]] CommandTable& commands() { return commands_; }
    // Nothing may reach the engine now: an operation runs or a modal dialog is up.
    [[nodiscard]] bool engineBlocked() const;

    // Puts the image at path into this view's window, or a new one (File Open, the
    // replay of an analysis file). Does nothing until the application gives the view
    // its image open (setImageOpen).
    void OpenImage(const QString& path);
    void setImageOpen(std::function<void(const QString& path)> open) { imageOpen_ = std::move(open); }

    // The image pixel under a point of the drawing area, by the transform the image
    // is drawn with; false when no pixel of the document's image is there.
    [[nodiscard]] bool MapToImage(QPoint device, QPoint& pixel) const;
    // The drawing area: the view less its scroll bars.
    [[nodiscard]] QRect clientRect() const;
    // The view's context when its image is the one the pixel map was built from: what
    // every operation that writes pixels, tags, the groups, the analysis flags or the
    // method is handed. Empty for any other window, which such an operation leaves as
    // it is.
    [[nodiscard]] std::optional<AnalysedView> analysedView();
    // The pixel map describes this view's image (it was built from its document).
    [[nodiscard]] bool ownsPixelMap();

    // The view's Statistic Summary window: made at its first pixel-map build or the
    // first fill that needs it.
    [[nodiscard]] ViewStatisticWindow& statisticWindow() { return statisticWindow_; }

    // Draws what the view shows (the document's image at the view's zoom and
    // scroll position, over the drawing area, with its marks) on painter, in the
    // view's own pixels: the window's paint and the standard printing. The image
    // becomes the application's image drawn last and the document's header is
    // refreshed; no other shared state changes. Without a valid image it draws
    // nothing.
    void OnDraw(QPainter& painter);

    void OnZoomIn();
    void OnZoomOut();
    // Shows a newly opened image of the document at kOpenZoomPercent over the whole
    // drawing area. Returns the library's error count (0 when shown).
    [[nodiscard]] int ShowAtOpenZoom();
    [[nodiscard]] QScrollBar* horizontalScrollBar() const { return hBar_; }
    [[nodiscard]] QScrollBar* verticalScrollBar() const { return vBar_; }

    // The time in milliseconds of a monotonic clock; tests may replace it.
    void setClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }

    // ---- fields ------------------------------------------------------------------
    // The zoom an opened image is shown at, and the step of Zoom In and Zoom Out,
    // which never goes below one step.
    static constexpr std::int32_t kOpenZoomPercent = 125;
    static constexpr std::int32_t kZoomStepPercent = 25;
    [[nodiscard]] std::int32_t zoomPercent() const { return zoomPercent_; }
    // The clock's times of the last left press and release.
    [[nodiscard]] std::int64_t buttonDownTime() const { return buttonDownTime_; }
    [[nodiscard]] std::int64_t buttonUpTime() const { return buttonUpTime_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Each notch steps the threshold being adjusted by 1, then the view scrolls.
    void wheelEvent(QWheelEvent* event) override;

private:
    // 1 when 0 <= x < width and 0 <= y < height of image, else 0.
    [[nodiscard]] static int IsInsideImage(imaging::ImageHandle image, int x, int y);
    [[nodiscard]] imaging::ImageHandle documentImage() const;
    // A scroll bar moved: the library shows the image from that position.
    void OnHScroll(int position);
    void OnVScroll(int position);
    void updateStatusText(QPoint device);
    // A left press in zoom mode: the library's zoom tool zooms the view's own image in
    // (out with Shift) around the pointer, and the views are redrawn at the new zoom.
    void zoomTool(imaging::MouseEvent press, const QMouseEvent* event);
    // A left press in zoom mode on an annotation mark of the document image: the
    // mark becomes the selection, or joins it with Ctrl. False when no mark is there.
    bool selectMarkAt(QPoint device, bool addToSelection);
    void leftRelease(QPoint device);
    void rightRelease(QPoint device);
    // A click of the button of groupCode selects or removes the nucleus under device.
    void selectOrRemove(QPoint device, std::int16_t groupCode);
    // Asks the spot question a double click found due, unless something else holds
    // the engine or a modal dialog by then.
    void spotPrompt();
    // Shows a bar in each direction in which the zoomed image does not fit the
    // drawing area, with a range that reaches its last pixel.
    void updateScrollRanges();

    std::int32_t zoomPercent_ = 0;  // kOpenZoomPercent at image open, moved by Zoom In and Out
    QRect displayRect_;             // the drawing area handed to the library with the zoom
    std::int64_t buttonDownTime_ = 0;
    std::int64_t buttonUpTime_ = 0;
    QPointer<ZelvoraDoc> document_;
    ZelvoraApp& app_;
    AnalysisEngine& engine_;
    MainFrm& frame_;
    ViewFields fields_;
    ViewStatisticWindow statisticWindow_;
    ViewNotifications ownNotifications_;
    std::unique_ptr<AnalysisNotifications> wrappedNotifications_;
    CommandTable commands_;
    std::function<void(const QString&)> imageOpen_;
    std::function<std::int64_t()> clock_;
    // The last left press selected a mark: its release selects no nucleus.
    bool pressOnMark_ = false;
    // A left double click found the spot question due: the next left release asks it.
    bool spotPromptAfterRelease_ = false;
    // Wheel turn not yet making a whole notch (a touchpad sends small parts).
    int wheelAngle_ = 0;
    // What the scroll bars were laid out for; any change lays them out again.
    struct ScrollLayout {
        imaging::ImageHandle image = 0;
        QSize imageSize;
        int zoomPercent = 0;
        QSize viewSize;
        bool operator==(const ScrollLayout&) const = default;
    };
    [[nodiscard]] ScrollLayout currentScrollLayout() const;
    // Sets the bars to the image library's scroll position.
    void showScrollPosition();
    ScrollLayout scrollLayout_;
    QScrollBar* hBar_ = nullptr;
    QScrollBar* vBar_ = nullptr;
};

}  // namespace zelvora
