#pragma once
// The view of one window: shows its document's image through the image library,
// zooms and scrolls it, writes the status text of the pixel under the mouse and
// turns mouse releases into nucleus selection. Making a view resets the analysis
// state the whole program shares.

#include "analysis/core/PixelMap.h"
#include "platform/imaging/ImageLibrary.h"
#include "shell/CommandTable.h"
#include "shell/ViewOperations.h"

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QScrollBar;

namespace zelvora {

class AnalysisSession;
class AnalysisState;
class ZelvoraDoc;


class ZelvoraView : public QWidget {
    Q_OBJECT
public:
    // The double-click question about the spot thresholds.
    static const char* const kSpotPromptText;
    static const char* const kSpotPromptCaption;
    // A left press held longer than this in zoom mode selects nothing.
    static constexpr std::int64_t kZoomClickMs = 300;

    ZelvoraView(ZelvoraDoc& document, AnalysisState& state, QWidget* parent = nullptr);
    ~ZelvoraView() override;

    // The view's document; nullptr only while the program is being torn down.
    [[nodiscard]] ZelvoraDoc* GetDocument() const { return document_; }
    [[nodiscard]] AnalysisState& state() const { return state_; }

    // The commands this view handles; they are routed here first.
    [[nodiscard]] CommandTable& commands() { return commands_; }

    // What the active-view forwarders call; nullptr until the analysis provides it.
    [[nodiscard]] ViewOperations* operations() const { return operations_.get(); }
    void setOperations(std::unique_ptr<ViewOperations> operations);

    // 1 when 0 <= x < width and 0 <= y < height of image, else 0.
    [[nodiscard]] static int IsInsideImage(imaging::ImageHandle image, int x, int y);
    // The image pixel under a point of the drawing area, by the transform the image
    // is drawn with; false when no pixel of the document's image is there.
    [[nodiscard]] bool MapToImage(QPoint device, QPoint& pixel) const;
    // The drawing area: the view less its scroll bars.
    [[nodiscard]] QRect clientRect() const;
    // The pixel map describes this view's image (it was built from its document).
    [[nodiscard]] bool ownsPixelMap() const;

    void OnZoomIn();
    void OnZoomOut();
    // A scroll bar moved: the library shows the image from that position.
    void OnHScroll(int position);
    void OnVScroll(int position);
    [[nodiscard]] QScrollBar* horizontalScrollBar() const { return hBar_; }
    [[nodiscard]] QScrollBar* verticalScrollBar() const { return vBar_; }

    // The time in milliseconds of a monotonic clock; tests may replace it.
    void setClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }

    // ---- fields ------------------------------------------------------------------
    std::int32_t zoomPercent = 0;   // 125 at image open, moved by Zoom In and Out
    QRect displayRect;              // the drawing area handed to the library with the zoom
    PixelMap::ChannelHistogram channelHistogram{};  // refilled by every pixel-map build
    std::int32_t showNucleiTag = 1;
    std::int32_t zoomMode = 0;      // left presses go to the library's zoom tool
    std::int32_t showRed = 1;
    std::int32_t showGreen = 1;
    std::int32_t showBlue = 1;
    std::int32_t spotPromptDone = 0;  // the double-click prompt was answered
    std::int64_t buttonDownTime = 0;  // last left press and release, milliseconds
    std::int64_t buttonUpTime = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] imaging::ImageHandle documentImage() const;
    [[nodiscard]] AnalysisSession* session() const;
    void updateStatusText(QPoint device);
    void leftRelease(QPoint device);
    void rightRelease(QPoint device);
    void selectOrRemove(AnalysisSession& analysis, QPoint device, std::int16_t groupCode);
    void spotPrompt();
    // The map cell under device, or nullptr when clicks there select nothing.
    [[nodiscard]] const PixelInfo* clickedCell(QPoint device, QPoint& pixel) const;
    // Shows a bar in each direction in which the zoomed image does not fit the
    // drawing area, with a range that reaches its last pixel.
    void updateScrollRanges();

    QPointer<ZelvoraDoc> document_;
    AnalysisState& state_;
    CommandTable commands_;
    std::unique_ptr<ViewOperations> operations_;
    std::function<std::int64_t()> clock_;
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
